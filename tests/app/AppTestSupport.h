#pragma once
// The game-wide state that a start-up fills, put back between tests.
#include "engine/core/World.h"
#include "game/inventory/Inventory.h"
#include "kit/progress/GameController.h"
#include "kit/progress/SaveLoad.h"
#include "kit/progress/Settings.h"
#include "kit/services/Services.h"
#include "kit/templates/DataBase.h"
#include "kit/text/LanguageManager.h"

namespace app::testing {

inline void ResetStartupState() {
    using namespace Oskvane::GameKit;
    SaveLoad::ResetForTests();
    GameController::ResetForTests();
    Harrowmere::Inventory::ResetForTests();
    LanguageManager::ResetForTests();
    Settings::ResetForTests();
    DataBase::ResetForTests();
    Services::ResetForTests();
}

// Quits the world when the test leaves it, so that its scene's components
// leave the static events (a world destroyed without Quit keeps them there).
class QuitOnExit {
public:
    explicit QuitOnExit(engine::World& world) : world_(world) {}
    ~QuitOnExit() { world_.Quit(); }
    QuitOnExit(const QuitOnExit&) = delete;
    QuitOnExit& operator=(const QuitOnExit&) = delete;

private:
    engine::World& world_;
};

}  // namespace app::testing
