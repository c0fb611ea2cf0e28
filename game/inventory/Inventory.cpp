#include "game/inventory/Inventory.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdint>

#include "kit/progress/GameController.h"
#include "kit/progress/SaveLoad.h"

namespace Harrowmere {

using Oskvane::GameKit::GameController;
using Oskvane::GameKit::SaveLoad;

namespace {

// Prices from a damaged record (huge or negative counts) stay payable amounts:
// never negative, never past the int range.
int PriceOf(std::int64_t v) { return static_cast<int>(std::clamp<std::int64_t>(v, 0, INT_MAX)); }

bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// An entry that is missing counts as an empty cell.
bool IsEmptyCell(const Inventory::InventoryData& record, int id) {
    const auto it = record.data.find(id);
    return it == record.data.end() || it->second.empty();
}

}  // namespace

Inventory::InventoryData& Inventory::Data() {
    if (!data) data.emplace(SaveLoad::InventoryData());
    return *data;
}

void Inventory::Save() { SaveLoad::SaveInventory(Data()); }

void Inventory::Commit() {
    Save();
    onChanged.Invoke();
}

int Inventory::GetSoldierPrice() { return PriceOf(100 * static_cast<std::int64_t>(Data().boughtSoldiers) + 100); }

int Inventory::GetCellPrice() { return PriceOf(20 * static_cast<std::int64_t>(Data().unlockedCells) + 20); }

std::string Inventory::GetSoldier(int index) {
    // Wrapping by subtraction, done as a remainder so that a damaged count
    // (huge or negative) still lands inside the table at once.
    const int length = static_cast<int>(soldiersQueue.size());
    int wrapped = index % length;
    if (wrapped < 0) wrapped += length;
    return std::string(soldiersQueue[static_cast<size_t>(wrapped)]);
}

int Inventory::FreeCell() {
    const InventoryData& record = Data();
    const std::int64_t entries = static_cast<std::int64_t>(record.data.size());
    for (int id = 0; id < entries && id <= record.unlockedCells; ++id)
        if (IsEmptyCell(record, id)) return id;
    return -1;
}

bool Inventory::FreeSpaceForSoldier(int& index) {
    index = FreeCell();
    return index >= 0;
}

bool Inventory::CanSave() { return !SaveLoad::LeftAlone(SaveLoad::File::Inventory); }

bool Inventory::CanSavePurchase() { return CanSave() && GameController::CanSave(); }

bool Inventory::CanBuySoldier(int& index, bool& notEnoughCoins) {
    index = FreeCell();
    notEnoughCoins = index >= 0 && !GameController::CoinsEnough(GetSoldierPrice());
    return index >= 0 && !notEnoughCoins && CanSavePurchase();
}

bool Inventory::BuySoldier(int& i, std::string& name, int& cost) {
    int index = -1;
    bool notEnoughCoins = false;
    const int price = GetSoldierPrice();  // before the purchase
    const bool bought = CanBuySoldier(index, notEnoughCoins) && PayAndSave(price, [&](InventoryData& record) {
        record.data[index] = GetSoldier(record.boughtSoldiers);
        if (record.boughtSoldiers < INT_MAX) ++record.boughtSoldiers;
    });
    i = index;
    name = bought ? Data().data[index] : std::string();
    cost = bought ? price : 0;
    if (bought) onChanged.Invoke();
    return bought;
}

// The payment and the change it buys reach the disk as one change, handed
// over before onChanged; false, with nothing changed, when the coins are not there.
bool Inventory::PayAndSave(int price, const std::function<void(InventoryData&)>& change) {
    const SaveLoad::Together together;
    if (!GameController::CoinsSpend(price)) return false;  // never gives anything unpaid
    change(Data());
    Save();
    return true;
}

void Inventory::AddSoldier(const std::string& soldier, int index) {
    InventoryData& record = Data();
    record.data[index] = soldier;
    if (record.boughtSoldiers < INT_MAX) ++record.boughtSoldiers;
    Commit();
}

void Inventory::SoldierForVideo(const std::function<void(int, const std::string&)>& /*callback*/) {
    int index = -1;
    bool notEnoughCoins = false;
    CanBuySoldier(index, notEnoughCoins);
}

bool Inventory::CanBuyCell(bool& notEnoughCoins) {
    notEnoughCoins = !GameController::CoinsEnough(GetCellPrice());
    const int cells = Data().unlockedCells;
    return cells != 9 && cells != INT_MAX && !notEnoughCoins && CanSavePurchase();
}

bool Inventory::BuyCell(int& cost) {
    bool notEnoughCoins = false;
    const int price = GetCellPrice();
    const bool bought = CanBuyCell(notEnoughCoins) && PayAndSave(price, [](InventoryData& record) {
        ++record.unlockedCells;
        // The default grid already holds an entry for every cell, and a cell id
        // outside the grid has no place to show it: only a missing grid entry is
        // made, and a soldier already standing there stays.
        if (record.unlockedCells >= 0 && record.unlockedCells < MaxCells) record.data.try_emplace(record.unlockedCells);
    });
    cost = bought ? price : 0;
    if (bought) onChanged.Invoke();
    return bought;
}

bool Inventory::Append(int drag, int drop) {
    InventoryData& record = Data();
    const auto dragIt = record.data.find(drag);
    const auto dropIt = record.data.find(drop);
    // A cell without an entry (the display's sell cell) takes no soldier.
    if (dragIt == record.data.end() || dropIt == record.data.end()) return false;
    std::string& dragged = dragIt->second;
    std::string& target = dropIt->second;

    if (target.empty()) {
        target = std::move(dragged);
        dragged.clear();
        Commit();
        return false;
    }
    if (target == dragged) {
        int grade = 0;
        if (!TryParseGrade(dragged, grade) || grade >= TopGrade) return false;
        dragged.clear();
        target = SoldierId(grade + 1);
        Commit();
        return true;
    }
    std::swap(dragged, target);
    Commit();
    return false;
}

void Inventory::Swap(const std::function<void(bool)>& callback) {
    const bool merged = dropId >= 0 && dropId != dragId && Append(dragId, dropId);
    if (callback) callback(merged);
}

std::string Inventory::SoldierId(int grade) { return std::string(SoldierPrefix) + std::to_string(grade); }

bool Inventory::TryParseGrade(std::string_view soldierId, int& grade) {
    if (soldierId.size() < SoldierPrefix.size()) return false;
    std::string_view text = soldierId.substr(SoldierPrefix.size());
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    // One optional sign; from_chars itself takes only '-'.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') return false;
    }
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return false;
    grade = value;
    return true;
}

void Inventory::ResetForTests() {
    data.reset();
    dragId = 0;
    dropId = 0;
    onChanged.Clear();
}

}  // namespace Harrowmere
