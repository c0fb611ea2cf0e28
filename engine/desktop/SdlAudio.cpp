/*
 * Opens SDL's sound device and feeds it from a VoiceMixer: Submit hands over each mix and Callback
 * renders samples when SDL asks for them, both holding lock_ while they touch the mixer's voices.
 */
#include "engine/desktop/SdlAudio.h"

#include <cstring>

namespace engine::desktop {

std::shared_ptr<SdlAudioOutput> SdlAudioOutput::Open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("SDL audio: ") + SDL_GetError();
        return nullptr;
    }
    auto out = std::shared_ptr<SdlAudioOutput>(new SdlAudioOutput());
    SDL_AudioSpec want{}, have{};
    want.freq = 48000;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    // The web's device is fed from the page's main thread, between frames:
    // a longer buffer outlasts a slow frame.
#ifdef __EMSCRIPTEN__
    want.samples = 2048;
#else
    want.samples = 512;
#endif
    want.callback = &SdlAudioOutput::Callback;
    want.userdata = out.get();
    out->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (!out->device_) {
        error = std::string("sound device: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // The mixer takes the rate and channel count SDL granted, which may differ from those asked
    // for. It must exist before the device is unpaused, since Callback dereferences it.
    out->mixer_ = std::make_unique<VoiceMixer>(have.freq, have.channels);
    SDL_PauseAudioDevice(out->device_, 0);
    return out;
}

SdlAudioOutput::~SdlAudioOutput() {
    // Closing the device ends the callbacks before the mixer and lock they use are destroyed.
    if (device_) SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioOutput::Submit(const AudioMix& mix) {
    std::lock_guard<std::mutex> guard(lock_);
    mixer_->Update(mix);
}

void SdlAudioOutput::Callback(void* self, Uint8* stream, int bytes) {
    auto* out = static_cast<SdlAudioOutput*>(self);
    // A frame holds one float per channel: 4096 bytes of stereo are 4096 / 4 / 2 = 512 frames.
    const int frames = bytes / static_cast<int>(sizeof(float)) / out->mixer_->channels();
    std::lock_guard<std::mutex> guard(out->lock_);
    std::memset(stream, 0, static_cast<size_t>(bytes));
    out->mixer_->Render(reinterpret_cast<float*>(stream), frames);
}

}  // namespace engine::desktop
