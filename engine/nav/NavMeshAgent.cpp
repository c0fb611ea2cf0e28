/*
 * Keeps one agent's settings and walking state, and leaves the movement itself to Navigation,
 * which owns the crowd. Enabling registers the agent, which sets nav_; disabling or destroying it
 * unregisters. While nav_ is null, setters still store their values for Navigation to read at
 * placement, and path and motion queries return false or zero.
 */
#include "engine/nav/NavMeshAgent.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/nav/Navigation.h"

namespace engine {

namespace {
// NaN, infinite or negative input keeps the current value: SetSpeed(-1) at 3.5 leaves 3.5.
float NonNegative(float v, float fallback) { return std::isfinite(v) && v >= 0.0f ? v : fallback; }
}  // namespace

NavMeshAgent::~NavMeshAgent() {
    // RemoveAgent clears nav_, so an agent already disabled is not removed twice.
    if (nav_) nav_->RemoveAgent(*this);
}

void NavMeshAgent::OnEnable() { world().GetSystem<Navigation>().AddAgent(*this); }

void NavMeshAgent::OnDisable() {
    if (nav_) nav_->RemoveAgent(*this);
}

void NavMeshAgent::SetSpeed(float v) {
    speed_ = NonNegative(v, speed_);
    PushParams();
}
void NavMeshAgent::SetAcceleration(float v) {
    acceleration_ = NonNegative(v, acceleration_);
    PushParams();
}
// Needs no push: Navigation reads it afresh at each write-back.
void NavMeshAgent::SetAngularSpeed(float v) { angularSpeed_ = NonNegative(v, angularSpeed_); }
void NavMeshAgent::SetRadius(float v) {
    radius_ = std::max(NonNegative(v, radius_), 0.01f);
    PushParams();
}
void NavMeshAgent::SetHeight(float v) {
    height_ = std::max(NonNegative(v, height_), 0.01f);
    PushParams();
}
void NavMeshAgent::SetStoppingDistance(float v) { stoppingDistance_ = NonNegative(v, stoppingDistance_); }

void NavMeshAgent::PushParams() {
    if (nav_) nav_->UpdateParams(*this);
}

bool NavMeshAgent::SetDestination(const Vector3& target) { return nav_ && nav_->RequestTarget(*this, target); }

bool NavMeshAgent::pathPending() const { return nav_ && nav_->PathPending(*this); }

void NavMeshAgent::ResetPath() {
    hasDestination_ = false;
    arrived_ = false;
    // A stopped agent has no crowd target left to reset.
    if (nav_ && !stopped_) nav_->StopAgent(*this);
}

void NavMeshAgent::SetIsStopped(bool stopped) {
    if (stopped == stopped_) return;
    // Must precede RequestTarget, which sends the crowd nothing while stopped_ is true.
    stopped_ = stopped;
    if (!nav_) return;
    if (stopped)
        nav_->StopAgent(*this);
    else if (hasDestination_ && !arrived_)
        nav_->RequestTarget(*this, destination_);
}

bool NavMeshAgent::Warp(const Vector3& position) {
    if (!nav_) return false;
    // Cleared before placing, because PlaceAgent requests an unfinished destination again.
    hasDestination_ = false;
    arrived_ = false;
    nav_->PlaceAgent(*this, position);
    return isOnNavMesh();
}

float NavMeshAgent::remainingDistance() const { return nav_ ? nav_->RemainingDistance(*this) : 0.0f; }

Vector3 NavMeshAgent::velocity() const { return nav_ && !stopped_ ? nav_->Velocity(*this) : Vector3(0.0f); }

}  // namespace engine
