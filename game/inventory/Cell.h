#pragma once
// One square of the squad grid in the 3D scene: a tile on the "Ground"
// layer with a collider that takes the pointer, the soldier standing on it,
// and the drag-and-drop gesture that begins or ends on it.
//
// Dragging from a cell that holds a soldier moves that soldier over the
// ground under the pointer (a ray from the main camera against "Ground", up
// to 100 units), snapped to the nine grid positions: x and z divided by
// CellSpacing, rounded half to even, times CellSpacing, x clamped to
// −1.5 … 1.5 and z to 0 … 3, 2 units above the ground; the display's merge
// cursor marks the spot 0.1 above the ground. A drop on an unlocked cell
// (or the sell cell) names it as the drop target; the end of the drag puts
// the soldier back and hands the move, swap or merge to the inventory
// model. A drag from an empty, locked or sell cell does nothing.
//
// The optional grab volume (a child collider standing where the soldier
// stands, on a layer the pointer hits but the drag ray does not) lets a
// press on the soldier's body take it. It is on while the cell holds a
// soldier and no drag runs, so that a drop always goes to the tile under
// the pointer, where the cursor shows.
#include "engine/core/Camera.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/ui/EventHandlers.h"

namespace Harrowmere {

class InventoryDisplay;

class Cell : public engine::Component,
             public engine::ui::IBeginDragHandler,
             public engine::ui::IDragHandler,
             public engine::ui::IEndDragHandler,
             public engine::ui::IDropHandler {
public:
    static constexpr float CellSpacing = 1.5f;
    static constexpr int SellId = 100;
    static constexpr float RayLength = 100.0f;
    static constexpr float LiftHeight = 2.0f;     // the dragged soldier above the ground hit
    static constexpr float CursorDrop = 1.9f;     // the cursor below the dragged soldier
    static constexpr float MinX = -1.5f, MaxX = 1.5f, MinZ = 0.0f, MaxZ = 3.0f;

    // --- authored ------------------------------------------------------------
    bool sell = false;
    engine::MaterialPtr mergeMaterial;
    engine::Handle<engine::Collider> grabVolume;  // may be none

    int Id() const { return id; }
    engine::GameObject* Soldier() const { return soldier.Get(); }
    const engine::MaterialPtr& InitMaterial() const { return initMaterial; }

    // Stores the id, the main camera and the owning display.
    void Set(int id, InventoryDisplay* display);
    void SetSoldier(engine::GameObject* soldier);
    // mergeMaterial on the renderer when true, the cell's own material when false.
    void CanBeMerged(bool canBeMerged);
    // The grab volume on exactly while a soldier stands here and no drag runs.
    void RefreshGrab();

    // Where a dragged soldier stands for a working point (the ground hit
    // raised by LiftHeight): on the nearest of the nine grid positions, at
    // the working point's height.
    static engine::Vector3 Snap(const engine::Vector3& workingPoint);

    // --- engine hooks ----------------------------------------------------------
    void Awake() override;
    void Start() override;
    void OnBeginDrag(engine::ui::PointerEventData& e) override;
    void OnDrag(engine::ui::PointerEventData& e) override;
    void OnEndDrag(engine::ui::PointerEventData& e) override;
    void OnDrop(engine::ui::PointerEventData& e) override;

private:
    bool Unlocked() const;
    bool CanDrag() const;
    engine::Vector3 WorkingPoint(const engine::Vector2& screenPoint) const;

    int id = 0;
    engine::Handle<engine::GameObject> soldier;
    engine::MaterialPtr initMaterial;
    engine::Handle<engine::MeshRenderer> meshRenderer;
    engine::Handle<engine::Camera> cam;
    engine::Handle<InventoryDisplay> inventoryDisplay;
    // The current drag from this cell passed the first check, so its end
    // hands the drop to the model; cleared when a drag begins.
    bool draggingSoldier = false;
};

}  // namespace Harrowmere
