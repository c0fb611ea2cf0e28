#pragma once
// The pointer events an interface element or a 3D object can receive. A
// component takes part by deriving from the interfaces it wants beside
// engine::Component; the event system finds the first active and enabled
// handler on the hit object or, failing that, on its parents.
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine::ui {

// What a raycast found under the pointer.
struct RaycastResult {
    enum class Module { None, Interface, World };
    Handle<GameObject> gameObject;
    Module module = Module::None;
    float distance = 0.0f;          // along the camera ray for world hits; 0 for the interface
    Vector3 worldPosition{0.0f};    // world hits only
    Vector3 worldNormal{0.0f};      // world hits only
    Vector2 screenPosition{0.0f};
    bool isValid() const { return static_cast<bool>(gameObject); }
};

// One pointer's state, handed to every handler. Positions in screen pixels.
struct PointerEventData {
    Vector2 position{0.0f};
    Vector2 delta{0.0f};           // since the previous pointer event
    Vector2 pressPosition{0.0f};
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    Handle<GameObject> pointerPress;  // the object that took the press
    Handle<GameObject> pointerClick;  // the click handler found at the press
    Handle<GameObject> pointerDrag;   // the drag handler found at the press
    bool dragging = false;
    bool eligibleForClick = false;
    bool pressed = false;
};

struct IPointerDownHandler {
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
struct IPointerUpHandler {
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
struct IPointerClickHandler {
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
struct IBeginDragHandler {
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
struct IDragHandler {
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
struct IEndDragHandler {
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};
struct IDropHandler {
    virtual ~IDropHandler() = default;
    virtual void OnDrop(PointerEventData& e) = 0;
};

}  // namespace engine::ui
