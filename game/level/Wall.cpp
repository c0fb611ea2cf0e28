/*
 * Hits enter through Damage and pass to SetHP, which updates the number, restarts the punch and,
 * below 1 hit point, calls Die for the debris, the bonus soldier and the payment. Set gives the
 * hit points and the look, and Start then records the hit points and scale that Die and PunchScale
 * rely on, so Set has to run before Start. The bonus has no flag of its own: the marker's active
 * state, written by Set, is what FreeBonus later reads.
 */
#include "game/level/Wall.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"
#include "game/combat/Soldier.h"
#include "game/run/RunState.h"
#include "kit/feedback/Haptic.h"
#include "kit/feedback/UtilsAudio.h"
#include "kit/progress/GameController.h"
#include "kit/templates/Effect.h"
#include "kit/templates/EffectSpawner.h"

namespace Harrowmere {

using engine::Vector3;
using Oskvane::GameKit::GameController;

namespace {

constexpr Vector3 kHitPunch{0.2f, 0.2f, 0.2f};
constexpr float kHitPunchTime = 0.3f;
constexpr int kHitPunchVibrato = 4;
constexpr float kHitSettleTime = 0.1f;
constexpr float kEmission = 0.15f;
constexpr float kBonusVolume = 1.0f;  // the clip carries its level in the mix (docs/sounds.md)
}  // namespace

engine::MeshRenderer* Wall::Renderer() const {
    // The search runs again only while the handle reads as none, so later colour changes reuse the
    // renderer found first.
    if (!mr) {
        engine::MeshRenderer* found = GetComponent<engine::MeshRenderer>();
        if (!found) found = gameObject().GetComponentInChildren<engine::MeshRenderer>(true);
        mr = found;
    }
    return mr.Get();
}

bool Wall::CarriesBonus() const {
    const engine::GameObject* marker = bonusEffect.Get();
    return marker && marker->activeSelf();
}

bool Wall::Set(int newHP, bool canBeInvincible) {
    // The chance is drawn only for walls that may turn invincible.
    if (canBeInvincible && RunState::Of(*this).Plan().invincibleChance >= engine::Random::Range(1, 101)) invincible = true;
    // Also taken when an earlier call set the flag: nothing clears it, so a later Set with
    // canBeInvincible false still returns true and ignores newHP.
    if (invincible) {
        // The hit points stay as they were.
        if (engine::TextMesh* text = hpText.Get()) text->gameObject().SetActive(false);
        if (engine::MeshRenderer* r = Renderer()) r->material().SetColor("_Color", InvincibleColor);
        return true;
    }
    hp = static_cast<float>(newHP);
    ShowNumber(hp);
    if (engine::GameObject* marker = bonusEffect.Get()) marker->SetActive(hp >= static_cast<float>(bonusThreshold));
    Colour(true);
    return false;
}

void Wall::Start() {
    initialHP = static_cast<int>(hp);
    // The rest scale for every later punch. A subclass that resizes a wall which can still be hit
    // must do so before this runs, or the first hit snaps it back.
    initialScale = transform().localScale();
}

void Wall::Damage(float damage, Teams /*team*/) {
    if (invincible) return;
    SetHP(hp - damage);
    Colour(true);
}

void Wall::SetHP(float value) {
    if (value == hp) return;
    hp = value;
    ShowNumber(hp);
    PunchScale();
    // The number is rounded but this test is not: 10 hit points less 9.4 leave 0.6, which shows as
    // 1 and still breaks the wall.
    if (hp < 1.0f) Die();
}

void Wall::PunchScale() {
    // A hit may land during the previous punch. Killing that sequence and first restoring
    // initialScale in zero time keeps rapid hits from adding up to a lasting change of size.
    seq.Kill();
    engine::Transform& t = transform();
    seq = engine::tween::CreateSequence(world());
    seq.Append(engine::tween::Scale(t, initialScale, 0.0f))
        .Append(engine::tween::PunchScale(t, kHitPunch, kHitPunchTime, kHitPunchVibrato, 0.0f))
        .Append(engine::tween::Scale(t, initialScale, kHitSettleTime));
}

void Wall::Die() {
    // The object lives on until the end of the frame, so another hit can still bring hp below 1
    // and arrive here; without this guard it would pay twice.
    if (dead) return;
    dead = true;
    // The object goes at the end of the frame, so the steps below still run.
    world().Destroy(gameObject());
    SpawnDebris();
    FreeBonus();
    Oskvane::GameKit::Haptic::Vibrate(10, 10, Oskvane::GameKit::Haptic::IosFeedback::Light);
    GameController::CoinsAdd(initialHP);
    RunState::Of(*this).blocksScore += initialHP;
}

void Wall::SpawnDebris() {
    using Oskvane::GameKit::EffectSpawner;
    Oskvane::GameKit::Effect* effect =
        EffectSpawner::SpawnEffect(destructionEffect, transform().position(), transform().rotation());
    if (!effect) return;
    // Uses hp as the last hit left it: a drop from 30 to 0.5 gives 0.5 / 50 = 0.01, not the 0.6
    // shown before the hit.
    if (auto* particles = effect->gameObject().GetComponentInChildren<engine::ParticleSystemRenderer>(true))
        particles->material().SetColor("_Color", colorGradient.Evaluate(hp / MaxHP));
}

void Wall::FreeBonus() {
    if (!CarriesBonus() || !bonus) return;
    engine::GameObject* freed =
        world().Instantiate(*bonus, transform().position(), engine::IdentityRotation());
    if (freed)
        if (Soldier* soldier = freed->GetComponent<Soldier>()) soldier->SetTaken(false);
    Oskvane::GameKit::Utils::PlayAudio(bonusSound, kBonusVolume, 1.0f);
}

void Wall::ShowNumber(float value) {
    engine::TextMesh* text = hpText.Get();
    if (!text) return;
    char buffer[32];
    // Halves away from zero, as the platform's "F0" does.
    std::snprintf(buffer, sizeof buffer, "%.0f", std::round(static_cast<double>(value)));
    text->SetText(buffer);
}

void Wall::Colour(bool withEmission) {
    engine::MeshRenderer* r = Renderer();
    if (!r) return;
    const engine::Color c = colorGradient.Evaluate(hp / MaxHP);
    engine::Material& m = r->material();
    m.SetColor("_Color", c);
    if (withEmission) m.SetColor("_EmissionColor", {c.r * kEmission, c.g * kEmission, c.b * kEmission, c.a * kEmission});
}

}  // namespace Harrowmere
