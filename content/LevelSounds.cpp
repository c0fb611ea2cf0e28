#include "content/LevelSounds.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Resources.h"

namespace Harrowmere::Content {

namespace {

constexpr int kFrequency = 44100;
constexpr float kRate = static_cast<float>(kFrequency);
constexpr float kTwoPi = 6.2831853f;
constexpr float kPeak = 0.708f;  // -3 dBFS

// Renders `seconds` of a mono signal, with 2 ms fades at both ends so the
// clip never clicks, scaled so that its peak is `peak`.
std::vector<float> Render(float seconds, float peak, const std::function<float(float t)>& signal) {
    const int n = static_cast<int>(seconds * kRate);
    std::vector<float> out(static_cast<size_t>(n));
    float top = 0.0f;
    for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float edge = std::min({1.0f, t / 0.002f, (seconds - t) / 0.002f});
        out[static_cast<size_t>(i)] = signal(t) * edge;
        top = std::max(top, std::abs(out[static_cast<size_t>(i)]));
    }
    if (top > 0.0f)
        for (float& s : out) s *= peak / top;
    return out;
}

// The bonus: a bright rising sweep with an octave above, 0.28 s.
std::vector<float> BonusSweep() {
    float phase = 0.0f;
    return Render(0.28f, kPeak * 0.9f, [phase](float t) mutable {
        const float k = t / 0.28f;
        phase += kTwoPi * 520.0f * std::pow(2.2f, k) / kRate;
        return (std::sin(phase) + 0.35f * std::sin(2.0f * phase)) * (1.0f - k) * std::min(1.0f, t / 0.01f);
    });
}

// The knock: a low wooden thud, a falling sine under a short noise tap, 0.12 s.
std::vector<float> Knock() {
    engine::Rng rng(7301);
    float phase = 0.0f, lp = 0.0f;
    return Render(0.12f, kPeak * 0.8f, [rng, phase, lp](float t) mutable {
        phase += kTwoPi * (90.0f + 80.0f * std::exp(-t / 0.015f)) / kRate;
        lp += 0.25f * (rng.Range(-1.0f, 1.0f) - lp);
        return std::sin(phase) * std::exp(-t / 0.035f) + 0.5f * lp * std::exp(-t / 0.008f);
    });
}

// The gate sliding open: a rumble of low-passed noise with a grinding
// wobble, swelling and fading over 0.9 s.
std::vector<float> GateOpen() {
    engine::Rng rng(4421);
    float lp1 = 0.0f, lp2 = 0.0f;
    return Render(0.9f, kPeak * 0.85f, [rng, lp1, lp2](float t) mutable {
        lp1 += 0.06f * (rng.Range(-1.0f, 1.0f) - lp1);
        lp2 += 0.06f * (lp1 - lp2);
        const float wobble = 0.75f + 0.25f * std::sin(kTwoPi * 14.0f * t);
        const float env = std::min(1.0f, t / 0.08f) * std::exp(-t / 0.45f);
        return lp2 * wobble * env;
    });
}

void RegisterClip(std::string_view name, const std::function<std::vector<float>()>& render) {
    if (engine::Resources::Load<engine::AudioClip>(name)) return;
    const std::string path(name);
    const std::string clipName = path.substr(path.rfind('/') + 1);
    engine::Resources::Register<engine::AudioClip>(path, engine::AudioClip::Create(clipName, 1, kFrequency, render()));
}

}  // namespace

void RegisterLevelSounds() {
    RegisterClip(LevelSoundNames::kWallBonus, BonusSweep);
    RegisterClip(LevelSoundNames::kGateKnock, Knock);
    RegisterClip(LevelSoundNames::kGateOpen, GateOpen);
}

engine::AudioClipPtr LevelSound(std::string_view name) { return engine::Resources::Load<engine::AudioClip>(name); }

}  // namespace Harrowmere::Content
