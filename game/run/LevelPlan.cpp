#include "game/run/LevelPlan.h"

#include <algorithm>
#include <cstdint>

namespace Harrowmere {

namespace {

// Widened first: a hand-edited progress file may hold any 32-bit index, and
// 9 i must not overflow on the way to the clamp.
float LengthFor(int levelIndex) {
    const std::int64_t raw = 9 * static_cast<std::int64_t>(levelIndex) + LevelPlan::MinLength;
    return static_cast<float>(std::clamp<std::int64_t>(raw, LevelPlan::MinLength, LevelPlan::MaxLength));
}

// Widened like the length: only boss levels use it, but every plan has one.
int BossBonus(int levelIndex) {
    const std::int64_t bonus =
        (static_cast<std::int64_t>(levelIndex) + 1) / LevelPlan::BossEvery * LevelPlan::BonusPerBoss - LevelPlan::BonusPerBoss;
    return static_cast<int>(std::clamp<std::int64_t>(bonus, INT32_MIN, INT32_MAX));
}

}  // namespace

float LevelPlan::WallHPFactor(int levelIndex) {
    const float t = std::clamp(static_cast<float>(levelIndex) / static_cast<float>(ReferenceLevel), 0.0f, 1.0f);
    return HPMultiplierMin + (HPMultiplierMax - HPMultiplierMin) * t;
}

float LevelPlan::VariantChance(int levelIndex) {
    return std::clamp(static_cast<float>(levelIndex) / 12.0f * 50.0f, 0.0f, MaxVariantChance);
}

bool LevelPlan::IsBossLevel(int levelIndex) {
    // Widened: a damaged progress file may hold INT_MAX.
    return (static_cast<long long>(levelIndex) + 1) % BossEvery == 0;
}

int LevelPlan::ArenaZombies(int levelIndex) {
    // In 64 bits, and never below none, for indices a damaged file may hold.
    const long long L = levelIndex;
    const long long n = IsBossLevel(levelIndex) ? std::min(2 * L + 4, static_cast<long long>(MaxBossLevelZombies))
                                                : std::min(3 * L + 15, static_cast<long long>(MaxZombies));
    return static_cast<int>(std::max(n, 0LL));
}

LevelPlan LevelPlan::For(int levelIndex) {
    LevelPlan p;
    p.levelIndex = levelIndex;
    p.levelLength = LengthFor(levelIndex);
    p.maxSoldiers = static_cast<int>(p.levelLength / 15.0f) + 1;
    p.maxBarriers = static_cast<int>(p.levelLength / 10.0f);
    p.fixedPattern = levelIndex == 0;
    p.wallHPFactor = WallHPFactor(levelIndex);
    p.fusion = levelIndex >= FusionLevel;
    p.invincibleChance = std::min(std::max(levelIndex, 0), InvincibleCap);
    p.variants = levelIndex >= FirstVariantLevel;
    p.variantChance = VariantChance(levelIndex);
    p.zombieGroupBound = levelIndex / 3 + 2;
    p.bossLevel = IsBossLevel(levelIndex);
    p.arenaZombies = ArenaZombies(levelIndex);
    p.zombieHPFactor = 1.0f + static_cast<float>(static_cast<std::int64_t>(levelIndex) + 1) * ZombieHPPerLevel;
    p.bossBonus = BossBonus(levelIndex);
    return p;
}

}  // namespace Harrowmere
