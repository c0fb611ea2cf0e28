// The level-loop base: instance, first load, per-frame Tick and the reload
// on a return to Pre, driven by the engine's frame.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "kit/progress/GameController.h"
#include "kit/level/LevelControllerBase.h"
#include "kit/progress/SaveLoad.h"

using namespace engine;
using namespace Oskvane::GameKit;

namespace {

// A probe controller writes its calls into the fixture's log, and a listener on onLevelChanged
// writes to the same log, so one vector shows the order of loads, events and ticks. Some tests
// invoke the state event by hand to check the subscription alone, while the last one drives the
// real game state. The events and the instance are static and outlive a world, so they are reset
// on both sides of each test. The probe logs before it calls the base, which puts "LoadLevel"
// ahead of the event that the base fires.
struct Probe : LevelControllerBase {
    std::vector<std::string>* log = nullptr;
    void Tick(GameStates state) override {
        log->push_back("Tick " + std::to_string(static_cast<int>(state)));
        LevelControllerBase::Tick(state);
    }
    void LoadLevel() override {
        log->push_back("LoadLevel");
        LevelControllerBase::LoadLevel();
    }
};

class LevelLoop : public ::testing::Test {
protected:
    void SetUp() override {
        LevelControllerBase::ResetForTests();
        // The tests compare the exact listener count, so subscriptions left by earlier tests must
        // be gone.
        GameController::onGameStateChanged.Clear();
        LevelControllerBase::onLevelChanged.Add(this, [this](LevelControllerBase* lc) {
            log.push_back(lc == LevelControllerBase::instance().Get() ? "onLevelChanged(instance)" : "onLevelChanged(?)");
        });
    }
    void TearDown() override {
        LevelControllerBase::ResetForTests();
        GameController::onGameStateChanged.Clear();
    }
    Probe& MakeController() {
        GameObject& go = world.CreateGameObject("LevelController");
        Probe& p = go.AddComponent<Probe>();
        // Set after the component is added, which works because loading waits for the first frame.
        // A load during AddComponent would go through a null log.
        p.log = &log;
        return p;
    }
    // Declared before the world so that it is destroyed after it: the probe inside the world holds
    // a pointer to this vector.
    std::vector<std::string> log;
    World world;
};

}  // namespace

TEST_F(LevelLoop, LoadsBeforeTheFirstTickThenTicksEveryFrame) {
    Probe& p = MakeController();
    // The instance is set as soon as the component is added, before any frame has run.
    EXPECT_EQ(LevelControllerBase::instance().Get(), &p);
    EXPECT_TRUE(log.empty());
    world.Frame(0.02f);
    world.Frame(0.02f);
    EXPECT_EQ(log, (std::vector<std::string>{"LoadLevel", "onLevelChanged(instance)", "Tick 0", "Tick 0"}));
}

TEST_F(LevelLoop, ReloadsOnlyOnPreAndOnlyWhileEnabled) {
    Probe& p = MakeController();
    world.Frame(0.02f);
    log.clear();

    // The event is invoked directly, so the game state itself does not change and no frame is
    // needed for the reaction.
    for (GameStates s : {GameStates::Game, GameStates::Won, GameStates::Lost}) GameController::onGameStateChanged.Invoke(s);
    EXPECT_TRUE(log.empty());
    GameController::onGameStateChanged.Invoke(GameStates::Pre);
    EXPECT_EQ(log, (std::vector<std::string>{"LoadLevel", "onLevelChanged(instance)"}));

    log.clear();
    p.SetEnabled(false);
    EXPECT_EQ(GameController::onGameStateChanged.Count(), 0);
    GameController::onGameStateChanged.Invoke(GameStates::Pre);
    world.Frame(0.02f);
    EXPECT_TRUE(log.empty());  // no reload, no Tick

    p.SetEnabled(true);
    // Exactly one subscription after switching back on. A second one would load the level twice
    // for each return to Pre.
    EXPECT_EQ(GameController::onGameStateChanged.Count(), 1);
    GameController::onGameStateChanged.Invoke(GameStates::Pre);
    EXPECT_EQ(log, (std::vector<std::string>{"LoadLevel", "onLevelChanged(instance)"}));
}

TEST_F(LevelLoop, InstanceReadsNoneOnceTheControllerIsGone) {
    Probe& p = MakeController();
    world.Frame(0.02f);
    world.Destroy(p.gameObject());
    // The destroyed object is gone after this frame, and with it both the instance and the
    // subscription.
    world.Frame(0.02f);
    EXPECT_FALSE(LevelControllerBase::instance());
    EXPECT_EQ(GameController::onGameStateChanged.Count(), 0);
}

TEST_F(LevelLoop, BaseControllerFiresTheEventWithItself) {
    GameObject& go = world.CreateGameObject("Base");
    LevelControllerBase& base = go.AddComponent<LevelControllerBase>();
    world.Frame(0.02f);
    EXPECT_EQ(LevelControllerBase::instance().Get(), &base);
    // Only the probe logs its loads and ticks, so a plain base controller leaves just the
    // listener's entry.
    EXPECT_EQ(log, (std::vector<std::string>{"onLevelChanged(instance)"}));
}

// With the real game state: Tick sees the state as read each frame, and only
// an actual return to Pre reloads.
TEST_F(LevelLoop, FollowsTheGameStateMachine) {
    // A writable array is needed because mkdtemp replaces the X's in place. The same array then
    // serves as the folder path.
    char pattern[] = "/tmp/harrowmere-levelloop-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    Platform::SetPersistentDataPath(pattern);
    SaveLoad::ResetForTests();
    SaveLoad::Init();
    GameController::ResetForTests();

    MakeController();
    world.Frame(0.02f);
    // Drops the entries of the first load and tick, so that the list below starts with the run.
    log.clear();
    GameController::StartGame();
    world.Frame(0.02f);
    GameController::GameOver(false);
    world.Frame(0.02f);
    GameController::RestartGame();
    GameController::RestartGame();  // already Pre: no second load
    world.Frame(0.02f);
    // The numbers are the states at each frame: 1 for the run, 3 for the lost game, 0 for Pre. The
    // reload comes ahead of "Tick 0" because it happens inside RestartGame, before the frame.
    EXPECT_EQ(log, (std::vector<std::string>{"Tick 1", "Tick 3", "LoadLevel", "onLevelChanged(instance)", "Tick 0"}));

    GameController::ResetForTests();
    SaveLoad::ResetForTests();
    Platform::SetPersistentDataPath("");
    std::error_code ec;
    // The error code overload keeps a failed removal from throwing out of the test.
    std::filesystem::remove_all(pattern, ec);
}
