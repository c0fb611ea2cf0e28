// The squad grid model against real save files in a temporary data folder:
// every saved change is read back from the inventory file, and every refusal
// leaves the file's bytes, the grid and onChanged alone.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/platform/Files.h"
#include "engine/core/ClassState.h"
#include "engine/platform/Platform.h"
#include "game/inventory/Inventory.h"
#include "game/ui/GameUI.h"
#include "kit/progress/SaveDisk.h"
#include "kit/progress/GameController.h"
#include "kit/progress/SaveLoad.h"

using Harrowmere::Inventory;
using Oskvane::GameKit::GameController;
using Oskvane::GameKit::SaveLoad;
using Grid = std::map<int, std::string>;

namespace {

class InventoryModel : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/harrowmere-inventory-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        engine::Platform::SetPersistentDataPath(dir);
        SaveLoad::ResetForTests();
        SaveLoad::Init();
        GameController::ResetForTests();
        Inventory::ResetForTests();
        Inventory::onChanged.Add(this, [this] {
            ++changes;
            bytesAtEvent = FileBytes();
        });
    }
    void TearDown() override {
        engine::ResetClassState();
        engine::Platform::SetPersistentDataPath("");
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // Starts from `record` as if it had been loaded from the file at start-up.
    void Load(const Inventory::InventoryData& record) {
        // There is no Flush here, so Load relies on ResetForTests not losing the save just handed
        // over. Both resets are needed: one makes SaveLoad read the file again, the other makes
        // Inventory drop its old working copy.
        SaveLoad::SaveInventory(record);
        SaveLoad::ResetForTests();
        SaveLoad::Init();
        Inventory::ResetForTests();
        // Tests that expect exactly one change after Load depend on a single handler being
        // registered at this point.
        Inventory::onChanged.Add(this, [this] {
            ++changes;
            bytesAtEvent = FileBytes();
        });
    }
    // The defaults describe nine open cells and no purchases, so the next soldier costs 100.
    static Inventory::InventoryData WithGrid(const Grid& grid, int unlockedCells = 9, int bought = 0) {
        Inventory::InventoryData record;
        record.data = grid;
        record.unlockedCells = unlockedCells;
        record.boughtSoldiers = bought;
        return record;
    }
    static Grid FullGrid(const std::string& id) {
        Grid g;
        for (int i = 0; i < 9; ++i) g[i] = id;
        return g;
    }
    // What a fresh process would load from the inventory file now.
    static Inventory::InventoryData ReadBack() {
        // Replaces SaveLoad's loaded record but not Inventory's working copy, so a test can still
        // query Inventory afterwards.
        SaveLoad::ResetForTests();
        SaveLoad::Init();
        return SaveLoad::InventoryData();
    }
    // The file once every save handed over so far is written.
    static engine::Files::Bytes FileBytes() {
        SaveLoad::Flush();
        // A file that can't be read counts as empty bytes, so two such reads compare equal.
        return engine::Files::ReadAll(SaveLoad::InventoryPath()).value_or(engine::Files::Bytes{});
    }
    // Sets the balance to n by adding the difference: with 50 coins, GiveCoins(1000) adds 950.
    static void GiveCoins(int n) { GameController::CoinsAdd(n - GameController::Coins()); }

    std::string dir;
    int changes = 0;
    engine::Files::Bytes bytesAtEvent;
};

}  // namespace

TEST_F(InventoryModel, NewRecordHasOneSoldierAndAllCellsOpen) {
    const auto& data = Inventory::Data();
    EXPECT_EQ(data.data, (Grid{{0, "Soldier_1"}, {1, ""}, {2, ""}, {3, ""}, {4, ""}, {5, ""}, {6, ""}, {7, ""}, {8, ""}}));
    EXPECT_EQ(Inventory::GetSoldierPrice(), 100);
    EXPECT_EQ(Inventory::GetCellPrice(), 200);
    EXPECT_TRUE(Inventory::AllCellsBought());
    bool notEnough = true;
    // Far more than the cell price of 200, so the refusal below comes from having no cell left to
    // open, not from the balance.
    GiveCoins(10000);
    EXPECT_FALSE(Inventory::CanBuyCell(notEnough));
    int index = -1;
    EXPECT_TRUE(Inventory::FreeSpaceForSoldier(index));
    EXPECT_EQ(index, 1);
    EXPECT_EQ(Inventory::GetSoldier(0), "Soldier_1");
    EXPECT_EQ(Inventory::GetSoldier(7), "Soldier_1");
}

TEST_F(InventoryModel, BuyingPaysTheRisingPriceAndSavesTheGrid) {
    // The price is 100 for each soldier bought so far plus 100 more: 100, then 200, which leaves
    // 50 of the 350, short of the next 300.
    GiveCoins(350);
    int i = -1, cost = -1;
    std::string name;
    ASSERT_TRUE(Inventory::BuySoldier(i, name, cost));
    EXPECT_EQ(i, 1);
    EXPECT_EQ(name, "Soldier_1");
    EXPECT_EQ(cost, 100);
    ASSERT_TRUE(Inventory::BuySoldier(i, name, cost));
    EXPECT_EQ(i, 2);
    EXPECT_EQ(cost, 200);
    EXPECT_EQ(GameController::Coins(), 50);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(bytesAtEvent, FileBytes());  // saved before the event

    // Too few coins for the third (300): refused with the free cell's id.
    const auto before = FileBytes();
    bool notEnough = false;
    int index = -1;
    EXPECT_FALSE(Inventory::CanBuySoldier(index, notEnough));
    EXPECT_EQ(index, 3);
    EXPECT_TRUE(notEnough);
    EXPECT_FALSE(Inventory::BuySoldier(i, name, cost));
    // The outputs still hold the last purchase (cell 2, Soldier_1, 200), so these checks prove
    // that a refusal overwrites them.
    EXPECT_EQ(i, 3);
    EXPECT_EQ(name, "");
    EXPECT_EQ(cost, 0);
    EXPECT_EQ(GameController::Coins(), 50);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(FileBytes(), before);

    const auto saved = ReadBack();
    EXPECT_EQ(saved.boughtSoldiers, 2);
    EXPECT_EQ(saved.data.at(1), "Soldier_1");
    EXPECT_EQ(saved.data.at(2), "Soldier_1");
    EXPECT_EQ(saved.data.at(3), "");
}

TEST_F(InventoryModel, FullGridNeverReportsLackOfCoins) {
    Load(WithGrid(FullGrid("Soldier_2")));
    // With 0 coins the price is out of reach too, yet a full grid takes precedence and notEnough
    // must stay false. The outputs are seeded with other values so that the refusal has to write
    // them.
    for (int coins : {0, 1000000}) {
        GiveCoins(coins);
        int index = 0, i = 0, cost = 7;
        bool notEnough = true;
        std::string name = "x";
        EXPECT_FALSE(Inventory::CanBuySoldier(index, notEnough));
        EXPECT_EQ(index, -1);
        EXPECT_FALSE(notEnough);
        EXPECT_FALSE(Inventory::BuySoldier(i, name, cost));
        EXPECT_EQ(i, -1);
        EXPECT_EQ(name, "");
        EXPECT_EQ(cost, 0);
        EXPECT_FALSE(Inventory::FreeSpaceForSoldier(index));
        EXPECT_EQ(index, -1);
    }
    EXPECT_EQ(changes, 0);
}

TEST_F(InventoryModel, DropsMoveSwapMergeOrRefuse) {
    struct Case {
        const char* what;
        Grid grid;
        int drag, drop;
        Grid after;  // empty: unchanged and unsaved
        bool result;
    };
    const Grid s33{{0, "Soldier_3"}, {1, "Soldier_3"}, {2, ""}};
    const Case cases[] = {
        {"move", {{0, "Soldier_2"}, {1, ""}}, 0, 1, {{0, ""}, {1, "Soldier_2"}}, false},
        {"swap", {{0, "Soldier_2"}, {1, "Soldier_5"}}, 0, 1, {{0, "Soldier_5"}, {1, "Soldier_2"}}, false},
        {"merge", s33, 0, 1, {{0, ""}, {1, "Soldier_4"}, {2, ""}}, true},
        {"merge to top", {{3, "Soldier_8"}, {4, "Soldier_8"}}, 4, 3, {{3, "Soldier_9"}, {4, ""}}, true},
        {"top grade", {{0, "Soldier_9"}, {1, "Soldier_9"}}, 0, 1, {}, false},
        {"same cell", s33, 1, 1, {}, false},
        {"no cell took it", s33, 0, -1, {}, false},
        {"sell cell", s33, 0, 100, {}, false},
        {"unparsable grade", {{0, "Soldier_x"}, {1, "Soldier_x"}}, 0, 1, {}, false},
        {"empty grade", {{0, "Soldier_"}, {1, "Soldier_"}}, 0, 1, {}, false},
        {"grade past int", {{0, "Soldier_99999999999"}, {1, "Soldier_99999999999"}}, 0, 1, {}, false},
        {"short id", {{0, "Sold"}, {1, "Sold"}}, 0, 1, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Ids no save can hold load as damage (SaveLoadTest); the model
        // still refuses them where they reach its working copy.
        Load(WithGrid({}));
        Inventory::Data() = WithGrid(c.grid);
        changes = 0;
        const auto before = FileBytes();
        Inventory::SetDragId(c.drag);
        Inventory::SetDropId(c.drop);
        int calls = 0;
        bool got = !c.result;
        int changesAtCallback = -1;
        Inventory::Swap([&](bool merged) {
            ++calls;
            got = merged;
            changesAtCallback = changes;
        });
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(got, c.result);
        if (c.after.empty()) {
            EXPECT_EQ(Inventory::Data().data, c.grid);
            EXPECT_EQ(changes, 0);
            EXPECT_EQ(FileBytes(), before);
        } else {
            EXPECT_EQ(Inventory::Data().data, c.after);
            EXPECT_EQ(changes, 1);
            EXPECT_EQ(changesAtCallback, 1);  // handlers ran before the callback
            EXPECT_EQ(ReadBack().data, c.after);
        }
    }
}

// An empty callback must neither crash nor stop the move: the new record's soldier goes from cell
// 0 to cell 5, with one event.
TEST_F(InventoryModel, SwapWithoutCallbackStillActs) {
    Inventory::SetDragId(0);
    Inventory::SetDropId(5);
    Inventory::Swap(nullptr);
    EXPECT_EQ(Inventory::Data().data.at(5), "Soldier_1");
    EXPECT_EQ(changes, 1);
}

// With n open cells the next one costs 20 * n + 20, so going from 5 to 9 costs 120, 140, 160 and
// 180: 600 in all, leaving 400 of the 1000 coins.
TEST_F(InventoryModel, BuyingCellsFromAPartlyLockedRecord) {
    Grid grid = FullGrid("");
    grid[0] = "Soldier_1";
    grid[7] = "Soldier_4";  // stands in a locked cell of a hand-edited file
    Load(WithGrid(grid, 5));
    EXPECT_FALSE(Inventory::AllCellsBought());
    EXPECT_EQ(Inventory::GetCellPrice(), 120);

    int cost = -1;
    GiveCoins(100);
    bool notEnough = false;
    EXPECT_FALSE(Inventory::CanBuyCell(notEnough));
    EXPECT_TRUE(notEnough);
    EXPECT_FALSE(Inventory::BuyCell(cost));
    EXPECT_EQ(cost, 0);
    EXPECT_EQ(changes, 0);

    GiveCoins(1000);
    ASSERT_TRUE(Inventory::BuyCell(cost));  // the key 6 already exists
    EXPECT_EQ(cost, 120);
    ASSERT_TRUE(Inventory::BuyCell(cost));
    EXPECT_EQ(cost, 140);
    EXPECT_EQ(Inventory::Data().data.at(7), "Soldier_4");  // unlocking keeps it
    ASSERT_TRUE(Inventory::BuyCell(cost));                // 7 -> 8
    ASSERT_TRUE(Inventory::BuyCell(cost));                // 8 -> 9: no cell 9 appears
    EXPECT_EQ(cost, 180);
    EXPECT_EQ(GameController::Coins(), 1000 - 120 - 140 - 160 - 180);
    EXPECT_EQ(changes, 4);
    EXPECT_TRUE(Inventory::AllCellsBought());
    // The 400 coins left would cover the 200 quoted at nine cells; the refusal is because all of
    // them are open.
    EXPECT_FALSE(Inventory::BuyCell(cost));

    const auto saved = ReadBack();
    EXPECT_EQ(saved.unlockedCells, 9);
    EXPECT_EQ(saved.data.size(), 9u);
    EXPECT_EQ(saved.data.at(7), "Soldier_4");
}

// Cell 0 is already occupied: the new id overwrites the old one without a merge, and the call
// counts as a purchase, which lifts the next price from 100 to 200.
TEST_F(InventoryModel, AddSoldierReplacesAndCounts) {
    Inventory::AddSoldier("Soldier_6", 0);
    EXPECT_EQ(changes, 1);
    const auto saved = ReadBack();
    EXPECT_EQ(saved.data.at(0), "Soldier_6");
    EXPECT_EQ(saved.boughtSoldiers, 1);
    EXPECT_EQ(Inventory::GetSoldierPrice(), 200);
}

// Inventory changes its own copy and saves that. SaveLoad::InventoryData keeps the record as
// loaded, so code that wants the current grid must ask Inventory::Data.
TEST_F(InventoryModel, WorkingCopyIsMadeOnceAndLeavesTheLoadedRecord) {
    GiveCoins(100);
    int i, cost;
    std::string name;
    ASSERT_TRUE(Inventory::BuySoldier(i, name, cost));
    EXPECT_EQ(SaveLoad::InventoryData().boughtSoldiers, 0);
    EXPECT_EQ(SaveLoad::InventoryData().data.at(1), "");
    EXPECT_EQ(Inventory::Data().boughtSoldiers, 1);
}

TEST_F(InventoryModel, RewardHookOnlyChecks) {
    // Enough coins and a free cell, so the callback stays silent although a purchase would be
    // possible.
    GiveCoins(1000);
    bool called = false;
    Inventory::SoldierForVideo([&](int, const std::string&) { called = true; });
    EXPECT_FALSE(called);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(GameController::Coins(), 1000);
}

// Hand-edited or damaged files: the rules hold without a crash, a missing
// cell counts as empty, and prices stay within 0 .. INT_MAX.
TEST_F(InventoryModel, DamagedRecordsAreHandled) {
    Inventory::InventoryData sparse = WithGrid({{0, "Soldier_1"}, {5, "Soldier_2"}});
    sparse.unlockedSoldiers.clear();
    Load(sparse);
    int index = -1;
    ASSERT_TRUE(Inventory::FreeSpaceForSoldier(index));
    EXPECT_EQ(index, 1);  // absent, below the entry count of 2
    GiveCoins(100);
    int i, cost;
    std::string name;
    ASSERT_TRUE(Inventory::BuySoldier(i, name, cost));
    EXPECT_EQ(ReadBack().data.at(1), "Soldier_1");

    struct Case {
        int unlocked, bought, soldierPrice, cellPrice;
        bool anyFree;
    };
    const Case cases[] = {
        {-3, 0, 100, 0, false},             {INT_MAX, INT_MAX, INT_MAX, INT_MAX, true},
        {INT_MIN, INT_MIN, 0, 0, false},    {9, -5, 0, 200, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unlocked);
        // A negative purchase count loads as damage; the working copy may still hold one.
        Load(WithGrid({}));
        Inventory::Data() = WithGrid({{0, "Soldier_1"}, {1, ""}}, c.unlocked, c.bought);
        EXPECT_EQ(Inventory::GetSoldierPrice(), c.soldierPrice);
        EXPECT_EQ(Inventory::GetCellPrice(), c.cellPrice);
        EXPECT_EQ(Inventory::GetSoldier(c.bought), "Soldier_1");
        EXPECT_EQ(Inventory::FreeSpaceForSoldier(index), c.anyFree);
        GiveCoins(INT_MAX);
        Inventory::BuySoldier(i, name, cost);
        Inventory::BuyCell(cost);
        EXPECT_GE(GameController::Coins(), 0);
    }
}

namespace {

// Makes one file operation on one path fail for as long as it lives.
class FailOn {
public:
    FailOn(Oskvane::GameKit::SaveDisk::Op op, std::string path) {
        Oskvane::GameKit::SaveDisk::SetFaultForTests([op, path](Oskvane::GameKit::SaveDisk::Op o, const std::string& p) {
            return o == op && p == path ? std::string("refused (injected)") : std::string();
        });
    }
    ~FailOn() { Oskvane::GameKit::SaveDisk::SetFaultForTests(nullptr); }
};

}  // namespace

// A purchase writes two files. Wherever its writes stop (a kill, a power
// cut, shown here as a write that fails and a start that follows), the next
// start has the coins paid and the soldier, or neither.
TEST_F(InventoryModel, APurchaseIsWholeAtTheNextStartWhereverItsWritesStopped) {
    using Op = Oskvane::GameKit::SaveDisk::Op;
    struct Case {
        const char* what;
        Op op;
        std::string path;
    };
    const Case cases[] = {
        {"the inventory's write", Op::Write, SaveLoad::InventoryPath()},
        {"the progress's write", Op::Write, SaveLoad::ProgressPath()},
        {"the journal's write", Op::Write, SaveLoad::DirPath() + "/pending.journal"},
        {"the journal's removal", Op::Remove, SaveLoad::DirPath() + "/pending.journal"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Load(Inventory::InventoryData());
        GameController::Init();
        GiveCoins(368);
        SaveLoad::Flush();
        int i = -1, cost = 0;
        std::string name;
        {
            const FailOn fault(c.op, c.path);
            ASSERT_TRUE(Inventory::BuySoldier(i, name, cost));
            SaveLoad::Flush();
        }
        const auto record = ReadBack();  // the next start
        const int coins = SaveLoad::ProgressData().Coins();
        EXPECT_TRUE((coins == 268 && record.boughtSoldiers == 1 && record.data.at(1) == "Soldier_1") ||
                    (coins == 368 && record.boughtSoldiers == 0 && record.data.at(1).empty()))
            << coins << " coins, " << record.boughtSoldiers << " bought";
        EXPECT_FALSE(std::filesystem::exists(SaveLoad::DirPath() + "/pending.journal"));
    }
}

// While a file a purchase writes was left as it is at start-up (its saves
// are withheld), the purchase is refused: never the coins saved and the
// soldier not, or the other way round.
TEST_F(InventoryModel, NothingIsBoughtWhileAFileItWritesWasLeftAlone) {
    for (const std::string& path : {SaveLoad::InventoryPath(), SaveLoad::ProgressPath()}) {
        SCOPED_TRACE(path);
        Load(Inventory::InventoryData());
        GameController::Init();
        GiveCoins(1000);
        SaveLoad::Flush();
        std::filesystem::rename(path, path + ".moved");
        std::filesystem::create_directory(path);  // cannot be read: left alone
        SaveLoad::ResetForTests();
        SaveLoad::Init();
        GameController::ResetForTests();
        GameController::Init();
        Inventory::ResetForTests();
        GiveCoins(1000);
        const auto withheldBefore = SaveLoad::SaveErrors();
        int i = -1, cost = 0, index = -1;
        bool notEnough = true;
        std::string name;
        EXPECT_FALSE(Inventory::CanBuySoldier(index, notEnough));
        EXPECT_FALSE(notEnough);
        EXPECT_FALSE(Inventory::BuySoldier(i, name, cost));
        EXPECT_FALSE(Inventory::BuyCell(cost));
        EXPECT_EQ(GameController::Coins(), 1000);
        EXPECT_EQ(Inventory::Data().boughtSoldiers, 0);
        EXPECT_EQ(SaveLoad::SaveErrors(), withheldBefore);  // nothing more was withheld
        // An upgrade needs the progress file alone.
        EXPECT_EQ(Harrowmere::GameUI::CanBuyUpgrade(100), path != SaveLoad::ProgressPath());
        std::filesystem::remove(path);
        std::filesystem::rename(path + ".moved", path);
    }
}
