#pragma once
// The autoplay bot: plays a run the way a player does, through the pointer
// events of the run screen's joystick (fed to engine::Input before each
// frame, turned into the joystick's pointer callbacks by the event system);
// it never sets a field of the game. It reads the scene to decide.
//
// During a run it keeps a finger down (the squad fires while the stick is
// pressed), begins a drag just above the press point and swipes sideways:
// the run screen's stick reads the finger's movement of each frame, so the
// squad's sideways speed follows the finger's. Out of room at a screen edge
// it lifts the finger and presses again in the middle.
//
// Every few frames it plans the squad centre's path through everything ahead —
// the barrier rows it has not left behind and the bonus soldiers waiting on
// the track — and steers to the path's first step. A member that runs into a
// wall the squad cannot break before it gets there (invincible, or too many
// hit points for the fire of the members behind it in the time left) is
// lost, and a path pays for every loss, for sideways reach it lacks, and a
// little for breaking walls and for steering; bonus soldiers (and breakable
// walls that free one) pay it back, and a bonus soldier taken adds its fire
// at the rows after it. A wall sliding across the track is where it will be
// while the squad passes it, from where it is and which way it goes.
// Otherwise it is simple: no dodging of zombies,
// nothing in the fight stage, where the soldiers aim by themselves. Outside
// a run it lifts the finger.
#include <cstddef>
#include <unordered_map>

#include "engine/core/Math.h"

namespace engine {
class World;
}

namespace app {

// Where each sideways slider stood at the last plan (its way is read from that).
using SliderMemory = std::unordered_map<const void*, float>;

class Bot {
public:
    // The drag's first step, above the press (beyond the drag threshold).
    static constexpr float kDragStartPixels = 16.0f;

    // Feeds the pointer events of the next frame; call before each frame.
    void Step(engine::World& world);
    // Lifts the finger now, if it is down.
    void Release();
    // Puts the finger down on the stick now, where a run's steering begins
    // (on the first level this touch starts the run).
    void Press();

    // The lateral position it steers the squad centre to (tests, tools).
    float TargetX() const { return targetX_; }

private:
    void Steer(engine::World& world);

    enum class Finger { Up, Down, Dragging };
    Finger finger_ = Finger::Up;
    engine::Vector2 at_{0.0f};      // where the finger is
    float targetX_ = 0.0f;
    int framesToPlan_ = 0;
    std::size_t plannedMembers_ = 0;
    SliderMemory sliders_;
};

}  // namespace app
