#pragma once
// A software mixer for device backends: keeps the voices of the latest
// AudioMix and renders them into interleaved float frames at the device's
// rate (linear interpolation, mono clips to every channel, the sum limited
// softly above -3 dBFS so that it never passes full scale). A voice seen
// for the first time starts at the model's cursor; afterwards the mixer
// follows its own cursor so rendering stays smooth. A voice missing from a
// later mix was stopped: it fades out over kReleaseSeconds (raised cosine,
// counted in device frames) rather than stopping dead mid-wave, which
// clicks; one with less than that left of its clip plays to its end as it
// is, since the model may end a one-shot a little before the device gets
// there. A
// deferred clip is prepared when its voice is first seen, and the voice
// waits, silent, at its cursor until the samples are in. Not thread-safe: a
// backend whose device pulls from another thread locks around Update and
// Render.
#include <cstdint>
#include <vector>

#include "engine/audio/AudioOutput.h"

namespace engine {

class VoiceMixer {
public:
    static constexpr double kReleaseSeconds = 0.005;

    VoiceMixer(int deviceFrequency, int deviceChannels);

    void Update(const AudioMix& mix);
    // Writes `frames` frames of `channels()` samples each.
    void Render(float* out, int frames);

    int frequency() const { return frequency_; }
    int channels() const { return channels_; }
    // The voices of the latest mix, and those still fading out after a stop.
    int voiceCount() const { return static_cast<int>(voices_.size()); }

private:
    struct Voice {
        AudioVoice voice;
        double framePos = 0.0;  // in clip frames
        bool done = false;
        bool stopped = false;  // gone from the mix
        int released = -1;     // frames of its release played; -1: none (in the mix, or playing out)
    };
    int frequency_;
    int channels_;
    float listenerVolume_ = 1.0f;
    std::vector<float> release_;  // the fade's gain for each frame after the stop
    std::vector<Voice> voices_;
};

}  // namespace engine
