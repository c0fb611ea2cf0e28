#pragma once
// WAV (RIFF) decoding into clips: PCM 8-bit unsigned and 16-bit signed,
// IEEE float 32-bit, also in the extensible wrapper; mono or stereo. Any
// other input is refused with a reason, never a crash. A data chunk cut
// short keeps the whole frames that are there.
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/audio/AudioClip.h"

namespace engine {

// nullptr and `error` set when the bytes are not a WAV file this decoder takes.
std::shared_ptr<AudioClip> DecodeWav(std::span<const std::uint8_t> bytes, std::string name,
                                     std::string* error = nullptr);

}  // namespace engine
