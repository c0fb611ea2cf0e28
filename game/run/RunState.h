#pragma once
// The run in one world: the plan of the level loaded last, the stage the run
// has reached (fight stage, squad centre, scores, win time) and the run
// screen's controls that units use (the joystick, the progress bar, the
// click feedback). Everything of a run that outlives one component lives
// here, so a new World starts a new run and two worlds never share one.
//
// The level controller writes the stage and the plan; units, walls and the
// scenery read them and add to the scores; the game screens hand over their
// controls when they start. Until a level has loaded in a world, its plan is
// the one of the game's current level index (scenes and tests that place
// units by hand).
#include "engine/core/ClassState.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "game/run/LevelPlan.h"

namespace Oskvane::GameKit {
class Joy;
class SoundContainer;
}  // namespace Oskvane::GameKit

namespace engine::ui {
class Image;
}

namespace Harrowmere {

class RunState final : public engine::WorldSystem {
public:
    explicit RunState(engine::World&) {}

    // The run of the current world, and of a component's own.
    static RunState& Current() { return engine::World::Current().GetSystem<RunState>(); }
    static RunState& Of(const engine::Component& c) { return c.world().GetSystem<RunState>(); }

    // (fight): true when the fight stage begins, false when it ends.
    static inline engine::Event<bool> onStageChanged;

    // --- the level -------------------------------------------------------------
    LevelPlan Plan() const;
    void SetPlan(const LevelPlan& plan);
    // Whether a level has loaded in this world.
    bool Planned() const { return planned_; }

    // --- the stage ---------------------------------------------------------------
    // The lateral (x) range of the track inside which the squad moves.
    static constexpr engine::Vector2 XLimits() { return {-3.75f, 3.75f}; }
    bool FightStage() const { return fightStage_; }
    // Stores the value and fires onStageChanged, only when it changes.
    void SetFightStage(bool value);
    engine::Vector3 SoldierAveragePos() const { return soldierAveragePos_; }
    void SetSoldierAveragePos(const engine::Vector3& value) { soldierAveragePos_ = value; }
    // The squad centre for what follows the squad (the scenery, the camera):
    // the origin in Pre. The level controller's frame step clears
    // SoldierAveragePos only when its turn comes, so what updates before it
    // would read the last run's centre in the first frame back in Pre.
    engine::Vector3 FollowedCentre() const;

    int killedZombies = 0;
    int zombiesScore = 0;
    int blocksScore = 0;
    float winTime = 0.0f;  // seconds of fight stage without a living zombie

    // Squad centre to (0, 0, 0), the four scores to 0.
    void ResetScores();

    // --- the run screen's controls ----------------------------------------------
    // Handed over by the game screens when they start; none without screens.
    engine::Handle<engine::Component> screens;
    engine::Handle<Oskvane::GameKit::Joy> joy;
    engine::Handle<engine::ui::Image> progress;
    engine::Handle<Oskvane::GameKit::SoundContainer> sounds;  // holds "click"

    // The run-progress bar's fill amount, when there is a bar.
    void ShowProgress(float progress) const;
    // The screens' shared click feedback, when there are screens.
    void Click() const;
    // The click feedback itself: the sound "click" from `sounds` (when there
    // is one), then a 10 ms vibration.
    static void Click(Oskvane::GameKit::SoundContainer* sounds);

    // onStageChanged cleared (tests).
    static void ResetForTests() { onStageChanged.Clear(); }
    static inline const bool resetRegistered = engine::RegisterClassReset(&ResetForTests);

private:
    bool planned_ = false;
    LevelPlan plan_;
    bool fightStage_ = false;
    engine::Vector3 soldierAveragePos_{0.0f};
};

}  // namespace Harrowmere
