/*
 * Relays the controller's state changes to this component's authored events. OnDisable removes the
 * same method and instance that OnEnable added, and enabling does not replay the current state, so
 * only changes made while subscribed are passed on.
 */
#include "kit/progress/GameStateAnchor.h"

namespace Oskvane::GameKit {

void GameStateAnchor::OnEnable() { GameController::onGameStateChanged.Add<&GameStateAnchor::GameStateChanged>(this); }

void GameStateAnchor::OnDisable() {
    GameController::onGameStateChanged.Remove<&GameStateAnchor::GameStateChanged>(this);
}

void GameStateAnchor::GameStateChanged(GameStates state) {
    switch (state) {
        case GameStates::Pre: onPreEvent.Invoke(); break;
        case GameStates::Game: onGameEvent.Invoke(); break;
        case GameStates::Won:
            onWonEvent.Invoke();
            onEndEvent.Invoke();
            break;
        case GameStates::Lost:
            onLostEvent.Invoke();
            onEndEvent.Invoke();
            break;
    }
}

}  // namespace Oskvane::GameKit
