#pragma once
// What a camera can show: the inside of its frustum and, where fog turns
// everything past some distance into the background's colour, the ball
// within that distance. The renderer leaves out what lies wholly outside,
// since a software rasteriser pays for every vertex it is handed. The test
// is conservative: a box that might reach in by rounding counts as shown.
#include "engine/core/Math.h"

namespace engine::desktop {

class ViewVolume {
public:
    ViewVolume() = default;  // shows everything
    // `visibleDistance` 0: no limit but the frustum's far plane.
    ViewVolume(const Matrix4& viewProj, const Vector3& eye, float visibleDistance);

    // False only when no point of the box from `boundsMin` to `boundsMax`,
    // placed by `model`, can reach a pixel.
    bool MayShow(const Vector3& boundsMin, const Vector3& boundsMax, const Matrix4& model) const;

private:
    Vector4 planes_[6]{};  // inside where dot(xyz, p) + w >= 0, xyz of unit length
    int planeCount_ = 0;
    Vector3 eye_{0.0f};
    float visibleDistance_ = 0.0f;
};

}  // namespace engine::desktop
