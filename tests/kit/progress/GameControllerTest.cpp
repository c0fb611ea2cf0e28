#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/platform/Files.h"
#include "engine/platform/Platform.h"
#include "engine/platform/services/ServiceClients.h"
#include "kit/progress/GameController.h"
#include "kit/progress/SaveLoad.h"

using namespace Oskvane::GameKit;
namespace svc = engine::services;

namespace {

// A fresh process: empty data folder, defaults loaded, recording clients.
class GameControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("hm-gc-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        engine::Platform::SetPersistentDataPath(dir.string());
        engine::Platform::SetFixedLocalTicks(638'000'000'000'000'000);
        auto a = std::make_unique<svc::RecordingAnalytics>();
        auto t = std::make_unique<svc::RecordingAttribution>();
        analytics = a.get();
        attribution = t.get();
        svc::InstallAnalytics(std::move(a));
        svc::InstallAttribution(std::move(t));
        SaveLoad::ResetForTests();
        GameController::ResetForTests();
        SaveLoad::Init();
        GameController::Init();
    }
    void TearDown() override {
        GameController::ResetForTests();
        SaveLoad::ResetForTests();
        svc::InstallAnalytics(nullptr);
        svc::InstallAttribution(nullptr);
        engine::Platform::SetFixedLocalTicks(0);
        engine::Platform::SetPersistentDataPath("");
        std::filesystem::remove_all(dir);
    }
    // Bytes of the progress file, to tell whether a call saved.
    engine::Files::Bytes ProgressBytes() const { return engine::Files::ReadAll(SaveLoad::ProgressPath()).value_or(engine::Files::Bytes{}); }
    long long ProgressWriteTime() const {
        return std::filesystem::last_write_time(SaveLoad::ProgressPath()).time_since_epoch().count();
    }

    std::filesystem::path dir;
    svc::RecordingAnalytics* analytics = nullptr;
    svc::RecordingAttribution* attribution = nullptr;
    std::vector<std::string> seen;
};

struct CoinWatcher {
    std::vector<std::pair<int, int>> changes;
    void On(int value, int diff) { changes.emplace_back(value, diff); }
};

}  // namespace

TEST_F(GameControllerTest, NewGameDefaultsAndPrices) {
    EXPECT_EQ(GameController::GameState(), GameStates::Pre);
    EXPECT_EQ(GameController::LevelIndex(), 0);
    EXPECT_EQ(GameController::Coins(), 0);
    EXPECT_EQ(GameController::GetUpgradePrice(), 100);
    EXPECT_EQ(GameController::GetIncomePrice(), 100);
    GameController::SetDamage(1);
    EXPECT_EQ(GameController::GetUpgradePrice(), 350);
    EXPECT_TRUE(GameController::FirstLaunch());
    // The exit-time stamp was saved at start-up.
    EXPECT_EQ(GameController::ExitTime(), 638'000'000'000'000'000);
}

TEST_F(GameControllerTest, SpendingAndEvents) {
    CoinWatcher watcher;
    GameController::onCoinsChanged.Add<&CoinWatcher::On>(&watcher);
    GameController::CoinsAdd(250);
    EXPECT_TRUE(GameController::CoinsSpend(100));
    EXPECT_EQ(watcher.changes.back(), std::make_pair(150, -100));

    const auto before = ProgressBytes();
    EXPECT_FALSE(GameController::CoinsSpend(151));  // one above the balance
    GameController::CoinsAdd(0);                     // no change: no event, no save
    EXPECT_EQ(watcher.changes.size(), 2u);
    EXPECT_EQ(ProgressBytes(), before);

    EXPECT_TRUE(GameController::CoinsSpend(150));  // exactly the balance
    EXPECT_EQ(GameController::Coins(), 0);
    EXPECT_EQ(watcher.changes.back(), std::make_pair(0, -150));
}

TEST_F(GameControllerTest, WonRunReportsOldValuesThenPays) {
    GameController::CoinsAdd(30);
    std::vector<std::string> order;
    int coinsSeen = -1, levelSeen = -1;
    int key = 0;
    GameController::onGameStateChanged.Add(&key, [&](GameStates s) {
        order.push_back(ToString(s));
        if (s == GameStates::Won) {
            coinsSeen = GameController::Coins();
            levelSeen = GameController::LevelIndex();
        }
    });
    GameController::StartGame();
    GameController::GameOver(true);
    EXPECT_EQ(order, (std::vector<std::string>{"Game", "Won"}));
    EXPECT_EQ(coinsSeen, 30);
    EXPECT_EQ(levelSeen, 0);
    EXPECT_EQ(GameController::Coins(), 230);
    EXPECT_EQ(GameController::LevelIndex(), 1);
    ASSERT_EQ(analytics->buffered.size(), 2u);
    EXPECT_EQ(analytics->buffered[0].json, R"({"event":"level_start","params":{"level_count":0,"coins":30}})");
    EXPECT_EQ(analytics->buffered[1].json,
              R"({"event":"level_finish","params":{"level_count":0,"coins":30,"result":true}})");
    ASSERT_EQ(attribution->sent.size(), 1u);
    EXPECT_EQ(attribution->sent[0].json, R"({"event":"af_level_achieved","params":{"af_level":"0","af_success":"True"}})");

    GameController::Next();
    EXPECT_EQ(GameController::GameState(), GameStates::Pre);
    GameController::Next();  // already Pre: nothing
    EXPECT_EQ(order.size(), 3u);
}

TEST_F(GameControllerTest, LostRunChangesNeitherBalanceNorLevel) {
    GameController::StartGame();
    GameController::GameOver(false);
    EXPECT_EQ(GameController::GameState(), GameStates::Lost);
    EXPECT_EQ(GameController::Coins(), 0);
    EXPECT_EQ(GameController::LevelIndex(), 0);
    EXPECT_EQ(attribution->sent.back().json,
              R"({"event":"af_level_achieved","params":{"af_level":"0","af_success":"False"}})");
    GameController::RestartGame();
    EXPECT_EQ(GameController::GameState(), GameStates::Pre);
}

TEST_F(GameControllerTest, DamageSetToCurrentValueDoesNothing) {
    int fired = 0;
    int key = 0;
    GameController::onDamageChanged.Add(&key, [&] { ++fired; });
    const auto before = ProgressBytes();
    GameController::SetDamage(0);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(ProgressBytes(), before);
    GameController::SetDamage(2);
    EXPECT_EQ(fired, 1);
    EXPECT_NE(ProgressBytes(), before);
}

TEST_F(GameControllerTest, ProgressSurvivesARestartAndAbsentTimeIsMeasured) {
    GameController::CoinsAdd(500);
    GameController::SetIncome(3);
    GameController::StartGame();
    GameController::GameOver(true);
    // A later start, one hour on.
    engine::Platform::SetFixedLocalTicks(638'000'000'000'000'000 + 3600LL * engine::Platform::kTicksPerSecond);
    SaveLoad::ResetForTests();
    GameController::ResetForTests();
    SaveLoad::Init();
    GameController::Init();
    EXPECT_EQ(GameController::GameState(), GameStates::Pre);
    EXPECT_EQ(GameController::Coins(), 700);
    EXPECT_EQ(GameController::LevelIndex(), 1);
    EXPECT_EQ(GameController::Income(), 3);
    EXPECT_EQ(GameController::AbsentTime(), 3600LL * engine::Platform::kTicksPerSecond);
}

// A hand-edited progress file may hold any 32-bit values: the economy stays
// inside the int range instead of overflowing, and prices stay payable.
TEST_F(GameControllerTest, ExtremeStoredValuesSaturateInsteadOfOverflowing) {
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    SaveLoad::SaveProgress(GameController::ProgressData(kMax, kMax - 100, kMax, kMin, 0, true));
    SaveLoad::ResetForTests();
    GameController::ResetForTests();
    SaveLoad::Init();
    GameController::Init();
    ASSERT_EQ(GameController::Coins(), kMax - 100);

    EXPECT_EQ(GameController::GetUpgradePrice(), kMax);
    EXPECT_EQ(GameController::GetIncomePrice(), 0);
    CoinWatcher watcher;
    GameController::onCoinsChanged.Add<&CoinWatcher::On>(&watcher);
    GameController::StartGame();
    GameController::GameOver(true);  // +200 coins, level + 1
    EXPECT_EQ(GameController::Coins(), kMax);
    EXPECT_EQ(GameController::LevelIndex(), kMax);
    ASSERT_EQ(watcher.changes.size(), 1u);
    EXPECT_EQ(watcher.changes[0], std::make_pair(kMax, 100));
}
