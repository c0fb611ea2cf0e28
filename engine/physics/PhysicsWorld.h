#pragma once
// The physics of one World, on Bullet's collision world (no dynamics: bodies
// move only as told). Created on first use through world.GetSystem<PhysicsWorld>();
// game code uses the Physics queries and the components instead.
//
// Each physics step (after every component's FixedUpdate), in stages:
//   1. bodies go to their requested positions and rotations (or move by
//      their velocities when nothing was requested);
//   2. colliders take their objects' poses;
//   3. touching pairs are detected;
//   4. they are compared with the last step's: exits, enters and stays;
//   5. callbacks are delivered: first every exit, then every enter, then
//      every stay; within each group by pair, ordered by the lower then the
//      higher collider creation order; within a pair to the lower collider's
//      side first. A side is the collider's object and, when different, its
//      rigid body's object; each enabled component there gets the hook with
//      the other collider. A pair is a trigger contact when either collider
//      is a trigger, a collision otherwise; it needs a rigid body on at least
//      one side, and colliders of the same body never touch each other.
// A collider that is disabled, deactivated or removed sends exit at once to
// the other side of each of its contacts whose enter that side has heard; its
// own side gets none. A callback
// may destroy objects at once: deliveries to or about them are dropped.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/Physics.h"

namespace engine {

class PhysicsWorld : public WorldSystem {
public:
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;

    void OnPhysicsStep(float step) override;

    bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, std::int32_t layerMask,
                 QueryTriggerInteraction triggers, RaycastHit* hit);
    std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                       std::int32_t layerMask, QueryTriggerInteraction triggers);
    void SyncTransforms();

    // Pair ignores live on the colliders themselves (see Physics::IgnoreCollision).
    static void SetIgnored(Collider& a, Collider& b, bool ignore);
    static bool IsIgnored(const Collider& a, const Collider& b);

    std::size_t ColliderCount() const;
    std::size_t ContactCount() const;

    struct Impl;  // Bullet's side, opaque here

private:
    friend class Collider;
    friend class Rigidbody;

    void Register(Collider& c);
    void Unregister(Collider& c, bool notify);
    void ColliderFreed(const Collider& c);
    void ShapeChanged(Collider& c);
    void AddBody(Rigidbody& b);
    void RemoveBody(Rigidbody& b, bool tearingDown);
    static Rigidbody* FindBody(Collider& c);

    // The stages of one step, in order.
    void MoveBodies(float step);
    void DetectContacts();
    void CollectContactEvents();
    void DispatchContactEvents();

    World& world_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
