/*
 * Runs the gate as a looping sequence that lasts until the fight stage begins. Start builds the
 * loop, OnStageChanged replaces it with the slide held in opening, and OnGameStateChanged ends
 * that slide and closes the gate.
 */
#include "game/level/Gate.h"

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "game/run/RunState.h"
#include "kit/feedback/UtilsAudio.h"

namespace Harrowmere {

using Oskvane::GameKit::GameController;
using Oskvane::GameKit::GameStates;

namespace {
constexpr int kShakeVibrato = 10;
constexpr float kShakeRandomness = 90.0f;
constexpr float kClipVolume = 1.0f;  // the clip carries its level in the mix (docs/sounds.md)
}  // namespace

void Gate::OnEnable() {
    RunState::onStageChanged.Add<&Gate::OnStageChanged>(this);
    GameController::onGameStateChanged.Add<&Gate::OnGameStateChanged>(this);
}

void Gate::OnDisable() {
    RunState::onStageChanged.Remove<&Gate::OnStageChanged>(this);
    GameController::onGameStateChanged.Remove<&Gate::OnGameStateChanged>(this);
}

void Gate::Start() {
    // The callback holds a handle instead of this, so a step that comes after the gate is gone
    // does nothing.
    const engine::Handle<Gate> self(this);
    seq = engine::tween::CreateSequence(world());
    seq.AppendCallback([self] {
           if (Gate* g = self.Get()) g->Knock();
       })
        .Append(engine::tween::ShakePosition(transform(), ShakeTime, ShakeStrength, kShakeVibrato, kShakeRandomness,
                                             false, true))
        .AppendInterval(RestTime)
        .SetLoops(-1);
}

void Gate::Knock() {
    if (engine::AudioSource* door = doorSound.Get()) {
        door->Stop();
        door->Play();
    }
    // Drawn before the test for the effect, so a gate without one uses up the same random number.
    const int n = engine::Random::Range(1, 4);
    if (engine::ParticleSystem* punch = punchEffect.Get()) punch->Emit(n);
}

void Gate::OnStageChanged(bool fight) {
    if (!fight) return;
    Oskvane::GameKit::Utils::PlayAudio(clip, kClipVolume, 1.0f);
    // Shake and slide move the same transform, so the loop has to end before the slide starts.
    seq.Kill();
    opening = engine::tween::LocalMoveX(transform(), OpenX, OpenTime);
}

void Gate::OnGameStateChanged(GameStates state) {
    if (state != GameStates::Pre) return;
    // A slide still under way would carry on past the snap.
    opening.Kill();
    engine::Transform& t = transform();
    engine::Vector3 p = t.localPosition();
    p.x = 0.0f;
    t.SetLocalPosition(p);
}

}  // namespace Harrowmere
