#pragma once
// Ogg Vorbis decoding into clips, through libvorbisfile. Any input that is not
// a Vorbis stream is refused with a reason, never a crash.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

// Streams longer than this many sample frames are refused (about 30 minutes at 48 kHz).
inline constexpr std::size_t kMaxOggFrames = 48000u * 60u * 30u;

// nullptr and `error` set when the bytes are not an Ogg Vorbis stream this decoder takes.
std::shared_ptr<AudioClip> DecodeOgg(std::span<const std::uint8_t> bytes, std::string name,
                                     std::string* error = nullptr);

// The same stream as a deferred clip (AudioClip::CreateDeferred): only its
// headers are read now, for the format and the length the stream states;
// the decode runs when the clip is prepared. A stream that holds less than
// it states ends in silence. Refused like DecodeOgg, and also when the
// stated length is unknown, zero or over kMaxOggFrames.
std::shared_ptr<AudioClip> DeferOgg(std::vector<std::uint8_t> bytes, std::string name, std::string* error = nullptr);

}  // namespace engine
