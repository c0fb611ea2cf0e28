/*
 * Turns masking inside out twice over: for drawing through the stencil test, and for pointer hits
 * through the masks above it.
 */
#include "game/ui/InvertedMaskImage.h"

#include "engine/ui/RectTransform.h"

namespace Harrowmere {

engine::ui::Material InvertedMaskImage::materialForRendering() const {
    engine::ui::Material m = Image::materialForRendering();
    m.SetInt(engine::ui::Material::kStencilComp, static_cast<int>(engine::ui::CompareFunction::NotEqual));
    return m;
}

bool InvertedMaskImage::Raycast(const engine::Vector2& screenPoint) const {
    const engine::ui::RectTransform* rt = rectTransform();
    if (!rt || !rt->ContainsScreenPoint(screenPoint)) return false;
    // With no mask above it the whole rectangle takes the pointer.
    return MaskDepth() == 0 || !InsideMasks(screenPoint);
}

}  // namespace Harrowmere
