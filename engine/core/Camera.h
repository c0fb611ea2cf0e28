#pragma once
// A perspective camera. It needs no renderer: it answers the geometric
// questions game code asks (screen rays, screen positions) and holds what a
// renderer reads (view and projection, background colour).
//
// Conventions: the camera looks along its object's forward axis (+Z), Y up.
// Screen points are in pixels with y up from the bottom-left corner, over the
// whole screen as engine::Input::screenSize() reports it; viewport points run
// from (0, 0) bottom-left to (1, 1) top-right.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ray.h"

namespace engine {

class Camera : public Component {
public:
    // The first enabled camera, in creation order, on an active object tagged
    // "MainCamera" in the current world; nullptr when there is none.
    static Camera* main();

    float fieldOfView() const { return fieldOfView_; }  // vertical, degrees
    void SetFieldOfView(float degrees);
    // Width over height. Follows the screen until set; ResetAspect follows it again.
    float aspect() const;
    void SetAspect(float a);
    void ResetAspect() { aspectSet_ = false; }
    float nearClipPlane() const { return near_; }
    float farClipPlane() const { return far_; }
    void SetNearClipPlane(float d);
    void SetFarClipPlane(float d);
    const Color& backgroundColor() const { return background_; }
    void SetBackgroundColor(const Color& c) { background_ = c; }

    // From the near plane through a screen point (z of the argument ignored).
    Ray ScreenPointToRay(const Vector3& screenPoint) const;
    Ray ScreenPointToRay(const Vector2& screenPoint) const { return ScreenPointToRay(Vector3(screenPoint, 0.0f)); }
    Ray ViewportPointToRay(const Vector3& viewportPoint) const;
    // Pixels (y up); z is the distance in front of the camera along its
    // forward axis (negative behind it).
    Vector3 WorldToScreenPoint(const Vector3& worldPoint) const;
    Vector3 WorldToViewportPoint(const Vector3& worldPoint) const;

    // For renderers: OpenGL conventions (eye space looks down -Z, clip z in [-1, 1]).
    Matrix4 worldToCameraMatrix() const;
    Matrix4 projectionMatrix() const;

private:
    float fieldOfView_ = 60.0f;
    float aspect_ = 1.0f;
    bool aspectSet_ = false;
    float near_ = 0.3f;
    float far_ = 1000.0f;
    Color background_{0.19f, 0.30f, 0.47f, 0.0f};
};

}  // namespace engine
