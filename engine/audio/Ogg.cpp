#include "engine/audio/Ogg.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace engine {

namespace {

// libvorbisfile reads through these callbacks from our buffer; it is the
// reference decoder and holds up against damaged streams.
struct MemoryStream {
    std::span<const std::uint8_t> bytes;
    std::size_t at = 0;
};

size_t Read(void* out, size_t size, size_t count, void* source) {
    auto& s = *static_cast<MemoryStream*>(source);
    if (size == 0) return 0;
    const std::size_t want = std::min(count, (s.bytes.size() - s.at) / size);
    if (want == 0) return 0;
    std::memcpy(out, s.bytes.data() + s.at, want * size);
    s.at += want * size;
    return want;
}

int Seek(void* source, ogg_int64_t offset, int whence) {
    auto& s = *static_cast<MemoryStream*>(source);
    const ogg_int64_t size = static_cast<ogg_int64_t>(s.bytes.size());
    ogg_int64_t base = 0;
    if (whence == SEEK_CUR) base = static_cast<ogg_int64_t>(s.at);
    else if (whence == SEEK_END) base = size;
    else if (whence != SEEK_SET) return -1;
    const ogg_int64_t target = base + offset;
    if (target < 0 || target > size) return -1;
    s.at = static_cast<std::size_t>(target);
    return 0;
}

long Tell(void* source) { return static_cast<long>(static_cast<MemoryStream*>(source)->at); }

struct VorbisFile {
    OggVorbis_File file{};
    bool open = false;
    ~VorbisFile() {
        if (open) ov_clear(&file);
    }
};

}  // namespace

namespace {

struct Decoded {
    int channels = 0;
    long rate = 0;
    std::vector<float> samples;
};

// Opens `vf` on `stream` and checks the format; the reason when refused.
const char* Open(MemoryStream& stream, VorbisFile& vf) {
    const ov_callbacks callbacks{Read, Seek, nullptr, Tell};
    if (ov_open_callbacks(&stream, &vf.file, nullptr, 0, callbacks) != 0) return "not an Ogg Vorbis stream";
    vf.open = true;
    const vorbis_info* info = ov_info(&vf.file, -1);
    if (!info || info->channels < 1 || info->channels > 2) return "only mono and stereo streams are supported";
    if (info->rate < 1 || info->rate > 384000) return "bad sample rate";
    return nullptr;
}

const char* Decode(std::span<const std::uint8_t> bytes, Decoded& out) {
    MemoryStream stream{bytes, 0};
    VorbisFile vf;
    if (const char* refused = Open(stream, vf)) return refused;
    const vorbis_info* info = ov_info(&vf.file, -1);
    out.channels = info->channels;
    out.rate = info->rate;
    // Decode packet by packet rather than trusting the stated length, so a
    // lying header cannot make us allocate more than the data holds. A
    // stream that changes its format midway is cut at the change.
    int section = 0;
    for (;;) {
        float** pcm = nullptr;
        const long frames = ov_read_float(&vf.file, &pcm, 4096, &section);
        if (frames == OV_HOLE) continue;  // a gap in the data: skip it
        if (frames <= 0) break;           // end of stream or damage
        const vorbis_info* now = ov_info(&vf.file, section);
        if (!now || now->channels != out.channels || now->rate != out.rate) break;
        for (long f = 0; f < frames; ++f)
            for (int c = 0; c < out.channels; ++c) out.samples.push_back(std::clamp(pcm[c][f], -1.0f, 1.0f));
        if (out.samples.size() / static_cast<std::size_t>(out.channels) > kMaxOggFrames) return "stream too long";
    }
    if (out.samples.empty()) return "stream holds no audio";
    return nullptr;
}

}  // namespace

std::shared_ptr<AudioClip> DecodeOgg(std::span<const std::uint8_t> bytes, std::string name, std::string* error) {
    Decoded d;
    if (const char* refused = Decode(bytes, d)) {
        if (error) *error = refused;
        return nullptr;
    }
    return AudioClip::Create(std::move(name), d.channels, static_cast<int>(d.rate), std::move(d.samples));
}

std::shared_ptr<AudioClip> DeferOgg(std::vector<std::uint8_t> bytes, std::string name, std::string* error) {
    auto fail = [&](const char* why) -> std::shared_ptr<AudioClip> {
        if (error) *error = why;
        return nullptr;
    };
    int channels = 0;
    long rate = 0;
    ogg_int64_t frames = 0;
    {
        MemoryStream stream{bytes, 0};
        VorbisFile vf;
        if (const char* refused = Open(stream, vf)) return fail(refused);
        const vorbis_info* info = ov_info(&vf.file, -1);
        channels = info->channels;
        rate = info->rate;
        frames = ov_pcm_total(&vf.file, -1);
    }
    if (frames <= 0) return fail("stream states no length");
    if (static_cast<std::uint64_t>(frames) > kMaxOggFrames) return fail("stream too long");
    return AudioClip::CreateDeferred(std::move(name), channels, static_cast<int>(rate), static_cast<std::size_t>(frames),
                                     [bytes = std::move(bytes)] {
                                         Decoded d;
                                         Decode(bytes, d);  // a refusal keeps what was decoded before it
                                         return std::move(d.samples);
                                     });
}

}  // namespace engine
