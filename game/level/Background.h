#pragma once
// The scenery ring: pieces of scenery, each ObjectDist (40) units long,
// laid end to end from z = 0 and recycled ahead of the squad. Once the
// squad centre is more than 50 units past the piece furthest behind, that
// piece moves to the front of the ring; at most one piece moves per frame.
//
// Reload, before the first frame and at every level change, shuffles the
// pieces with a generator of its own seeded from the clock (so the scenery
// differs from load to load and the seeded level sequence is not touched)
// and lays them out again from z = 0. x and y of every piece are 0.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace Oskvane::GameKit {
class LevelControllerBase;
}

namespace Harrowmere {

class Background : public engine::Component {
public:
    static constexpr float ObjectDist = 40.0f;
    // How far the squad centre passes a piece before it moves ahead.
    static constexpr float RecycleDistance = 50.0f;

    // --- authored ------------------------------------------------------------
    std::vector<engine::Handle<engine::GameObject>> objects;  // at least one

    void Reload();
    // Moves the piece furthest behind to the front of the ring.
    void Next();

    int CurrentObject() const { return currentObject; }
    float CurrentDist() const { return currentDist; }

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

private:
    void LevelChanged(Oskvane::GameKit::LevelControllerBase* levelController);
    static void Place(engine::GameObject* piece, float z);

    int currentObject = 0;
    float currentDist = 0.0f;
};

}  // namespace Harrowmere
