/*
 * Ties a collider's lifetime and shape edits to the PhysicsWorld: enabling registers it, disabling
 * unregisters it, and the size setters report a changed shape while it is registered.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
std::uint64_t gNextColliderOrder = 1;
}

Collider::Collider() : order_(gNextColliderOrder++) {}

Collider::~Collider() {
    if (world_) world_->Unregister(*this, false);
    if (home_) home_->ColliderFreed(*this);
    // The ignore lists are mutual, so each partner must drop this collider or it would keep a
    // dangling pointer.
    for (Collider* other : ignored_) std::erase(other->ignored_, this);
}

void Collider::OnEnable() { world().GetSystem<PhysicsWorld>().Register(*this); }

void Collider::OnDisable() {
    if (world_) world_->Unregister(*this, true);
}

void Collider::SetIsTrigger(bool on) { isTrigger_ = on; }

void Collider::SetCenter(const Vector3& c) {
    center_ = c;
    MarkShapeChanged();
}

// Every setter of a dimension or the centre ends here, after storing the new value; an
// unregistered collider has no world to tell.
void Collider::MarkShapeChanged() {
    if (world_) world_->ShapeChanged(*this);
}

void BoxCollider::SetSize(const Vector3& s) {
    size_ = s;
    MarkShapeChanged();
}

void SphereCollider::SetRadius(float r) {
    radius_ = r;
    MarkShapeChanged();
}

void CapsuleCollider::SetRadius(float r) {
    radius_ = r;
    MarkShapeChanged();
}

void CapsuleCollider::SetHeight(float h) {
    height_ = h;
    MarkShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    direction_ = std::clamp(axis, 0, 2);
    MarkShapeChanged();
}

}  // namespace engine
