#pragma once
// Base of the one level controller component of each game scene. It makes
// itself the scene's instance, hands the current game state to Tick every
// frame, reloads the level whenever the game returns to Pre, and announces
// each loaded level through onLevelChanged.
//
// Hooks: Awake sets the instance; OnEnable/OnDisable subscribe and
// unsubscribe GameStateChanged on GameController::onGameStateChanged; Start
// loads the first level; Update runs Tick. A derived controller that
// overrides one of these hooks calls the base version.
#include "engine/core/ClassState.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "kit/progress/GameController.h"

namespace Oskvane::GameKit {

class LevelControllerBase : public engine::Component {
public:
    // The level controller of the current scene; reads as none once it is gone.
    static const engine::Handle<LevelControllerBase>& instance() { return instance_; }
    // Fired with the controller that loaded the level, once the level is built.
    static inline engine::Event<LevelControllerBase*> onLevelChanged;

    // Per-frame level logic; the base does nothing. A state change made here
    // is seen by the next frame's Tick.
    virtual void Tick(GameStates gameState);
    // Loads the level for the current level index; the base only fires
    // onLevelChanged(this). Overrides end by calling it.
    virtual void LoadLevel();
    // The base reloads the level when the game returns to Pre.
    virtual void GameStateChanged(GameStates gameState);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

    // Forgets the instance and the event's subscribers (tests).
    static void ResetForTests();
    static inline const bool resetRegistered = engine::RegisterClassReset(&ResetForTests);

private:
    static inline engine::Handle<LevelControllerBase> instance_;
};

}  // namespace Oskvane::GameKit
