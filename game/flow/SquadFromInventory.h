#pragma once
// Builds the squad for the next run from the saved inventory, standing in
// for the grid view until it exists: at its first frame and on every return
// to Pre, one soldier of the record's grade on each unlocked cell that holds
// one, at that cell's grid position, taken into the squad and named after
// its soldier id (as the grid names them). Ids the template database lacks
// are skipped.
//
// Order: a level load destroys every unit, so the squad must be built after
// it. The level controller loads at its own first frame and in its reaction
// to Pre; this component is created after the controller (its first frame
// comes later) and subscribes to the game state only at its first frame (its
// reaction comes later too), as the grid view does.
//
// The grid: rows of three cells 1.5 apart from the component's object, cells
// 0 to 2 the front row (z = 3), 6 to 8 the back (z = 0); in each row the
// first cell is the middle one (x = 0), then left (-1.5) and right (+1.5),
// so the starting soldier runs down the middle of the track.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "kit/progress/GameController.h"

namespace Harrowmere {

class Soldier;

class SquadFromInventory : public engine::Component {
public:
    static constexpr float CellSpacing = 1.5f;

    // The position of grid cell `cell` (0 to 8) relative to the component's object.
    static engine::Vector3 CellPosition(int cell);

    // The soldiers of the last build, in cell order (entries read as none
    // once their objects are gone).
    const std::vector<engine::Handle<Soldier>>& Squad() const { return squad_; }

    // Replaces the squad with the record's, at once.
    void Build();

    void Start() override;
    void OnDisable() override;

private:
    void OnGameStateChanged(Oskvane::GameKit::GameStates state);

    std::vector<engine::Handle<Soldier>> squad_;
    bool subscribed_ = false;
};

}  // namespace Harrowmere
