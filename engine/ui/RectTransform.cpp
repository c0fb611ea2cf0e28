#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"

namespace engine::ui {
namespace {

// The canvas that makes `go` a canvas root, or null.
Canvas* RootCanvasOn(const GameObject& go) {
    Canvas* c = go.GetComponent<Canvas>();
    return c && c->isRootCanvas() ? c : nullptr;
}

Rect CanvasRect(const Canvas& c) {
    const Vector2 s = c.size();
    return Rect{-s.x * 0.5f, -s.y * 0.5f, s.x, s.y};
}

// Rect of the interface parent in its own local space; false when there is none.
bool ParentLocalRect(const Transform& t, Rect& out) {
    const Transform* p = t.parent();
    if (!p) return false;
    if (const RectTransform* pr = p->gameObject().GetComponent<RectTransform>()) {
        out = pr->rect();
        return true;
    }
    if (const Canvas* c = RootCanvasOn(p->gameObject())) {
        out = CanvasRect(*c);
        return true;
    }
    return false;
}

// Keeps the elements below `go`, which is under a canvas or is its object,
// at their anchored positions; `go`'s children take `rect` for their
// parent's (none when null). Below a canvas no object is a root canvas, so
// an object's rect is its element's, or none.
void KeepBelow(const GameObject& go, const Rect* rect) {
    for (const Transform* child : go.transform().children()) {
        const GameObject& c = child->gameObject();
        RectTransform* element = c.GetComponent<RectTransform>();
        if (!element) {
            KeepBelow(c, nullptr);
            continue;
        }
        element->KeepAnchoredPosition(rect);
        const Rect own = element->SizedIn(rect);
        KeepBelow(c, &own);
    }
}

// The canvas at the top of the interface `t` belongs to, or null.
const Canvas* TopCanvas(const Transform& t) {
    const Canvas* top = nullptr;
    for (const Transform* p = &t; p; p = p->parent())
        if (const Canvas* c = p->gameObject().GetComponent<Canvas>()) top = c;
    return top;
}

}  // namespace

void RectTransform::SetAnchorMin(const Vector2& v) { SetAnchors(v, anchorMax_); }
void RectTransform::SetAnchorMax(const Vector2& v) { SetAnchors(anchorMin_, v); }

void RectTransform::SetAnchors(const Vector2& min, const Vector2& max) {
    const Vector2 keep = anchoredPosition();
    anchorMin_ = min;
    anchorMax_ = max;
    SetAnchoredPosition(keep);
}

void RectTransform::SetPivot(const Vector2& v) {
    const Vector2 keep = anchoredPosition();
    pivot_ = v;
    SetAnchoredPosition(keep);
}

void RectTransform::SetSize(const Vector2& size) { sizeDelta_ = size - ParentSize() * (anchorMax_ - anchorMin_); }

Vector2 RectTransform::ParentSize() const {
    Rect pr;
    return ParentLocalRect(transform(), pr) ? pr.size() : Vector2(0.0f);
}

Vector2 RectTransform::AnchorReference() const {
    Rect pr;
    return AnchorReferenceIn(ParentLocalRect(transform(), pr) ? &pr : nullptr);
}

Vector2 RectTransform::AnchorReferenceIn(const Rect* parent) const {
    if (!parent) return Vector2(0.0f);
    const Vector2 anchor = anchorMin_ + (anchorMax_ - anchorMin_) * pivot_;
    return parent->min() + parent->size() * anchor;
}

Vector2 RectTransform::anchoredPosition() const {
    return Vector2(transform().localPosition()) - AnchorReference();
}

void RectTransform::SetAnchoredPosition(const Vector2& v) {
    const Vector2 ref = AnchorReference();
    const Vector3 lp = transform().localPosition();
    transform().SetLocalPosition(Vector3(ref + v, lp.z));
    lastReference_ = ref;
    hasReference_ = true;
}

void RectTransform::KeepAnchoredPosition() {
    Rect pr;
    KeepAnchoredPosition(ParentLocalRect(transform(), pr) ? &pr : nullptr);
}

void RectTransform::KeepAnchoredPosition(const Rect* parent) {
    const Vector2 ref = AnchorReferenceIn(parent);
    if (hasReference_ && ref != lastReference_) {
        const Vector3 lp = transform().localPosition();
        transform().SetLocalPosition(Vector3(Vector2(lp) + ref - lastReference_, lp.z));
    }
    lastReference_ = ref;
    hasReference_ = true;
}

Rect RectTransform::rect() const {
    Rect pr;
    const bool hasParent = ParentLocalRect(transform(), pr);
    return RectIn(hasParent ? &pr : nullptr);
}

Rect RectTransform::RectIn(const Rect* parent) const {
    if (const Canvas* c = RootCanvasOn(gameObject())) return CanvasRect(*c);
    return SizedIn(parent);
}

Rect RectTransform::SizedIn(const Rect* parent) const {
    const Vector2 size = (parent ? parent->size() : Vector2(0.0f)) * (anchorMax_ - anchorMin_) + sizeDelta_;
    return Rect{-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

void RectTransform::KeepAnchoredPositionsBelow(const Canvas& canvas) {
    // The canvas object's own rect as its children see it, worked out in full once.
    const GameObject& root = canvas.gameObject();
    Rect own;
    bool has = true;
    if (const RectTransform* element = root.GetComponent<RectTransform>())
        own = element->rect();
    else if (const Canvas* c = RootCanvasOn(root))
        own = CanvasRect(*c);
    else
        has = false;
    KeepBelow(root, has ? &own : nullptr);
}

void RectTransform::GetWorldCorners(Vector3 out[4]) const {
    const Rect r = rect();
    const Transform& t = transform();
    out[0] = t.TransformPoint(Vector3(r.x, r.y, 0.0f));
    out[1] = t.TransformPoint(Vector3(r.x, r.y + r.height, 0.0f));
    out[2] = t.TransformPoint(Vector3(r.x + r.width, r.y + r.height, 0.0f));
    out[3] = t.TransformPoint(Vector3(r.x + r.width, r.y, 0.0f));
}

void RectTransform::GetScreenCorners(Vector3 out[4]) const {
    GetWorldCorners(out);
    // An overlay's Transform maps canvas units straight to screen pixels.
    const Canvas* top = TopCanvas(transform());
    if (!top || top->renderMode() != Canvas::RenderMode::WorldSpace) return;
    for (int i = 0; i < 4; ++i) out[i] = top->transform().InverseTransformPoint(out[i]);
}

Rect RectTransform::ScreenRect() const {
    Vector3 c[4];
    GetScreenCorners(c);
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, c[i].x);
        x1 = std::max(x1, c[i].x);
        y0 = std::min(y0, c[i].y);
        y1 = std::max(y1, c[i].y);
    }
    return Rect{x0, y0, x1 - x0, y1 - y0};
}

Vector2 RectTransform::ScreenToLocal(const Vector2& screenPoint) const {
    Vector3 world(screenPoint, 0.0f);
    if (const Canvas* top = TopCanvas(transform()); top && top->renderMode() == Canvas::RenderMode::WorldSpace)
        world = top->transform().TransformPoint(world);
    return Vector2(transform().InverseTransformPoint(world));
}

bool RectTransform::ContainsScreenPoint(const Vector2& screenPoint) const {
    // A flattened element (scale 0 on an axis, as a punch or pop tween may
    // leave it) covers nothing; its inverse would not exist.
    const Vector3 s = transform().lossyScale();
    if (std::abs(s.x) < 1e-12f || std::abs(s.y) < 1e-12f) return false;
    return rect().Contains(ScreenToLocal(screenPoint));
}

RectTransform* RectTransform::parentRect() const {
    const Transform* p = transform().parent();
    return p ? p->gameObject().GetComponent<RectTransform>() : nullptr;
}

}  // namespace engine::ui
