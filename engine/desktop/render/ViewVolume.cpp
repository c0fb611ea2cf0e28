#include "engine/desktop/render/ViewVolume.h"

#include <algorithm>

namespace engine::desktop {

namespace {
// Room for rounding between this test and the GPU's own clipping and fog.
constexpr float kMargin = 0.05f;
}  // namespace

ViewVolume::ViewVolume(const Matrix4& viewProj, const Vector3& eye, float visibleDistance)
    : planeCount_(6), eye_(eye), visibleDistance_(visibleDistance) {
    // The clip-space rows: -w <= x, y, z <= w.
    const auto row = [&viewProj](int i) { return Vector4(viewProj[0][i], viewProj[1][i], viewProj[2][i], viewProj[3][i]); };
    for (int axis = 0; axis < 3; ++axis) {
        planes_[2 * axis] = row(3) + row(axis);
        planes_[2 * axis + 1] = row(3) - row(axis);
    }
    for (Vector4& p : planes_) p /= glm::length(Vector3(p));
}

bool ViewVolume::MayShow(const Vector3& boundsMin, const Vector3& boundsMax, const Matrix4& model) const {
    // The placed box's own bounding box: its centre, and the half sizes
    // summed over the model's axes.
    const Vector3 centre = Vector3(model * Vector4((boundsMin + boundsMax) * 0.5f, 1.0f));
    const glm::mat3 axes(glm::abs(Vector3(model[0])), glm::abs(Vector3(model[1])), glm::abs(Vector3(model[2])));
    const Vector3 half = axes * ((boundsMax - boundsMin) * 0.5f) + Vector3(kMargin);
    for (int i = 0; i < planeCount_; ++i) {
        const Vector3 n(planes_[i]);
        if (glm::dot(n, centre) + planes_[i].w < -glm::dot(glm::abs(n), half)) return false;
    }
    if (visibleDistance_ <= 0.0f) return true;
    const Vector3 nearest = glm::clamp(eye_, centre - half, centre + half);
    return glm::length(nearest - eye_) <= visibleDistance_ + kMargin;
}

}  // namespace engine::desktop
