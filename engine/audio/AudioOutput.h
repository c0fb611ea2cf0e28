#pragma once
// The seam between the audio model and a sound device. Once per frame, at
// the end of the frame, the AudioSystem hands the backend the playing
// voices; a device backend renders them on its own thread with VoiceMixer
// (engine/audio/VoiceMixer.h). The null backend, the default, discards them:
// the model's playback state never depends on a device.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

struct AudioVoice {
    std::uint64_t id = 0;  // one play of one source
    AudioClipPtr clip;
    double cursor = 0.0;     // position in the clip (seconds) at the end of the frame
    float volume = 1.0f;     // source volume, times the distance attenuation of spatial sources
    float pitch = 1.0f;      // playback rate: source pitch times the time scale
    float mixerGain = 1.0f;  // gains of the source's mixer group and its parents (from their dB)
    bool loop = false;
};

struct AudioMix {
    float listenerVolume = 1.0f;
    std::vector<AudioVoice> voices;  // in the order the sources were started
};

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // Main thread, once per frame. The backend copies what it keeps.
    virtual void Submit(const AudioMix& mix) = 0;
};

class NullAudioOutput final : public AudioOutput {
public:
    void Submit(const AudioMix&) override {}
};

namespace Audio {
// The backend in use (the null one unless the executable installed another).
AudioOutput& Output();
// nullptr restores the null backend.
void SetOutput(std::shared_ptr<AudioOutput> output);
}  // namespace Audio

}  // namespace engine
