#include "engine/audio/Ogg.h"

#include <climits>
#include <vector>

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

namespace engine {

namespace {

constexpr std::size_t kMaxOggArena = 16u << 20;

struct VorbisCloser {
    void operator()(stb_vorbis* v) const { stb_vorbis_close(v); }
};

}  // namespace

std::shared_ptr<AudioClip> DecodeOgg(std::span<const std::uint8_t> bytes, std::string name, std::string* error) {
    auto fail = [&](const char* why) -> std::shared_ptr<AudioClip> {
        if (error) *error = why;
        return nullptr;
    };
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT_MAX)) return fail("not an Ogg Vorbis stream");
    // The decoder works inside a buffer of ours: its memory is bounded, and
    // nothing it allocates can outlive a stream it gives up on.
    std::vector<char> arena;
    std::unique_ptr<stb_vorbis, VorbisCloser> vorbis;
    int status = 0;
    for (std::size_t size = 256u << 10; size <= kMaxOggArena && !vorbis; size *= 2) {
        arena.assign(size, 0);
        stb_vorbis_alloc alloc{arena.data(), static_cast<int>(arena.size())};
        vorbis.reset(stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &status, &alloc));
        if (!vorbis && status != VORBIS_outofmem) break;
    }
    if (!vorbis) return fail(status == VORBIS_outofmem ? "stream needs too much memory" : "not an Ogg Vorbis stream");
    const stb_vorbis_info info = stb_vorbis_get_info(vorbis.get());
    if (info.channels < 1 || info.channels > 2) return fail("only mono and stereo streams are supported");
    if (info.sample_rate < 1) return fail("bad sample rate");

    // Decode page by page rather than trusting the stream's stated length,
    // so a lying header cannot make us allocate more than the data holds.
    const int channels = info.channels;
    std::vector<float> samples;
    std::vector<float> chunk(4096u * static_cast<std::size_t>(channels));
    for (;;) {
        const int frames = stb_vorbis_get_samples_float_interleaved(vorbis.get(), channels, chunk.data(),
                                                                    static_cast<int>(chunk.size()));
        if (frames <= 0) break;
        samples.insert(samples.end(), chunk.begin(), chunk.begin() + frames * channels);
        if (samples.size() / static_cast<std::size_t>(channels) > kMaxOggFrames) return fail("stream too long");
    }
    if (samples.empty()) return fail("stream holds no audio");
    for (float& s : samples) s = s < -1.0f ? -1.0f : (s > 1.0f ? 1.0f : s);
    return AudioClip::Create(std::move(name), channels, static_cast<int>(info.sample_rate), std::move(samples));
}

}  // namespace engine
