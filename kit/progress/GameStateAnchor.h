#pragma once
// Fires authored events on game-state changes while enabled:
// Pre, Game, Won then End, Lost then End.
#include "engine/core/AuthoredEvent.h"
#include "engine/core/Component.h"
#include "kit/progress/GameController.h"

namespace Oskvane::GameKit {

class GameStateAnchor : public engine::Component {
public:
    engine::AuthoredEvent<> onPreEvent;
    engine::AuthoredEvent<> onGameEvent;
    engine::AuthoredEvent<> onWonEvent;
    engine::AuthoredEvent<> onLostEvent;
    engine::AuthoredEvent<> onEndEvent;

    void OnEnable() override;
    void OnDisable() override;
    void GameStateChanged(GameStates state);
};

}  // namespace Oskvane::GameKit
