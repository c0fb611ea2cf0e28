/*
 * Compares the followed colour with the last one seen on each frame, and on a change rebuilds the
 * target's colour from the one it had at Start, so dimming never accumulates.
 */
#include "game/ui/ColorLookUp.h"

#include <algorithm>

namespace Harrowmere {

void ColorLookUp::Start() {
    if (const engine::ui::Graphic* t = targetGraphic.Get()) startColor = t->color();
}

bool ColorLookUp::FollowedColor(engine::Color& out) const {
    if (const engine::ui::Graphic* g = lookGraphic.Get()) {
        out = g->color();
        return true;
    }
    if (const engine::ui::Button* b = lookButton.Get()) {
        out = b->interactable() ? b->colors().normalColor : b->colors().disabledColor;
        return true;
    }
    return false;
}

void ColorLookUp::Update() {
    engine::Color look;
    if (!FollowedColor(look) || look == prevColor) return;
    prevColor = look;
    engine::Color c(startColor.r, startColor.g, startColor.b, lookAlpha ? look.a : startColor.a);
    if (lookValue) {
        // The largest channel is the brightness: a look of (0.5, 0.2, 0.1) halves a start colour
        // of (0.8, 0.4, 0.2) to (0.4, 0.2, 0.1).
        const float m = std::max({look.r, look.g, look.b});
        c = engine::Color(c.r * m, c.g * m, c.b * m, c.a);
    }
    if (engine::ui::Graphic* t = targetGraphic.Get()) t->SetColor(c);
}

}  // namespace Harrowmere
