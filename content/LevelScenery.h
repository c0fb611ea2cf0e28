#pragma once
// The level's scene objects, built into the game scene:
//   Generator    the track builder, with the bonus soldiers, the barrier
//                templates, the helicopter and the track zombie;
//   TrackGround  the track's walkable ground, z -5 to 95 (the longest
//                track and its gate) whatever the level;
//   Helicopter   the end of the track (the generator puts it at
//                z = LevelLength) carrying everything that ends or follows
//                there: the road and its kerbs (100 units back), the gate
//                5 units on, the arena (floor from 5 to 35, 14 wide and
//                fenced, walkable 10 wide), the zombie spawner 8 units on (so
//                every arena zombie stands beyond LevelLength) and the
//                helicopter itself on its pad at 30;
//   Scenery      the ring of four 40-unit scenery pieces (grass, trees, a
//                river with scrolling water).
// The navigation mesh uses cells of 0.3 units; the generator rebuilds it
// after every level it builds.
//
// RegisterLevelResources registers the level's sounds, the barrier
// templates and the debris effect; it must run before DataBase::Init (the
// effect table) and before the scene is built. The unit templates the level
// uses (soldiers, zombies, boss) are looked up by name when the scene is
// built; a missing one leaves its field empty.
#include <string_view>

namespace engine {
class World;
class GameObject;
}

namespace Harrowmere {
class Generator;
class ZombieSpawner;
class Gate;
class Background;
}

namespace Harrowmere::Content {

namespace LevelNames {
inline constexpr std::string_view kBonusSoldiers[] = {"Soldiers/Soldier_1", "Soldiers/Soldier_1", "Soldiers/Soldier_2"};
inline constexpr std::string_view kTrackZombie = "Zombies/Track";
inline constexpr std::string_view kArenaZombies[] = {"Zombies/Walker", "Zombies/Walker", "Zombies/Runner", "Zombies/Brute"};
inline constexpr std::string_view kBoss = "Zombies/Boss";
}  // namespace LevelNames

void RegisterLevelResources();

struct LevelObjects {
    Generator* generator = nullptr;
    engine::GameObject* helicopter = nullptr;
    ZombieSpawner* spawner = nullptr;
    Gate* gate = nullptr;
    Background* background = nullptr;
};

// Builds the level's objects into `world` (once per scene). The caller
// hands `generator` to the scene's level controller.
LevelObjects BuildLevel(engine::World& world);

}  // namespace Harrowmere::Content
