#pragma once
// The game's level controller: it loads each level and runs its stage. The
// stage state that units, level content, the camera and the screens read
// during a run (whether the squad has reached the fight stage, the track's
// lateral limits, the squad centre and the run's scores) is offered here
// class-level and lives in the current world's Run, beside the plan of the
// level loaded last.
//
// FightStage and SoldierAveragePos are written only by the controller (and
// by the scene drivers derived from it); the setter fires onStageChanged once
// per change. The scores are open to the units and walls that earn them.
//
// Game-state reaction: Pre loads the level, then ends the fight stage; Won
// and Lost end it; Game changes nothing.
//
// LoadLevel: seeds the global random generator with the level index, makes
// the LevelData (and with it the level's plan, handed to the run), has the
// generator build the track, then announces the level
// (onLevelChanged), whose subscribers go on drawing from the same sequence.
// Loading destroys every unit, so whatever builds the squad must do so after
// it (the controller's Start, and its reaction to Pre, come first).
//
// Tick, each frame, by game state:
//   Game  Tab wins the run (the frame goes on, but neither the fight stage
//         nor the squad centre moves after the win); a squad with no member
//         left loses it. The run's progress, from the squad centre of the
//         frame before, shows on the screens' bar; once the squad has passed
//         the track's end the fight stage holds, and WinDelay of it without a
//         living zombie wins the run.
//   Won   every zombie left dies (paying nothing: the run is over).
//   Pre   ResetRun(): squad centre and scores back to zero, so a finished
//         run's figures stay readable through Won and Lost.
//   Lost  nothing.
// Within one frame the run ends once: after a Tab win, steps 2 and 4 no
// longer end it again (a second GameOver would pay the win twice).
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Handle.h"
#include "game/run/LevelData.h"
#include "game/run/RunState.h"
#include "kit/level/LevelControllerBase.h"

namespace Harrowmere {

class Generator;

class LevelController : public Oskvane::GameKit::LevelControllerBase {
public:
    // (fight): true when the fight stage begins, false when it ends.
    static inline engine::Event<bool>& onStageChanged = RunState::onStageChanged;

    // The progress bar's reading at which the fight stage begins, the squad
    // centre's lead over the track (z) counted out of it, and the seconds of
    // fight stage without a zombie that win the run.
    static constexpr float ProgressOffset = 2.5f;
    static constexpr float WinDelay = 1.5f;

    // --- authored ------------------------------------------------------------
    engine::Handle<Harrowmere::Generator> generator;  // the scene's track builder; may be none

    static bool FightStage() { return RunState::Current().FightStage(); }
    // The lateral (x) range of the track inside which the squad moves.
    static constexpr engine::Vector2 XLimits() { return RunState::XLimits(); }
    // Mean world position of the squad members, recomputed each frame of a run.
    static engine::Vector3 SoldierAveragePos() { return RunState::Current().SoldierAveragePos(); }
    // The squad centre for what follows the squad: the origin in Pre (RunState).
    static engine::Vector3 FollowedCentre() { return RunState::Current().FollowedCentre(); }

    static int KilledZombies() { return RunState::Current().killedZombies; }
    static void SetKilledZombies(int value) { RunState::Current().killedZombies = value; }
    static int ZombiesScore() { return RunState::Current().zombiesScore; }
    static void SetZombiesScore(int value) { RunState::Current().zombiesScore = value; }
    static int BlocksScore() { return RunState::Current().blocksScore; }
    static void SetBlocksScore(int value) { RunState::Current().blocksScore = value; }
    // Seconds of fight stage without a living zombie.
    static float WinTime() { return RunState::Current().winTime; }
    static void SetWinTime(float value) { RunState::Current().winTime = value; }

    // Squad centre to (0, 0, 0), the four scores to 0.
    static void ResetRun() { RunState::Current().ResetScores(); }

    // The scene's controller as a LevelController; nullptr when there is none
    // or the scene's controller is another kind.
    static LevelController* Current();

    // Parameters of the level loaded last (index 0's before the first load).
    const Harrowmere::LevelData& LevelData() const { return levelData; }

    void LoadLevel() override;
    void Tick(Oskvane::GameKit::GameStates gameState) override;
    void GameStateChanged(Oskvane::GameKit::GameStates gameState) override;

protected:
    // Stores the value and fires onStageChanged, only when it changes.
    static void SetFightStage(bool value) { RunState::Current().SetFightStage(value); }
    static void SetSoldierAveragePos(const engine::Vector3& value) { RunState::Current().SetSoldierAveragePos(value); }

private:
    void RunTick();
    RunState& OwnRun() { return RunState::Of(*this); }
    // GameOver(win), unless this frame has already ended the run.
    static void EndRun(bool win);
    // The state is still Game: nothing in this frame has ended the run.
    static bool Running();
    // (SoldierAveragePos.z - ProgressOffset) / LevelLength.
    float Progress() const;
    static engine::Vector3 SquadCentre();

    Harrowmere::LevelData levelData{0};
};

}  // namespace Harrowmere
