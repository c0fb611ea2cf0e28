#pragma once
// The parameters a level's track is built from, computed from the level
// index: the track grows by 9 units a level from 36 and stops at 90 (index
// 6). It carries the level's whole plan, for the pieces that build the rest.
#include "game/run/LevelPlan.h"

namespace Harrowmere {

class LevelData {
public:
    static constexpr int MinLength = LevelPlan::MinLength;
    static constexpr int MaxLength = LevelPlan::MaxLength;

    explicit LevelData(int levelIndex) : plan_(LevelPlan::For(levelIndex)) {}

    // Track length along the run direction: clamp(9 i + 36, 36, 90).
    float LevelLength() const { return plan_.levelLength; }
    // LevelLength / 15 truncated, plus 1.
    int MaxSoldiers() const { return plan_.maxSoldiers; }
    // LevelLength / 10 truncated.
    int MaxBarriers() const { return plan_.maxBarriers; }

    const LevelPlan& Plan() const { return plan_; }

private:
    LevelPlan plan_;
};

}  // namespace Harrowmere
