/*
 * Turns raw pointer events into press, drag, click and drop calls on components. OnInput lays out
 * the root canvases and feeds the frame's events in order to ProcessPointerEvent, which picks
 * Press, Move or Release. These share pointer_: Press records the objects found under the pointer,
 * and later steps send to those objects, except a drop, which goes to whatever lies under the
 * pointer at release. Raycast supplies the hit, consulting the world only when no interface
 * element is there. Handlers may remove objects, so targets are read back through handles between
 * calls.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Camera.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {
namespace {

// The handler of type H on exactly this object (events sent to a known
// target, such as the object that took the press, do not bubble).
template <class H>
H* HandlerOn(GameObject* go) {
    if (!go || !go->activeInHierarchy()) return nullptr;
    for (const auto& c : go->components())
        if (c->isActiveAndEnabled())
            if (H* h = dynamic_cast<H*>(c.get())) return h;
    return nullptr;
}

bool PhysicsHit(const Vector2& screenPoint, std::int32_t mask, RaycastResult& out) {
    const Camera* cam = Camera::main();
    if (!cam) return false;
    RaycastHit hit;
    // The ray reaches only as far as the distance between the near and far planes. On a miss `out`
    // stays untouched, which lets Raycast tell from isValid() that nothing was found.
    const float range = cam->farClipPlane() - cam->nearClipPlane();
    if (!Physics::Raycast(cam->ScreenPointToRay(screenPoint), hit, range, mask) || !hit.collider) return false;
    out.gameObject = &hit.collider->gameObject();
    out.distance = hit.distance;
    out.worldPosition = hit.point;
    out.worldNormal = hit.normal;
    return true;
}

template <class H>
GameObject* HandlerObject(GameObject* go) {
    // The cast goes sideways from the handler interface to Component. FindHandler took h from a
    // component, so the result can be dereferenced without a check.
    H* h = FindHandler<H>(go);
    return h ? &dynamic_cast<Component*>(h)->gameObject() : nullptr;
}

}  // namespace

int EventSystem::AddWorldRaycaster(WorldRaycaster raycaster) {
    // Ids count up from 1 and are not reused after a removal, so an old id cannot remove a newer
    // raycaster.
    const int id = nextRaycasterId_++;
    raycasters_.push_back({id, std::move(raycaster)});
    return id;
}

void EventSystem::RemoveWorldRaycaster(int id) {
    std::erase_if(raycasters_, [id](const RaycasterSlot& s) { return s.id == id; });
}

std::vector<RaycastResult> EventSystem::RaycastInterface(const Vector2& screenPoint) const {
    std::vector<RaycastResult> hits;
    std::vector<Canvas*> canvases = Canvas::RootCanvases(*world_);
    // Both loops run backwards because the last canvas and the last-drawn graphic lie on top.
    // Raycast depends on this order when it takes the front element.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        (*it)->UpdateLayout();
        const std::vector<Graphic*> graphics = (*it)->GraphicsInDrawOrder();
        for (auto g = graphics.rbegin(); g != graphics.rend(); ++g) {
            if (!(*g)->raycastTarget() || !(*g)->Raycast(screenPoint)) continue;
            RaycastResult r;
            r.gameObject = &(*g)->gameObject();
            r.module = RaycastResult::Module::Interface;
            r.screenPosition = screenPoint;
            hits.push_back(r);
        }
    }
    return hits;
}

RaycastResult EventSystem::Raycast(const Vector2& screenPoint) const {
    std::vector<RaycastResult> ui = RaycastInterface(screenPoint);
    if (!ui.empty()) return ui.front();
    RaycastResult best;
    if (physicsRaycast) PhysicsHit(screenPoint, physicsEventMask, best);
    best.module = best.isValid() ? RaycastResult::Module::World : RaycastResult::Module::None;
    best.screenPosition = screenPoint;
    // Copied: a raycaster may register or remove raycasters.
    const std::vector<RaycasterSlot> raycasters = raycasters_;
    for (const RaycasterSlot& slot : raycasters) {
        RaycastResult hit;
        if (!slot.fn || !slot.fn(screenPoint, hit) || !hit.isValid()) continue;
        hit.module = RaycastResult::Module::World;
        hit.screenPosition = screenPoint;
        // The comparison is strict, so on equal distances the earlier hit stays, the built-in
        // physics hit first of all. With physics at 5 and raycasters at 7 and 3, the hit at 3
        // wins.
        if (!best.isValid() || hit.distance < best.distance) best = hit;
    }
    return best;
}

bool EventSystem::IsPointerOverInterface(const Vector2& screenPoint) const {
    return !RaycastInterface(screenPoint).empty();
}

void EventSystem::OnInput() {
    // Every frame, so the frame's updates read element positions for this
    // frame's screen size even when no pointer moved.
    for (Canvas* c : Canvas::RootCanvases(*world_)) c->UpdateLayout();
    // Copied: a handler may feed input of its own.
    const std::vector<PointerEvent> events = Input::PointerEvents();
    for (const PointerEvent& e : events) ProcessPointerEvent(e);
}

void EventSystem::ProcessPointerEvent(const PointerEvent& event) {
    // A backend glitch must not reach hit tests or handlers.
    if (!std::isfinite(event.position.x) || !std::isfinite(event.position.y)) return;
    switch (event.type) {
        case PointerEvent::Type::Down:
            if (pointer_.pressed) Release(event.position);  // a release the backend lost
            Press(event.position);
            break;
        case PointerEvent::Type::Move:
            Move(event.position);
            break;
        case PointerEvent::Type::Up:
            if (pointer_.pressed) Release(event.position);
            break;
    }
}

void EventSystem::Press(const Vector2& position) {
    // Starting from fresh data drops every handle and flag of the previous gesture.
    pointer_ = PointerEventData{};
    pointer_.position = position;
    pointer_.pressPosition = position;
    pointer_.pressed = true;
    pointer_.eligibleForClick = true;
    pointer_.pointerCurrentRaycast = Raycast(position);
    pointer_.pointerPressRaycast = pointer_.pointerCurrentRaycast;

    GameObject* hit = pointer_.pointerCurrentRaycast.gameObject.Get();
    GameObject* click = HandlerObject<IPointerClickHandler>(hit);
    GameObject* press = HandlerObject<IPointerDownHandler>(hit);
    pointer_.pointerClick = click;
    pointer_.pointerDrag = HandlerObject<IDragHandler>(hit);
    // An object with only a click handler still becomes pointerPress, so a pointer-up handler on
    // it is called. All targets are stored before OnPointerDown runs, so that handler sees the
    // complete press.
    pointer_.pointerPress = press ? press : click;
    if (auto* h = HandlerOn<IPointerDownHandler>(press)) h->OnPointerDown(pointer_);
}

void EventSystem::Move(const Vector2& position) {
    pointer_.delta = position - pointer_.position;
    pointer_.position = position;
    // Without a press only position and delta are updated; no ray is cast for hovering.
    if (!pointer_.pressed) return;
    pointer_.pointerCurrentRaycast = Raycast(position);

    GameObject* drag = pointer_.pointerDrag.Get();
    // With no drag target eligibleForClick stays set, so a long slide that ends over the same
    // click object still clicks.
    if (!drag) return;
    if (!pointer_.dragging) {
        // Measured from the press, not from the last move, so slow motion adds up. With a
        // threshold of 10, going from (100, 100) to (106, 108) covers exactly 10 and starts the
        // drag.
        if (glm::length(position - pointer_.pressPosition) < pixelDragThreshold) return;
        pointer_.dragging = true;
        // A gesture that became a drag is no longer a click.
        pointer_.eligibleForClick = false;
        if (auto* h = HandlerOn<IBeginDragHandler>(drag)) h->OnBeginDrag(pointer_);
        // OnBeginDrag may have removed the dragged object, so the handle is tested again before
        // going on.
        if (!pointer_.pointerDrag) return;
    }
    // When the same object takes both press and drag, its pointer-up waits for Release. Otherwise
    // the reset below ensures that Release does not send a second one.
    if (GameObject* press = pointer_.pointerPress.Get(); press && press != pointer_.pointerDrag.Get()) {
        // The press goes up as the drag takes over.
        if (auto* h = HandlerOn<IPointerUpHandler>(press)) h->OnPointerUp(pointer_);
        pointer_.pointerPress.Reset();
    }
    if (auto* h = HandlerOn<IDragHandler>(pointer_.pointerDrag.Get())) h->OnDrag(pointer_);
}

void EventSystem::Release(const Vector2& position) {
    pointer_.delta = position - pointer_.position;
    pointer_.position = position;
    pointer_.pointerCurrentRaycast = Raycast(position);

    if (auto* h = HandlerOn<IPointerUpHandler>(pointer_.pointerPress.Get())) h->OnPointerUp(pointer_);
    // Read through the handles after the up handler: it may have removed either object.
    GameObject* over = pointer_.pointerCurrentRaycast.gameObject.Get();
    GameObject* click = pointer_.pointerClick.Get();
    // Comparing handler objects, not hit objects, lets a press on a button's label and a release
    // on its background count as one click. Starting a drag clears eligibleForClick, so a gesture
    // ends in a click or a drop, not both.
    if (pointer_.eligibleForClick && click && HandlerObject<IPointerClickHandler>(over) == click) {
        if (auto* h = HandlerOn<IPointerClickHandler>(click)) h->OnPointerClick(pointer_);
    } else if (pointer_.dragging) {
        if (auto* h = FindHandler<IDropHandler>(pointer_.pointerCurrentRaycast.gameObject.Get())) h->OnDrop(pointer_);
    }
    if (pointer_.dragging)
        if (auto* h = HandlerOn<IEndDragHandler>(pointer_.pointerDrag.Get())) h->OnEndDrag(pointer_);

    // Cleared only after the handlers, which can still read the dragging flag and the targets. The
    // last position and raycasts remain readable through pointer().
    pointer_.pressed = false;
    pointer_.dragging = false;
    pointer_.eligibleForClick = false;
    pointer_.pointerPress.Reset();
    pointer_.pointerClick.Reset();
    pointer_.pointerDrag.Reset();
}

}  // namespace engine::ui
