/*
 * Polls the graphic's colour in Update and, on a difference, remembers it and recolours the shadow
 * from it.
 */
#include "game/ui/ShadowEffect.h"

namespace Harrowmere {

void ShadowEffect::Update() {
    const engine::ui::Graphic* g = graphic.Get();
    if (!g || g->color() == prevColor) return;
    prevColor = g->color();
    if (engine::ui::Shadow* s = shadow.Get()) s->SetEffectColor(engine::ui::operator*(prevColor, multiplier));
}

}  // namespace Harrowmere
