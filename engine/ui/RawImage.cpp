/*
 * Draws one quad over the element's screen corners, textured through uvRect_; without a
 * RectTransform it adds nothing.
 */
#include "engine/ui/RawImage.h"

namespace engine::ui {

void RawImage::PopulateMesh(std::vector<UIVertex>& out) const {
    const RectTransform* rt = rectTransform();
    if (!rt) return;
    Vector3 corners[4];
    rt->GetScreenCorners(corners);
    AddQuad(out, corners, uvRect_.min(), uvRect_.max(), drawColor());
}

}  // namespace engine::ui
