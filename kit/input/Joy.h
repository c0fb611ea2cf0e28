#pragma once
// The on-screen joystick: turns a finger's drag on its area into a two-axis
// value and a smoothed copy, and reports whether the finger is down on it.
// Positions are screen pixels (the event system's and the interface's space).
//
// Continuous mode: the value is the handle's offset from the centre over
// maxDist, squared per axis with its sign kept (a held stick, each axis in
// [-1, 1]). Swipe mode: the value is the handle's movement in the last frame.
// constrained keeps the centre where it was placed; otherwise each drag is
// measured from where it began. ValueSmoothed follows the value at
// `smoothing` per second and glides back to zero after a drag; disabling or
// ResetInput() zeroes both at once.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/ui/EventHandlers.h"

namespace Oskvane::GameKit {

class Joy : public engine::Component,
            public engine::ui::IPointerDownHandler,
            public engine::ui::IPointerUpHandler,
            public engine::ui::IBeginDragHandler,
            public engine::ui::IDragHandler,
            public engine::ui::IEndDragHandler {
public:
    float maxDist = 64.0f;
    float smoothing = 10.0f;
    bool constrained = true;
    bool continuous = true;
    engine::Handle<engine::GameObject> movable;     // the handle; follows the finger
    engine::Handle<engine::GameObject> background;  // the base, kept at the centre; may be none

    // Invoked, without arguments, when a drag begins and when it ends.
    engine::Event<> onDragStart;
    engine::Event<> onDragEnd;

    engine::Vector2 Value() const { return value; }
    engine::Vector2 ValueSmoothed() const { return valueSmoothed_; }
    bool Dragging() const { return dragging_; }
    bool Pressing() const { return pressing_; }

    // Back to rest: both values zero, not pressed, not dragging, handle centred.
    void ResetInput();

    void OnPointerDown(engine::ui::PointerEventData& e) override;
    void OnPointerUp(engine::ui::PointerEventData& e) override;
    void OnBeginDrag(engine::ui::PointerEventData& e) override;
    void OnDrag(engine::ui::PointerEventData& e) override;
    void OnEndDrag(engine::ui::PointerEventData& e) override;

    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    engine::Vector3 HandlePosition() const;
    void SetHandlePosition(const engine::Vector3& p);
    void CentreBackground();

    engine::Vector2 value{0.0f};
    engine::Vector2 valueSmoothed_{0.0f};
    bool dragging_ = false;
    bool pressing_ = false;
    engine::Vector3 startPos{0.0f};  // the centre
    engine::Vector3 oldPos{0.0f};    // the handle at the previous frame (swipe mode)
    engine::Vector3 handle_{0.0f};   // where the handle is when there is no movable object
    bool started_ = false;
};

}  // namespace Oskvane::GameKit
