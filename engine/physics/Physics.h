#pragma once
// Scene queries and collision settings of the current world's physics.
//
// Queries see every enabled collider at its object's current pose. A ray that
// starts inside a collider does not hit that collider. Hits hold plain
// pointers: read them right away, do not keep them.
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ray.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

struct RaycastHit {
    Collider* collider = nullptr;
    Vector3 point{0.0f};
    Vector3 normal{0.0f};
    float distance = 0.0f;

    Rigidbody* rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
    Transform* transform() const { return collider ? &collider->transform() : nullptr; }
};

enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

namespace Physics {

inline constexpr std::int32_t IgnoreRaycastLayer = 1 << 2;
inline constexpr std::int32_t DefaultRaycastLayers = ~IgnoreRaycastLayer;
inline constexpr std::int32_t AllLayers = ~0;
inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

// Whether UseGlobal queries hit trigger volumes (default true).
bool queriesHitTriggers();
void SetQueriesHitTriggers(bool on);

// First hit along the ray within maxDistance.
bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance = kInfinity,
             std::int32_t layerMask = DefaultRaycastLayers,
             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
             std::int32_t layerMask = DefaultRaycastLayers,
             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = kInfinity,
             std::int32_t layerMask = DefaultRaycastLayers,
             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
// First hit on the segment from start to end.
bool Linecast(const Vector3& start, const Vector3& end, RaycastHit& hit,
              std::int32_t layerMask = DefaultRaycastLayers,
              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
// Every collider along the ray, nearest first (ties in collider creation order).
std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity,
                                   std::int32_t layerMask = DefaultRaycastLayers,
                                   QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance = kInfinity,
                                   std::int32_t layerMask = DefaultRaycastLayers,
                                   QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

// Contacts between these two colliders are neither detected nor reported.
// The setting lasts until either collider is destroyed (disabling keeps it).
void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);
bool GetIgnoreCollision(const Collider& a, const Collider& b);

// The collision matrix between layers (process-wide, all pairs collide at start).
void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
bool GetIgnoreLayerCollision(int layerA, int layerB);
void ResetLayerCollisions();

// Brings every collider to its object's pose now (queries do it on their own
// when a transform changed since the last sync).
void SyncTransforms();

}  // namespace Physics
}  // namespace engine
