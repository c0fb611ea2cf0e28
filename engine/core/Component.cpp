/*
 * Hands a component's requests to the world of its owner, which runs the routines and timers. The
 * component passes itself along, so that they can later be cancelled by component. The owner must
 * be set before these calls.
 */
#include "engine/core/Component.h"

#include "engine/core/World.h"

namespace engine {

Transform& Component::transform() const { return owner_->transform(); }
World& Component::world() const { return owner_->world(); }

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    // The flag changes before the world is told, so the refresh sees the new value.
    enabled_ = on;
    owner_->world().RefreshComponent(*this);
}

RoutineId Component::StartRoutine(Routine routine) { return world().StartRoutine(*this, std::move(routine)); }
void Component::StopRoutine(RoutineId id) { world().StopRoutine(id); }
void Component::StopAllRoutines() { world().StopRoutinesOf(*this); }
bool Component::IsRoutineRunning(RoutineId id) const { return world().IsRoutineRunning(id); }

void Component::Invoke(std::function<void()> fn, float delay) { world().AddTimer(*this, std::move(fn), delay, 0.0f); }
void Component::InvokeRepeating(std::function<void()> fn, float delay, float period) {
    world().AddTimer(*this, std::move(fn), delay, period);
}
void Component::CancelInvoke() { world().CancelTimersOf(*this); }

}  // namespace engine
