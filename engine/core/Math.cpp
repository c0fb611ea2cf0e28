#include "engine/core/Math.h"

#include <cmath>

#include "engine/core/PortableMath.h"

namespace engine {

Quaternion EulerDegrees(const Vector3& degrees) {
    // Most turns are about one axis (a yaw, a limb's swing): the zero ones
    // would cost a sine and a cosine each for an identity.
    const Vector3 r = glm::radians(degrees);
    Quaternion q = r.y != 0.0f ? portable::AngleAxis(r.y, kUp) : IdentityRotation();
    if (r.x != 0.0f) q = q * portable::AngleAxis(r.x, kRight);
    if (r.z != 0.0f) q = q * portable::AngleAxis(r.z, kForward);
    return q;
}

static float WrapDegrees(float d) {
    d = std::fmod(d, 360.0f);
    if (d < 0.0f) d += 360.0f;
    return d;
}

Vector3 ToEulerDegrees(const Quaternion& q) {
    // Inverse of qy * qx * qz: read the matrix of the rotation.
    const glm::mat3 m = glm::mat3_cast(q);
    const float sinX = glm::clamp(-m[2][1], -1.0f, 1.0f);
    const float x = portable::Asin(sinX);
    float y, z;
    if (std::abs(sinX) < 0.9999f) {
        y = portable::Atan2(m[2][0], m[2][2]);
        z = portable::Atan2(m[0][1], m[1][1]);
    } else {
        y = portable::Atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {WrapDegrees(glm::degrees(x)), WrapDegrees(glm::degrees(y)), WrapDegrees(glm::degrees(z))};
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
    const float len = glm::length(forward);
    if (len < 1e-6f) return IdentityRotation();
    const Vector3 f = forward / len;
    Vector3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f) r = glm::cross(kForward, f);
    if (glm::length(r) < 1e-6f) r = kRight;
    r = glm::normalize(r);
    const Vector3 u = glm::cross(f, r);
    const glm::mat3 m(r, u, f);
    return glm::normalize(glm::quat_cast(m));
}

Vector3 Slerp(const Vector3& a, const Vector3& b, float t) {
    t = glm::clamp(t, 0.0f, 1.0f);
    const float la = glm::length(a), lb = glm::length(b);
    if (la < 1e-6f || lb < 1e-6f) return a + (b - a) * t;
    const Vector3 da = a / la, db = b / lb;
    const float angle = portable::Acos(glm::clamp(glm::dot(da, db), -1.0f, 1.0f));
    if (angle < 1e-6f) return a + (b - a) * t;
    Vector3 axis = glm::cross(da, db);
    if (glm::length(axis) < 1e-6f) {
        // Opposite: any perpendicular axis turns a into b; prefer world up.
        axis = glm::cross(kUp, da);
        if (glm::length(axis) < 1e-6f) axis = glm::cross(kRight, da);
        axis = glm::cross(da, axis);
    }
    const Vector3 dir = portable::AngleAxis(angle * t, glm::normalize(axis)) * da;
    return dir * (la + (lb - la) * t);
}

}  // namespace engine
