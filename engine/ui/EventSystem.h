#pragma once
// Created by the first Canvas (or world.GetSystem<EventSystem>() in a scene
// without one). Each frame, in the input phase, it lays out the root
// canvases for the current screen size, then hands every pointer event of
// the frame (engine::Input::PointerEvents(), screen pixels), in order, to
// the handlers, so a press and a release within one frame both arrive.
//
// Hit order: the interface first (root canvases top first; inside a canvas
// the last-drawn graphic that is a raycast target and passes its masks);
// when no interface element is hit, the 3D world: the main camera's screen
// ray against the colliders on physicsEventMask (built in, see below) and
// any raycasters registered with AddWorldRaycaster, nearest hit first.
//
// Sequence for one pointer (as the handlers see it):
//   press:   pointer down to the first down handler at or above the hit; the
//            drag handler at or above the hit is remembered as pointerDrag.
//   move:    once the pointer has moved pixelDragThreshold from the press,
//            begin drag, then drag on every move, both to pointerDrag.
//   release: pointer up to the pressed object; click when the click handler
//            under the pointer is the one found at the press and no drag
//            took the gesture; drop to the drop handler under the pointer
//            (only after a drag); end drag to pointerDrag.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/World.h"
#include "engine/ui/EventHandlers.h"

namespace engine::ui {

// Finds 3D objects under a screen point; returns false on no hit.
using WorldRaycaster = std::function<bool(const Vector2& screenPoint, RaycastResult& hit)>;

class EventSystem : public WorldSystem {
public:
    explicit EventSystem(World& world) : world_(&world) {}

    // The pixel distance a press must travel before a drag begins.
    float pixelDragThreshold = 10.0f;
    // The built-in 3D raycast through Camera::main(), up to its far plane.
    // Trigger volumes count as physics queries are set to (hit by default).
    bool physicsRaycast = true;
    std::int32_t physicsEventMask = ~(1 << 2);  // every layer but "Ignore Raycast"

    // Registration returns an id for removal.
    int AddWorldRaycaster(WorldRaycaster raycaster);
    void RemoveWorldRaycaster(int id);

    // Interface hits at a screen point, topmost first.
    std::vector<RaycastResult> RaycastInterface(const Vector2& screenPoint) const;
    // The hit an event at this point goes to: the topmost interface element,
    // else the nearest world hit; invalid when nothing is there.
    RaycastResult Raycast(const Vector2& screenPoint) const;
    // Whether any interface element is under the point (game code uses it to
    // ignore taps that the interface took).
    bool IsPointerOverInterface(const Vector2& screenPoint) const;

    // The pointer's state between events (read by tests and tools).
    const PointerEventData& pointer() const { return pointer_; }

    // Handles one pointer event at once (the frame calls it for every event).
    void ProcessPointerEvent(const engine::PointerEvent& event);

    void OnInput() override;

private:
    void Press(const Vector2& position);
    void Move(const Vector2& position);
    void Release(const Vector2& position);

    World* world_;
    PointerEventData pointer_;
    struct RaycasterSlot {
        int id;
        WorldRaycaster fn;
    };
    std::vector<RaycasterSlot> raycasters_;
    int nextRaycasterId_ = 1;
};

// The first active and enabled component implementing H on `go` or its
// parents; null when there is none.
template <class H>
H* FindHandler(GameObject* go) {
    for (GameObject* g = go; g; g = g->transform().parent() ? &g->transform().parent()->gameObject() : nullptr) {
        if (!g->activeInHierarchy()) continue;
        for (const auto& c : g->components())
            if (c->isActiveAndEnabled())
                if (H* h = dynamic_cast<H*>(c.get())) return h;
    }
    return nullptr;
}

}  // namespace engine::ui
