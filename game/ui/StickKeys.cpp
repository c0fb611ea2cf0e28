/*
 * Plays a finger on the joystick by sending it pointer events made from the keys. Update compares
 * what the keys want with hold_, the state of the pretended finger, and sends the press, drag or
 * release that leads from one to the other. A press always comes before a drag, and both start
 * from centre_, taken when the press began. Unblocked keeps its own memory between frames, in
 * reachable_ and blocked_.
 */
#include "game/ui/StickKeys.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/EventSystem.h"

namespace Harrowmere {

namespace Input = engine::Input;
using engine::Key;
using Oskvane::GameKit::Joy;

namespace {

engine::ui::PointerEventData At(const engine::Vector2& p) {
    engine::ui::PointerEventData e;
    e.position = p;
    e.pressPosition = p;
    e.pressed = true;
    return e;
}

}  // namespace

float StickKeys::Steer() {
    float x = Input::GetAxis(engine::Axis::LeftX);
    // Opposite keys cancel to 0, which counts as not steering. The clamp matters when pad and key
    // add up: 0.4 + 1 becomes 1.
    if (Input::GetKey(Key::Left) || Input::GetKey(Key::A)) x -= 1.0f;
    if (Input::GetKey(Key::Right) || Input::GetKey(Key::D)) x += 1.0f;
    return std::clamp(x, -1.0f, 1.0f);
}

bool StickKeys::Fire() { return Input::GetKey(Key::Space); }

engine::Vector2 StickKeys::Rest(const Joy& stick) {
    const engine::Vector3 rest = stick.movable ? stick.movable->transform().position() : engine::Vector3(0.0f);
    return {rest.x, rest.y};
}

bool StickKeys::Reachable(const Joy& stick) {
    if (!stick.isActiveAndEnabled()) return false;
    const auto* events = stick.world().FindSystem<engine::ui::EventSystem>();
    if (!events) return true;
    const engine::GameObject* hit = events->Raycast(Rest(stick)).gameObject.Get();
    // The topmost hit may be a child of the stick, such as its handle, so the climb through the
    // parents looks for the stick itself.
    for (const engine::Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent())
        if (t == &stick.transform()) return true;
    return false;
}

void StickKeys::Update() {
    Joy* stick = joy.Get();
    if (!stick || !stick->isActiveAndEnabled()) {
        hold_ = Hold::None;
        // Makes the first frame after the stick returns count as unsteady, so a key already held
        // by then is blocked until let go.
        reachable_ = false;
        return;
    }
    // Called on its own line, not inside the condition below, where short-circuiting could skip it
    // and leave reachable_ out of date.
    const bool unblocked = Unblocked(*stick);
    const float steer = Steer();
    const bool wanted = (steer != 0.0f || Fire()) && engine::Time::timeScale() > 0.0f && unblocked;
    if (hold_ == Hold::None) {
        // A finger (or the mouse) on the stick keeps it.
        if (!wanted || stick->Pressing() || stick->Dragging()) return;
        Press(*stick);
    }
    if (!wanted) {
        Release(*stick);
    } else if (steer != 0.0f) {
        Drag(*stick, steer);
    } else if (hold_ == Hold::Dragging) {
        // Steering let go, Space still held: the stick centres and stays down.
        engine::ui::PointerEventData e = At(centre_);
        stick->OnEndDrag(e);
        stick->OnPointerDown(e);
        hold_ = Hold::Down;
    }
}

// If a window closes while Space is down, this frame finds the stick reachable but reachable_
// still false, so blocked_ is set and lasts until no key is held. A hold already under way is not
// blocked by a loss of reach.
bool StickKeys::Unblocked(const Joy& stick) {
    // Reachable since the last frame too: a key whose press closed a window
    // in front earlier in this frame must not go on to the stick.
    const bool reach = Reachable(stick);
    const bool steady = reach && reachable_;
    reachable_ = reach;
    const bool held = Steer() != 0.0f || Fire();
    if (!held) blocked_ = false;
    else if (!steady && hold_ == Hold::None) blocked_ = true;  // until every key is let go
    return !blocked_;
}

void StickKeys::OnDisable() {
    hold_ = Hold::None;
    reachable_ = false;
}

void StickKeys::Press(Joy& stick) {
    // Where the stick rests: its handle.
    centre_ = Rest(stick);
    engine::ui::PointerEventData e = At(centre_);
    stick.OnPointerDown(e);
    hold_ = Hold::Down;
}

void StickKeys::Drag(Joy& stick, float steer) {
    if (hold_ != Hold::Dragging) {
        engine::ui::PointerEventData begin = At(centre_);
        stick.OnBeginDrag(begin);
        hold_ = Hold::Dragging;
        swept_ = 0.0f;
    }
    if (stick.continuous)
        swept_ = steer * stick.maxDist;
    else
        swept_ += steer * FingerSpeed * engine::Time::unscaledDeltaTime();
    engine::ui::PointerEventData e = At(centre_ + engine::Vector2(swept_, 0.0f));
    stick.OnDrag(e);
}

void StickKeys::Release(Joy& stick) {
    engine::ui::PointerEventData e = At(centre_);
    stick.OnPointerUp(e);
    // The drag is ended only if one was begun; a stick held by Space alone gets just the
    // pointer-up.
    if (hold_ == Hold::Dragging) stick.OnEndDrag(e);
    hold_ = Hold::None;
}

}  // namespace Harrowmere
