#pragma once
// The root of an interface: a screen-space overlay drawn over the 3D view,
// or a world-space canvas laid out on a plane in the 3D world.
//
// Overlay scaling ("scale with screen size"): the canvas is laid out at its reference
// resolution (1080 x 1920, portrait) and scaled by
//     s = exp(lerp(ln(screenW / refW), ln(screenH / refH), matchWidthOrHeight)),
// so matchWidthOrHeight 0 keeps the width, 1 keeps the height, and values in
// between blend them geometrically. ScreenMatchMode::Expand instead takes
//     s = min(screenW / refW, screenH / refH),
// so the canvas is at least the reference in both directions and a layout
// made for the reference fits whole on any window shape. The canvas rect is (screen / s) canvas
// units; its Transform sits at the screen centre with scale s, so element
// positions come out in screen pixels. The screen size is
// engine::Input::screenSize(), read on every layout.
//
// World space (a unit's health bar): the canvas is an ordinary object of the
// world. Its rect is worldCanvasSize() canvas units centred on its Transform;
// the Transform's scale turns canvas units into world units, and its rotation
// is the plane's (readable from -Z, like a text mesh; the owner turns it to
// the camera). Element geometry comes out in the canvas plane (canvas units,
// origin at the canvas's position) and a WorldCanvasProjection maps it to the
// screen. World-space canvases are display only: the event system never hits
// them, so a bar over the joystick's area takes no touch. Set the mode before
// placing the canvas: an overlay's layout moves its Transform.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Material.h"

namespace engine {
class World;
}

namespace engine::ui {

class Graphic;
class RectTransform;

// One step for a renderer, in order. Graphic: draw graphic's mesh
// (PopulateMesh, Text::Runs for texts) with `material`. Shadow: the same
// mesh moved by `offset` screen pixels, every vertex in `color`. EndMask:
// draw the mask's graphic again with `material`, which takes its stencil
// bit back out once its children are drawn.
struct DrawItem {
    enum class Kind { Graphic, Shadow, EndMask };
    Kind kind = Kind::Graphic;
    Graphic* graphic = nullptr;
    Material material;
    Vector2 offset{0.0f};
    Color color;
};

class Canvas : public Component {
public:
    static constexpr Vector2 kDefaultReferenceResolution{1080.0f, 1920.0f};

    enum class RenderMode { ScreenSpaceOverlay, WorldSpace };
    RenderMode renderMode() const { return renderMode_; }
    void SetRenderMode(RenderMode mode) { renderMode_ = mode; }
    // The rect of a world-space canvas, in canvas units (each side at least 0).
    const Vector2& worldCanvasSize() const { return worldCanvasSize_; }
    void SetWorldCanvasSize(const Vector2& size);

    const Vector2& referenceResolution() const { return referenceResolution_; }
    void SetReferenceResolution(const Vector2& r);
    float matchWidthOrHeight() const { return match_; }
    void SetMatchWidthOrHeight(float m);  // clamped to [0, 1]
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand };
    ScreenMatchMode screenMatchMode() const { return matchMode_; }
    void SetScreenMatchMode(ScreenMatchMode mode) { matchMode_ = mode; }
    // Canvases with a higher order draw on top and are hit first.
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }

    // Screen pixels per canvas unit of an overlay; 1 in world space.
    float scaleFactor() const;
    // Size of the canvas in canvas units.
    Vector2 size() const;
    // Whether this canvas is the top of its interface (no canvas above it).
    bool isRootCanvas() const;

    // Places an overlay's Transform and rect for the current screen size (a
    // world-space canvas stays where it is) and keeps every element's anchored
    // position across a resize. The event system runs it before each hit
    // test; renderers before drawing.
    void UpdateLayout();

    // The graphics of this canvas that are active and enabled, in draw order
    // (hierarchy order: a parent before its children, siblings in order).
    std::vector<Graphic*> GraphicsInDrawOrder() const;
    // What to draw for this canvas, in order, with masks and shadows resolved.
    std::vector<DrawItem> BuildDrawList() const;

    // Root overlay canvases of a world that are active and enabled, bottom
    // first: what the event system hits and draws over everything.
    static std::vector<Canvas*> RootCanvases(const World& world);
    // Root world-space canvases that are active and enabled, bottom first
    // (sorting order); renderers draw them under the overlays.
    static std::vector<Canvas*> WorldSpaceCanvases(const World& world);

    void Awake() override;

private:
    static std::vector<Canvas*> RootsIn(const World& world, RenderMode mode);

    RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
    Vector2 worldCanvasSize_{100.0f, 100.0f};
    Vector2 referenceResolution_ = kDefaultReferenceResolution;
    float match_ = 0.5f;
    ScreenMatchMode matchMode_ = ScreenMatchMode::MatchWidthOrHeight;
    int sortingOrder_ = 0;
};

}  // namespace engine::ui
