#pragma once
// Ogg Vorbis decoding into clips, through libvorbisfile. Any input that is not
// a Vorbis stream is refused with a reason, never a crash.
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/audio/AudioClip.h"

namespace engine {

// Streams longer than this many sample frames are refused (about 30 minutes at 48 kHz).
inline constexpr std::size_t kMaxOggFrames = 48000u * 60u * 30u;

// nullptr and `error` set when the bytes are not an Ogg Vorbis stream this decoder takes.
std::shared_ptr<AudioClip> DecodeOgg(std::span<const std::uint8_t> bytes, std::string name,
                                     std::string* error = nullptr);

}  // namespace engine
