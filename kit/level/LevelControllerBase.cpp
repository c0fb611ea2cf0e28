/*
 * Start and each change to Pre lead to the virtual LoadLevel, which tells the subscribers, while
 * Update polls the state for Tick.
 */
#include "kit/level/LevelControllerBase.h"

namespace Oskvane::GameKit {

void LevelControllerBase::Tick(GameStates /*gameState*/) {}

void LevelControllerBase::LoadLevel() {
    if (onLevelChanged.HasSubscribers()) onLevelChanged.Invoke(this);
}

void LevelControllerBase::GameStateChanged(GameStates gameState) {
    if (gameState == GameStates::Pre) LoadLevel();
}

// The controller that woke last is the instance.
void LevelControllerBase::Awake() { instance_ = this; }

void LevelControllerBase::OnEnable() {
    GameController::onGameStateChanged.Add<&LevelControllerBase::GameStateChanged>(this);
}

void LevelControllerBase::OnDisable() {
    GameController::onGameStateChanged.Remove<&LevelControllerBase::GameStateChanged>(this);
}

void LevelControllerBase::Start() { LoadLevel(); }

void LevelControllerBase::Update() { Tick(GameController::GameState()); }

// Both members are static and outlive any one controller, so state would otherwise carry over
// between tests.
void LevelControllerBase::ResetForTests() {
    instance_.Reset();
    onLevelChanged.Clear();
}

}  // namespace Oskvane::GameKit
