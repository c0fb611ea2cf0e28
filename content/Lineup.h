#pragma once
// The artist's line-up: the nine soldier grades in a row, the zombie kinds
// and the boss beyond them, seen from the game camera's place behind the
// squad, on a stretch of track. Registered as "Lineup"
// (harrowmere --scene Lineup); nothing in the game loads it.
#include "engine/core/Math.h"

namespace engine {
class World;
}

namespace Harrowmere::Content {

inline constexpr const char* kLineupScene = "Lineup";

void RegisterLineup(engine::World& world);
void BuildLineup(engine::World& world);

namespace Lineup {
// Where grade g (1..9) stands; zombies and the boss stand further on.
engine::Vector3 SoldierPosition(int grade);
inline constexpr float kZombieRowZ = 9.0f;
inline constexpr engine::Vector3 kBossPosition{0.0f, 0.0f, 15.0f};
}  // namespace Lineup

}  // namespace Harrowmere::Content
