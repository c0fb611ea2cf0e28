#pragma once
// The colours of the combat content, in one place so that the models, the
// effects (which burst in their unit's colours) and the tests read the same
// values. The reasons for each choice are in docs/content-combat.md.
#include <array>

#include "engine/core/Math.h"

namespace Harrowmere::Content::Palette {

using engine::Color;

// Body colour by soldier grade (index 0 = grade 1): nine hues on a ladder of
// lightness, dark blue recruit to white-gold veteran (CIE L* 34, 41, 48, 56,
// 62, 69, 76, 85, 96), so grades read apart and in order without colour
// vision too, as the walls' gradient does. The hues skip the greys of the
// bonus soldiers and the zombies' greens and browns.
inline constexpr std::array<Color, 9> kGradeBody{{
    {0.00f, 0.31f, 0.63f, 1.0f},  // 1 blue
    {0.54f, 0.25f, 0.66f, 1.0f},  // 2 violet
    {0.82f, 0.22f, 0.22f, 1.0f},  // 3 red
    {0.91f, 0.25f, 0.67f, 1.0f},  // 4 magenta
    {0.33f, 0.66f, 0.29f, 1.0f},  // 5 green
    {0.01f, 0.74f, 0.73f, 1.0f},  // 6 teal
    {1.00f, 0.66f, 0.43f, 1.0f},  // 7 apricot
    {1.00f, 0.81f, 0.39f, 1.0f},  // 8 gold
    {0.97f, 0.97f, 0.69f, 1.0f},  // 9 white-gold
}};

inline constexpr Color kSkin{0.95f, 0.78f, 0.62f, 1.0f};
inline constexpr Color kTrousers{0.16f, 0.18f, 0.24f, 1.0f};
inline constexpr Color kRifle{0.12f, 0.12f, 0.13f, 1.0f};
inline constexpr Color kHeavyGun{0.24f, 0.26f, 0.30f, 1.0f};
inline constexpr Color kPads{0.82f, 0.84f, 0.88f, 1.0f};
inline constexpr Color kCape{0.78f, 0.08f, 0.14f, 1.0f};
// Bonus soldiers: flat mid grey, darker and less saturated than any grade.
inline constexpr Color kGray{0.52f, 0.53f, 0.55f, 1.0f};
// Saturated warm tracers read against grass, grey track, pale floors and
// zombies alike (a pale yellow vanished on the light arena floor).
inline constexpr Color kTracer{1.0f, 0.78f, 0.22f, 1.0f};
inline constexpr Color kMuzzle{1.0f, 0.82f, 0.40f, 1.0f};
inline constexpr Color kSpark{1.0f, 0.90f, 0.55f, 1.0f};
inline constexpr Color kBlood{0.80f, 0.12f, 0.10f, 1.0f};

// The damage aura by POWER level / 15: cool to hot and pale to saturated at
// the same time, so the order reads even where two hues are confused.
inline constexpr std::array<Color, 5> kAuraKeys{{
    {0.70f, 0.95f, 1.00f, 1.0f},  // pale cyan
    {0.25f, 0.55f, 1.00f, 1.0f},  // electric blue
    {0.65f, 0.30f, 1.00f, 1.0f},  // violet
    {1.00f, 0.25f, 0.30f, 1.0f},  // crimson
    {1.00f, 0.70f, 0.10f, 1.0f},  // molten gold
}};

// Zombies: desaturated greens and browns; the arena kinds differ by shirt.
struct ZombieColors {
    Color shirt, skin, trousers;
};
inline constexpr ZombieColors kWalker{{0.40f, 0.47f, 0.56f, 1.0f}, {0.56f, 0.68f, 0.46f, 1.0f}, {0.34f, 0.29f, 0.24f, 1.0f}};
inline constexpr ZombieColors kRunner{{0.62f, 0.30f, 0.26f, 1.0f}, {0.64f, 0.71f, 0.49f, 1.0f}, {0.24f, 0.24f, 0.27f, 1.0f}};
inline constexpr ZombieColors kBrute{{0.48f, 0.36f, 0.24f, 1.0f}, {0.45f, 0.58f, 0.38f, 1.0f}, {0.28f, 0.22f, 0.18f, 1.0f}};
inline constexpr ZombieColors kTrackZombie{{0.50f, 0.50f, 0.33f, 1.0f}, {0.56f, 0.68f, 0.46f, 1.0f}, {0.34f, 0.29f, 0.24f, 1.0f}};
// The boss: purple-red, a hue no other unit wears.
inline constexpr ZombieColors kBoss{{0.36f, 0.08f, 0.26f, 1.0f}, {0.70f, 0.20f, 0.42f, 1.0f}, {0.20f, 0.08f, 0.14f, 1.0f}};
inline constexpr Color kBossEyes{1.0f, 0.85f, 0.2f, 1.0f};
inline constexpr Color kBossHorns{0.92f, 0.88f, 0.78f, 1.0f};

// The boss's bar: white lag over red fill on a dark frame.
inline constexpr Color kBarFrame{0.08f, 0.05f, 0.08f, 0.9f};
inline constexpr Color kBarFill{0.90f, 0.12f, 0.14f, 1.0f};
inline constexpr Color kBarLag{1.0f, 1.0f, 1.0f, 1.0f};

}  // namespace Harrowmere::Content::Palette
