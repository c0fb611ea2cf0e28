#include "game/flow/LevelController.h"

#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/combat/Soldier.h"
#include "game/combat/Zombie.h"
#include "game/level/Generator.h"

namespace Harrowmere {

using Oskvane::GameKit::GameController;
using Oskvane::GameKit::GameStates;

LevelController* LevelController::Current() { return dynamic_cast<LevelController*>(instance().Get()); }

// --- loading ---------------------------------------------------------------------

void LevelController::LoadLevel() {
    // The seed comes first: every draw that builds the level (and the
    // announcement's subscribers) follows from it.
    const int levelIndex = GameController::LevelIndex();
    engine::Random::InitState(levelIndex);
    // The plan before the track: its zombies read LevelLength as they are made.
    levelData = Harrowmere::LevelData(levelIndex);
    OwnRun().SetPlan(levelData.Plan());
    if (Generator* g = generator.Get()) g->Generate(levelData);
    // The arena's spawner draws in the announcement.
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

// --- the frame -------------------------------------------------------------------

void LevelController::Tick(GameStates gameState) {
    switch (gameState) {
        case GameStates::Game:
            RunTick();
            break;
        case GameStates::Won:
            Zombie::KillAll();
            break;
        case GameStates::Pre:
            ResetRun();
            break;
        case GameStates::Lost:
            break;
    }
}

void LevelController::RunTick() {
    // The debug key wins at once; the rest of the frame still runs.
    if (engine::Input::GetKeyDown(engine::Key::Tab)) GameController::GameOver(true);
    if (Soldier::TakenSoldiers().empty()) {
        EndRun(false);
        return;
    }
    // Progress from the previous frame's centre, which is set last.
    const float progress = Progress();
    OwnRun().ShowProgress(progress);
    // After a Tab win the stage has just ended: beginning it again would
    // open the gate a second time.
    if (!Running()) return;
    if (FightStage() || progress >= 1.0f) {
        SetFightStage(true);
        if (Zombie::Zombies().empty()) {
            RunState& run = OwnRun();
            run.winTime += engine::Time::deltaTime();
            if (run.winTime > WinDelay) EndRun(true);
        }
    }
    // The squad centre only while the run lasts.
    if (!Running()) return;
    SetSoldierAveragePos(SquadCentre());
}

bool LevelController::Running() { return GameController::GameState() == GameStates::Game; }

void LevelController::EndRun(bool win) {
    if (Running()) GameController::GameOver(win);
}

float LevelController::Progress() const { return (SoldierAveragePos().z - ProgressOffset) / levelData.LevelLength(); }

engine::Vector3 LevelController::SquadCentre() {
    const std::vector<Soldier*> squad = Soldier::TakenSoldiers();
    engine::Vector3 sum(0.0f);
    if (squad.empty()) return sum;
    for (const Soldier* s : squad) sum += s->transform().position();
    return sum / static_cast<float>(squad.size());
}

}  // namespace Harrowmere
