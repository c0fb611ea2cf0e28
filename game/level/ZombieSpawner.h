#pragma once
// Fills the fight arena with zombies each time a level is loaded: on a boss
// level (level index L with (L + 1) divisible by 5) min(2 L + 4, 40) arena
// zombies and the boss 15 units beyond the spawner, on any other level
// min(3 L + 15, 120) arena zombies. Each stands at the spawner's position +
// (dx, 0, dz), dx in [-3, 3), dz in [0, 12), facing nowhere in particular
// (zombies turn themselves); none is a child of the spawner.
//
// The spawner listens to LevelControllerBase::onLevelChanged while enabled;
// the event comes after the generator has built the track from the freshly
// seeded global generator, so these draws go on from the same sequence:
// per zombie RandomElement(zombies), Range(-3, 3), Range(0, 12), then the
// zombie's own draw at enabling; then the boss's own draw at enabling.
//
// Its position is the arena's anchor: put it at or beyond the track's end
// (LevelLength), so that every zombie it makes counts as an arena zombie.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Resources.h"
#include "game/run/LevelPlan.h"

namespace Oskvane::GameKit {
class LevelControllerBase;
}

namespace Harrowmere {

class ZombieSpawner : public engine::Component {
public:
    static constexpr int BossEvery = LevelPlan::BossEvery;
    static constexpr int MaxBossLevelZombies = LevelPlan::MaxBossLevelZombies;
    static constexpr int MaxZombies = LevelPlan::MaxZombies;
    static constexpr float BossDistance = 15.0f;
    static constexpr int MinDx = -3, MaxDx = 3;  // [MinDx, MaxDx)
    static constexpr int MaxDz = 12;             // [0, MaxDz)

    // --- authored ------------------------------------------------------------
    std::vector<std::shared_ptr<const engine::Template>> zombies;  // the arena kinds, at least one
    std::shared_ptr<const engine::Template> boss;

    // Whether level index L has a boss: (L + 1) divisible by 5.
    static bool IsBossLevel(int levelIndex);
    // Arena zombies of level index L (the boss not counted).
    static int ZombieCount(int levelIndex);

    // The arena zombies of the current level.
    int SpawnCount() const { return spawnCount; }

    // Spawns the arena of the level just loaded (its plan, in the world's
    // run); the handler of the level-changed event.
    void OnLevelChanged(Oskvane::GameKit::LevelControllerBase* levelController);

    void OnEnable() override;
    void OnDisable() override;

private:
    void SpawnZombie();

    int spawnCount = 0;
};

}  // namespace Harrowmere
