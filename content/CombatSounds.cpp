/*
 * Synthesises the combat clips as mono float samples and registers them as AudioClip resources.
 * RegisterCombatSounds renders each clip with a shot, sweep or step generator and passes the
 * samples to Add, which scales them to a chosen peak and stores them unless the name is already
 * taken. The generators need not care about loudness, since Normalised sets it afterwards. Clip
 * and Clips then look the results up by name, so registration has to come first.
 */
#include "content/CombatSounds.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Random.h"
#include "engine/core/Resources.h"

namespace Harrowmere::Content {

using engine::AudioClip;

namespace {

constexpr float kTwoPi = 6.2831853f;
constexpr float kRate = static_cast<float>(Sounds::kFrequency);

// One shot: a noise crack through a one-pole low-pass whose cutoff falls,
// over a sine thump that drops in pitch. All times in seconds.
struct Shot {
    float length;
    float crackDecay;  // noise envelope time constant
    float thumpFrom, thumpTo, thumpDecay;
    float brightFrom, brightTo;  // low-pass cutoff sweep, Hz
    // The thump's share of the mix; the crack gets the rest, so 0.35 leaves it 0.65.
    float thumpMix;
    int seed;
};

// Gives the fraction of the gap to the input that the filter closes per sample: about 0.72 at 9000
// Hz and 0.16 at 1200 Hz. It stays between 0 and 1 for any positive cutoff, so the filter cannot
// overshoot.
float OnePoleCoefficient(float cutoff) { return 1.0f - std::exp(-kTwoPi * cutoff / kRate); }

std::vector<float> Render(const Shot& s) {
    engine::Rng rng(s.seed);
    const int n = static_cast<int>(s.length * kRate);
    std::vector<float> out(static_cast<size_t>(n));
    float lp = 0.0f, phase = 0.0f;
    for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float k = t / s.length;
        // The sweep is geometric, falling by equal ratios in equal times: from 9000 to 1200 Hz it
        // passes about 3286 Hz halfway.
        const float cutoff = s.brightFrom * std::pow(s.brightTo / s.brightFrom, k);
        lp += OnePoleCoefficient(cutoff) * (rng.Range(-1.0f, 1.0f) - lp);
        const float crack = lp * std::exp(-t / s.crackDecay);
        // The phase is summed step by step, so the falling pitch causes no jumps in the wave. With
        // 240 to 80 Hz the pitch is near 139 Hz after 20 ms.
        phase += kTwoPi * (s.thumpTo + (s.thumpFrom - s.thumpTo) * std::exp(-t / 0.02f)) / kRate;
        const float thump = std::sin(phase) * std::exp(-t / s.thumpDecay);
        // A 3 ms fade at each end keeps the clip from clicking.
        const float edge = std::min({1.0f, t / 0.001f, (s.length - t) / 0.003f});
        out[static_cast<size_t>(i)] = (crack * (1.0f - s.thumpMix) + thump * s.thumpMix) * edge;
    }
    return out;
}

// The pick-up: a sine sweeping up an octave and a half, with a fifth above.
std::vector<float> RenderSweep(float length, float from, float to) {
    const int n = static_cast<int>(length * kRate);
    std::vector<float> out(static_cast<size_t>(n));
    float phase = 0.0f;
    for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float k = t / length;
        // Also geometric, so the pitch climbs evenly to the ear: 520 to 1500 Hz passes about 883
        // Hz halfway.
        phase += kTwoPi * from * std::pow(to / from, k) / kRate;
        // Rises over 10 ms, then falls with the square of the time left, reaching a quarter at the
        // midpoint and zero at the end.
        const float env = std::min(1.0f, t / 0.01f) * (1.0f - k) * (1.0f - k);
        out[static_cast<size_t>(i)] = (std::sin(phase) + 0.3f * std::sin(phase * 1.5f)) * env;
    }
    return out;
}

// A step: a short, dull thud of low-passed noise.
std::vector<float> RenderStep(int seed, float cutoff) {
    engine::Rng rng(seed);
    const float length = 0.045f;
    const int n = static_cast<int>(length * kRate);
    std::vector<float> out(static_cast<size_t>(n));
    float lp1 = 0.0f, lp2 = 0.0f;
    const float a = OnePoleCoefficient(cutoff);
    for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kRate;
        lp1 += a * (rng.Range(-1.0f, 1.0f) - lp1);
        // A second pass through the same filter cuts the highs more steeply than one would.
        lp2 += a * (lp1 - lp2);
        const float env = std::min(1.0f, t / 0.002f) * std::exp(-t / 0.012f);
        out[static_cast<size_t>(i)] = lp2 * env;
    }
    return out;
}

std::vector<float> Normalised(std::vector<float> samples, float peak) {
    float top = 0.0f;
    for (const float v : samples) top = std::max(top, std::abs(v));
    // Silent samples are returned as they are, which avoids dividing by zero.
    if (top > 0.0f)
        for (float& v : samples) v *= peak / top;
    return samples;
}

void Add(std::string_view name, std::vector<float> samples, float peak) {
    const std::string path(name);
    // The caller has already rendered the samples by now; when a clip exists they are simply
    // dropped.
    if (engine::Resources::Load<AudioClip>(path)) return;
    // "Sounds/Take" becomes "Take"; a name without a slash stays whole, because npos + 1 wraps to
    // 0.
    const std::string clipName = path.substr(path.rfind('/') + 1);
    engine::Resources::Register<AudioClip>(
        path, AudioClip::Create(clipName, 1, Sounds::kFrequency, Normalised(std::move(samples), peak)));
}

}  // namespace

void RegisterCombatSounds() {
    // Two takes of each shot, so a long burst does not sound like a loop.
    const Shot rifle{0.09f, 0.016f, 240.0f, 80.0f, 0.03f, 9000.0f, 1200.0f, 0.35f, 11};
    const Shot heavy{0.115f, 0.024f, 160.0f, 48.0f, 0.045f, 6000.0f, 600.0f, 0.5f, 21};
    for (int i = 0; i < 2; ++i) {
        // Fresh copies per take keep the changes from adding up: the rifle gets seeds 11 and 12
        // with thumps from 240 and 254.4 Hz, the heavy gun seeds 21 and 22 with 160 and 152 Hz.
        Shot r = rifle, h = heavy;
        r.seed += i;
        r.thumpFrom *= 1.0f + 0.06f * i;
        h.seed += i;
        h.thumpFrom *= 1.0f - 0.05f * i;
        Add(Sounds::kRifle[i], Render(r), Sounds::kLoudestPeak * 0.9f);
        Add(Sounds::kHeavyRifle[i], Render(h), Sounds::kLoudestPeak);
    }
    Add(Sounds::kTake, RenderSweep(0.22f, 520.0f, 1500.0f), 0.5f);
    Add(Sounds::kFootstep[0], RenderStep(31, 380.0f), 0.35f);
    Add(Sounds::kFootstep[1], RenderStep(32, 300.0f), 0.35f);
}

engine::AudioClipPtr Clip(std::string_view name) { return engine::Resources::Load<AudioClip>(name); }

std::vector<engine::AudioClipPtr> Clips(const std::string_view* names, int count) {
    std::vector<engine::AudioClipPtr> out;
    for (int i = 0; i < count; ++i)
        if (engine::AudioClipPtr c = Clip(names[i])) out.push_back(std::move(c));
    // The order of the names is kept, but a missing clip moves the later ones up, so an index here
    // need not match the index in `names`.
    return out;
}

}  // namespace Harrowmere::Content
