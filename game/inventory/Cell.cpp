/*
 * Lets the player pick up the soldier on a grid tile, carry it over the ground and release it on
 * another tile. OnDrag moves the soldier and writes the drag and drop ids into Inventory, which
 * all cells share; OnDrop on the receiving cell fills in the target, and OnEndDrag on the starting
 * cell asks Inventory to apply the move. OnDrop therefore has to run before OnEndDrag.
 */
#include "game/inventory/Cell.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "game/inventory/Inventory.h"
#include "game/inventory/InventoryDisplay.h"

namespace Harrowmere {

namespace {

// Nearest multiple of the spacing, halves to the even multiple, clamped.
float SnapAxis(float v, float lo, float hi) {
    // A v of 2.25 gives 1.5, which rounds to 2 and lands on 3.0; 0.75 gives 0.5, which rounds to
    // 0.
    const float k = std::nearbyint(v / Cell::CellSpacing);  // the default rounding mode: halves to even
    return std::clamp(k * Cell::CellSpacing, lo, hi);
}

}  // namespace

engine::Vector3 Cell::Snap(const engine::Vector3& workingPoint) {
    return {SnapAxis(workingPoint.x, MinX, MaxX), workingPoint.y, SnapAxis(workingPoint.z, MinZ, MaxZ)};
}

void Cell::Awake() {
    meshRenderer = gameObject().GetComponent<engine::MeshRenderer>();
    if (meshRenderer) initMaterial = meshRenderer->sharedMaterial();
}

void Cell::Start() {
    if (!sell) return;
    // SellId lies outside the display's index-based ids, so a sell cell registers itself.
    Set(SellId, world().FindObjectOfType<InventoryDisplay>());
}

void Cell::Set(int cellId, InventoryDisplay* display) {
    id = cellId;
    cam = engine::Camera::main();
    inventoryDisplay = display;
}

void Cell::SetSoldier(engine::GameObject* s) {
    soldier = s;
    RefreshGrab();
}

void Cell::CanBeMerged(bool canBeMerged) {
    if (meshRenderer) meshRenderer->SetSharedMaterial(canBeMerged ? mergeMaterial : initMaterial);
}

void Cell::RefreshGrab() {
    const bool dragging = inventoryDisplay && inventoryDisplay->Dragging();
    if (grabVolume) grabVolume->SetEnabled(soldier && !dragging);
}

// Ids start at 0 and the bound is inclusive: an unlockedCells of 2 opens cells 0, 1 and 2.
bool Cell::Unlocked() const { return id <= Inventory::Data().unlockedCells; }

bool Cell::CanDrag() const { return soldier && !sell && Unlocked(); }

engine::Vector3 Cell::WorkingPoint(const engine::Vector2& screenPoint) const {
    const engine::Vector3 lift(0.0f, LiftHeight, 0.0f);
    const engine::Camera* camera = cam ? cam.Get() : engine::Camera::main();
    engine::RaycastHit hit;
    if (camera && engine::Physics::Raycast(camera->ScreenPointToRay(screenPoint), hit, RayLength,
                                           engine::LayerMask::GetMask({"Ground"})))
        return hit.point + lift;
    // Without a ground hit the soldier hovers over its own cell.
    return transform().position() + lift;
}

void Cell::OnBeginDrag(engine::ui::PointerEventData&) { draggingSoldier = false; }

void Cell::OnDrag(engine::ui::PointerEventData& e) {
    if (!CanDrag()) return;
    const engine::Vector3 at = Snap(WorkingPoint(e.position));
    soldier->transform().SetPosition(at);
    if (engine::GameObject* cursor = inventoryDisplay ? inventoryDisplay->MergeCursor() : nullptr)
        cursor->transform().SetPosition(at - engine::Vector3(0.0f, CursorDrop, 0.0f));
    Inventory::SetDragId(id);
    // Each movement withdraws the earlier target, so a release over no accepting cell leaves -1
    // and Swap changes nothing.
    Inventory::SetDropId(-1);
    draggingSoldier = true;
    if (inventoryDisplay) inventoryDisplay->StartDragging();
}

void Cell::OnDrop(engine::ui::PointerEventData&) {
    if (sell || Unlocked()) Inventory::SetDropId(id);
}

void Cell::OnEndDrag(engine::ui::PointerEventData&) {
    if (!draggingSoldier) return;
    draggingSoldier = false;
    // A refused Swap triggers no rebuild, so the soldier must already be back on its tile.
    if (soldier) soldier->transform().SetPosition(transform().position());
    InventoryDisplay* display = inventoryDisplay.Get();
    if (display) display->StopDragging();
    // The model rebuilds the view through its change event before the callback runs.
    Inventory::Swap([display = engine::Handle<InventoryDisplay>(display)](bool success) {
        if (display) display->SpawnMergeEffect(success);
    });
}

}  // namespace Harrowmere
