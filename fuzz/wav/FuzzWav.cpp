// libFuzzer entry for the clip decoders (WAV, then Ogg Vorbis for input
// that starts like an Ogg page, eagerly and deferred): any bytes either
// decode to a clip whose samples can be rendered, or are refused with a reason.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/Ogg.h"
#include "engine/audio/VoiceMixer.h"
#include "engine/audio/Wav.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    const bool ogg = size >= 4 && data[0] == 'O' && data[1] == 'g' && data[2] == 'g' && data[3] == 'S';
    auto clip = ogg ? engine::DecodeOgg(std::span(data, size), "fuzz", &error)
                    : engine::DecodeWav(std::span(data, size), "fuzz", &error);
    if (ogg) {
        std::string deferredError;
        if (auto deferred = engine::DeferOgg(std::vector<std::uint8_t>(data, data + size), "fuzz", &deferredError)) {
            if (deferred->data().size() > deferred->samples() * static_cast<std::size_t>(deferred->channels())) std::abort();
        } else if (deferredError.empty()) {
            std::abort();
        }
    }
    if (!clip) {
        if (error.empty()) std::abort();  // a refusal always says why
        return 0;
    }
    if (clip->data().size() != clip->samples() * static_cast<std::size_t>(clip->channels())) std::abort();
    engine::VoiceMixer mixer(48000, 2);
    engine::AudioMix mix;
    engine::AudioVoice voice;
    voice.id = 1;
    voice.clip = clip;
    mix.voices.push_back(voice);
    mixer.Update(mix);
    float out[256 * 2];
    mixer.Render(out, 256);
    return 0;
}
