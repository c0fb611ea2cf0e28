// A whole run of the game scene, played by the bot, with every change of the
// coin balance traced to what paid it: a wall that broke (its initialHP), a
// zombie that died (its coins) or the win (200), each at most once.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "app/Autoplay.h"
#include "app/SimulatedFrameTiming.h"
#include "app/Startup.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "game/combat/Zombie.h"
#include "game/flow/LevelController.h"
#include "game/inventory/Inventory.h"
#include "game/level/Barrier.h"
#include "game/level/Generator.h"
#include "game/level/Wall.h"
#include "kit/progress/GameController.h"

using namespace Oskvane::GameKit;
using Harrowmere::LevelController;
namespace fs = std::filesystem;

namespace {

// Listens to the balance. At each change, whatever has died since the
// previous change must pay exactly that change, or, once, the run is won and
// the change is the reward.
class CoinLedger {
public:
    explicit CoinLedger(engine::World& world) : world_(world) { GameController::onCoinsChanged.Add<&CoinLedger::OnCoins>(this); }
    ~CoinLedger() { GameController::onCoinsChanged.Remove<&CoinLedger::OnCoins>(this); }

    int walls = 0, zombies = 0, rewards = 0;  // coins from each source
    int wallsBroken = 0, zombiesPaid = 0;
    std::vector<std::string> faults;

private:
    void OnCoins(int /*value*/, int diff) {
        int wallCoins = 0, zombieCoins = 0, broken = 0, killed = 0;
        if (const auto* generator = world_.FindObjectOfType<Harrowmere::Generator>())
            for (const auto& b : generator->Barriers())
                if (const Harrowmere::Barrier* barrier = b.Get())
                    for (const auto& w : barrier->walls)
                        if (const Harrowmere::Wall* wall = w.Get(); wall && wall->Dead() && seen_.insert(wall).second) {
                            wallCoins += wall->InitialHP();
                            ++broken;
                        }
        for (const Harrowmere::Zombie* z : Harrowmere::Zombie::Zombies())
            if (z->Dead() && seen_.insert(z).second) {
                zombieCoins += z->Coins();
                ++killed;
            }
        if (wallCoins + zombieCoins == diff && broken + killed > 0) {
            walls += wallCoins;
            zombies += zombieCoins;
            wallsBroken += broken;
            zombiesPaid += killed;
        } else if (broken + killed == 0 && diff == 200 && GameController::GameState() == GameStates::Won && rewards == 0) {
            rewards += diff;
        } else {
            faults.push_back(std::to_string(diff) + " coins, while " + std::to_string(broken) + " walls (" +
                             std::to_string(wallCoins) + ") and " + std::to_string(killed) + " zombies (" +
                             std::to_string(zombieCoins) + ") fell");
        }
    }

    engine::World& world_;
    std::unordered_set<const void*> seen_;
};

class RunCoins : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("hm-run-coins-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        Reset();
        engine::FrameTimingManager::SetSource(&timing);
    }
    void TearDown() override {
        world.Quit();  // the scene's subscribers leave the static events
        engine::FrameTimingManager::SetSource(nullptr);
        Reset();
        engine::Platform::SetPersistentDataPath("");
        fs::remove_all(dir);
    }
    static void Reset() { app::ResetStartupForTests(); }

    // One run of `level` by the bot with a grid of `count` soldiers of `grade`.
    app::RunRecord Play(int level, int grade, int count) {
        app::AppOptions options;
        options.headless = true;
        options.dataDir = dir.string();
        options.startLevel = level;
        std::string error;
        EXPECT_TRUE(app::RunStartup(world, options, error)) << error;
        auto& grid = Harrowmere::Inventory::Data();
        grid.unlockedCells = Harrowmere::Inventory::MaxCells - 1;
        grid.data.clear();
        for (int cell = 0; cell < count; ++cell) grid.data[cell] = Harrowmere::Inventory::SoldierId(grade);
        Harrowmere::Inventory::Save();
        app::FinishBoot(world, 1.0f / 60.0f);
        app::Autoplay autoplay(1, 1.0f / 60.0f, app::Autoplay::Shopping::Off);
        std::optional<app::RunRecord> run;
        autoplay.onRun = [&](const app::RunRecord& r) { run = r; };
        while (!autoplay.Done()) {
            autoplay.BeforeFrame(world);
            world.Frame(1.0f / 60.0f);
            autoplay.AfterFrame();
        }
        EXPECT_TRUE(run.has_value());
        return run.value_or(app::RunRecord{});
    }

    fs::path dir;
    app::SimulatedFrameTiming timing{1.0f / 60.0f};
    engine::World world;
};

void ExpectEveryCoinAccountedFor(const CoinLedger& ledger, const app::RunRecord& run) {
    EXPECT_TRUE(ledger.faults.empty()) << ::testing::PrintToString(ledger.faults);
    EXPECT_EQ(run.blocksScore, ledger.walls);
    EXPECT_EQ(run.zombiesScore, ledger.zombies);
    EXPECT_EQ(run.killedZombies, ledger.zombiesPaid);
    EXPECT_EQ(ledger.rewards, run.won ? 200 : 0);
    EXPECT_EQ(run.coinsAfter - run.coinsBefore, ledger.walls + ledger.zombies + ledger.rewards);
}

}  // namespace

// A won run with walls to break and an arena to clear, and a lost one that
// broke walls and killed zombies before the squad fell.
struct Case {
    int level, grade, soldiers;
    bool won;
    int wallsAtLeast, zombiesAtLeast;
};

class RunCoinsCase : public RunCoins, public ::testing::WithParamInterface<Case> {};

TEST_P(RunCoinsCase, EveryCoinIsAWallsStartingHitPointsAZombiesCoinsOrTheWinRewardEachPaidOnce) {
    const Case& c = GetParam();
    CoinLedger ledger(world);
    const app::RunRecord run = Play(c.level, c.grade, c.soldiers);
    ASSERT_EQ(run.won, c.won);
    // The run must have had something of each kind to account for.
    EXPECT_GE(ledger.wallsBroken, c.wallsAtLeast);
    EXPECT_GE(ledger.zombiesPaid, c.zombiesAtLeast);
    ExpectEveryCoinAccountedFor(ledger, run);
    EXPECT_EQ(GameController::LevelIndex(), c.level + (c.won ? 1 : 0));
}

INSTANTIATE_TEST_SUITE_P(WonAndLost, RunCoinsCase,
                         ::testing::Values(Case{7, 3, 6, true, 4, 40}, Case{13, 1, 2, false, 1, 1}));
