#include "content/ScreenSounds.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/CombatSounds.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Resources.h"

namespace Harrowmere::Content {

namespace {

constexpr float kTwoPi = 6.2831853f;
constexpr float kRate = static_cast<float>(Sounds::kFrequency);

// Sine partials with a fast attack and an exponential decay, starting at
// `start` seconds into the clip.
struct Tone {
    float start, frequency, decay, level;
};

std::vector<float> Render(float length, std::initializer_list<Tone> tones, float peak) {
    std::vector<float> out(static_cast<size_t>(length * kRate), 0.0f);
    for (const Tone& tone : tones) {
        for (size_t i = static_cast<size_t>(tone.start * kRate); i < out.size(); ++i) {
            const float t = static_cast<float>(i) / kRate - tone.start;
            const float env = std::min(1.0f, t / 0.002f) * std::exp(-t / tone.decay);
            out[i] += tone.level * env * std::sin(kTwoPi * tone.frequency * t);
        }
    }
    // A 3 ms fade-out keeps the clip from clicking at its end; then the peak.
    for (size_t i = 0; i < out.size(); ++i)
        out[i] *= std::min(1.0f, (length - static_cast<float>(i) / kRate) / 0.003f);
    float top = 0.0f;
    for (const float v : out) top = std::max(top, std::abs(v));
    if (top > 0.0f)
        for (float& v : out) v *= peak / top;
    return out;
}

void Keep(std::string_view name, std::vector<float> samples) {
    const std::string path(name);
    if (engine::Resources::Load<engine::AudioClip>(path)) return;
    engine::Resources::Register<engine::AudioClip>(
        path, engine::AudioClip::Create(path.substr(path.rfind('/') + 1), 1, Sounds::kFrequency, std::move(samples)));
}

Oskvane::GameKit::SoundContainer::Sound Entry(const char* id, std::string_view clip, int priority, float volume) {
    Oskvane::GameKit::SoundContainer::Sound s;
    s.id = id;
    s.priority = priority;
    s.volume = volume;
    if (engine::AudioClipPtr c = Clip(clip)) s.clips = {std::move(c)};
    return s;
}

}  // namespace

void RegisterScreenSounds() {
    // A dry tick: a high partial over a body an octave and a fifth lower, 40 ms.
    Keep(ScreenSoundNames::kClick, Render(0.04f, {{0.0f, 2400.0f, 0.006f, 0.6f}, {0.0f, 800.0f, 0.01f, 1.0f}}, 0.45f));
    // The coin: two bright notes a fourth apart (B5 then E6), each with its
    // octave, the second ringing longer.
    Keep(ScreenSoundNames::kCoin, Render(0.36f,
                                         {{0.0f, 987.8f, 0.05f, 1.0f},
                                          {0.0f, 1975.5f, 0.03f, 0.3f},
                                          {0.07f, 1318.5f, 0.12f, 1.0f},
                                          {0.07f, 2637.0f, 0.06f, 0.3f}},
                                         0.6f));
    // The win jingle: a rising C major arpeggio, the top note held, 1.2 s.
    Keep(ScreenSoundNames::kWin, Render(1.2f,
                                        {{0.0f, 523.3f, 0.12f, 1.0f},
                                         {0.12f, 659.3f, 0.12f, 1.0f},
                                         {0.24f, 784.0f, 0.12f, 1.0f},
                                         {0.36f, 1046.5f, 0.35f, 1.0f},
                                         {0.36f, 2093.0f, 0.2f, 0.25f},
                                         {0.36f, 523.3f, 0.4f, 0.5f}},
                                        0.7f));
    // The lose sting: a falling minor third (G4 to E4) over a low octave, 0.9 s.
    Keep(ScreenSoundNames::kLose, Render(0.9f,
                                         {{0.0f, 392.0f, 0.18f, 1.0f},
                                          {0.0f, 196.0f, 0.2f, 0.5f},
                                          {0.25f, 329.6f, 0.3f, 1.0f},
                                          {0.25f, 164.8f, 0.35f, 0.5f}},
                                         0.6f));
}

std::vector<Oskvane::GameKit::SoundContainer::Sound> ScreenSoundBank() {
    return {Entry("click", ScreenSoundNames::kClick, 0, 0.8f), Entry("coin", ScreenSoundNames::kCoin, 10, 1.0f),
            Entry("win", ScreenSoundNames::kWin, 20, 1.0f), Entry("lose", ScreenSoundNames::kLose, 20, 1.0f)};
}

}  // namespace Harrowmere::Content
