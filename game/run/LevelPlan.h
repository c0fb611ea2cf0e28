#pragma once
// Everything a level derives from its index, worked out once when the level
// loads: the track's size, the walls' strength and chances, the barrier
// variants, the zombies' numbers and hit points. The generator and what it
// builds (barriers, walls, the spawner, zombies, the boss) take their numbers
// from it, so each formula of the level index lives here and nowhere else.
namespace Harrowmere {

struct LevelPlan {
    static constexpr int MinLength = 36;
    static constexpr int MaxLength = 90;
    // The walls' hit-point factor: from HPMultiplierMin at level 0 to
    // HPMultiplierMax at ReferenceLevel and beyond.
    static constexpr float HPMultiplierMin = 0.3f;
    static constexpr float HPMultiplierMax = 1.6f;
    static constexpr int ReferenceLevel = 25;
    static constexpr int FusionLevel = 5;
    static constexpr int InvincibleCap = 50;  // percent
    static constexpr int FirstVariantLevel = 3;
    static constexpr float VariantChancePerLevel = 50.0f / 12.0f;  // percent
    static constexpr float MaxVariantChance = 75.0f;
    static constexpr int BossEvery = 5;
    static constexpr int MaxBossLevelZombies = 40;
    static constexpr int MaxZombies = 120;
    static constexpr float ZombieHPPerLevel = 0.01f;
    static constexpr int BonusPerBoss = 50;

    static LevelPlan For(int levelIndex);

    // The formulas one at a time, for the classes that name them.
    static float WallHPFactor(int levelIndex);
    static float VariantChance(int levelIndex);  // percent
    static bool IsBossLevel(int levelIndex);
    static int ArenaZombies(int levelIndex);  // the boss not counted

    int levelIndex = 0;
    // The track.
    float levelLength = 0.0f;
    int maxSoldiers = 0;
    int maxBarriers = 0;
    // The walls.
    bool fixedPattern = false;     // every barrier takes pattern 0, with no draw
    float wallHPFactor = 0.0f;
    bool fusion = false;           // two neighbouring walls may fuse
    int invincibleChance = 0;      // percent
    // The rows' templates: a variant only when `variants`, at variantChance percent.
    bool variants = false;
    float variantChance = 0.0f;
    // A zombie group behind a row draws its size from [1, zombieGroupBound), at most 8.
    int zombieGroupBound = 0;
    // The arena and the zombies.
    bool bossLevel = false;
    int arenaZombies = 0;
    float zombieHPFactor = 1.0f;
    int bossBonus = 0;  // hit points and coins; negative on levels without a boss
};

}  // namespace Harrowmere
