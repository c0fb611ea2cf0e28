#pragma once
// Vector and rotation types of the engine: glm, with the few helpers that the
// game's conventions need (Y up, Z forward, left-handed like the authored data).
#define GLM_FORCE_XYZW_ONLY
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

struct Color {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    bool operator==(const Color&) const = default;
};

inline constexpr Vector3 kForward{0.0f, 0.0f, 1.0f};
inline constexpr Vector3 kUp{0.0f, 1.0f, 0.0f};
inline constexpr Vector3 kRight{1.0f, 0.0f, 0.0f};

inline Quaternion IdentityRotation() { return Quaternion(1.0f, 0.0f, 0.0f, 0.0f); }

// Rotation from Euler angles in degrees, applied Z, then X, then Y.
Quaternion EulerDegrees(const Vector3& degrees);
// Euler angles in degrees (each in [0, 360)) of a rotation, inverse of EulerDegrees.
Vector3 ToEulerDegrees(const Quaternion& q);
// Rotation that looks along `forward` with `up` as close to up as possible.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = kUp);

// Spherical interpolation of two vectors taken as directions with lengths:
// the direction turns from a's to b's at a constant rate along the shorter
// arc, the length goes linearly from |a| to |b|; t is clamped to [0, 1].
// Opposite directions turn about an axis perpendicular to a (about world up
// when a is horizontal). With a zero vector on either side it is the linear
// interpolation.
Vector3 Slerp(const Vector3& a, const Vector3& b, float t);

}  // namespace engine
