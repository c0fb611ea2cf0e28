/*
 * Pointer events move the handle, and Update turns the handle's place into the value once a frame,
 * so several drag events in one frame collapse into one reading. The two halves share startPos:
 * Start takes it from where the handle was placed, OnBeginDrag may move it to the finger, and the
 * rest measures from it.
 */
#include "kit/input/Joy.h"

#include <algorithm>
#include <limits>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace Oskvane::GameKit {

using engine::Vector2;
using engine::Vector3;

namespace {
float SignedSquare(float v) { return (v < 0.0f ? -1.0f : 1.0f) * v * v; }
}  // namespace

Vector3 Joy::HandlePosition() const { return movable ? movable->transform().position() : handle_; }

// Keeps handle_ in step with the object, so HandlePosition has an answer when movable is none.
void Joy::SetHandlePosition(const Vector3& p) {
    handle_ = p;
    if (movable) movable->transform().SetPosition(p);
}

void Joy::CentreBackground() {
    if (background) background->transform().SetPosition(startPos);
}

void Joy::Start() {
    startPos = HandlePosition();
    handle_ = startPos;
    CentreBackground();
    oldPos = startPos;
    started_ = true;
}

void Joy::OnPointerDown(engine::ui::PointerEventData& /*e*/) {
    // A touch on the stick resumes a paused game.
    if (engine::Time::timeScale() == 0.0f) engine::Time::SetTimeScale(1.0f);
    pressing_ = true;
}

void Joy::OnPointerUp(engine::ui::PointerEventData& /*e*/) { pressing_ = false; }

void Joy::OnBeginDrag(engine::ui::PointerEventData& e) {
    if (!constrained) {
        startPos = Vector3(e.position.x, e.position.y, 0.0f);
        oldPos = startPos;
    }
    if (onDragStart.HasSubscribers()) onDragStart.Invoke();
}

void Joy::OnDrag(engine::ui::PointerEventData& e) {
    dragging_ = true;
    const Vector3 pointer(e.position.x, e.position.y, startPos.z);
    // Swipe mode has no limit, so the handle stays under the finger and movement is not cut off at
    // maxDist.
    const float limit = continuous ? std::max(maxDist, 0.0f) : std::numeric_limits<float>::infinity();
    const float d = std::clamp(glm::distance(startPos, pointer), 0.0f, limit);
    const Vector3 offset(pointer.x - startPos.x, pointer.y - startPos.y, 0.0f);
    const float len = glm::length(offset);
    // A finger exactly on the centre has no direction; the zero vector avoids dividing by a zero
    // length.
    const Vector3 dir = len > 0.0f ? offset / len : Vector3(0.0f);
    SetHandlePosition(startPos + dir * d);
    CentreBackground();
}

void Joy::OnEndDrag(engine::ui::PointerEventData& /*e*/) {
    dragging_ = false;
    pressing_ = false;
    SetHandlePosition(startPos);
    value = Vector2(0.0f);
    if (onDragEnd.HasSubscribers()) onDragEnd.Invoke();
}

void Joy::Update() {
    if (dragging_) {
        const Vector3 h = HandlePosition();
        if (continuous) {
            // A stick with no travel reads as centred rather than dividing by zero.
            const Vector2 a = maxDist > 0.0f ? Vector2(h.x - startPos.x, h.y - startPos.y) / maxDist : Vector2(0.0f);
            // With maxDist 64, a handle 32 pixels left of centre gives -0.5, then -0.25: fine
            // control near the centre, full reach at the edge.
            value = Vector2(SignedSquare(a.x), SignedSquare(a.y));
        } else {
            value = Vector2(h.x - oldPos.x, h.y - oldPos.y);
            oldPos = h;
        }
    }
    // Capped at 1 so a long frame lands on the value instead of overshooting it: at smoothing 10,
    // 0.05 s closes half the gap and 0.2 s all of it.
    const float t = std::clamp(engine::Time::deltaTime() * smoothing, 0.0f, 1.0f);
    valueSmoothed_ += (value - valueSmoothed_) * t;
}

void Joy::ResetInput() {
    value = Vector2(0.0f);
    valueSmoothed_ = Vector2(0.0f);
    dragging_ = false;
    pressing_ = false;
    // Before the first frame the centre is not known yet; leave the handle be.
    if (started_) SetHandlePosition(startPos);
}

void Joy::OnDisable() { ResetInput(); }

}  // namespace Oskvane::GameKit
