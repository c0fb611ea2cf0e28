#pragma once
// Keys and a gamepad's left stick on the run screen's joystick, through the
// joystick's own pointer handlers, so the squad reads the values a finger
// would give: Left or A, Right or D (and the stick's x, in proportion) are a
// finger on the stick moving that way. On a held stick (continuous) the
// finger stays over at maxDist from where it pressed; on a swiping one it
// sweeps on at FingerSpeed screen pixels a second of real time for as long as
// the key is down. Space alone holds the stick down where it rests. Steering
// holds it down too, as a finger does, so the squad fires while steered by
// keys as it does under a finger.
//
// A real pointer has precedence: while one is on the stick the keys wait.
// What covers the stick from a finger (a window's veil in front of it)
// covers it from the keys too: they reach it only where a press at its rest
// would, and keys held while it was covered (the press that closed the
// window) wait until they are let go.
// Nothing happens at time scale 0 (a press on the stick would resume a
// paused game; a key must not). Put it on the joystick's object before the
// joystick, so the stick reads the keys in the same frame.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "kit/input/Joy.h"

namespace Harrowmere {

class StickKeys : public engine::Component {
public:
    engine::Handle<Oskvane::GameKit::Joy> joy;

    // A full press's sweep on a swiping stick: about 5 track units a second
    // under the run screen's stick at 60 frames a second (0.7 units a second
    // per pixel of a frame's movement), what the bot plans a swipe with.
    static constexpr float FingerSpeed = 430.0f;

    // The sideways deflection the keys and the pad's stick ask for, in [-1, 1].
    static float Steer();
    // Whether a key holds the stick down without steering it.
    static bool Fire();
    // Whether a finger pressing at the stick's rest would land on the stick:
    // it is shown and nothing in front of it takes the press.
    static bool Reachable(const Oskvane::GameKit::Joy& stick);

    void Update() override;
    void OnDisable() override;

private:
    enum class Hold { None, Down, Dragging };

    void Press(Oskvane::GameKit::Joy& stick);
    void Drag(Oskvane::GameKit::Joy& stick, float steer);
    void Release(Oskvane::GameKit::Joy& stick);
    static engine::Vector2 Rest(const Oskvane::GameKit::Joy& stick);
    // Whether the keys may act on the stick in this frame (once a frame).
    bool Unblocked(const Oskvane::GameKit::Joy& stick);

    Hold hold_ = Hold::None;
    engine::Vector2 centre_{0.0f};  // where the held press began, screen pixels
    float swept_ = 0.0f;            // how far a swiping finger has gone from it
    bool reachable_ = false;        // in the last frame
    bool blocked_ = false;          // keys held while the stick was covered
};

}  // namespace Harrowmere
