#pragma once
// The squad grid between runs: nine cells, each empty or holding a soldier
// id "Soldier_<grade>" (grades 1 to 9). Owns the purchase, move, swap and
// merge rules and the prices, and writes the grid to the inventory file after
// every change. onChanged fires after each saved change, never for a refusal.
//
// The working record is a copy of the one SaveLoad read at start-up, made on
// first use; SaveLoad's own record is never updated.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/ClassState.h"
#include "engine/core/Event.h"
#include "kit/progress/SaveRecords.h"

namespace Harrowmere {

class Inventory {
public:
    Inventory() = delete;
    using InventoryData = Oskvane::GameKit::InventoryData;

    static constexpr int MaxCells = 9;
    static constexpr int TopGrade = 9;
    static constexpr std::string_view SoldierPrefix = "Soldier_";
    // The ids that purchases hand out, in order.
    static constexpr std::array<std::string_view, 1> soldiersQueue{"Soldier_1"};

    // After every saved change of the grid.
    static inline engine::Event<> onChanged;

    // The working record (copied from SaveLoad's on first use).
    static InventoryData& Data();
    static bool AllCellsBought() { return Data().unlockedCells > 8; }
    // Writes the working record to the inventory file.
    static void Save();

    // 100 * boughtSoldiers + 100, and 20 * unlockedCells + 20; a damaged
    // record's price is held within 0 .. INT_MAX.
    static int GetSoldierPrice();
    static int GetCellPrice();
    // The purchase table's entry `index`, wrapping around (always "Soldier_1").
    static std::string GetSoldier(int index);

    // The first empty unlocked cell, or false and -1.
    static bool FreeSpaceForSoldier(int& index);
    // False while the inventory file was left as it is at start-up (its saves
    // are withheld). A purchase needs it and the progress file both: while
    // either cannot be saved, purchases are refused, never half done.
    static bool CanSave();
    static bool CanSavePurchase();
    // index = first free cell (-1 when full); notEnoughCoins only with a free
    // cell. False too while a purchase cannot be saved (CanSavePurchase).
    static bool CanBuySoldier(int& index, bool& notEnoughCoins);
    // On success: i = the cell, name = the soldier placed there, cost = the
    // price paid. On refusal nothing changes: i as CanBuySoldier found it,
    // name "" and cost 0.
    static bool BuySoldier(int& i, std::string& name, int& cost);
    // Puts `soldier` into cell `index`, replacing what stood there, and counts it as bought.
    static void AddSoldier(const std::string& soldier, int index);
    // Reward hook: runs the purchase check only; `callback` is not invoked.
    static void SoldierForVideo(const std::function<void(int, const std::string&)>& callback);
    // False too while a purchase cannot be saved.
    static bool CanBuyCell(bool& notEnoughCoins);
    // cost = the price paid, or 0 on refusal.
    static bool BuyCell(int& cost);

    // The cell where the current drag began, and the cell it was dropped on
    // (-1 while no cell has accepted it).
    static int DragId() { return dragId; }
    static void SetDragId(int id) { dragId = id; }
    static int DropId() { return dropId; }
    static void SetDropId(int id) { dropId = id; }
    // Ends a drag: moves, swaps or merges DragId onto DropId. `callback` runs
    // exactly once, after onChanged, with true only for a completed merge.
    static void Swap(const std::function<void(bool)>& callback);

    // "Soldier_<grade>".
    static std::string SoldierId(int grade);
    // The grade of a soldier id; false when the text after the prefix is not
    // a 32-bit integer.
    static bool TryParseGrade(std::string_view soldierId, int& grade);

    // Forgets the working record, resets the drag ids and clears onChanged (tests).
    static void ResetForTests();
    static inline const bool resetRegistered = engine::RegisterClassReset(&ResetForTests);

private:
    static int FreeCell();
    static bool Append(int drag, int drop);
    static void Commit();
    static bool PayAndSave(int price, const std::function<void(InventoryData&)>& change);

    static inline std::optional<InventoryData> data;
    static inline int dragId = 0;
    static inline int dropId = 0;
};

}  // namespace Harrowmere
