#pragma once
// The squad grid between runs, in the 3D scene: turns the inventory record
// into soldier objects standing on their cells, marks every soldier that
// has a partner of the same grade (below 9) with "PossibleMergeEffect", and
// runs the drag-and-drop gesture with the cells: while a drag lasts the
// merge cursor shows, soldiers of another grade turn gray and the cells of
// same-grade soldiers take their merge material. A drop moves, swaps or
// merges through the model's Swap, whose change rebuilds the view; a
// completed merge (only that) plays mergeEffect on the drop cell.
//
// The soldier objects it makes are also the squad that runs: on Game the
// markers and cells go and the soldiers stay; on Pre the view is rebuilt
// from the record (the level load that Pre triggers has removed the run's
// units by then). The level must be loaded before the display starts, so
// the scene creates the level controller first.
//
// Cell i of `cells` gets id i; ids up to the record's unlockedCells are
// shown. A soldier id that the template database lacks leaves its cell
// empty.
#include <string>
#include <vector>

#include "engine/core/ClassState.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "kit/progress/GameController.h"

namespace Harrowmere {

class Cell;

class InventoryDisplay : public engine::Component {
public:
    static constexpr const char* PossibleMergeEffect = "PossibleMergeEffect";

    // --- authored ------------------------------------------------------------
    std::vector<engine::Handle<Cell>> cells;
    engine::Handle<engine::GameObject> soldiersHolder;
    engine::Handle<engine::GameObject> effectsHolder;
    std::string mergeEffect;
    engine::Handle<engine::GameObject> mergeCursor;

    // The display of the current scene, from its creation; none once it is removed.
    static const engine::Handle<InventoryDisplay>& Instance() { return instance; }
    const std::vector<engine::Handle<Cell>>& Cells() const { return cells; }
    // The cell with this id, or nullptr.
    Cell* CellById(int id) const;
    const std::string& MergeEffect() const { return mergeEffect; }
    engine::GameObject* MergeCursor() const { return mergeCursor.Get(); }
    bool Dragging() const { return dragging; }
    // The soldier objects on the grid, in cell order.
    const std::vector<engine::Handle<engine::GameObject>>& Soldiers() const { return soldiers; }

    // Rebuilds the soldiers and the cells from the record.
    void UpdateView();
    // Markers on every soldier with a same-named partner, grade 9 excepted.
    void CheckForMerge();
    // No merge highlights, no markers.
    void HideEffects();
    // The first movement of a drag: cursor, click, gray-out, highlights.
    void StartDragging();
    // The end of a drag: everything back, markers again, click.
    void StopDragging();
    // The model's Swap callback: mergeEffect on the drop cell after a merge.
    void SpawnMergeEffect(bool success);
    void OnGameStateChanged(Oskvane::GameKit::GameStates state);

    void Awake() override;
    void Start() override;
    void OnDisable() override;

    // Forgets the instance (tests).
    static void ResetForTests() { instance.Reset(); }
    static inline const bool resetRegistered = engine::RegisterClassReset(&ResetForTests);

private:
    void PlaceSoldier(Cell& cell, const std::string& soldierId);
    void ActivateUnlockedCells();
    void ShowSoldiers();
    void AbandonDrag();
    void Click();

    bool dragging = false;
    bool subscribed = false;
    std::vector<engine::Handle<engine::GameObject>> soldiers;

    static inline engine::Handle<InventoryDisplay> instance;
};

}  // namespace Harrowmere
