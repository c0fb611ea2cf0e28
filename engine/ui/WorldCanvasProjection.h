#pragma once
// Maps the drawing plane of a world-space canvas (canvas units, as its
// graphics' meshes come out) to screen pixels through a camera, for the
// renderer's interface pass. Points at or behind the camera's near plane
// have no screen position; a renderer skips a draw item with any such vertex.
#include "engine/core/Math.h"

namespace engine {
class Camera;
}

namespace engine::ui {

class Canvas;

class WorldCanvasProjection {
public:
    // Reads the canvas's and the camera's transforms now; build one per frame.
    WorldCanvasProjection(const Canvas& canvas, const Camera& camera);

    // False (and `screen` untouched) when the point is not in front of the near plane.
    bool ToScreen(const Vector2& planePoint, Vector2& screen) const;

private:
    Matrix4 planeToWorld_;
    const Camera& camera_;
};

}  // namespace engine::ui
