#pragma once
// A row of up to four walls laid across the track. Which slots stand comes
// from a fixed table of nine patterns, chosen when the barrier is created
// (Awake): pattern 0 on level 0, otherwise a draw that never repeats the
// previous barrier's pattern. Set(index) then gives the standing walls their
// hit points for row index 2, 4, 6 or 8: one random slot is the weak one, at
// most one wall per row can turn invincible, and from level 5 on two
// neighbouring walls may fuse into one double-width wall with triple hit
// points.
//
// Random draws, all from the engine's global generator and in this order
// (the seeded level depends on them):
//   creation:  none on level 0; else Range(0, 9), repeated while it equals
//              prevPattern;
//   Set:       Range(0, slots) for the weak slot; per standing slot, left to
//              right, one float draw for its hit points and whatever that
//              wall's Set draws (Wall::Set); then, from level 5 on, one
//              CalculateChance(75) for the fusion.
//
// Hit points scale with Multiplier(level index), taken from the plan of the
// level being generated each time (0.3 at level 0 to 1.6 from level 25), so a
// level's walls never depend on which levels were played before it.
#include <array>
#include <vector>

#include "engine/core/ClassState.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/run/LevelPlan.h"

namespace Harrowmere {

class Wall;

class Barrier : public engine::Component {
public:
    enum class BarrierType : int { Walls = 0, Left = 1, Right = 2, Center = 3 };

    static constexpr int MaxSlots = 4;
    static constexpr int PatternCount = 9;
    // Whether slot i stands, by pattern.
    static constexpr std::array<std::array<bool, MaxSlots>, PatternCount> Patterns{{
        {true, false, false, true},
        {false, true, true, false},
        {true, false, true, false},
        {false, true, false, true},
        {false, true, true, true},
        {true, false, true, true},
        {true, true, false, true},
        {true, true, true, false},
        {true, true, true, true},
    }};
    // (min, max) of the hit-point multiplier, reached at level 0 and ReferenceLevel.
    static constexpr float HPMultiplierMin = LevelPlan::HPMultiplierMin;
    static constexpr float HPMultiplierMax = LevelPlan::HPMultiplierMax;
    static constexpr int ReferenceLevel = LevelPlan::ReferenceLevel;

    // Authored per template.
    BarrierType barrierType = BarrierType::Walls;
    // The wall slots, left to right, at most MaxSlots.
    std::vector<engine::Handle<Wall>> walls;

    BarrierType Type() const { return barrierType; }

    // 0.3 + 1.3 * clamp(levelIndex / 25, 0, 1).
    static float Multiplier(int levelIndex);
    // The pattern of the most recently created barrier; -1 for none, and
    // again once any barrier is disabled or destroyed.
    static int PrevPattern() { return prevPattern; }

    // The pattern this barrier took at creation (-1 when it has no walls).
    int Pattern() const { return pattern; }
    // The weak slot drawn by Set (-1 before Set).
    int WeakSlot() const { return weakSlot; }
    // The left slot of the fused pair (-1 when nothing fused).
    int FusedSlot() const { return fusedSlot; }

    // Hit points of the row for row index `index` (2, 4, 6 or 8).
    void Set(int index);

    void Awake() override;
    void OnDisable() override;

    // prevPattern back to -1 (tests).
    static void ResetForTests() { prevPattern = -1; }
    static inline const bool resetRegistered = engine::RegisterClassReset(&ResetForTests);

private:
    void ChoosePattern();
    void SetHitPoints(int index, float multiplier);
    void Fuse();

    static inline int prevPattern = -1;

    int pattern = -1;
    int weakSlot = -1;
    int fusedSlot = -1;
};

}  // namespace Harrowmere
