/*
 * Turns the object's position and rotation, with the lens values, into screen rays, projected
 * points and render matrices. The screen queries scale pixels and go through their viewport
 * counterparts, so both share one projection formula. Nothing is cached: each query reads the
 * transform afresh, and the object's scale plays no part.
 */
#include "engine/core/Camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Input.h"
#include "engine/core/PortableMath.h"
#include "engine/core/World.h"

namespace engine {

namespace {
constexpr float kMinFov = 1e-3f;
constexpr float kMaxFov = 179.0f;
constexpr float kMinDepth = 1e-6f;

// Screen size with each side at least one pixel, so that no query divides by zero.
Vector2 SafeScreen() {
    const Vector2 s = Input::screenSize();
    return {std::max(s.x, 1.0f), std::max(s.y, 1.0f)};
}
}  // namespace

Camera* Camera::main() {
    if (!World::HasCurrent()) return nullptr;
    for (Camera* cam : World::Current().FindObjectsOfType<Camera>())
        if (cam->isActiveAndEnabled() && cam->gameObject().CompareTag("MainCamera")) return cam;
    return nullptr;
}

void Camera::SetFieldOfView(float degrees) {
    // NaN and infinity leave the old angle; 200 becomes 179, short of 180, where the half-angle
    // tangent has no finite value.
    if (std::isfinite(degrees)) fieldOfView_ = std::clamp(degrees, kMinFov, kMaxFov);
}

float Camera::aspect() const {
    if (aspectSet_) return aspect_;
    const Vector2 s = SafeScreen();
    return s.x / s.y;
}

void Camera::SetAspect(float a) {
    if (!std::isfinite(a) || a <= 0.0f) return;
    aspect_ = a;
    aspectSet_ = true;
}

void Camera::SetNearClipPlane(float d) {
    if (std::isfinite(d) && d > 0.0f) near_ = d;
}

void Camera::SetFarClipPlane(float d) {
    if (std::isfinite(d) && d > 0.0f) far_ = d;
}

Ray Camera::ViewportPointToRay(const Vector3& vp) const {
    const float tanHalf = portable::Tan(glm::radians(fieldOfView_) * 0.5f);
    // Direction in camera space for a point at unit depth.
    const Vector3 local{(vp.x * 2.0f - 1.0f) * tanHalf * aspect(), (vp.y * 2.0f - 1.0f) * tanHalf, 1.0f};
    const Quaternion rot = transform().rotation();
    // Scaled before normalising, so the origin lies on the flat near plane; a unit direction would
    // put off-centre origins closer in.
    const Vector3 origin = transform().position() + rot * (local * near_);
    return Ray(origin, glm::normalize(rot * local));
}

Ray Camera::ScreenPointToRay(const Vector3& sp) const {
    const Vector2 s = SafeScreen();
    return ViewportPointToRay({sp.x / s.x, sp.y / s.y, 0.0f});
}

Vector3 Camera::WorldToViewportPoint(const Vector3& p) const {
    const Vector3 local = glm::inverse(transform().rotation()) * (p - transform().position());
    const float tanHalf = portable::Tan(glm::radians(fieldOfView_) * 0.5f);
    float depth = local.z;
    // Keeps the divisions finite for a point level with the camera, preserving its sign.
    if (std::abs(depth) < kMinDepth) depth = depth < 0.0f ? -kMinDepth : kMinDepth;
    const float nx = local.x / (depth * tanHalf * aspect());
    const float ny = local.y / (depth * tanHalf);
    // At 60 degrees, a point 10 ahead and 5.77 up gives ny = 1, so viewport y = 1, the top edge.
    // The unclamped depth is returned; behind the camera x and y come out mirrored, so callers
    // must check z.
    return {nx * 0.5f + 0.5f, ny * 0.5f + 0.5f, local.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& p) const {
    const Vector2 s = SafeScreen();
    const Vector3 vp = WorldToViewportPoint(p);
    return {vp.x * s.x, vp.y * s.y, vp.z};
}

Matrix4 Camera::worldToCameraMatrix() const {
    const Matrix4 camToWorld = glm::translate(Matrix4(1.0f), transform().position()) * glm::mat4_cast(transform().rotation());
    // The engine's space is left-handed (+Z forward); OpenGL eye space looks down -Z.
    const Matrix4 flipZ = glm::scale(Matrix4(1.0f), Vector3(1.0f, 1.0f, -1.0f));
    return flipZ * glm::inverse(camToWorld);
}

Matrix4 Camera::projectionMatrix() const {
    // The setters don't compare the planes, so far is kept beyond near here: near 5 with far 2
    // uses 5.005, avoiding a zero or negative depth range.
    return glm::perspective(glm::radians(fieldOfView_), aspect(), near_, std::max(far_, near_ * 1.001f));
}

}  // namespace engine
