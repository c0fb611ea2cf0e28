#include "game/flow/LevelController.h"

#include "engine/core/Random.h"

namespace Harrowmere {

using Oskvane::GameKit::GameController;
using Oskvane::GameKit::GameStates;

void LevelController::SetFightStage(bool value) {
    if (value == fightStage) return;
    fightStage = value;
    if (onStageChanged.HasSubscribers()) onStageChanged.Invoke(value);
}

void LevelController::ResetRun() {
    soldierAveragePos = engine::Vector3(0.0f);
    killedZombies = 0;
    zombiesScore = 0;
    winTime = 0.0f;
    blocksScore = 0;
}

LevelController* LevelController::Current() { return dynamic_cast<LevelController*>(instance().Get()); }

void LevelController::LoadLevel() {
    // The seed comes first: every draw that builds the level (and the
    // announcement's subscribers) follows from it.
    const int levelIndex = GameController::LevelIndex();
    engine::Random::InitState(levelIndex);
    levelData = Harrowmere::LevelData(levelIndex);
    LevelControllerBase::LoadLevel();
}

void LevelController::GameStateChanged(GameStates gameState) {
    switch (gameState) {
        case GameStates::Pre:
            LoadLevel();
            SetFightStage(false);
            break;
        case GameStates::Won:
        case GameStates::Lost:
            SetFightStage(false);
            break;
        case GameStates::Game:
            break;
    }
}

void LevelController::ResetForTests() {
    fightStage = false;
    ResetRun();
    onStageChanged.Clear();
}

}  // namespace Harrowmere
