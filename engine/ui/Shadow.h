#pragma once
// A drop shadow: the graphic on the same object is drawn a second time,
// behind itself, offset by effectDistance (canvas units, y up) in effectColor.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine::ui {

class Graphic;

class Shadow : public Component {
public:
    const Color& effectColor() const { return effectColor_; }
    void SetEffectColor(const Color& c) { effectColor_ = c; }
    const Vector2& effectDistance() const { return effectDistance_; }
    void SetEffectDistance(const Vector2& d) { effectDistance_ = d; }
    // Multiply the shadow's alpha by the graphic's.
    bool useGraphicAlpha() const { return useGraphicAlpha_; }
    void SetUseGraphicAlpha(bool on) { useGraphicAlpha_ = on; }

    // The colour the shadow is drawn with, given the graphic's draw colour.
    Color ShadowColorFor(const Color& graphicColor) const;

private:
    Color effectColor_{0.0f, 0.0f, 0.0f, 0.5f};
    Vector2 effectDistance_{1.0f, -1.0f};
    bool useGraphicAlpha_ = true;
};

}  // namespace engine::ui
