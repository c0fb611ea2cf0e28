/*
 * Sizes a canvas from the screen, places overlay canvases, and flattens an object tree into draw
 * steps. UpdateLayout feeds scaleFactor into the Transform of a root overlay before anchored
 * positions are settled below it. Drawing and graphic collection walk the hierarchy depth first,
 * parent before children, and skip inactive subtrees. Both return raw pointers, so their lists are
 * good only while those graphics exist.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shadow.h"

namespace engine::ui {
namespace {

void CollectGraphics(GameObject& go, std::vector<Graphic*>& out) {
    if (!go.activeInHierarchy()) return;
    for (Graphic* g : go.GetComponents<Graphic>())
        if (g->isActiveAndEnabled()) out.push_back(g);
    for (Transform* child : go.transform().children()) CollectGraphics(child->gameObject(), out);
}

}  // namespace

void Canvas::SetReferenceResolution(const Vector2& r) {
    // A floor of 1 keeps the divisions in scaleFactor away from zero.
    referenceResolution_ = Vector2(std::max(r.x, 1.0f), std::max(r.y, 1.0f));
}

void Canvas::SetMatchWidthOrHeight(float m) { match_ = std::clamp(m, 0.0f, 1.0f); }

void Canvas::SetWorldCanvasSize(const Vector2& size) {
    // NaN fails both comparisons and becomes 0 too.
    worldCanvasSize_ = Vector2(size.x > 0.0f ? size.x : 0.0f, size.y > 0.0f ? size.y : 0.0f);
}

float Canvas::scaleFactor() const {
    if (renderMode_ == RenderMode::WorldSpace) return 1.0f;
    const Vector2 screen = Input::screenSize();
    // Written as negated comparisons so that NaN is caught too; zero would give log(0) below and a
    // zero divisor in size().
    if (!(screen.x > 0.0f) || !(screen.y > 0.0f)) return 1.0f;
    if (matchMode_ == ScreenMatchMode::Expand)
        return std::min(screen.x / referenceResolution_.x, screen.y / referenceResolution_.y);
    // Blending logarithms gives a geometric mean: a 2160 x 1920 screen on a 1080 x 1920 reference
    // has ratios 2 and 1, so match 0.5 yields about 1.414, where Expand yields 1.
    const float logW = std::log(screen.x / referenceResolution_.x);
    const float logH = std::log(screen.y / referenceResolution_.y);
    return std::exp(logW + (logH - logW) * match_);
}

Vector2 Canvas::size() const {
    if (renderMode_ == RenderMode::WorldSpace) return worldCanvasSize_;
    const Vector2 screen = Input::screenSize();
    return Vector2(std::max(screen.x, 0.0f), std::max(screen.y, 0.0f)) / scaleFactor();
}

bool Canvas::isRootCanvas() const {
    // Starts at the parent, so this canvas doesn't count itself; whether a canvas above is enabled
    // is not tested.
    for (const Transform* t = transform().parent(); t; t = t->parent())
        if (t->gameObject().GetComponent<Canvas>()) return false;
    return true;
}

void Canvas::UpdateLayout() {
    if (isRootCanvas() && renderMode_ == RenderMode::ScreenSpaceOverlay) {
        const Vector2 screen = Input::screenSize();
        const float s = scaleFactor();
        Transform& t = transform();
        // The canvas covers the screen whatever holds it.
        Vector3 parentScale(1.0f);
        if (const Transform* p = t.parent()) parentScale = p->lossyScale();
        const auto divide = [](float a, float b) { return std::abs(b) > 1e-12f ? a / b : a; };
        // Cancels the parent's scale so the overall scale comes out as s: with s = 2 under a
        // parent scaled by 4, the local scale is 0.5. A parent axis near zero is left undivided.
        t.SetLocalScale(Vector3(divide(s, parentScale.x), divide(s, parentScale.y), divide(1.0f, parentScale.z)));
        t.SetRotation(IdentityRotation());
        t.SetPosition(Vector3(screen * 0.5f, 0.0f));
    }
    // Runs for nested and world-space canvases as well, and after the root's Transform is final.
    RectTransform::KeepAnchoredPositionsBelow(*this);
}

std::vector<Graphic*> Canvas::GraphicsInDrawOrder() const {
    std::vector<Graphic*> out;
    CollectGraphics(gameObject(), out);
    return out;
}

std::vector<Canvas*> Canvas::RootCanvases(const World& world) { return RootsIn(world, RenderMode::ScreenSpaceOverlay); }

std::vector<Canvas*> Canvas::WorldSpaceCanvases(const World& world) { return RootsIn(world, RenderMode::WorldSpace); }

std::vector<Canvas*> Canvas::RootsIn(const World& world, RenderMode mode) {
    std::vector<Canvas*> out;
    for (Canvas* c : world.FindObjectsOfType<Canvas>())
        if (c->renderMode() == mode && c->isActiveAndEnabled() && c->isRootCanvas()) out.push_back(c);
    // Stable, so canvases with equal sorting orders stay in the order the world found them.
    std::stable_sort(out.begin(), out.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder() < b->sortingOrder(); });
    return out;
}

void Canvas::Awake() {
    // Pointer input reaches the interface only through the event system.
    world().GetSystem<EventSystem>();
    UpdateLayout();
}

}  // namespace engine::ui

namespace engine::ui {
namespace {

void EmitDrawItems(GameObject& go, std::vector<DrawItem>& out) {
    if (!go.activeInHierarchy()) return;
    const Mask* mask = go.GetComponent<Mask>();
    const bool masking = mask && mask->isActiveAndEnabled();
    const Shadow* shadow = go.GetComponent<Shadow>();
    Graphic* maskGraphic = nullptr;
    for (Graphic* g : go.GetComponents<Graphic>()) {
        if (!g->isActiveAndEnabled()) continue;
        const Material material = g->materialForRendering();
        if (shadow && shadow->isActiveAndEnabled()) {
            // The shadow distance is in the element's own units; its overall scale, which includes
            // the canvas scale, turns it into the item's offset.
            const Vector3 s = g->transform().lossyScale();
            DrawItem item{DrawItem::Kind::Shadow, g, material, shadow->effectDistance() * Vector2(s.x, s.y),
                          shadow->ShadowColorFor(g->drawColor())};
            out.push_back(std::move(item));
        }
        out.push_back(DrawItem{DrawItem::Kind::Graphic, g, material, Vector2(0.0f), g->drawColor()});
        // Only the first enabled graphic acts as the mask, and a mask without one emits no
        // EndMask.
        if (masking && !maskGraphic) maskGraphic = g;
    }
    for (Transform* child : go.transform().children()) EmitDrawItems(child->gameObject(), out);
    // Must follow the children, which draw while the mask is in force. Recursion closes nested
    // masks innermost first.
    if (maskGraphic)
        out.push_back(DrawItem{DrawItem::Kind::EndMask, maskGraphic, UnmaskMaterial(*maskGraphic), Vector2(0.0f),
                               maskGraphic->drawColor()});
}

}  // namespace

std::vector<DrawItem> Canvas::BuildDrawList() const {
    std::vector<DrawItem> out;
    EmitDrawItems(gameObject(), out);
    return out;
}

}  // namespace engine::ui
