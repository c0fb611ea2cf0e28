#pragma once
// A wall that slides back and forth along one local axis of its barrier for
// ever, 3.5 s per leg with linear easing, and has hit points of its own: a
// non-invincible moving wall always gets 15 to 44 hit points, whatever the
// row gave it.
//
// Slides (local coordinates; the wall is authored at x = -3 for X, z = 0
// for Z):
//   X: -3 <-> +3 across the whole track;   Z: -3 <-> +3 along the track.
// At its first frame it picks the end it starts from (plus end when
// `chance` < a, a one integer draw in [1, 100]), then sets itself again
// through Set(0, true), so the invincibility chance is drawn once more and
// fresh hit points follow; an invincible moving wall shrinks to 0.8.
//
// Draws: Set draws what Wall::Set draws, then Range(15, 45) unless
// invincible; the first frame draws a, then Set's draws.
#include "game/level/Wall.h"

namespace Harrowmere {

class MovingWall : public Wall {
public:
    enum class Axis : int { X = 0, Z = 1 };

    static constexpr float MovementTime = 3.5f;  // seconds per leg
    static constexpr float SlideEnd = 3.0f;      // local units either side
    static constexpr int MinHP = 15;
    static constexpr int MaxHPExclusive = 45;

    // --- authored ------------------------------------------------------------
    Axis axis = Axis::X;
    int chance = 50;  // percent: how often it starts at the minus end

    bool Set(int newHP, bool canBeInvincible) override;

    // Whether it started at the plus end (after its first frame).
    bool StartedAtPlusEnd() const { return plusEnd; }
    // The running slide (a none handle before the first frame).
    const engine::tween::Sequence& Slide() const { return slide; }

    // Picks the starting end and starts the slide, sets itself again, then
    // the base first-frame step.
    void Start() override;

private:
    void StartSlide();

    engine::tween::Sequence slide;
    bool plusEnd = false;
};

}  // namespace Harrowmere
