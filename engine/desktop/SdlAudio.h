#pragma once
// The SDL2 sound device as the audio model's output: each frame's voices go
// to a VoiceMixer that the device's thread pulls from (48 kHz stereo float).
#include <SDL.h>

#include <memory>
#include <mutex>
#include <string>

#include "engine/audio/AudioOutput.h"
#include "engine/audio/VoiceMixer.h"

namespace engine::desktop {

class SdlAudioOutput final : public AudioOutput {
public:
    // nullptr (with `error`) when no sound device opens; the caller keeps the null output.
    static std::shared_ptr<SdlAudioOutput> Open(std::string& error);
    ~SdlAudioOutput() override;

    void Submit(const AudioMix& mix) override;

private:
    SdlAudioOutput() = default;
    static void Callback(void* self, Uint8* stream, int bytes);

    SDL_AudioDeviceID device_ = 0;
    std::unique_ptr<VoiceMixer> mixer_;
    std::mutex lock_;
};

}  // namespace engine::desktop
