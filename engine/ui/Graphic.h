#pragma once
// Base of everything an interface draws: a colour, a raycast-target flag, a
// material, and the geometry the renderer turns into triangles.
//
// The colour drawn is color() times tint(): color() is the graphic's own
// (what game code sets and reads), tint() the transition colour that a
// button or toggle lays over it.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Material.h"

namespace engine::ui {

class Canvas;
class RectTransform;

// One vertex of a graphic's mesh, in screen pixels.
struct UIVertex {
    Vector2 position{0.0f};
    Vector2 uv{0.0f};
    Color color;
};

Color operator*(const Color& a, const Color& b);  // channel by channel

class Graphic : public Component {
public:
    const Color& color() const { return color_; }
    virtual void SetColor(const Color& c) { color_ = c; }
    const Color& tint() const { return tint_; }
    void SetTint(const Color& c) { tint_ = c; }
    Color drawColor() const { return color_ * tint_; }

    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool on) { raycastTarget_ = on; }

    // The material set on this graphic (the default UI material when none was set).
    const Material& material() const { return material_; }
    void SetMaterial(const Material& m) { material_ = m; }
    // The material to draw with: material() with the stencil settings of the
    // masks above this graphic. Overrides refine the copy they are handed.
    virtual Material materialForRendering() const;

    RectTransform* rectTransform() const;
    // Nearest canvas at or above this object; null when outside any canvas.
    Canvas* canvas() const;
    // Number of active masks strictly above this graphic.
    int MaskDepth() const;

    // Whether a pointer at this screen point hits the graphic: inside its
    // rect and inside every active mask above it.
    virtual bool Raycast(const Vector2& screenPoint) const;

    // Triangles (three vertices each) to draw, in screen pixels, with drawColor().
    virtual void PopulateMesh(std::vector<UIVertex>& out) const;

protected:
    void AddQuad(std::vector<UIVertex>& out, const Vector3 corners[4], const Vector2& uvMin,
                 const Vector2& uvMax, const Color& c) const;
    bool InsideMasks(const Vector2& screenPoint) const;

private:
    Color color_{1.0f, 1.0f, 1.0f, 1.0f};
    Color tint_{1.0f, 1.0f, 1.0f, 1.0f};
    bool raycastTarget_ = true;
    Material material_;
};

}  // namespace engine::ui
