// The level controller's stage state and its reaction to the game state,
// driven through the real game-state machine and the engine's frame.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/run/RunState.h"
#include "engine/core/ClassState.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "game/flow/LevelController.h"
#include "kit/progress/GameController.h"
#include "kit/progress/SaveLoad.h"
#include "support/DataFolder.h"

using namespace engine;
using namespace Oskvane::GameKit;
using Harrowmere::LevelController;

namespace {

// Stands in for the run controller's per-frame step, which sets the stage.
struct StageDriver : LevelController {
    using LevelController::SetFightStage;
    using LevelController::SetSoldierAveragePos;
};

class LevelControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = test_support::TestTempPath("levelcontroller");
        std::filesystem::remove_all(dir);
        Platform::SetPersistentDataPath(dir.string());
        Reset();
        SaveLoad::Init();
        GameController::Init();
        LevelController::onStageChanged.Add(this, [this](bool fight) {
            stageEvents.push_back(std::string(fight ? "true" : "false") + " in " + ToString(GameController::GameState()));
        });
    }
    void TearDown() override {
        Reset();
        Platform::SetPersistentDataPath("");
        std::filesystem::remove_all(dir);
    }
    static void Reset() {
        engine::ResetClassState();
    }
    StageDriver& MakeController() {
        StageDriver& c = world.CreateGameObject("LevelController").AddComponent<StageDriver>();
        world.Frame(1.0f / 60.0f);  // the first load
        return c;
    }
    static void SetScores(int killed, int zombies, int blocks, float winTime) {
        LevelController::SetKilledZombies(killed);
        LevelController::SetZombiesScore(zombies);
        LevelController::SetBlocksScore(blocks);
        LevelController::SetWinTime(winTime);
    }

    std::filesystem::path dir;
    std::vector<std::string> stageEvents;
    World world;
};

}  // namespace

TEST_F(LevelControllerTest, TheStageEventFiresOncePerChangeOfTheStage) {
    EXPECT_FALSE(LevelController::FightStage());
    StageDriver::SetFightStage(false);  // no change
    EXPECT_TRUE(stageEvents.empty());
    StageDriver::SetFightStage(true);
    StageDriver::SetFightStage(true);
    EXPECT_TRUE(LevelController::FightStage());
    StageDriver::SetFightStage(false);
    StageDriver::SetFightStage(false);
    EXPECT_EQ(stageEvents, (std::vector<std::string>{"true in Pre", "false in Pre"}));
}

// A won run: the stage ends while the Won state is being delivered, the run's
// figures stay until the controller's own Pre reset, and Pre loads the next level.
TEST_F(LevelControllerTest, AWonRunEndsTheStageInsideTheWonChangeAndKeepsItsScores) {
    MakeController();
    GameController::StartGame();
    EXPECT_FALSE(LevelController::FightStage());  // Game changes nothing
    StageDriver::SetFightStage(true);
    StageDriver::SetSoldierAveragePos({0.0f, 0.0f, 39.0f});
    SetScores(4, 12, 150, 1.6f);

    GameController::GameOver(true);
    EXPECT_EQ(stageEvents, (std::vector<std::string>{"true in Game", "false in Won"}));
    EXPECT_FALSE(LevelController::FightStage());
    world.Frame(1.0f / 60.0f);
    EXPECT_EQ(LevelController::KilledZombies(), 4);
    EXPECT_EQ(LevelController::ZombiesScore(), 12);
    EXPECT_EQ(LevelController::BlocksScore(), 150);
    EXPECT_EQ(LevelController::WinTime(), 1.6f);
    EXPECT_EQ(LevelController::SoldierAveragePos(), Vector3(0.0f, 0.0f, 39.0f));

    GameController::Next();
    EXPECT_EQ(LevelController::Current()->LevelData().LevelLength(), 45.0f);  // index 1
    EXPECT_EQ(stageEvents.size(), 2u);                                       // already false: no event
    EXPECT_EQ(LevelController::BlocksScore(), 150);                          // until the frame
    world.Frame(1.0f / 60.0f);  // the controller's own Pre reset
    EXPECT_EQ(LevelController::KilledZombies(), 0);
    EXPECT_EQ(LevelController::ZombiesScore(), 0);
    EXPECT_EQ(LevelController::BlocksScore(), 0);
    EXPECT_EQ(LevelController::WinTime(), 0.0f);
    EXPECT_EQ(LevelController::SoldierAveragePos(), Vector3(0.0f));
}

TEST_F(LevelControllerTest, ARunLostBeforeTheEndOfTheTrackFiresNoStageEvent) {
    MakeController();
    GameController::StartGame();
    GameController::GameOver(false);
    GameController::RestartGame();
    EXPECT_TRUE(stageEvents.empty());
    EXPECT_FALSE(LevelController::FightStage());
}

// Loading seeds the generator with the level index and replaces the level's
// parameters before the announcement, so its subscribers build from both.
TEST_F(LevelControllerTest, LoadingSeedsTheGeneratorAndSetsTheParametersBeforeTheAnnouncement) {
    std::vector<std::string> seen;
    LevelControllerBase::onLevelChanged.Add(this, [&](LevelControllerBase* lc) {
        Rng expected(GameController::LevelIndex());
        const bool seeded = Random::Range(0, 1000000) == expected.Range(0, 1000000);
        auto* controller = dynamic_cast<LevelController*>(lc);
        seen.push_back(std::to_string(GameController::LevelIndex()) + (seeded ? " seeded " : " unseeded ") +
                       std::to_string(static_cast<int>(controller ? controller->LevelData().LevelLength() : -1.0f)));
    });
    StageDriver& c = MakeController();
    EXPECT_EQ(LevelController::Current(), &c);
    Random::Range(0, 10);  // draws in between do not matter to the next load
    GameController::StartGame();
    GameController::GameOver(true);
    GameController::Next();
    EXPECT_EQ(seen, (std::vector<std::string>{"0 seeded 36", "1 seeded 45"}));
}

TEST_F(LevelControllerTest, CurrentIsNoneWithoutALevelControllerInTheScene) {
    EXPECT_EQ(LevelController::Current(), nullptr);
    world.CreateGameObject("Base").AddComponent<LevelControllerBase>();
    EXPECT_EQ(LevelController::Current(), nullptr);  // another kind of controller
}
