/*
 * Turns the bytes of a RIFF WAVE file into a clip of interleaved float samples. DecodeWav walks
 * the chunks once and remembers the first format chunk and the first data chunk, in whichever
 * order they come. Samples are converted only after the walk, because the data may stand before
 * the format that explains it. Refusals leave through Fail, which returns a null clip and stores
 * the reason if the caller gave a string for it; success clears that string.
 */
#include "engine/audio/Wav.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/platform/Files.h"

namespace engine {

namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
// Each byte is widened to unsigned before its shift: as an int, a top byte of 0x80 or more shifted
// by 24 would run into the sign bit.
std::uint32_t U32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::shared_ptr<AudioClip> Fail(std::string* error, const char* reason) {
    if (error) *error = reason;
    return nullptr;
}

struct Format {
    std::uint16_t tag = 0;
    std::uint16_t channels = 0;
    std::uint32_t rate = 0;
    std::uint16_t bits = 0;
};

}  // namespace

std::shared_ptr<AudioClip> DecodeWav(std::span<const std::uint8_t> bytes, std::string name, std::string* error) {
    if (bytes.size() < 12) return Fail(error, "too short for a RIFF header");
    if (std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return Fail(error, "not a RIFF WAVE file");

    bool haveFormat = false;
    Format fmt;
    const std::uint8_t* data = nullptr;
    std::size_t dataSize = 0;
    bool haveData = false;
    // Chunk sizes come from the file: work in 64 bits so no size wraps.
    std::uint64_t pos = 12;
    // A tail of fewer than 8 bytes cannot hold a chunk header and ends the walk without an error.
    while (pos + 8 <= bytes.size()) {
        const std::uint8_t* head = bytes.data() + pos;
        const std::uint64_t declared = U32(head + 4);
        const std::uint64_t available = bytes.size() - (pos + 8);
        // A chunk that claims more than is left is read only to the end of the input: 1000
        // declared with 600 left gives 600.
        const std::uint64_t size = declared < available ? declared : available;
        const std::uint8_t* body = head + 8;
        if (std::memcmp(head, "fmt ", 4) == 0 && !haveFormat) {
            if (size < 16) return Fail(error, "format chunk too short");
            fmt.tag = U16(body);
            fmt.channels = U16(body + 2);
            fmt.rate = U32(body + 4);
            fmt.bits = U16(body + 14);
            if (fmt.tag == kFormatExtensible) {
                if (size < 40) return Fail(error, "extensible format chunk too short");
                fmt.tag = U16(body + 24);  // first two bytes of the sub-format GUID
            }
            haveFormat = true;
        } else if (std::memcmp(head, "data", 4) == 0 && !haveData) {
            data = body;
            dataSize = static_cast<std::size_t>(size);
            haveData = true;
        }
        // The step uses the declared size, not the shortened one, so a chunk that overruns the
        // input also ends the walk. A size of 5 moves on by 8 + 5 + 1 = 14 bytes.
        pos += 8 + declared + (declared & 1);  // chunks are padded to even sizes
    }
    if (!haveFormat) return Fail(error, "no format chunk");
    if (!haveData) return Fail(error, "no data chunk");
    if (fmt.channels < 1 || fmt.channels > 2) return Fail(error, "only mono and stereo are supported");
    if (fmt.rate < 1 || fmt.rate > 768000) return Fail(error, "sample rate out of range");
    const bool pcm = fmt.tag == kFormatPcm && (fmt.bits == 8 || fmt.bits == 16);
    const bool flt = fmt.tag == kFormatFloat && fmt.bits == 32;
    if (!pcm && !flt) return Fail(error, "unsupported sample format (PCM 8/16-bit or float 32-bit only)");

    const std::size_t bytesPerSample = fmt.bits / 8u;
    // Rounds down to whole frames: 10 bytes of 16-bit stereo hold 10 / 4 = 2 frames, so 4 samples,
    // and the last 2 bytes are dropped. The format checks above keep the divisor from being zero.
    const std::size_t count = dataSize / (bytesPerSample * fmt.channels) * fmt.channels;
    std::vector<float> samples(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* p = data + i * bytesPerSample;
        float s = 0.0f;
        if (fmt.bits == 8) {
            // 8-bit samples are unsigned with silence at 128: 0 becomes -1 and 255 about 0.992.
            s = (static_cast<int>(p[0]) - 128) / 128.0f;
        } else if (fmt.bits == 16) {
            // The signed cast brings back the sign: 0xC000 is -16384, which becomes -0.5.
            s = static_cast<std::int16_t>(U16(p)) / 32768.0f;
        } else {
            const std::uint32_t raw = U32(p);
            std::memcpy(&s, &raw, sizeof s);
            // A NaN or an infinity would spoil every sum it is mixed into, so it becomes silence.
            // Finite values beyond full scale are kept.
            if (!std::isfinite(s)) s = 0.0f;
        }
        samples[i] = s;
    }
    auto clip = AudioClip::Create(std::move(name), fmt.channels, static_cast<int>(fmt.rate), std::move(samples));
    if (!clip) return Fail(error, "invalid clip parameters");
    if (error) error->clear();
    return clip;
}

}  // namespace engine
