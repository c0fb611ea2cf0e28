#pragma once
// The arena's gate. From its first frame it knocks in a loop, for ever: at
// the start of each 2 s cycle the door sound restarts and the punch effect
// emits 1 to 3 particles (one integer draw from the global generator, each
// cycle), then the gate shakes for 1 s (strength 0.2, vibrato 10,
// randomness 90, fading out) and rests for 1 s. When the fight stage begins
// it plays its clip, stops knocking where it stands and slides to local
// x = -6 over 1 s; each return to Pre snaps it shut (local x = 0). The loop
// is built once, so after it has opened the gate stays still in later runs.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tween.h"
#include "kit/progress/GameController.h"

namespace Harrowmere {

class Gate : public engine::Component {
public:
    static constexpr float OpenX = -6.0f;
    static constexpr float OpenTime = 1.0f;
    static constexpr float ShakeTime = 1.0f;
    static constexpr float ShakeStrength = 0.2f;
    static constexpr float RestTime = 1.0f;

    // --- authored ------------------------------------------------------------
    engine::AudioClipPtr clip;                        // played as it opens
    engine::Handle<engine::AudioSource> doorSound;    // the knock
    engine::Handle<engine::ParticleSystem> punchEffect;

    // The knocking loop (a none handle before the first frame and once stopped).
    const engine::tween::Sequence& Knocking() const { return seq; }

    void OnStageChanged(bool fight);
    void OnGameStateChanged(Oskvane::GameKit::GameStates state);

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    void Knock();

    engine::tween::Sequence seq;
    engine::tween::Tween opening;
};

}  // namespace Harrowmere
