// Rendering voices for a device: gains, channel mapping, cursors, ends, stops.
#include <gtest/gtest.h>

#include <cmath>
#include <future>
#include <vector>

#include "engine/audio/VoiceMixer.h"

using namespace engine;

namespace {

AudioVoice Voice(std::uint64_t id, AudioClipPtr clip, float volume = 1.0f, float pitch = 1.0f) {
    AudioVoice v;
    v.id = id;
    v.clip = std::move(clip);
    v.volume = volume;
    v.pitch = pitch;
    return v;
}

}  // namespace

TEST(VoiceMixerTest, AppliesEveryGainAndSpreadsMonoToBothChannels) {
    VoiceMixer mixer(100, 2);
    AudioMix mix;
    mix.listenerVolume = 0.5f;
    AudioVoice v = Voice(1, AudioClip::Create("c", 1, 100, std::vector<float>(4, 0.8f)), 0.5f);
    v.mixerGain = 0.5f;
    mix.voices.push_back(v);
    mixer.Update(mix);
    std::vector<float> out(12, 9.0f);
    mixer.Render(out.data(), 6);
    for (int f = 0; f < 4; ++f) {
        EXPECT_FLOAT_EQ(out[f * 2], 0.1f) << f;
        EXPECT_FLOAT_EQ(out[f * 2 + 1], 0.1f) << f;
    }
    EXPECT_EQ(out[8], 0.0f);  // the one-shot has ended
    EXPECT_EQ(out[11], 0.0f);
}

TEST(VoiceMixerTest, KeepsItsOwnCursorForKnownVoicesAndDropsMissingOnes) {
    VoiceMixer mixer(100, 1);
    auto ramp = AudioClip::Create("ramp", 1, 100, {0.0f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f});
    AudioMix mix;
    mix.voices.push_back(Voice(7, ramp));
    mix.voices[0].cursor = 0.02;  // starts at frame 2
    mixer.Update(mix);
    float out[2];
    mixer.Render(out, 2);
    EXPECT_FLOAT_EQ(out[0], 0.2f);
    EXPECT_FLOAT_EQ(out[1], 0.3f);
    mix.voices[0].cursor = 0.0;  // a later frame's cursor does not rewind a known voice
    mixer.Update(mix);
    mixer.Render(out, 1);
    EXPECT_FLOAT_EQ(out[0], 0.4f);
    mixer.Update(AudioMix{});  // stopped: gone once it has sounded out (below)
    mixer.Render(out, 2);
    EXPECT_EQ(out[1], 0.0f);
    EXPECT_EQ(mixer.voiceCount(), 0);
}

TEST(VoiceMixerTest, AStoppedVoiceFadesOutOverTheReleaseAndThenFreesItsSlot) {
    constexpr int kRate = 48000;
    const auto ramp = static_cast<int>(std::lround(VoiceMixer::kReleaseSeconds * kRate));
    VoiceMixer mixer(kRate, 1);
    AudioMix mix;
    mix.voices.push_back(Voice(1, AudioClip::Create("hum", 1, kRate, std::vector<float>(1000, 0.5f))));
    mix.voices[0].loop = true;
    mixer.Update(mix);
    std::vector<float> out(64);
    mixer.Render(out.data(), 64);
    ASSERT_FLOAT_EQ(out.back(), 0.5f);
    mixer.Update(AudioMix{});
    EXPECT_EQ(mixer.voiceCount(), 1);  // still sounding
    // The fade goes on across device buffers of any size.
    std::vector<float> after;
    for (const int chunk : {7, ramp - 7, 60}) {
        std::vector<float> part(static_cast<std::size_t>(chunk), 9.0f);
        mixer.Render(part.data(), chunk);
        after.insert(after.end(), part.begin(), part.end());
        if (after.size() == static_cast<std::size_t>(ramp)) {
            EXPECT_EQ(mixer.voiceCount(), 0);  // freed the moment the fade is done
        }
    }
    float prev = 0.5f;
    for (int i = 0; i < static_cast<int>(after.size()); ++i) {
        const float s = after[static_cast<std::size_t>(i)];
        EXPECT_LE(s, prev) << i;
        EXPECT_LE(prev - s, 0.005f) << i;  // a cut steps by the whole 0.5
        EXPECT_EQ(s > 0.0f, i < ramp) << i;  // it takes the whole fade, and no longer
        prev = s;
    }

    // A one-shot stopped with less than the fade left of it plays its end as it is.
    VoiceMixer shot(kRate, 1);
    mix.voices[0] = Voice(2, AudioClip::Create("shot", 1, kRate, std::vector<float>(100, 0.5f)));
    shot.Update(mix);
    shot.Render(out.data(), 50);
    shot.Render(out.data(), 40);
    shot.Update(AudioMix{});
    shot.Render(out.data(), 20);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(out[static_cast<std::size_t>(i)], 0.5f) << i;
    for (int i = 10; i < 20; ++i) EXPECT_EQ(out[static_cast<std::size_t>(i)], 0.0f) << i;
    EXPECT_EQ(shot.voiceCount(), 0);
}

TEST(VoiceMixerTest, PitchResamplesStereoDownmixesAndALoudSumIsLimitedUnderFullScale) {
    VoiceMixer mono(100, 1);
    AudioMix mix;
    mix.voices.push_back(Voice(1, AudioClip::Create("st", 2, 200, {1.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f})));
    mix.voices.push_back(Voice(2, AudioClip::Create("loud", 1, 100, {2.0f, 2.0f, 2.0f, 2.0f}), 1.0f, 0.5f));
    mono.Update(mix);
    std::vector<float> out(4);
    mono.Render(out.data(), 4);
    // Stereo at 200 Hz into mono at 100 Hz: averaged, two clip frames per output
    // frame; the loud voice pushes the sum to 2.5, which is limited to just under 1.
    for (const float v : out) {
        EXPECT_GT(v, 0.99f);
        EXPECT_LE(v, 1.0f);
    }
    mix.voices.erase(mix.voices.begin());
    mono.Update(mix);
    mono.Render(out.data(), 4);  // the half-speed voice lasts 8 output frames
    for (const float v : out) EXPECT_GT(v, 0.95f);
}

TEST(VoiceMixerTest, TheLimiterLeavesASumUnderMinusThreeDecibelsAloneAndBendsAboveItWithoutAKink) {
    struct Case {
        float in;
        float lo, hi;
    };
    for (const Case c : {Case{0.5f, 0.5f, 0.5f}, Case{-0.7f, -0.7f, -0.7f}, Case{0.75f, 0.747f, 0.75f}, Case{1.0f, 0.9f, 0.95f},
                         Case{-3.0f, -1.0f, -0.999f}, Case{40.0f, 0.999f, 1.0f}}) {
        VoiceMixer mixer(100, 1);
        AudioMix mix;
        mix.voices.push_back(Voice(1, AudioClip::Create("c", 1, 100, {c.in, c.in})));
        mixer.Update(mix);
        float out[1];
        mixer.Render(out, 1);
        EXPECT_GE(out[0], c.lo) << c.in;
        EXPECT_LE(out[0], c.hi) << c.in;
    }
}

TEST(VoiceMixerTest, ADeferredClipsVoiceStartsItsDecodeAndWaitsForItAtItsFirstFrame) {
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    auto clip = AudioClip::CreateDeferred("music", 1, 100, 4, [released] {
        released.wait();  // the decode lands when the test says
        return std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f};
    });
    VoiceMixer mixer(100, 1);
    AudioMix mix;
    mix.voices.push_back(Voice(1, clip));
    mixer.Update(mix);  // starts the decode
    float out[2];
    mixer.Render(out, 2);
    EXPECT_EQ(out[0], 0.0f);
    EXPECT_EQ(out[1], 0.0f);
    release.set_value();
    clip->Await();
    mixer.Render(out, 2);
    EXPECT_FLOAT_EQ(out[0], 0.1f);  // from the start: nothing was passed over
    EXPECT_FLOAT_EQ(out[1], 0.2f);
}
