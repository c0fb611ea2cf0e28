#include "content/WallStrike.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "game/combat/Soldier.h"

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
    // Pulsing, so a glance catches it; the wall's own emission back at the end.
    const float share = left_ / duration;
    const float pulse = 0.6f + 0.4f * std::abs(std::sin(left_ * 18.0f));
    engine::Material& m = r->material();
    const engine::Color c = m.color();
    const engine::Color own{c.r * 0.15f, c.g * 0.15f, c.b * 0.15f, 1.0f};
    const float k = share * pulse;
    m.SetColor("_EmissionColor", {own.r + (glow.r - own.r) * k, own.g + (glow.g - own.g) * k, own.b + (glow.b - own.b) * k, 1.0f});
}

}  // namespace Harrowmere::Content
