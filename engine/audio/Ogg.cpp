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

std::shared_ptr<AudioClip> DecodeOgg(std::span<const std::uint8_t> bytes, std::string name, std::string* error) {
    auto fail = [&](const char* why) -> std::shared_ptr<AudioClip> {
        if (error) *error = why;
        return nullptr;
    };
    MemoryStream stream{bytes, 0};
    const ov_callbacks callbacks{Read, Seek, nullptr, Tell};
    VorbisFile vf;
    if (ov_open_callbacks(&stream, &vf.file, nullptr, 0, callbacks) != 0) return fail("not an Ogg Vorbis stream");
    vf.open = true;
    const vorbis_info* info = ov_info(&vf.file, -1);
    if (!info || info->channels < 1 || info->channels > 2) return fail("only mono and stereo streams are supported");
    if (info->rate < 1 || info->rate > 384000) return fail("bad sample rate");

    // Decode packet by packet rather than trusting the stated length, so a
    // lying header cannot make us allocate more than the data holds. A
    // stream that changes its format midway is cut at the change.
    const int channels = info->channels;
    const long rate = info->rate;
    std::vector<float> samples;
    int section = 0;
    for (;;) {
        float** pcm = nullptr;
        const long frames = ov_read_float(&vf.file, &pcm, 4096, &section);
        if (frames == OV_HOLE) continue;  // a gap in the data: skip it
        if (frames <= 0) break;           // end of stream or damage
        const vorbis_info* now = ov_info(&vf.file, section);
        if (!now || now->channels != channels || now->rate != rate) break;
        for (long f = 0; f < frames; ++f)
            for (int c = 0; c < channels; ++c) samples.push_back(std::clamp(pcm[c][f], -1.0f, 1.0f));
        if (samples.size() / static_cast<std::size_t>(channels) > kMaxOggFrames) return fail("stream too long");
    }
    if (samples.empty()) return fail("stream holds no audio");
    return AudioClip::Create(std::move(name), channels, static_cast<int>(rate), std::move(samples));
}

}  // namespace engine
