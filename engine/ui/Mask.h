#pragma once
// Clips the graphics below it to its own rect: they are drawn only inside
// (stencil Equal on their material), and hit tests inside it alone. The
// mask's own graphic writes the stencil and is drawn only when
// showMaskGraphic is on. An inactive or disabled mask clips nothing.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine::ui {

class Graphic;
class Material;
class RectTransform;

class Mask : public Component {
public:
    bool showMaskGraphic() const { return showMaskGraphic_; }
    void SetShowMaskGraphic(bool on) { showMaskGraphic_ = on; }

    // Whether a screen point lies in the mask's shape.
    bool Contains(const Vector2& screenPoint) const;
    RectTransform* rectTransform() const;

private:
    bool showMaskGraphic_ = true;
};

// The material that takes a mask's stencil bit back out after its children
// are drawn (drawn with the mask's own graphic, writing no colour).
Material UnmaskMaterial(const Graphic& maskGraphic);

}  // namespace engine::ui
