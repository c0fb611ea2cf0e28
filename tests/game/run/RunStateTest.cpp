// The run lives in its world: two worlds side by side keep their own.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/World.h"
#include "game/flow/LevelController.h"
#include "game/run/RunState.h"

using Harrowmere::LevelController;
using Harrowmere::LevelPlan;
using Harrowmere::RunState;

// Constructing a World makes it the current one, and destroying it hands that role back.
// LevelController's static calls go to the current world's RunState, while the reference `a`
// reaches the first world's run throughout, so the test can look at both from inside the inner
// scope.
TEST(RunState, TwoWorldsSideBySideKeepTheirOwnRuns) {
    engine::World first;
    RunState& a = first.GetSystem<RunState>();
    a.SetPlan(LevelPlan::For(9));
    a.SetFightStage(true);
    a.SetSoldierAveragePos({1.0f, 0.0f, 40.0f});
    a.killedZombies = 7;
    a.blocksScore = 12;
    {
        engine::World second;  // now the current world
        EXPECT_FALSE(LevelController::FightStage());
        EXPECT_EQ(LevelController::KilledZombies(), 0);
        EXPECT_FALSE(RunState::Current().Planned());
        LevelController::SetZombiesScore(5);
        RunState::Current().SetPlan(LevelPlan::For(35));
        EXPECT_EQ(a.zombiesScore, 0);
        EXPECT_EQ(a.Plan().levelIndex, 9);
        EXPECT_TRUE(a.FightStage());
    }
    // The first world is current again, its run as it was left.
    EXPECT_TRUE(LevelController::FightStage());
    EXPECT_EQ(LevelController::SoldierAveragePos().z, 40.0f);
    EXPECT_EQ(LevelController::KilledZombies(), 7);
    EXPECT_EQ(LevelController::BlocksScore(), 12);
    EXPECT_EQ(LevelController::ZombiesScore(), 0);
    // Still the plan for level 9, with 22 arena zombies; the plan for level 35 went to the second
    // world only.
    EXPECT_EQ(RunState::Current().Plan().arenaZombies, 22);
}

// The run starts outside the fight stage, so of the calls false, true, true, false only the second
// and the fourth are changes, giving {true, false}.
TEST(RunState, TheStageEventFiresOncePerChange) {
    engine::World world;
    RunState& run = world.GetSystem<RunState>();
    std::vector<bool> fired;
    LevelController::onStageChanged.Add(&fired, [&fired](bool fight) { fired.push_back(fight); });
    run.SetFightStage(false);
    run.SetFightStage(true);
    run.SetFightStage(true);
    run.SetFightStage(false);
    // The listener holds a reference to the local vector, so it must be gone before the test
    // returns.
    LevelController::onStageChanged.Remove(&fired);
    EXPECT_EQ(fired, (std::vector<bool>{true, false}));
}
