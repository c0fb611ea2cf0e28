/*
 * Works out a shadow's draw colour and answers point tests for a mask from the RectTransform on
 * its object.
 */
#include "engine/ui/Shadow.h"

#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

Color Shadow::ShadowColorFor(const Color& graphicColor) const {
    Color c = effectColor_;
    // Alphas 0.5 and 0.5 give 0.25.
    if (useGraphicAlpha_) c.a *= graphicColor.a;
    return c;
}

RectTransform* Mask::rectTransform() const { return GetComponent<RectTransform>(); }

bool Mask::Contains(const Vector2& screenPoint) const {
    const RectTransform* rt = rectTransform();
    return rt && rt->ContainsScreenPoint(screenPoint);
}

}  // namespace engine::ui
