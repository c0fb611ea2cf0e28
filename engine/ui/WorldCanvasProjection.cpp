/*
 * Takes a point on a canvas's plane to world space, then through the camera to screen pixels.
 */
#include "engine/ui/WorldCanvasProjection.h"

#include "engine/core/Camera.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"

namespace engine::ui {

// The matrix is a copy, but the camera is held by reference and must outlive this object.
WorldCanvasProjection::WorldCanvasProjection(const Canvas& canvas, const Camera& camera)
    : planeToWorld_(canvas.transform().localToWorldMatrix()), camera_(camera) {}

bool WorldCanvasProjection::ToScreen(const Vector2& planePoint, Vector2& screen) const {
    const Vector3 world(planeToWorld_ * Vector4(planePoint, 0.0f, 1.0f));
    const Vector3 p = camera_.WorldToScreenPoint(world);
    // Written as a negation so a NaN depth is refused too.
    if (!(p.z > camera_.nearClipPlane())) return false;
    screen = Vector2(p);
    return true;
}

}  // namespace engine::ui
