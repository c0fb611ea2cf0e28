#pragma once
// The autoplay bot: plays a run the way a player does, through the pointer
// events of the run screen's joystick (fed to engine::Input before each
// frame, turned into the joystick's pointer callbacks by the event system);
// it never sets a field of the game. It reads the scene to decide.
//
// During a run it keeps a finger down (the squad fires while the stick is
// pressed), begins a drag just above the press point (the stick is
// unconstrained, so that point becomes its centre) and holds the finger
// left or right of the centre to steer towards a target lateral position.
// The target, re-chosen every frame, is the squad position through the
// nearest barrier row ahead that costs least: a wall the squad cannot break
// before it gets there (invincible, or too many hit points for the squad's
// fire in the time left) or a moving wall it cannot break costs far more
// than walls it can break (which cost their hit points); a squad that would
// have to steer faster than it can pays for the shortfall; bonus soldiers
// waiting before the row (and walls carrying one) lower the cost. Otherwise
// it is simple: no dodging of zombies, nothing in the fight stage, where the
// soldiers aim by themselves. Outside a run it lifts the finger.
#include "engine/core/Math.h"

namespace engine {
class World;
}

namespace app {

class Bot {
public:
    // The drag's first step, above the press (beyond the drag threshold).
    static constexpr float kDragStartPixels = 16.0f;

    // Feeds the pointer events of the next frame; call before each frame.
    void Step(engine::World& world);
    // Lifts the finger now, if it is down.
    void Release();

    // The lateral position it steers the squad centre to (tests, tools).
    float TargetX() const { return targetX_; }

private:
    void Press();
    void Steer(engine::World& world);

    enum class Finger { Up, Down, Dragging };
    Finger finger_ = Finger::Up;
    engine::Vector2 centre_{0.0f};  // the stick's centre, where the drag began
    engine::Vector2 at_{0.0f};      // where the finger is
    float targetX_ = 0.0f;
};

}  // namespace app
