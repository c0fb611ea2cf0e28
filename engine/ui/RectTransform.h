#pragma once
// The rectangle of an interface element, beside its Transform.
//
// Coordinates: a canvas's Transform is kept at the screen centre with the
// canvas scale, so a child's Transform::position() is its pivot in screen
// pixels (y up from the bottom-left corner), and local positions are in
// canvas units. The Transform's local position stays the truth for where an
// element is; anchoredPosition is the pivot's offset from the anchor
// reference point inside the parent's rect, and is kept when the parent
// resizes. Rotation is honoured by hit tests; ScreenRect() is the bounding box.
// Under a world-space canvas the "screen" answers are in the canvas plane
// (canvas units, origin at the canvas), which is what its graphics draw in;
// GetWorldCorners gives the world points.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine::ui {

class Canvas;

struct Rect {
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;  // x, y: the min corner
    Vector2 min() const { return {x, y}; }
    Vector2 max() const { return {x + width, y + height}; }
    Vector2 size() const { return {width, height}; }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Half-open on the max side, so two touching rects never both contain a point.
    bool Contains(const Vector2& p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
    bool operator==(const Rect&) const = default;
};

class RectTransform : public Component {
public:
    // Normalised points in the parent's rect; equal min and max anchor a point,
    // different ones stretch the element with the parent.
    const Vector2& anchorMin() const { return anchorMin_; }
    const Vector2& anchorMax() const { return anchorMax_; }
    const Vector2& pivot() const { return pivot_; }  // normalised, in the own rect
    const Vector2& sizeDelta() const { return sizeDelta_; }
    void SetAnchorMin(const Vector2& v);
    void SetAnchorMax(const Vector2& v);
    void SetAnchors(const Vector2& min, const Vector2& max);
    // Keeps anchoredPosition, so the rect moves around the pivot.
    void SetPivot(const Vector2& v);
    void SetSizeDelta(const Vector2& v) { sizeDelta_ = v; }
    // Size when both anchors meet: sizeDelta.
    void SetSize(const Vector2& size);

    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(const Vector2& v);

    // Own rect in local space (canvas units, relative to the pivot).
    Rect rect() const;
    // The same, given the rect the element takes for its parent's (its
    // parent's own, or the canvas's; null when it has no interface parent).
    Rect RectIn(const Rect* parent) const;
    // RectIn of an element known not to be a canvas root (one below a canvas).
    Rect SizedIn(const Rect* parent) const;
    // The four corners in screen pixels (the canvas plane in world space):
    // bottom-left, top-left, top-right, bottom-right.
    void GetScreenCorners(Vector3 out[4]) const;
    // The same corners as world points.
    void GetWorldCorners(Vector3 out[4]) const;
    Rect ScreenRect() const;
    // Whether a screen point lies inside the (possibly rotated or scaled) rect.
    bool ContainsScreenPoint(const Vector2& screenPoint) const;
    // Screen point to a point in the local space of this rect (canvas units,
    // relative to the pivot).
    Vector2 ScreenToLocal(const Vector2& screenPoint) const;

    // Parent element's rect, or the canvas's when this is the canvas root.
    // Null when the element has no interface parent.
    RectTransform* parentRect() const;

    // Moves the element with its anchor reference point when the parent's
    // rect changed since the last layout (Canvas::UpdateLayout runs it top-down).
    void KeepAnchoredPosition();
    // The same with the parent's rect known (as for RectIn).
    void KeepAnchoredPosition(const Rect* parent);
    // KeepAnchoredPosition for every element below the canvas, top-down, in
    // one walk: each rect is worked out once from its parent's, not again
    // from the canvas for every element under it.
    static void KeepAnchoredPositionsBelow(const Canvas& canvas);

private:
    friend class Canvas;
    Vector2 ParentSize() const;
    Vector2 AnchorReference() const;  // in parent local space, relative to the parent's pivot
    Vector2 AnchorReferenceIn(const Rect* parent) const;

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100.0f, 100.0f};
    Vector2 lastReference_{0.0f};
    bool hasReference_ = false;
};

}  // namespace engine::ui
