#include "game/flow/LevelData.h"

#include <algorithm>
#include <cstdint>

namespace Harrowmere {

namespace {

// Widened first: a hand-edited progress file may hold any 32-bit index, and
// 9 i must not overflow on the way to the clamp.
float LengthFor(int levelIndex) {
    const std::int64_t raw = 9 * static_cast<std::int64_t>(levelIndex) + LevelData::MinLength;
    return static_cast<float>(std::clamp<std::int64_t>(raw, LevelData::MinLength, LevelData::MaxLength));
}

}  // namespace

LevelData::LevelData(int levelIndex)
    : levelLength_(LengthFor(levelIndex)),
      maxSoldiers_(static_cast<int>(levelLength_ / 15.0f) + 1),
      maxBarriers_(static_cast<int>(levelLength_ / 10.0f)) {}

}  // namespace Harrowmere
