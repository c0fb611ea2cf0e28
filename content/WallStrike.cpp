#include "content/WallStrike.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "game/combat/Soldier.h"
#include "game/level/Wall.h"

namespace Harrowmere::Content {

void WallStrike::OnCollisionStay(engine::Collider& other) {
    if (Soldier* s = other.gameObject().GetComponentInParent<Soldier>()) touching_.emplace_back(s);
}

void WallStrike::LateUpdate() {
    // A member that touched this wall in the frame's steps and is now dead died on it.
    for (const auto& h : touching_)
        if (const Soldier* s = h.Get(); s && s->Dead()) left_ = duration;
    touching_.clear();
    if (left_ <= 0.0f) return;
    left_ = std::max(left_ - engine::Time::deltaTime(), 0.0f);
    engine::MeshRenderer* r = body.Get();
    if (!r) return;
    // Pulsing towards red, so a glance catches it; an added glow alone
    // barely shows on a yellow or orange wall. Back to the wall's own
    // colour (its gradient at its hit points) at the end.
    const Wall* wall = GetComponent<Wall>();
    const engine::Color own = !wall                ? r->material().color()
                              : wall->Invincible() ? Wall::InvincibleColor
                                                   : wall->colorGradient.Evaluate(wall->HP() / Wall::MaxHP);
    const float pulse = 0.7f + 0.3f * std::abs(std::sin(left_ * 18.0f));
    const float k = left_ / duration * pulse;
    const auto mix = [k](const engine::Color& a, const engine::Color& b) {
        return engine::Color{a.r + (b.r - a.r) * k, a.g + (b.g - a.g) * k, a.b + (b.b - a.b) * k, 1.0f};
    };
    engine::Material& m = r->material();
    m.SetColor("_Color", mix(own, glow));
    m.SetColor("_EmissionColor", mix({own.r * 0.15f, own.g * 0.15f, own.b * 0.15f, 1.0f}, {glow.r * 0.5f, glow.g * 0.5f, glow.b * 0.5f, 1.0f}));
}

}  // namespace Harrowmere::Content
