/*
 * Keeps the squad grid in step with the inventory record. A change of the record, or the return to
 * Pre, reaches UpdateView, which discards the soldier objects, makes new ones cell by cell and
 * ends in CheckForMerge. The drag methods touch only what is shown: StartDragging grays and
 * highlights, StopDragging undoes that, and AbandonDrag does so when a run starts in mid-drag. All
 * these paths share the soldiers list and the dragging flag. Start has to number the cells before
 * any lookup by id can work.
 */
#include "game/inventory/InventoryDisplay.h"

#include <map>

#include "engine/core/World.h"
#include "game/combat/Soldier.h"
#include "game/inventory/Cell.h"
#include "game/inventory/Inventory.h"
#include "game/run/RunState.h"
#include "kit/templates/DataBase.h"
#include "kit/templates/Effect.h"
#include "kit/templates/EffectSpawner.h"

namespace Harrowmere {

using Oskvane::GameKit::DataBase;
using Oskvane::GameKit::EffectSpawner;
using Oskvane::GameKit::GameController;
using Oskvane::GameKit::GameStates;

namespace {

// Destroys every child of `holder`. They leave the picture at once, so the
// frame that rebuilds the grid never shows the old squad beside the new
// one; the engine removes them at the end of the frame.
void Discard(engine::GameObject* holder) {
    if (!holder) return;
    engine::Transform& t = holder->transform();
    // Goes from the last child down, so the indexes still to come stay valid even if a child
    // leaves the list during the pass.
    for (int i = t.childCount() - 1; i >= 0; --i) {
        if (engine::Transform* child = t.GetChild(i)) {
            child->gameObject().SetActive(false);
            holder->world().Destroy(child->gameObject());
        }
    }
}

// The record's soldier id in a cell ("" for an empty or missing cell).
std::string RecordId(int cellId) {
    const auto& data = Inventory::Data().data;
    const auto it = data.find(cellId);
    return it == data.end() ? std::string() : it->second;
}

// The bound is inclusive and ids start at 0: with unlockedCells at 4, the five cells 0 to 4 are
// open.
bool IsUnlocked(int cellId) { return cellId <= Inventory::Data().unlockedCells; }

Soldier* SoldierOf(const engine::Handle<engine::GameObject>& go) { return go ? go->GetComponent<Soldier>() : nullptr; }

}  // namespace

// --- lifecycle -------------------------------------------------------------------

void InventoryDisplay::Awake() { instance = this; }

void InventoryDisplay::Start() {
    // Ids come first, because UpdateView looks up both the record and the unlock bound by cell id.
    for (size_t i = 0; i < cells.size(); ++i)
        if (Cell* cell = cells[i].Get()) cell->Set(static_cast<int>(i), this);
    UpdateView();
    // Only here, not on a later re-enable.
    GameController::onGameStateChanged.Add<&InventoryDisplay::OnGameStateChanged>(this);
    Inventory::onChanged.Add<&InventoryDisplay::UpdateView>(this);
    subscribed = true;
}

void InventoryDisplay::OnDisable() {
    // Start may never have run, or an earlier disable may have removed the handlers already; the
    // flag keeps each removal paired with one subscription.
    if (!subscribed) return;
    GameController::onGameStateChanged.Remove<&InventoryDisplay::OnGameStateChanged>(this);
    Inventory::onChanged.Remove<&InventoryDisplay::UpdateView>(this);
    subscribed = false;
}

// Searches by id instead of indexing the vector, so an id that no cell carries gives nullptr
// rather than a read out of range.
Cell* InventoryDisplay::CellById(int id) const {
    for (const engine::Handle<Cell>& cell : cells)
        if (cell && cell->Id() == id) return cell.Get();
    return nullptr;
}

// --- the view ----------------------------------------------------------------------

void InventoryDisplay::UpdateView() {
    Discard(soldiersHolder.Get());
    // Every cell is emptied and hidden before any is filled, so a cell that the second pass skips
    // or leaves without a soldier keeps nothing from the previous view.
    for (const engine::Handle<Cell>& cell : cells) {
        if (!cell) continue;
        cell->SetSoldier(nullptr);
        cell->gameObject().SetActive(false);
    }
    // The discarded objects exist until the frame ends. If their handles stayed here,
    // CheckForMerge would count them beside the new ones and mark a lone soldier as one of a pair.
    soldiers.clear();
    for (const engine::Handle<Cell>& handle : cells) {
        Cell* cell = handle.Get();
        if (!cell || !IsUnlocked(cell->Id())) continue;
        cell->gameObject().SetActive(true);
        if (const std::string id = RecordId(cell->Id()); !id.empty()) PlaceSoldier(*cell, id);
    }
    CheckForMerge();
}

void InventoryDisplay::PlaceSoldier(Cell& cell, const std::string& soldierId) {
    const Oskvane::GameKit::DBEntryMono* entry = DataBase::GetSoldier(soldierId);
    // An id without a template leaves the cell shown but empty, and nothing enters the soldiers
    // list.
    if (!entry) return;
    Oskvane::GameKit::DBEntryMono* copy =
        Oskvane::GameKit::InstantiateEntry(*entry, cell.transform().position(), engine::IdentityRotation());
    if (!copy) return;
    engine::GameObject& go = copy->gameObject();
    // The merge checks compare these names.
    go.SetName(soldierId);
    // Being a child of the holder is what lets the next UpdateView find this object and discard
    // it.
    if (soldiersHolder) go.transform().SetParent(&soldiersHolder->transform(), true);
    soldiers.emplace_back(&go);
    cell.SetSoldier(&go);
    // Squad soldiers count as taken from the start, unlike the bonus soldiers that Generator lays
    // on the track with false.
    if (Soldier* s = go.GetComponent<Soldier>()) s->SetTaken(true);
}

// Works in two passes: count the soldiers by name, then mark those whose count is at least 2. Two
// soldiers named a_1 and one named b_2 give counts of 2 and 1, so two markers appear and b_2 gets
// none. The old markers go first, so repeated calls do not stack them.
void InventoryDisplay::CheckForMerge() {
    HideEffects();
    std::map<std::string, int> counts;
    for (const engine::Handle<engine::GameObject>& s : soldiers)
        if (s) ++counts[s->name()];
    for (const engine::Handle<engine::GameObject>& s : soldiers) {
        // An id with "_9" anywhere in it gets no marker, however many copies stand on the grid.
        if (!s || counts[s->name()] < 2 || s->name().find("_9") != std::string::npos) continue;
        Oskvane::GameKit::Effect* marker =
            EffectSpawner::SpawnEffect(PossibleMergeEffect, s->transform().position(), engine::IdentityRotation());
        if (marker && effectsHolder) marker->transform().SetParent(&effectsHolder->transform(), true);
    }
}

void InventoryDisplay::HideEffects() {
    for (const engine::Handle<Cell>& cell : cells)
        if (cell) cell->CanBeMerged(false);
    Discard(effectsHolder.Get());
}

void InventoryDisplay::ActivateUnlockedCells() {
    for (const engine::Handle<Cell>& cell : cells) {
        if (!cell) continue;
        // An open cell is switched off and on again even if it was active, so it passes through a
        // disable and an enable; a locked one stays off.
        cell->gameObject().SetActive(false);
        if (IsUnlocked(cell->Id())) cell->gameObject().SetActive(true);
    }
}

// --- dragging ------------------------------------------------------------------------

void InventoryDisplay::StartDragging() {
    // Further calls within the same drag do nothing, so the click and the gray-out happen once.
    if (dragging) return;
    dragging = true;
    HideEffects();
    Click();
    if (mergeCursor) mergeCursor->SetActive(true);
    // Same grade keeps its colours and lights its cell; the rest turns gray.
    const std::string dragged = RecordId(Inventory::DragId());
    for (const engine::Handle<engine::GameObject>& s : soldiers)
        if (Soldier* soldier = SoldierOf(s); soldier && s->name() != dragged) soldier->Hide();
    for (const engine::Handle<Cell>& handle : cells) {
        Cell* cell = handle.Get();
        if (!cell) continue;
        const engine::GameObject* standing = cell->Soldier();
        // The drag's own cell is left out, since its soldier carries the dragged name too and
        // would mark its own cell as a target.
        if (cell->Id() != Inventory::DragId() && IsUnlocked(cell->Id()) && standing && standing->name() == dragged)
            cell->CanBeMerged(true);
        cell->RefreshGrab();
    }
}

void InventoryDisplay::StopDragging() {
    dragging = false;
    if (mergeCursor) mergeCursor->SetActive(false);
    ShowSoldiers();
    ActivateUnlockedCells();
    for (const engine::Handle<Cell>& cell : cells)
        if (cell) cell->RefreshGrab();
    // Also clears the cell highlights, through HideEffects, before it spawns the new markers.
    CheckForMerge();
    Click();
}

// A drag that the run's start cut short: its cell, now hidden, no longer
// hears the release, so the squad is put back in order here, soldier on its
// cell, colours back, no cursor.
void InventoryDisplay::AbandonDrag() {
    dragging = false;
    if (mergeCursor) mergeCursor->SetActive(false);
    if (Cell* from = CellById(Inventory::DragId()); from && from->Soldier())
        from->Soldier()->transform().SetPosition(from->transform().position());
    // Unlike StopDragging, this brings back neither cells nor markers, because the Game state has
    // just hidden them.
    ShowSoldiers();
}

void InventoryDisplay::ShowSoldiers() {
    for (const engine::Handle<engine::GameObject>& s : soldiers)
        if (Soldier* soldier = SoldierOf(s)) soldier->Show();
}

void InventoryDisplay::SpawnMergeEffect(bool success) {
    if (!success) return;
    if (const Cell* cell = CellById(Inventory::DropId()))
        EffectSpawner::SpawnEffect(mergeEffect, cell->transform().position(), engine::IdentityRotation());
}

void InventoryDisplay::Click() {
    RunState::Of(*this).Click();
}

// --- game state ----------------------------------------------------------------------

void InventoryDisplay::OnGameStateChanged(GameStates state) {
    switch (state) {
        case GameStates::Game:
            HideEffects();
            for (const engine::Handle<Cell>& cell : cells)
                if (cell) cell->gameObject().SetActive(false);
            if (dragging) AbandonDrag();
            break;
        case GameStates::Pre: UpdateView(); break;
        // The end of a run changes nothing here; the grid waits for Pre.
        case GameStates::Won:
        case GameStates::Lost: break;
    }
}

}  // namespace Harrowmere
