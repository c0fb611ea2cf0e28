#pragma once
// The two file formats the sounds ship in. Both writers are pure functions
// of their input: the same samples give the same bytes.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/sfx/Dsp.h"

namespace sfx {

using Bytes = std::vector<std::uint8_t>;

// RIFF/WAVE, 16-bit PCM, `channels` interleaved in `pcm`.
Bytes EncodeWav(const std::vector<std::int16_t>& pcm, int channels, int rate);

// Ogg Vorbis (libvorbisenc, VBR at `quality` in [-0.1, 1]) of interleaved
// samples in [-1, 1]. `serial` names the logical stream; a fixed one keeps
// the bytes fixed. Empty on an encoder failure.
Bytes EncodeOgg(const Samples& interleaved, int channels, int rate, float quality, int serial);

// Writes `bytes` to `path`, making its folder; false with `error` on failure.
bool WriteFile(const std::string& path, const Bytes& bytes, std::string& error);

}  // namespace sfx
