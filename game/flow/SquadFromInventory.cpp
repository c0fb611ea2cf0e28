/*
 * Turns the saved inventory into live squad members. Build removes the previous squad, then walks
 * the cells in order, looks up each stored id and places a copy under this object, keeping handles
 * so that the next Build can remove them. Start builds once and then subscribes, after which each
 * return to Pre rebuilds.
 */
#include "game/flow/SquadFromInventory.h"

#include <string>

#include "engine/core/GameObject.h"
#include "game/combat/Soldier.h"
#include "game/inventory/Inventory.h"
#include "kit/templates/DataBase.h"

namespace Harrowmere {

using Oskvane::GameKit::DataBase;
using Oskvane::GameKit::GameController;
using Oskvane::GameKit::GameStates;

engine::Vector3 SquadFromInventory::CellPosition(int cell) {
    // The first soldier of a row stands in the middle of the track, the next two at its sides.
    constexpr int kColumns[3] = {0, -1, 1};
    // Cell 5 gives column 5 % 3 = 2, so +1, and row 2 - 5 / 3 = 1, which is (1.5, 0, 1.5).
    const float column = static_cast<float>(kColumns[cell % 3]);
    const float row = static_cast<float>(2 - cell / 3);
    return {column * CellSpacing, 0.0f, row * CellSpacing};
}

void SquadFromInventory::Build() {
    // The level load has usually removed them already; a scene without a
    // generator relies on this.
    for (const engine::Handle<Soldier>& s : squad_)
        if (Soldier* soldier = s.Get()) world().Destroy(soldier->gameObject());
    squad_.clear();
    const Inventory::InventoryData& record = Inventory::Data();
    for (int cell = 0; cell < Inventory::MaxCells; ++cell) {
        // The bound is inclusive: an unlockedCells of 2 admits cells 0, 1 and 2.
        if (cell > record.unlockedCells) continue;
        const auto it = record.data.find(cell);
        // A cell may be missing from the record or hold an empty id; both mean no soldier stands
        // there.
        if (it == record.data.end() || it->second.empty()) continue;
        const Oskvane::GameKit::DBEntryMono* entry = DataBase::GetSoldier(it->second);
        if (!entry) continue;
        const engine::Vector3 at = transform().TransformPoint(CellPosition(cell));
        engine::GameObject* copy =
            Oskvane::GameKit::InstantiateEntryObject(*entry, at, engine::IdentityRotation(), &transform());
        Soldier* soldier = copy ? copy->GetComponent<Soldier>() : nullptr;
        if (!soldier) continue;
        soldier->gameObject().SetName(it->second);
        // Until this call the copy counts as a bonus soldier, and LevelController ends a run as
        // lost when no soldier is taken.
        soldier->SetTaken(true);
        squad_.emplace_back(soldier);
    }
}

void SquadFromInventory::Start() {
    Build();
    GameController::onGameStateChanged.Add<&SquadFromInventory::OnGameStateChanged>(this);
    subscribed_ = true;
}

void SquadFromInventory::OnDisable() {
    // The component may be disabled before Start has subscribed, or again after unsubscribing; the
    // flag pairs each removal with one earlier Add.
    if (!subscribed_) return;
    GameController::onGameStateChanged.Remove<&SquadFromInventory::OnGameStateChanged>(this);
    subscribed_ = false;
}

void SquadFromInventory::OnGameStateChanged(GameStates state) {
    if (state == GameStates::Pre) Build();
}

}  // namespace Harrowmere
