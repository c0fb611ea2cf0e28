/*
 * Each frame it asks the spawner about the current level index and switches the mark, if there is
 * one.
 */
#include "content/BossLevelMark.h"

#include "game/level/ZombieSpawner.h"
#include "kit/progress/GameController.h"

namespace Harrowmere::Content {

void BossLevelMark::Update() {
    if (engine::GameObject* m = mark.Get())
        m->SetActive(ZombieSpawner::IsBossLevel(Oskvane::GameKit::GameController::LevelIndex()));
}

}  // namespace Harrowmere::Content
