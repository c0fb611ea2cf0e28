/*
 * Tests the game's economy and run states: what each call does to coins, level, damage and income,
 * which events it raises, and what it saves. The controller and the save layer keep static state,
 * so the fixture resets both and initialises SaveLoad before GameController, against an empty
 * folder and a fixed clock. Tests watch the events through listeners, and compare the file with
 * memory through helpers that flush pending saves first. A restart is imitated by the same resets
 * and initialisations, which leave the progress file as the carrier of the values.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/platform/Files.h"
#include "engine/platform/Platform.h"
#include "engine/platform/services/ServiceClients.h"
#include "kit/progress/GameController.h"
#include "kit/progress/SaveFormat.h"
#include "kit/progress/SaveLoad.h"
#include "support/DataFolder.h"

using namespace Oskvane::GameKit;
namespace svc = engine::services;

namespace {

// A fresh process: empty data folder, defaults loaded, recording clients.
class GameControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = test_support::TestTempPath("gc");
        std::filesystem::remove_all(dir);
        engine::Platform::SetPersistentDataPath(dir.string());
        // Set before GameController::Init, because start-up stamps the exit time from this clock.
        engine::Platform::SetFixedLocalTicks(638'000'000'000'000'000);
        auto a = std::make_unique<svc::RecordingAnalytics>();
        auto t = std::make_unique<svc::RecordingAttribution>();
        // The raw pointers are taken before the moves below, which leave `a` and `t` empty.
        // Ownership goes to the service layer; the tests just read what was recorded.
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
    // What tells a save apart even when it rewrites the same bytes: the
    // records handed to the progress file, the writes that reached it, and
    // its inode, which an atomic write replaces (after one write it differs;
    // after several a freed one may come back).
    struct SaveMark {
        std::uint64_t saves;
        std::uint64_t written;
        ino_t inode;
        bool operator==(const SaveMark&) const = default;
    };
    static SaveMark Mark() {
        // Without the flush a record could still be pending, and the counters and inode would
        // describe the file before that save.
        SaveLoad::Flush();
        // The word struct is needed here because a function named stat hides the type of the same
        // name.
        struct stat st {};
        EXPECT_EQ(::stat(SaveLoad::ProgressPath().c_str(), &st), 0);
        const SaveLoad::FileStats stats = SaveLoad::Stats(SaveLoad::File::Progress);
        return {stats.saves, stats.written, st.st_ino};
    }
    // The progress record as the file holds it now.
    static ProgressData Stored() {
        SaveLoad::Flush();
        ProgressData p;
        // A missing file is read as an empty byte list, so Decode still has input and the
        // expectation on its result decides.
        EXPECT_EQ(SaveFormat::Decode(engine::Files::ReadAll(SaveLoad::ProgressPath()).value_or(engine::Files::Bytes{}), p),
                  SaveFormat::DecodeResult::Loaded);
        return p;
    }
    // Starts over from a progress file holding these values.
    static void StartFrom(const ProgressData& stored) {
        // The record is handed over before the reset, so that the Init calls below start from
        // these values and not from those in memory.
        SaveLoad::SaveProgress(stored);
        SaveLoad::ResetForTests();
        GameController::ResetForTests();
        SaveLoad::Init();
        GameController::Init();
    }

    std::filesystem::path dir;
    svc::RecordingAnalytics* analytics = nullptr;
    svc::RecordingAttribution* attribution = nullptr;
    std::vector<std::string> seen;
};

// Keeps each coins event as a pair: the new balance, then the signed difference.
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
    // The upgrade price follows the damage level: 100 at level 0, 350 at level 1.
    GameController::SetDamage(1);
    EXPECT_EQ(GameController::GetUpgradePrice(), 350);
    EXPECT_TRUE(GameController::FirstLaunch());
    // The exit-time stamp was saved at start-up.
    EXPECT_EQ(GameController::ExitTime(), 638'000'000'000'000'000);
}

// Spending 100 of 250 reports (150, -100). The balance itself is the limit: 151 is refused and 150
// is accepted, leaving 0.
TEST_F(GameControllerTest, SpendingAndEvents) {
    CoinWatcher watcher;
    GameController::onCoinsChanged.Add<&CoinWatcher::On>(&watcher);
    GameController::CoinsAdd(250);
    EXPECT_TRUE(GameController::CoinsSpend(100));
    EXPECT_EQ(watcher.changes.back(), std::make_pair(150, -100));

    // Taken after the two real changes, so an equal mark later proves that neither the refused
    // purchase nor the zero amount handed over a record.
    const SaveMark before = Mark();
    EXPECT_FALSE(GameController::CoinsSpend(151));  // one above the balance
    GameController::CoinsAdd(0);                     // no change: no event, no save
    EXPECT_EQ(watcher.changes.size(), 2u);
    EXPECT_EQ(Mark(), before);

    EXPECT_TRUE(GameController::CoinsSpend(150));  // exactly the balance
    EXPECT_EQ(GameController::Coins(), 0);
    EXPECT_EQ(watcher.changes.back(), std::make_pair(0, -150));
}

// Listeners of Won, and the analytics events, must see the run as it was played: 30 coins at level
// 0. The reward of 200 and the next level come afterwards, giving 230 and level 1.
TEST_F(GameControllerTest, WonRunReportsOldValuesThenPays) {
    GameController::CoinsAdd(30);
    std::vector<std::string> order;
    int coinsSeen = -1, levelSeen = -1;
    int key = 0;
    // The address of `key` identifies this listener; its value is not used.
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
    // One entry for the whole run: unlike analytics, attribution hears of the finish but not of
    // the start.
    ASSERT_EQ(attribution->sent.size(), 1u);
    EXPECT_EQ(attribution->sent[0].json, R"({"event":"af_level_achieved","params":{"af_level":"0","af_success":"True"}})");

    GameController::Next();
    EXPECT_EQ(GameController::GameState(), GameStates::Pre);
    GameController::Next();  // already Pre: nothing
    // Game, Won and a single Pre: the second Next must not announce the state again.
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
    // Brings a lost run back to Pre, as Next does after a won one.
    GameController::RestartGame();
    EXPECT_EQ(GameController::GameState(), GameStates::Pre);
}

TEST_F(GameControllerTest, DamageSetToCurrentValueDoesNothing) {
    int fired = 0;
    int key = 0;
    GameController::onDamageChanged.Add(&key, [&] { ++fired; });
    const SaveMark before = Mark();
    // A new game already has damage 0, so this is the unchanged value.
    GameController::SetDamage(0);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(Mark(), before);
    GameController::SetDamage(2);
    EXPECT_EQ(fired, 1);
    const SaveMark after = Mark();
    // Exactly one write lies between the marks, which is what makes the inode comparison below
    // meaningful.
    EXPECT_EQ(after.written, before.written + 1);
    EXPECT_NE(after.inode, before.inode);
}

TEST_F(GameControllerTest, ProgressSurvivesARestartAndAbsentTimeIsMeasured) {
    GameController::CoinsAdd(500);
    GameController::SetIncome(3);
    GameController::StartGame();
    GameController::GameOver(true);
    // A later start, one hour on.
    engine::Platform::SetFixedLocalTicks(638'000'000'000'000'000 + 3600LL * engine::Platform::kTicksPerSecond);
    // The clock has already moved on, so Init compares the new time with the stamp in the file. Of
    // the 700 coins expected below, 500 were added and 200 are the reward.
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
    StartFrom(GameController::ProgressData(kMax, kMax - 100, kMax, kMax, 0, true));
    // Stops here if the extreme record was not loaded as written, since the checks below would
    // then prove nothing.
    ASSERT_EQ(GameController::Coins(), kMax - 100);

    EXPECT_EQ(GameController::GetUpgradePrice(), kMax);
    EXPECT_EQ(GameController::GetIncomePrice(), kMax);
    CoinWatcher watcher;
    GameController::onCoinsChanged.Add<&CoinWatcher::On>(&watcher);
    GameController::StartGame();
    GameController::GameOver(true);  // +200 coins, level + 1
    EXPECT_EQ(GameController::Coins(), kMax);
    EXPECT_EQ(GameController::LevelIndex(), kMax);
    ASSERT_EQ(watcher.changes.size(), 1u);
    // Only 100 coins fit below the limit, so the event reports the 100 really gained, not the
    // reward of 200.
    EXPECT_EQ(watcher.changes[0], std::make_pair(kMax, 100));
}

// A negative price on a negative balance jumps by more than an int holds: the
// event's difference stays within the range instead of wrapping round.
TEST_F(GameControllerTest, CoinsEventDifferenceIsHeldWithinTheIntRange) {
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    struct Case {
        int stored;
        bool spend;  // CoinsSpend(amount), else CoinsAdd(amount)
        int amount;
        std::pair<int, int> event;
    };
    // First case: -100 minus kMin is 2147483548, which is kMax - 99. The balance fits, but it rose
    // by 2^31, one more than an int holds, so the difference is held at kMax. In the last case the
    // drop from kMax to -1 is exactly kMin and needs no limiting.
    const Case cases[] = {
        {-100, true, kMin, {kMax - 99, kMax}},  // the true difference is 2^31
        {kMin, true, kMin, {0, kMax}},          // and here too
        {kMin, false, kMax, {-1, kMax}},
        {0, true, -5, {5, 5}},
        {kMax, false, kMin, {-1, kMin}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.stored) + (c.spend ? " spend " : " add ") + std::to_string(c.amount));
        // A negative balance loads as damage: it is reached in play.
        StartFrom(ProgressData(0, std::max(c.stored, 0), 0, 0, 0, true));
        // Done before the watcher is added, so that this preparatory change is not counted among
        // the events.
        if (c.stored < 0) GameController::CoinsAdd(c.stored);
        CoinWatcher watcher;
        GameController::onCoinsChanged.Add<&CoinWatcher::On>(&watcher);
        if (c.spend)
            EXPECT_TRUE(GameController::CoinsSpend(c.amount));
        else
            GameController::CoinsAdd(c.amount);
        // The watcher lives for one pass of the loop, so it is taken off the event before it is
        // destroyed.
        GameController::onCoinsChanged.Remove<&CoinWatcher::On>(&watcher);
        ASSERT_EQ(watcher.changes.size(), 1u);
        EXPECT_EQ(watcher.changes[0], c.event);
        EXPECT_EQ(GameController::Coins(), c.event.first);
    }
}

// Each setter: the event it fires (none when the value is unchanged, or for
// the setters that have none), then the save, the new value on disk.
TEST_F(GameControllerTest, SettersFireTheirEventBeforeTheySave) {
    std::uint64_t savesAtStart = 0;
    // Each event notes how many saves the current step had made by then.
    auto at = [&] { return "@" + std::to_string(SaveLoad::Stats(SaveLoad::File::Progress).saves - savesAtStart); };
    int key = 0;
    GameController::onGameStateChanged.Add(&key, [&](GameStates s) { seen.push_back(std::string(ToString(s)) + at()); });
    GameController::onCoinsChanged.Add(&key, [&](int v, int d) {
        seen.push_back("coins " + std::to_string(v) + " " + std::to_string(d) + at());
    });
    GameController::onDamageChanged.Add(&key, [&] { seen.push_back("damage" + at()); });

    struct Step {
        const char* name;
        std::function<void()> act;
        std::vector<std::string> events;
        std::uint64_t saves;
    };
    // The steps run in order on one game, and each relies on the state left by those before it:
    // 151 is too dear because 150 is left. GameOver(true) saves the state, then raises the coins
    // event (hence @1), and ends with three saves; its 200 coins bring 150 to 350.
    const Step steps[] = {
        {"CoinsAdd(250)", [] { GameController::CoinsAdd(250); }, {"coins 250 250@0"}, 1},
        {"CoinsSpend(100)", [] { GameController::CoinsSpend(100); }, {"coins 150 -100@0"}, 1},
        {"CoinsSpend(151), too dear", [] { GameController::CoinsSpend(151); }, {}, 0},
        {"CoinsAdd(0)", [] { GameController::CoinsAdd(0); }, {}, 0},
        {"SetDamage(1)", [] { GameController::SetDamage(1); }, {"damage@0"}, 1},
        {"SetDamage(1) again", [] { GameController::SetDamage(1); }, {}, 0},
        {"SetIncome(2)", [] { GameController::SetIncome(2); }, {}, 1},
        {"SetIncome(2) again: no test before writing", [] { GameController::SetIncome(2); }, {}, 1},
        {"StartGame", [] { GameController::StartGame(); }, {"Game@0"}, 1},
        {"GameOver(true): state, reward, level", [] { GameController::GameOver(true); },
         {"Won@0", "coins 350 200@1"}, 3},
        {"Next", [] { GameController::Next(); }, {"Pre@0"}, 1},
        {"Next while Pre", [] { GameController::Next(); }, {}, 0},
        {"RestartGame while Pre", [] { GameController::RestartGame(); }, {}, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        seen.clear();
        // Mark flushes, so saves of the previous step are on disk and counted before this one
        // begins.
        const SaveMark before = Mark();
        savesAtStart = before.saves;
        step.act();
        EXPECT_EQ(seen, step.events);
        const SaveMark after = Mark();
        EXPECT_EQ(after.saves - before.saves, step.saves);
        // Whole marks are compared only when nothing was saved. After several writes the inode
        // proves nothing, as the system may reuse a freed one.
        if (step.saves == 0) {
            EXPECT_EQ(after, before);
        }
        // Checks that something was written, not how often: GameOver(true) hands over three
        // records, and the test asks for at least one write.
        EXPECT_EQ(after.written > before.written, step.saves > 0);
        // Read back after refused and repeated steps too, so the file must agree with memory
        // whether or not the step saved.
        const ProgressData stored = Stored();
        EXPECT_EQ(stored.Coins(), GameController::Coins());
        EXPECT_EQ(stored.Damage(), GameController::Damage());
        EXPECT_EQ(stored.Income(), GameController::Income());
        EXPECT_EQ(stored.Level(), GameController::LevelIndex());
    }
    // GameOver(true) is the one step that raises the level, from 0 to 1.
    EXPECT_EQ(GameController::LevelIndex(), 1);
}
