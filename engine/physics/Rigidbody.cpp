/*
 * Enters the body into its World's PhysicsWorld on enable and takes it out on disable or
 * destruction; both removals are skipped while world_ is null.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

Rigidbody::~Rigidbody() {
    if (world_) world_->RemoveBody(*this, true);
}

Vector3 Rigidbody::position() const { return transform().position(); }
Quaternion Rigidbody::rotation() const { return transform().rotation(); }

void Rigidbody::OnEnable() { world().GetSystem<PhysicsWorld>().AddBody(*this); }

void Rigidbody::OnDisable() {
    // Dropped so that a move requested before disabling cannot run after re-enabling.
    pendingPosition_.reset();
    pendingRotation_.reset();
    if (world_) world_->RemoveBody(*this, false);
}

}  // namespace engine
