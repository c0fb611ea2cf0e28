#include "game/level/Background.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/platform/Platform.h"
#include "game/run/RunState.h"
#include "kit/level/LevelControllerBase.h"
#include "kit/util/Utils.h"

namespace Harrowmere {

using Oskvane::GameKit::LevelControllerBase;

void Background::OnEnable() { LevelControllerBase::onLevelChanged.Add<&Background::LevelChanged>(this); }

void Background::OnDisable() { LevelControllerBase::onLevelChanged.Remove<&Background::LevelChanged>(this); }

void Background::Start() { Reload(); }

void Background::LevelChanged(LevelControllerBase* /*levelController*/) { Reload(); }

void Background::Reload() {
    currentObject = 0;
    // The first free slot after the row: four pieces stand at 0 to 3 times ObjectDist, so the next
    // goes to 4 times.
    currentDist = static_cast<float>(objects.size()) * ObjectDist;
    // The clock's ticks, not the seeded global generator: the scenery must
    // not shift the level's draws.
    engine::Rng rnd(static_cast<int>(engine::Platform::LocalNowTicks()));
    // Shuffling the list itself keeps index order equal to z order, which lets currentObject name
    // the rearmost piece.
    Oskvane::GameKit::Utils::Shuffle(objects, rnd);
    for (size_t i = 0; i < objects.size(); ++i) Place(objects[i].Get(), ObjectDist * static_cast<float>(i));
}

void Background::Update() {
    if (objects.empty()) return;
    const engine::GameObject* piece = objects[static_cast<size_t>(currentObject)].Get();
    if (!piece) return;
    // Not SoldierAveragePos: in the first frame back in Pre it still holds
    // the last run's centre and would send the piece at z = 0 ahead.
    if (RunState::Of(*this).FollowedCentre().z - piece->transform().position().z > RecycleDistance) Next();
}

void Background::Next() {
    if (objects.empty()) return;
    Place(objects[static_cast<size_t>(currentObject)].Get(), currentDist);
    currentDist += ObjectDist;
    // With four pieces the index runs 0, 1, 2, 3, 0.
    currentObject = (currentObject + 1) % static_cast<int>(objects.size());
}

void Background::Place(engine::GameObject* piece, float z) {
    if (piece) piece->transform().SetPosition({0.0f, 0.0f, z});
}

}  // namespace Harrowmere
