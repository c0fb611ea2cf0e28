/*
 * Builds complete WAV and Ogg Vorbis files in memory and writes finished byte buffers to disk. The
 * small append helpers grow one output vector from front to back, so bytes land in the file in
 * call order. For Vorbis, an owning wrapper holds the library state: samples go in by chunks, and
 * blocks become packets, then pages, then bytes. Set-up, headers, audio, end marker and final
 * flush must follow in that order.
 */
#include "tools/sfx/Files.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace sfx {

namespace {

// Lowest byte first whatever the host's byte order: 44100 (0xAC44) goes out as 44 AC 00 00.
void Put32(Bytes& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void Put16(Bytes& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void PutRaw(Bytes& out, const void* bytes, std::size_t count) {
    const std::size_t at = out.size();
    out.resize(at + count);
    // An empty page body may come with a null pointer, which memcpy must not receive even for zero
    // bytes.
    if (count) std::memcpy(out.data() + at, bytes, count);
}
void PutTag(Bytes& out, const char* tag) { PutRaw(out, tag, 4); }

void PutPage(Bytes& out, const ogg_page& page) {
    PutRaw(out, page.header, static_cast<std::size_t>(page.header_len));
    PutRaw(out, page.body, static_cast<std::size_t>(page.body_len));
}

// libvorbis's encoder state, released in reverse order of creation.
struct Encoder {
    vorbis_info info{};
    vorbis_comment comment{};
    vorbis_dsp_state dsp{};
    vorbis_block block{};
    ogg_stream_state stream{};
    // Each flag is raised only once its state is set up, so an early return releases just what
    // exists; info and comment need none because the constructor always initialises them.
    bool dspReady = false, blockReady = false, streamReady = false;

    Encoder() {
        vorbis_info_init(&info);
        vorbis_comment_init(&comment);
    }
    ~Encoder() {
        if (streamReady) ogg_stream_clear(&stream);
        if (blockReady) vorbis_block_clear(&block);
        if (dspReady) vorbis_dsp_clear(&dsp);
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
    }
    // A copy would share the library's allocations, and both destructors would free them.
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;

    // Moves every finished packet into pages; `flush` forces a page out.
    void Drain(Bytes& out) {
        ogg_packet packet;
        ogg_page page;
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            // The null packet hands the block to the bitrate layer, which then yields the packets
            // below.
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page)) PutPage(out, page);
            }
        }
    }
};

}  // namespace

Bytes EncodeWav(const std::vector<std::int16_t>& pcm, int channels, int rate) {
    const auto dataBytes = static_cast<std::uint32_t>(pcm.size() * 2);
    Bytes out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // The RIFF size leaves out its own 8-byte preamble: 100 mono samples give 200 data bytes, 236
    // here and a 244-byte file.
    Put32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, static_cast<std::uint16_t>(channels));
    Put32(out, static_cast<std::uint32_t>(rate));
    Put32(out, static_cast<std::uint32_t>(rate * channels * 2));
    Put16(out, static_cast<std::uint16_t>(channels * 2));
    Put16(out, 16);
    PutTag(out, "data");
    Put32(out, dataBytes);
    for (const std::int16_t s : pcm) Put16(out, static_cast<std::uint16_t>(s));
    return out;
}

Bytes EncodeOgg(const Samples& interleaved, int channels, int rate, float quality, int serial) {
    Encoder e;
    if (vorbis_encode_init_vbr(&e.info, channels, rate, quality) != 0) return {};
    if (vorbis_analysis_init(&e.dsp, &e.info) != 0) return {};
    e.dspReady = true;
    vorbis_block_init(&e.dsp, &e.block);
    e.blockReady = true;
    ogg_stream_init(&e.stream, serial);
    e.streamReady = true;

    Bytes out;
    ogg_packet id, comments, codebooks;
    vorbis_analysis_headerout(&e.dsp, &e.comment, &id, &comments, &codebooks);
    ogg_stream_packetin(&e.stream, &id);
    ogg_stream_packetin(&e.stream, &comments);
    ogg_stream_packetin(&e.stream, &codebooks);
    // The headers end on a page of their own, as the format asks.
    ogg_page page;
    while (ogg_stream_flush(&e.stream, &page)) PutPage(out, page);

    // Whole frames only: five stereo samples make two frames and the fifth is dropped.
    const std::size_t frames = interleaved.size() / static_cast<std::size_t>(channels);
    constexpr std::size_t kChunk = 1024;
    for (std::size_t at = 0; at < frames; at += kChunk) {
        // 2500 frames go in as 1024, 1024 and 452; n is never 0 here, which would signal the end
        // of the stream too early.
        const std::size_t n = std::min(kChunk, frames - at);
        // The encoder wants one array per channel, so the loop below separates the interleaved
        // samples.
        float** buffer = vorbis_analysis_buffer(&e.dsp, static_cast<int>(n));
        for (std::size_t f = 0; f < n; ++f)
            for (int c = 0; c < channels; ++c)
                buffer[c][f] = static_cast<float>(interleaved[(at + f) * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)]);
        vorbis_analysis_wrote(&e.dsp, static_cast<int>(n));
        e.Drain(out);
    }
    vorbis_analysis_wrote(&e.dsp, 0);  // end of stream
    e.Drain(out);
    while (ogg_stream_flush(&e.stream, &page)) PutPage(out, page);
    return out;
}

bool WriteFile(const std::string& path, const Bytes& bytes, std::string& error) {
    std::error_code ec;
    // The result in ec is not checked: if the folder is missing, opening the file fails and is
    // reported below.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing before the test flushes buffered bytes, so a late write error also reaches the
    // stream state.
    file.close();
    if (!file) {
        error = "cannot write '" + path + "'";
        return false;
    }
    return true;
}

}  // namespace sfx
