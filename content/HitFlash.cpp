/*
 * Polls a target's hit points in LateUpdate and moves through three states: lit, resting and
 * ready. Light records each material's own emission in lit_, Fade blends from those records, and
 * Restore writes them back and empties the list. Light must therefore run only while nothing is
 * lit, or it would record a flash as the own colour.
 */
#include "content/HitFlash.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/combat/IDamageable.h"

namespace Harrowmere::Content {

void HitFlash::Start() {
    target_ = GetComponent<IDamageable>();
    if (target_) lastHP_ = target_->HP();
}

void HitFlash::LateUpdate() {
    if (!target_) return;
    const float dt = engine::Time::deltaTime();
    const float hp = target_->HP();
    const bool hit = hp < lastHP_;
    // Updated even while lit or resting, so a hit ignored then is dropped and not saved for later.
    lastHP_ = hp;
    if (Lit()) {
        left_ -= dt;
        if (Lit()) {
            Fade(left_ / duration);
        } else {
            Restore();
            resting_ = rest;
        }
        return;
    }
    // With the default times and frames of 0.05 seconds, a flash fades to 0.375 after one frame,
    // ends on the second, and a hit can light it again on the fifth.
    resting_ -= dt;
    if (hit && resting_ <= 0.0f) Light();
}

void HitFlash::OnDisable() { Restore(); }

void HitFlash::Light() {
    for (const auto& h : renderers) {
        engine::Renderer* r = h.Get();
        if (!r || !r->sharedMaterial() || r->sharedMaterial() != r->materialInstance()) continue;
        const engine::MaterialPtr& m = r->sharedMaterial();
        const engine::Color base = inOwnColour ? m->color() : engine::Color(1.0f, 1.0f, 1.0f, 1.0f);
        lit_.push_back({m, m->GetColor("_EmissionColor"), {base.r * strength, base.g * strength, base.b * strength, 1.0f}});
    }
    left_ = duration;
    Fade(1.0f);
}

void HitFlash::Fade(float share) {
    for (const Lit_& l : lit_) {
        const engine::Color& e = l.emission;
        const engine::Color& f = l.flash;
        l.material->SetColor("_EmissionColor",
                             {e.r + (f.r - e.r) * share, e.g + (f.g - e.g) * share, e.b + (f.b - e.b) * share, e.a});
    }
}

void HitFlash::Restore() {
    for (const Lit_& l : lit_) l.material->SetColor("_EmissionColor", l.emission);
    lit_.clear();
    left_ = 0.0f;
}

}  // namespace Harrowmere::Content
