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
    const float hp = target_->HP();
    if (hp < lastHP_) {
        if (!Lit()) Light();
        left_ = duration;
    } else if (Lit()) {
        left_ -= engine::Time::deltaTime();
        if (!Lit()) Restore();
    }
    lastHP_ = hp;
}

void HitFlash::OnDisable() { Restore(); }

void HitFlash::Light() {
    for (const auto& h : renderers) {
        engine::Renderer* r = h.Get();
        if (!r || !r->sharedMaterial() || r->sharedMaterial() != r->materialInstance()) continue;
        const engine::MaterialPtr& m = r->sharedMaterial();
        lit_.push_back({m, m->GetColor("_EmissionColor")});
        m->SetColor("_EmissionColor", flash);
    }
}

void HitFlash::Restore() {
    for (const Lit_& l : lit_) l.material->SetColor("_EmissionColor", l.emission);
    lit_.clear();
    left_ = 0.0f;
}

}  // namespace Harrowmere::Content
