/*
 * Turns a level change into an arena: the handler reads the current level index, stores the zombie
 * count for it, spawns that many one by one and adds the boss last. It hears the event only
 * between OnEnable and OnDisable.
 */
#include "game/level/ZombieSpawner.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "kit/level/LevelControllerBase.h"
#include "kit/progress/GameController.h"
#include "kit/util/Utils.h"

namespace Harrowmere {

using Oskvane::GameKit::GameController;
using Oskvane::GameKit::LevelControllerBase;

bool ZombieSpawner::IsBossLevel(int levelIndex) {
    // Widened: a damaged progress file may hold INT_MAX.
    return (static_cast<long long>(levelIndex) + 1) % BossEvery == 0;
}

// Index 3 gives 3 * 3 + 15 = 24; index 4 is a boss level and gives 2 * 4 + 4 = 12. The general cap
// is first met at index 35, where 3 * 35 + 15 = 120.
int ZombieSpawner::ZombieCount(int levelIndex) {
    // In 64 bits, and never below none, for indices a damaged file may hold.
    const long long L = levelIndex;
    const long long n = IsBossLevel(levelIndex) ? std::min(2 * L + 4, static_cast<long long>(MaxBossLevelZombies))
                                                : std::min(3 * L + 15, static_cast<long long>(MaxZombies));
    return static_cast<int>(std::max(n, 0LL));
}

void ZombieSpawner::OnEnable() { LevelControllerBase::onLevelChanged.Add<&ZombieSpawner::OnLevelChanged>(this); }

void ZombieSpawner::OnDisable() { LevelControllerBase::onLevelChanged.Remove<&ZombieSpawner::OnLevelChanged>(this); }

void ZombieSpawner::OnLevelChanged(LevelControllerBase* /*levelController*/) {
    const int level = GameController::LevelIndex();
    spawnCount = ZombieCount(level);
    for (int i = 0; i < spawnCount; ++i) SpawnZombie();
    if (IsBossLevel(level) && boss)
        world().Instantiate(*boss, transform().position() + engine::Vector3(0.0f, 0.0f, BossDistance),
                            engine::IdentityRotation());
}

void ZombieSpawner::SpawnZombie() {
    const std::shared_ptr<const engine::Template> tpl = Oskvane::GameKit::Utils::RandomElement(zombies);
    const int dx = engine::Random::Range(MinDx, MaxDx);
    const int dz = engine::Random::Range(0, MaxDz);
    // Checked after the position draws, so a missing template skips the zombie but still uses up
    // both of them.
    if (!tpl) return;
    world().Instantiate(*tpl, transform().position() + engine::Vector3(static_cast<float>(dx), 0.0f, static_cast<float>(dz)),
                        engine::IdentityRotation());
}

}  // namespace Harrowmere
