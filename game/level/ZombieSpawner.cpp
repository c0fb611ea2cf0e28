/*
 * The level-changed event drives everything here: its handler reads the run's plan, makes that
 * many zombies one by one, then adds the boss if the level has one. The static helpers only
 * forward to LevelPlan, so the counts have one source.
 */
#include "game/level/ZombieSpawner.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "kit/level/LevelControllerBase.h"
#include "game/run/RunState.h"
#include "kit/util/Utils.h"

namespace Harrowmere {

using Oskvane::GameKit::LevelControllerBase;

bool ZombieSpawner::IsBossLevel(int levelIndex) { return LevelPlan::IsBossLevel(levelIndex); }

int ZombieSpawner::ZombieCount(int levelIndex) { return LevelPlan::ArenaZombies(levelIndex); }

void ZombieSpawner::OnEnable() { LevelControllerBase::onLevelChanged.Add<&ZombieSpawner::OnLevelChanged>(this); }

void ZombieSpawner::OnDisable() { LevelControllerBase::onLevelChanged.Remove<&ZombieSpawner::OnLevelChanged>(this); }

void ZombieSpawner::OnLevelChanged(LevelControllerBase* /*levelController*/) {
    const LevelPlan plan = RunState::Of(*this).Plan();
    spawnCount = plan.arenaZombies;
    // Index 4 is a boss level: 2 x 4 + 4 = 12 zombies, then the boss; index 3 gives 3 x 3 + 15 =
    // 24 and none.
    for (int i = 0; i < spawnCount; ++i) SpawnZombie();
    if (plan.bossLevel && boss)
        world().Instantiate(*boss, transform().position() + engine::Vector3(0.0f, 0.0f, BossDistance),
                            engine::IdentityRotation());
}

void ZombieSpawner::SpawnZombie() {
    const std::shared_ptr<const engine::Template> tpl = Oskvane::GameKit::Utils::RandomElement(zombies);
    // Whole-number draws give 6 x 12 = 72 places, so larger groups must share some. Both draws
    // come before the template check, so a null template does not shift the sequence.
    const int dx = engine::Random::Range(MinDx, MaxDx);
    const int dz = engine::Random::Range(0, MaxDz);
    if (!tpl) return;
    world().Instantiate(*tpl, transform().position() + engine::Vector3(static_cast<float>(dx), 0.0f, static_cast<float>(dz)),
                        engine::IdentityRotation());
}

}  // namespace Harrowmere
