// WAV decoding: the formats the game ships, and bad files that must never crash.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/ClipFiles.h"
#include "engine/audio/Ogg.h"
#include "engine/audio/Wav.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/platform/Files.h"
#include "engine/platform/IoTestSupport.h"

using namespace engine;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Writes the low byte first, as WAV requires, and drops bits above the sixteenth: 0x1234 becomes
// 34 12.
void Put16(Bytes& b, std::uint32_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(Bytes& b, std::uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}
// Copies four characters without a terminator, so the tag must have at least four.
void PutTag(Bytes& b, const char* tag) { b.insert(b.end(), tag, tag + 4); }

// A RIFF file with an optional odd-sized chunk before "fmt " (chunks pad to even sizes).
Bytes MakeWav(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits, const Bytes& payload,
              bool extensible = false, bool oddChunkFirst = false) {
    Bytes b;
    PutTag(b, "RIFF");
    Put32(b, 0);  // filled below
    PutTag(b, "WAVE");
    // The size field says 3 but four bytes follow, because the pad byte is not counted. A reader
    // that forgets the pad looks for the next chunk one byte too early.
    if (oddChunkFirst) {
        PutTag(b, "LIST");
        Put32(b, 3);
        b.insert(b.end(), {'a', 'b', 'c', 0});
    }
    PutTag(b, "fmt ");
    // The plain format chunk has 16 bytes. The extensible one adds a 2-byte extension size and 22
    // bytes of extension, making 40.
    Put32(b, extensible ? 40 : 16);
    // In the extensible form this field only says that the real format tag is in the sub-format
    // further on.
    Put16(b, extensible ? 0xFFFE : tag);
    Put16(b, channels);
    Put32(b, rate);
    // Bytes per second, then bytes per frame: 16-bit stereo at 22050 Hz gives 88200 and 4.
    Put32(b, rate * channels * bits / 8);
    Put16(b, static_cast<std::uint16_t>(channels * bits / 8));
    Put16(b, bits);
    if (extensible) {
        // The 22 bytes are 2 for the valid bits, 4 for the speaker mask and 16 for the sub-format.
        Put16(b, 22);
        Put16(b, bits);
        Put32(b, 3);
        Put16(b, tag);  // sub-format GUID starts with the format tag
        b.insert(b.end(), 14, 0);
    }
    PutTag(b, "data");
    Put32(b, static_cast<std::uint32_t>(payload.size()));
    b.insert(b.end(), payload.begin(), payload.end());
    // The RIFF size leaves out the tag and the size field itself, and is known only once the whole
    // file is built. The copy uses the machine's byte order, which agrees with Put32 on a
    // little-endian machine.
    const auto riff = static_cast<std::uint32_t>(b.size() - 8);
    std::memcpy(b.data() + 4, &riff, 4);
    return b;
}

Bytes Pcm16(std::initializer_list<int> samples) {
    Bytes b;
    // Going through the signed type first keeps the two's complement bits: -32768 is stored as
    // 0x8000.
    for (int s : samples) Put16(b, static_cast<std::uint16_t>(static_cast<std::int16_t>(s)));
    return b;
}

}  // namespace

TEST(WavTest, DecodesTheSupportedFormats) {
    std::string error;
    // Samples are divided by 32768, so 16384 is 0.5 and -32768 is exactly -1, while 32767 falls
    // just short of 1 and needs a tolerance. Four values in two channels count as 2 samples, since
    // samples() counts frames.
    auto stereo = DecodeWav(MakeWav(1, 2, 22050, 16, Pcm16({16384, -32768, 0, 32767})), "s", &error);
    ASSERT_TRUE(stereo) << error;
    EXPECT_EQ(stereo->channels(), 2);
    EXPECT_EQ(stereo->frequency(), 22050);
    EXPECT_EQ(stereo->samples(), 2u);
    EXPECT_FLOAT_EQ(stereo->Sample(0, 0), 0.5f);
    EXPECT_FLOAT_EQ(stereo->Sample(0, 1), -1.0f);
    EXPECT_NEAR(stereo->Sample(1, 1), 1.0f, 1e-4f);

    // Eight-bit WAV data is unsigned with silence at 128, so 0 is -1 and 192 is 0.5. This file
    // also carries the odd-sized chunk, which the decoder has to step over.
    auto mono8 = DecodeWav(MakeWav(1, 1, 8000, 8, Bytes{0, 128, 255, 192}, false, true), "m");
    ASSERT_TRUE(mono8);
    EXPECT_EQ(mono8->samples(), 4u);
    EXPECT_FLOAT_EQ(mono8->Sample(0, 0), -1.0f);
    EXPECT_FLOAT_EQ(mono8->Sample(1, 0), 0.0f);
    EXPECT_FLOAT_EQ(mono8->Sample(3, 0), 0.5f);
    EXPECT_FLOAT_EQ(mono8->length(), 0.0005f);

    Bytes floats(8);
    const float values[2] = {0.25f, -0.75f};
    std::memcpy(floats.data(), values, 8);
    // Format tag 3 is float, found here only through the extensible sub-format.
    auto f32 = DecodeWav(MakeWav(3, 1, 48000, 32, floats, true), "f");
    ASSERT_TRUE(f32);
    EXPECT_FLOAT_EQ(f32->Sample(1, 0), -0.75f);
}

TEST(WavTest, RefusesWhatItCannotPlay) {
    struct Case {
        const char* what;
        Bytes bytes;
    };
    Bytes notRiff = MakeWav(1, 1, 8000, 16, Pcm16({1}));
    notRiff[0] = 'X';
    Bytes noData = MakeWav(1, 1, 8000, 16, {});
    // With no payload the file ends in the 8-byte header of its data chunk, so cutting 8 bytes
    // removes that chunk entirely.
    noData.resize(noData.size() - 8);
    const Case cases[] = {
        {"empty", {}},
        {"not RIFF", notRiff},
        {"24-bit", MakeWav(1, 1, 8000, 24, Bytes(6))},
        {"three channels", MakeWav(1, 3, 8000, 16, Pcm16({1, 2, 3}))},
        {"zero rate", MakeWav(1, 1, 0, 16, Pcm16({1}))},
        {"float 16", MakeWav(3, 1, 8000, 16, Pcm16({1}))},
        {"no data chunk", noData},
    };
    for (const Case& c : cases) {
        // A fresh string for each case, so a message left by an earlier refusal cannot pass for
        // this one's.
        std::string error;
        EXPECT_FALSE(DecodeWav(c.bytes, "x", &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

TEST(WavTest, TruncatedAndGarbageInputNeverCrashes) {
    const Bytes full = MakeWav(1, 2, 8000, 16, Pcm16({1, 2, 3, 4, 5, 6}), true, true);
    std::size_t accepted = 0;
    // Runs from no bytes up to and including the whole file. A refusal is a valid answer to a cut;
    // what is accepted must be consistent.
    for (std::size_t n = 0; n <= full.size(); ++n) {
        auto clip = DecodeWav(std::span(full.data(), n), "t");
        if (!clip) continue;
        ++accepted;
        // A cut data chunk keeps only whole frames.
        EXPECT_LE(clip->samples(), 3u);
        EXPECT_EQ(clip->data().size(), clip->samples() * 2);
    }
    // Without this the loop could pass by refusing each length and checking nothing.
    EXPECT_GT(accepted, 0u);
    EXPECT_EQ(DecodeWav(full, "t")->samples(), 3u);

    // The fixed seed repeats the same 2000 inputs on each run, so a failure can be reproduced.
    Rng rng(7);
    for (int round = 0; round < 2000; ++round) {
        Bytes junk = full;
        // The upper bound of Range is excluded, so 1 to 8 bytes are overwritten. The extra 1 in
        // the resize below lets the full length occur as well.
        const int flips = 1 + rng.Range(0, 8);
        for (int i = 0; i < flips; ++i)
            junk[static_cast<std::size_t>(rng.Range(0, static_cast<int>(junk.size())))] =
                static_cast<std::uint8_t>(rng.NextUInt());
        junk.resize(static_cast<std::size_t>(rng.Range(0, static_cast<int>(junk.size()) + 1)));
        std::string error;
        auto clip = DecodeWav(junk, "j", &error);
        if (clip) {
            // The smallest supported sample takes one byte, so more samples than bytes would mean
            // that a damaged size field was believed.
            EXPECT_LE(clip->data().size(), junk.size());
        }
    }
}

TEST(ClipFilesTest, LoadClipNamesTheClipAfterTheFile) {
    std::string error;
    EXPECT_FALSE(LoadClip("/nonexistent/folder/a.wav", &error));
    EXPECT_NE(error.find("cannot read"), std::string::npos);

    const std::string dir = ::testing::TempDir() + "wavtest";
    ASSERT_TRUE(Files::CreateDirectories(dir));
    const std::string path = dir + "/coin.v2.wav";
    ASSERT_TRUE(IoOk(Files::WriteAtomic(path, MakeWav(1, 1, 8000, 16, Pcm16({1, 2})))));
    auto clip = LoadClip(path, &error);
    ASSERT_TRUE(clip) << error;
    // Only the last extension is removed; the earlier dot belongs to the name.
    EXPECT_EQ(clip->name(), "coin.v2");
    EXPECT_EQ(clip->samples(), 2u);

    // A folder of sounds becomes clip resources; a bad file is skipped with a warning.
    ASSERT_TRUE(IoOk(Files::WriteAtomic(dir + "/bad.WAV", Bytes{1, 2, 3})));
    ASSERT_TRUE(IoOk(Files::WriteAtomic(dir + "/notes.txt", Bytes{1})));
    // Started after the failed load above, so it counts only the lines of the folder registration.
    LogCapture log;
    EXPECT_EQ(RegisterClipFolder(dir, "Sounds"), 1);
    // One line means that bad.WAV was tried in spite of its upper-case ending, and that notes.txt
    // was passed over silently.
    EXPECT_EQ(log.Lines().size(), 1u);
    auto loaded = Resources::Load<AudioClip>("Sounds/coin.v2");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->samples(), 2u);
    // Resources are shared by the whole process, so the clip is removed before another test can
    // find it.
    Resources::Unregister("Sounds/coin.v2");
    EXPECT_EQ(RegisterClipFolder(dir + "/missing", "Sounds"), 0);
    std::filesystem::remove_all(dir);
}

TEST(OggTest, DecodesAVorbisStreamAndRefusesDamagedOnes) {
    const char* src = std::getenv("HARROWMERE_SOURCE_DIR");
    // The variable must be set for the test to find its data. The check has to stop here, because
    // building a string from a null pointer is undefined.
    ASSERT_NE(src, nullptr);
    const std::string path = std::string(src) + "/tests/data/audio/tone_440hz_half_second.ogg";
    std::string error;
    auto clip = LoadClip(path, &error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->name(), "tone_440hz_half_second");
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_EQ(clip->frequency(), 22050);
    EXPECT_NEAR(clip->length(), 0.5f, 0.01f);
    float peak = 0.0f;
    for (float s : clip->data()) peak = std::max(peak, std::abs(s));
    EXPECT_GT(peak, 0.2f);  // the tone is there, not silence

    // Every cut and a few flipped bytes: refused or decoded, never a crash.
    const Bytes whole = *Files::ReadAll(path);
    for (size_t cut = 0; cut < whole.size(); cut += 97) {
        const Bytes part(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut));
        // Some cuts may still decode, but a part must not come out longer than the half-second
        // original, with a little room.
        auto c = DecodeOgg(part, "cut", &error);
        if (c) {
            EXPECT_LE(c->length(), 0.6f);
        }
    }
    for (size_t i = 0; i < whole.size(); i += 131) {
        Bytes flipped = whole;
        // The mask has set bits, so the byte really changes. The result is ignored: the call only
        // has to return.
        flipped[i] ^= 0x5A;
        DecodeOgg(flipped, "flip", &error);
    }
    EXPECT_FALSE(DecodeOgg(Bytes{}, "empty", &error));
    EXPECT_FALSE(LoadClip("/nonexistent/a.mp3", &error));
}

TEST(OggTest, ADeferredStreamKnowsItsLengthAtOnceAndDecodesOnlyWhenPrepared) {
    const char* src = std::getenv("HARROWMERE_SOURCE_DIR");
    ASSERT_NE(src, nullptr);
    const Bytes whole = *Files::ReadAll(std::string(src) + "/tests/data/audio/tone_440hz_half_second.ogg");
    // The direct decode is the reference for both the stated length and the samples.
    const auto eager = DecodeOgg(whole, "tone");
    ASSERT_TRUE(eager);
    std::string error;
    const auto deferred = DeferOgg(whole, "tone", &error);
    ASSERT_TRUE(deferred) << error;
    EXPECT_EQ(deferred->samples(), eager->samples());
    EXPECT_EQ(deferred->channels(), eager->channels());
    EXPECT_EQ(deferred->frequency(), eager->frequency());
    EXPECT_FALSE(deferred->ready());
    // Reading a sample early gives zero and does not wait for the decode.
    EXPECT_EQ(deferred->Sample(eager->samples() / 2, 0), 0.0f);  // silent until decoded
    deferred->Await();
    EXPECT_TRUE(deferred->ready());
    EXPECT_EQ(deferred->data(), eager->data());

    // What DecodeOgg refuses, DeferOgg refuses too, with the reason.
    EXPECT_FALSE(DeferOgg(Bytes{}, "empty", &error));
    EXPECT_EQ(error, "not an Ogg Vorbis stream");
    // Forty bytes leave the headers incomplete. The refusal has to come from DeferOgg itself,
    // since a clip handed out now would fail only later, when decoded.
    EXPECT_FALSE(DeferOgg(Bytes(whole.begin(), whole.begin() + 40), "headers cut", &error));
}

TEST(AudioClipTest, ADeferredClipIsCutToItsStatedLengthPlaysAShortfallAsSilenceAndDecodesOnce) {
    int decodes = 0;
    // Three frames of two channels hold six values, so the last two of the eight are dropped. The
    // length is 3/100 s whatever the function returns.
    const auto longer = AudioClip::CreateDeferred("a", 2, 100, 3, [&decodes] {
        ++decodes;
        return std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f};
    });
    const auto shorter = AudioClip::CreateDeferred("b", 1, 100, 4, [] { return std::vector<float>{0.5f}; });
    ASSERT_TRUE(longer && shorter);
    EXPECT_FLOAT_EQ(longer->length(), 0.03f);
    EXPECT_EQ(decodes, 0);
    // Asking for the data is enough to run the decode and wait for it; nothing before this line
    // did.
    EXPECT_EQ(longer->data(), (std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f}));
    longer->Prepare();
    EXPECT_EQ(decodes, 1);  // once, however often it is asked
    shorter->Await();
    EXPECT_EQ(shorter->samples(), 4u);
    EXPECT_EQ(shorter->Sample(0, 0), 0.5f);
    EXPECT_EQ(shorter->Sample(3, 0), 0.0f);
    // A clip with zero channels is refused with null.
    EXPECT_FALSE(AudioClip::CreateDeferred("c", 0, 100, 1, [] { return std::vector<float>{}; }));
}
