#pragma once
// A player's pointer gesture, fed through engine::Input one frame at a time
// (call Feed before each frame until Done): a click is a press and, a frame
// later, the release; a drag presses, moves to its end in a few even steps
// and releases there. Every gesture ends with a frame of its own
// without input, so that what it changed is on screen before the next one
// is chosen.
#include <cstddef>
#include <vector>

#include "engine/core/Math.h"

namespace app {

class Gesture {
public:
    // Moves a drag takes from its start to its end: beyond any drag threshold, and a cell's width each.
    static constexpr int kDragSteps = 6;

    static Gesture Click(const engine::Vector2& at);
    static Gesture Drag(const engine::Vector2& from, const engine::Vector2& to);

    // Feeds the next frame's events, if any are left.
    void Feed();
    bool Done() const { return next_ >= steps_.size(); }

private:
    enum class Kind { Down, Move, Up, Wait };
    struct Step {
        Kind kind;
        engine::Vector2 at;
    };

    std::vector<Step> steps_;
    std::size_t next_ = 0;
};

}  // namespace app
