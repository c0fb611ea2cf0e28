#pragma once
// One destructible wall of a barrier row. It shows its hit points as a
// number and as a colour (colorGradient at hp / 50: the harder, the
// further along), punches its scale at every hit and breaks below 1 hit
// point: debris in its colour, a bonus soldier freed when it carried one
// (hp >= bonusThreshold when its hit points were set), a haptic tick, and
// its coin value, the hit points it had at its first frame (initialHP), paid
// to the player and to the run's BlocksScore, once.
//
// An invincible wall ignores every hit, shows no number and is dark grey; it
// keeps the hit points it had and never pays. Set(newHP, canBeInvincible)
// draws the invincibility chance only when canBeInvincible: one integer
// draw r in [1, 100], invincible when min(max(level, 0), 50) >= r, so never
// on level 0 and at most half the walls from level 50 on. Nothing else a
// wall does draws from the global generator.
//
// Authored on the template: the text (hpText), the debris effect id, the
// gradient, the bonus soldier template, its marker (bonusEffect, may be
// none) and sound. The wall's collider sits on the wall's own object (so a
// bullet finds this IDamageable there); child 0 is the body, child 1 the
// number (un-stretched when two walls fuse).
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Gradient.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Resources.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"
#include "engine/tween/Tween.h"
#include "game/combat/IDamageable.h"

namespace Harrowmere {

class Wall : public engine::Component, public IDamageable {
public:
    // The divisor of the colour parameter.
    static constexpr int MaxHP = 50;
    static constexpr engine::Color InvincibleColor{0.2f, 0.2f, 0.2f, 1.0f};

    // --- authored ------------------------------------------------------------
    engine::Handle<engine::TextMesh> hpText;
    std::string destructionEffect;
    int bonusThreshold = 50;
    engine::Gradient colorGradient;
    std::shared_ptr<const engine::Template> bonus;  // a soldier template
    engine::Handle<engine::GameObject> bonusEffect;  // the marker; may be none
    engine::AudioClipPtr bonusSound;

    // --- IDamageable -----------------------------------------------------------
    float HP() const override { return hp; }
    bool Dead() const override { return dead; }
    Teams Team() const override { return Teams::Enemy; }
    // Once: destroys the wall (end of frame), debris, bonus soldier, haptic
    // tick, coins and BlocksScore.
    void Die() override;
    // Nothing while invincible; otherwise hp -= damage (the side is ignored).
    void Damage(float damage, Teams team) override;

    bool Invincible() const { return invincible; }
    // The coin value: hp at the first frame, truncated.
    int InitialHP() const { return initialHP; }
    // Whether the bonus marker shows (a broken wall then frees a soldier).
    bool CarriesBonus() const;
    // The renderer that takes the colour: the wall's own, else the first
    // among its children (inactive ones too).
    engine::MeshRenderer* Renderer() const;

    // Gives the wall `newHP` hit points (unless it is invincible) and returns
    // whether it is invincible. Draws once when canBeInvincible (see above).
    virtual bool Set(int newHP, bool canBeInvincible);

    // The first-frame step: initialHP and initialScale.
    void Start() override;

protected:
    // "F0": the hit points rounded to a whole number.
    void ShowNumber(float value);
    // "_Color" from the gradient at hp / MaxHP, and the emission at 0.15 of it.
    void Colour(bool withEmission);

    float hp = 0.0f;
    bool invincible = false;
    int initialHP = 0;
    engine::Vector3 initialScale{1.0f};

private:
    void SetHP(float value);
    void PunchScale();
    void SpawnDebris();
    void FreeBonus();

    mutable engine::Handle<engine::MeshRenderer> mr;
    engine::tween::Sequence seq;
    bool dead = false;
};

}  // namespace Harrowmere
