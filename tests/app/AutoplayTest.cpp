// The bot on the game scene headless at 540 x 960 with the shipped content:
// from a saved grid, coins and time away, what it buys, merges, moves and
// collects through the pointer path before it plays, as the run's record and
// the grid it leaves say; and a run past a wall sliding across the track.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "app/SimulatedFrameTiming.h"
#include "app/Startup.h"
#include "engine/core/Input.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "game/inventory/Inventory.h"
#include "kit/progress/GameController.h"
#include "kit/progress/SaveLoad.h"
#include "support/DataFolder.h"

using namespace Oskvane::GameKit;
using Harrowmere::Inventory;

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr std::int64_t kHour = 3600LL * engine::Platform::kTicksPerSecond;
constexpr std::int64_t kNow = 639'134'496'000'000'000 + 10 * kHour;

struct Saved {
    int level = 3;
    int coins = 0;
    std::map<int, int> grid;  // grade by cell
    int bought = 1;           // soldiers bought so far
    int hoursAway = 0;
};

class BotShop : public ::testing::Test {
protected:
    void SetUp() override {
        app::ResetStartupForTests();
        engine::FrameTimingManager::SetSource(&timing);
        engine::Platform::SetFixedLocalTicks(kNow);
        engine::Input::SetScreenSize({540.0f, 960.0f});  // the window's
    }
    void TearDown() override {
        world.Quit();
        engine::Input::Reset();
        engine::FrameTimingManager::SetSource(nullptr);
        engine::Platform::SetFixedLocalTicks(0);
        app::ResetStartupForTests();
        folder.Forget();
    }

    // The saves, then the game started on them and one run played by the bot.
    app::RunRecord Play(const Saved& s) {
        SaveLoad::Init();
        SaveLoad::SaveProgress(ProgressData(s.level, s.coins, 0, 0, kNow - s.hoursAway * kHour, false));
        InventoryData grid = SaveLoad::InventoryData();
        for (int cell = 0; cell < Inventory::MaxCells; ++cell)
            grid.data[cell] = s.grid.contains(cell) ? Inventory::SoldierId(s.grid.at(cell)) : "";
        grid.boughtSoldiers = s.bought;
        SaveLoad::SaveInventory(grid);
        SaveLoad::Flush();
        app::ResetStartupForTests();

        app::AppOptions options;
        options.headless = true;
        options.dataDir = folder.path().string();
        std::string error;
        EXPECT_TRUE(app::RunStartup(world, options, error)) << error;
        app::FinishBoot(world, kDt);
        app::Autoplay autoplay(1, kDt);
        std::optional<app::RunRecord> run;
        autoplay.onRun = [&](const app::RunRecord& r) { run = r; };
        while (!autoplay.Done()) {
            autoplay.BeforeFrame(world);
            world.Frame(kDt);
            autoplay.AfterFrame();
        }
        EXPECT_EQ(autoplay.Failure(), "");
        EXPECT_TRUE(run.has_value());
        return run.value_or(app::RunRecord{});
    }
    // The grid as the run left it: the run does not change it.
    static std::map<int, int> Grid() {
        std::map<int, int> grades;
        for (const auto& [cell, id] : Inventory::Data().data) {
            int grade = 0;
            if (Inventory::TryParseGrade(id, grade)) grades.emplace(cell, grade);
        }
        return grades;
    }

    test_support::DataFolder folder{"bot-shop"};
    app::SimulatedFrameTiming timing{kDt};
    engine::World world;
};

TEST_F(BotShop, BuysSoldiersWhileItCanThenMergesUpwardsIntoTheMiddleAndSpendsTheRestOnPower) {
    // Three purchases (200, 300, 400) leave 100, POWER's price; the fourth soldier (500) is out of reach.
    const app::RunRecord run = Play({3, 1000, {{0, 2}, {1, 1}, {5, 2}}});
    EXPECT_EQ(run.bought, 3);
    // Four recruits make two grade 2s, with the two saved four grade 2s make two grade 3s, and those a grade 4.
    EXPECT_EQ(run.merged, 5);
    EXPECT_EQ(run.squad, std::vector<int>{4});
    EXPECT_EQ(Grid(), (std::map<int, int>{{0, 4}}));
    EXPECT_EQ(run.damage, 1);
    EXPECT_EQ(run.income, 0);  // only below half of POWER's level
    EXPECT_EQ(run.spent, 1000);
    EXPECT_EQ(run.coinsBefore, 0);
    EXPECT_EQ(run.collected, 0);
}

TEST_F(BotShop, LinesTheStrongestUpInTheMiddleColumnBackToFront) {
    const app::RunRecord run = Play({3, 0, {{1, 3}, {2, 5}, {4, 1}, {8, 2}}});
    EXPECT_EQ(run.bought + run.merged + run.spent, 0);
    EXPECT_EQ(Grid(), (std::map<int, int>{{0, 5}, {3, 3}, {6, 2}, {4, 1}}));
    EXPECT_EQ(run.squad, (std::vector<int>{5, 3, 2, 1}));
}

TEST_F(BotShop, ClosesTheIncomeWindowAndTheTutorialBeforeItShops) {
    // Level index 1 with nothing bought yet: the tutorial asks for a soldier first.
    // Ten hours away at income level 0 offer 250 coins.
    const app::RunRecord run = Play({1, 0, {{0, 1}}, 0, 10});
    EXPECT_EQ(run.collected, 250);
    EXPECT_EQ(run.bought, 1);   // 100; the second (200) and POWER (100) cost 300 of the 150 left
    EXPECT_EQ(run.merged, 1);
    EXPECT_EQ(run.damage, 1);
    EXPECT_EQ(run.spent, 200);
    EXPECT_EQ(run.coinsBefore, 50);
    EXPECT_EQ(run.squad, std::vector<int>{2});
}

TEST_F(BotShop, TheRunGoesRoundAWallSlidingAcrossTheTrack) {
    // Level 19's third row: a slider sweeping the whole width before an
    // invincible wall and a standing one. Counted as a wall to break, or as
    // one over the whole width, it took the squad.
    const app::RunRecord run = Play({19, 0, {{0, 5}, {3, 4}, {6, 3}}});
    EXPECT_EQ(run.bought + run.merged + run.spent, 0);
    EXPECT_TRUE(run.won);
    EXPECT_GE(run.squadLeft, 3);
}

TEST_F(BotShop, OnTheFirstLevelItTouchesTheStickAndNeverShops) {
    const app::RunRecord run = Play({0, 5000, {{0, 1}, {1, 1}}, 1});
    EXPECT_EQ(run.bought + run.merged + run.spent, 0);
    EXPECT_EQ(run.squad, (std::vector<int>{1, 1}));
    EXPECT_GT(run.frames, 0);
}

}  // namespace
