#pragma once
// An image that draws only outside the mask it sits under: its material's
// stencil comparison is NotEqual. It takes the pointer where it draws, so a
// dark overlay with a cut-out blocks everything but the cut-out.
#include "engine/ui/Image.h"

namespace Harrowmere {

class InvertedMaskImage : public engine::ui::Image {
public:
    // A fresh copy on each request; the toolkit asks once per draw.
    engine::ui::Material materialForRendering() const override;
    bool Raycast(const engine::Vector2& screenPoint) const override;
};

}  // namespace Harrowmere
