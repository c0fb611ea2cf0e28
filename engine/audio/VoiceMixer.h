#pragma once
// A software mixer for device backends: keeps the voices of the latest
// AudioMix and renders them into interleaved float frames at the device's
// rate (linear interpolation, mono clips to every channel, the sum limited
// softly above -3 dBFS so that it never passes full scale). A voice seen
// for the first time starts at the model's cursor; afterwards the mixer
// follows its own cursor so rendering stays smooth; a voice missing from a
// later mix stops. A deferred clip is prepared when its voice is first
// seen, and the voice waits, silent, at its cursor until the samples are in. Not thread-safe: a backend whose
// device pulls from another thread locks around Update and Render.
#include <cstdint>
#include <vector>

#include "engine/audio/AudioOutput.h"

namespace engine {

class VoiceMixer {
public:
    VoiceMixer(int deviceFrequency, int deviceChannels);

    void Update(const AudioMix& mix);
    // Writes `frames` frames of `channels()` samples each.
    void Render(float* out, int frames);

    int frequency() const { return frequency_; }
    int channels() const { return channels_; }
    int voiceCount() const { return static_cast<int>(voices_.size()); }

private:
    struct Voice {
        AudioVoice voice;
        double framePos = 0.0;  // in clip frames
        bool done = false;
    };
    int frequency_;
    int channels_;
    float listenerVolume_ = 1.0f;
    std::vector<Voice> voices_;
};

}  // namespace engine
