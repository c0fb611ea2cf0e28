#pragma once
// Exact overlap tests for the collider shapes, in world space. Contacts need
// only whether two volumes touch, not contact points, so these replace a
// general convex solver for the pairs the broadphase finds.
#include "engine/core/Math.h"

namespace engine::overlap {

// A sphere or capsule: every point within `radius` of the segment a-b (a == b for a sphere).
struct Round {
    Vector3 a{0.0f}, b{0.0f};
    float radius = 0.0f;
};

// An oriented box: centre, unit axes (columns) and half extents along them.
struct Box {
    Vector3 centre{0.0f};
    glm::mat3 axes{1.0f};
    Vector3 half{0.5f};
};

// True when the volumes are within `slop` of each other.
bool Touch(const Round& x, const Round& y, float slop);
bool Touch(const Round& x, const Box& y, float slop);
bool Touch(const Box& x, const Box& y, float slop);

// First crossing of the ray origin + t * dir (dir of unit length) into the
// volume for 0 <= t <= maxT, with the outward normal there. A ray that starts
// inside the volume does not hit it.
bool RayHit(const Vector3& origin, const Vector3& dir, float maxT, const Round& r, float& t, Vector3& normal);
bool RayHit(const Vector3& origin, const Vector3& dir, float maxT, const Box& b, float& t, Vector3& normal);

// Squared distance between segments p1-q1 and p2-q2.
float SegmentSegmentDistance2(const Vector3& p1, const Vector3& q1, const Vector3& p2, const Vector3& q2);

}  // namespace engine::overlap
