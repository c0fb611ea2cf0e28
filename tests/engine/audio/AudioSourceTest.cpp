// The audio model's playback state: exact in game time, with or without a device.
#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioOutput.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

// Keeps a copy of each submitted mix in order, so a test can run a frame first and then look at
// what the output was handed.
struct CaptureOutput : AudioOutput {
    std::vector<AudioMix> mixes;
    void Submit(const AudioMix& mix) override { mixes.push_back(mix); }
};

// The audio output and the listener state are static, so they are set up before each test and put
// back after it; otherwise one test's volume or output would reach the next. TearDown runs before
// the members are destroyed, so the world goes away with no output installed.
class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        AudioListener::ResetForTests();
        Audio::SetOutput(capture);
    }
    void TearDown() override {
        Audio::SetOutput(nullptr);
        AudioListener::ResetForTests();
    }
    // Gives each source its own object and a mono clip at 1000 Hz. The world owns the source, so
    // the returned reference is good only while its object exists.
    AudioSource& NewSource(float clipSeconds) {
        GameObject& go = world.CreateGameObject("s");
        AudioSource& s = go.AddComponent<AudioSource>();
        s.SetClip(AudioClip::CreateSilent("clip", clipSeconds, 1, 1000));
        return s;
    }
    // Frames of 0.125 s (exact in binary) until the source stops; -1 if it never does.
    int FramesUntilStopped(AudioSource& s, int limit = 100) {
        for (int i = 1; i <= limit; ++i) {
            world.Frame(0.125f);
            // The check comes after the frame, so the count includes the frame in which the source
            // stopped.
            if (!s.isPlaying()) return i;
        }
        return -1;
    }
    std::shared_ptr<CaptureOutput> capture = std::make_shared<CaptureOutput>();
    World world;
};

}  // namespace

TEST_F(AudioSourceTest, PlaysForClipLengthOverPitchInGameTime) {
    struct Case {
        float pitch;
        int frames;  // 1 s clip, 0.125 s frames
    };
    // A frame covers 0.125 s times the size of the pitch: at pitch 2 that is 0.25 s, so 1 s takes
    // 4 frames, and at 0.5 it takes 16. The sign changes only the direction, so -1 needs 8 like 1
    // does.
    for (const Case c : {Case{1.0f, 8}, Case{2.0f, 4}, Case{0.5f, 16}, Case{-1.0f, 8}}) {
        AudioSource& s = NewSource(1.0f);
        s.SetPitch(c.pitch);
        s.Play();
        EXPECT_TRUE(s.isPlaying());
        EXPECT_EQ(FramesUntilStopped(s), c.frames) << "pitch " << c.pitch;
        // Time reads zero after the end whichever way the clip ran.
        EXPECT_EQ(s.time(), 0.0f);
    }
}

TEST_F(AudioSourceTest, ADeferredClipPlaysForItsLengthWithoutEverBeingDecoded) {
    int decodes = 0;
    AudioSource& s = NewSource(1.0f);
    // The stated 1000 frames at 1000 Hz give the 1 s length, so playback can end on time without
    // the samples. The counter shows whether the decode function ran.
    s.SetClip(AudioClip::CreateDeferred("music", 1, 1000, 1000, [&decodes] {
        ++decodes;
        return std::vector<float>(1000, 0.5f);
    }));
    s.Play();
    EXPECT_EQ(FramesUntilStopped(s), 8);
    EXPECT_FALSE(capture->mixes.empty());  // the voices reached the output,
    EXPECT_EQ(decodes, 0);                 // which has no device to decode for
}

TEST_F(AudioSourceTest, TimeFollowsPitchAndNegativePitchRunsFromTheEnd) {
    AudioSource& fwd = NewSource(1.0f);
    AudioSource& back = NewSource(1.0f);
    fwd.SetPitch(2.0f);
    back.SetPitch(-1.0f);
    fwd.Play();
    back.Play();
    // Play alone puts a backward source at the end of its clip, before a frame has passed.
    EXPECT_EQ(back.time(), 1.0f);
    world.Frame(0.125f);
    EXPECT_FLOAT_EQ(fwd.time(), 0.25f);
    EXPECT_FLOAT_EQ(back.time(), 0.875f);
}

TEST_F(AudioSourceTest, LoopWrapsAndStopEnds) {
    AudioSource& s = NewSource(0.5f);
    s.SetLoop(true);
    s.Play();
    // Five frames are 0.625 s, which passes the 0.5 s end once and leaves 0.125 s.
    for (int i = 0; i < 5; ++i) world.Frame(0.125f);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_FLOAT_EQ(s.time(), 0.125f);
    s.Stop();
    EXPECT_FALSE(s.isPlaying());
    world.Frame(0.125f);
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioSourceTest, RefusesWithoutClipOrWhenDisabledAndStopsWhenDisabledOrClipChanges) {
    AudioSource& noClip = NewSource(1.0f);
    // NewSource hands out a clip, so it has to be taken away to test playing without one.
    noClip.SetClip(nullptr);
    noClip.Play();
    EXPECT_FALSE(noClip.isPlaying());

    AudioSource& off = NewSource(1.0f);
    off.SetEnabled(false);
    off.Play();
    EXPECT_FALSE(off.isPlaying());

    AudioSource& s = NewSource(1.0f);
    s.Play();
    s.gameObject().SetActive(false);
    EXPECT_FALSE(s.isPlaying());
    s.gameObject().SetActive(true);
    // The source must be playing again here, or the clip change below would have nothing to stop.
    s.Play();
    s.SetClip(AudioClip::CreateSilent("other", 1.0f));
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioSourceTest, GameTimeDrivesPlaybackSoTimeScaleZeroFreezesIt) {
    AudioSource& s = NewSource(0.25f);
    s.Play();
    // The scale is global. At scale 1 these ten frames would be 1.25 s, far past the 0.25 s clip.
    // It goes back to 1 before the count, which then needs the full two frames because none of the
    // clip was used up.
    Time::SetTimeScale(0.0f);
    for (int i = 0; i < 10; ++i) world.Frame(0.125f);
    EXPECT_TRUE(s.isPlaying());
    Time::SetTimeScale(1.0f);
    EXPECT_EQ(FramesUntilStopped(s), 2);
}

TEST_F(AudioSourceTest, RestartBeginsAgainFromZero) {
    AudioSource& s = NewSource(1.0f);
    s.Play();
    // Six frames use 0.75 s. Had the second Play kept that position, the source would stop after 2
    // more frames, not 8.
    for (int i = 0; i < 6; ++i) world.Frame(0.125f);
    const auto firstId = s.playId();
    s.Play();
    EXPECT_EQ(s.time(), 0.0f);
    // A voice mixer keeps its own cursor for an id it knows, so a restart needs a new id to be
    // heard from the beginning.
    EXPECT_NE(s.playId(), firstId);
    EXPECT_EQ(FramesUntilStopped(s), 8);
}

TEST_F(AudioSourceTest, BackendReceivesPlayingVoicesWithMixerGainAndListenerVolume) {
    auto mixer = AudioMixer::Create("Mixer");
    // SetFloat fails for a name that has not been exposed, so this comes first. The volume sits on
    // the master group and reaches the routed source through its SFX group.
    ASSERT_TRUE(mixer->ExposeVolume("volume", mixer->master()));
    auto sfx = mixer->AddGroup("SFX");
    AudioSource& routed = NewSource(1.0f);
    routed.SetOutputAudioMixerGroup(sfx);
    routed.SetVolume(0.5f);
    routed.SetPitch(1.5f);
    AudioSource& direct = NewSource(0.125f);
    routed.Play();
    direct.Play();
    ASSERT_TRUE(mixer->SetFloat("volume", -80.0f));
    AudioListener::SetVolume(0.8f);
    world.Frame(0.125f);  // `direct` ends in this frame's advance
    ASSERT_EQ(capture->mixes.size(), 1u);
    const AudioMix& mix = capture->mixes.back();
    EXPECT_FLOAT_EQ(mix.listenerVolume, 0.8f);
    ASSERT_EQ(mix.voices.size(), 1u);
    const AudioVoice& v = mix.voices[0];
    EXPECT_EQ(v.id, routed.playId());
    EXPECT_EQ(v.clip, routed.clip());
    // The cursor is in clip seconds and already includes this frame: 0.125 s at pitch 1.5 is
    // 0.1875.
    EXPECT_DOUBLE_EQ(v.cursor, 0.1875);
    EXPECT_FLOAT_EQ(v.volume, 0.5f);
    EXPECT_FLOAT_EQ(v.pitch, 1.5f);
    // A fully muted voice is still submitted. Its mixer gain travels apart from the source's own
    // volume, which stays 0.5.
    EXPECT_EQ(v.mixerGain, 0.0f);

    // -6 dB is 10 to the power -6/20, about 0.501.
    mixer->SetFloat("volume", -6.0f);
    world.Frame(0.125f);
    EXPECT_NEAR(capture->mixes.back().voices[0].mixerGain, 0.501f, 0.001f);
    // The routed source has used only 0.5625 s of its 1 s clip after the next frame, so the empty
    // mix comes from the removal and not from the clip running out.
    Destroy(routed.gameObject());
    world.Frame(0.125f);
    EXPECT_TRUE(capture->mixes.back().voices.empty());
}

TEST_F(AudioSourceTest, SpatialSourcesAttenuateWithDistanceToTheListener) {
    GameObject& ear = world.CreateGameObject("ear");
    ear.AddComponent<AudioListener>();
    AudioSource& s = NewSource(10.0f);
    // The ear stays at the origin, so the distance is 4. With a minimum distance of 1 the full
    // attenuation is 1/4. BuildMix is called without a frame, so only the settings change between
    // checks.
    s.transform().SetPosition(Vector3(4, 0, 0));
    s.SetDistances(1.0f, 500.0f);
    s.Play();
    AudioSystem& sys = world.GetSystem<AudioSystem>();
    EXPECT_FLOAT_EQ(sys.BuildMix().voices[0].volume, 1.0f);  // two-dimensional: no attenuation
    s.SetSpatialBlend(1.0f);
    EXPECT_FLOAT_EQ(sys.BuildMix().voices[0].volume, 0.25f);
    // Halfway between the flat volume 1 and the attenuated 0.25 is 0.625.
    s.SetSpatialBlend(0.5f);
    EXPECT_FLOAT_EQ(sys.BuildMix().voices[0].volume, 0.625f);
    // The ear moves to the next enabled listener, and without one nothing attenuates.
    s.SetSpatialBlend(1.0f);
    GameObject& far = world.CreateGameObject("far ear");
    far.transform().SetPosition(Vector3(12, 0, 0));
    far.AddComponent<AudioListener>();
    ear.SetActive(false);
    // From x = 12 to x = 4 is a distance of 8, hence 1/8.
    EXPECT_FLOAT_EQ(sys.BuildMix().voices[0].volume, 0.125f);
    far.SetActive(false);
    EXPECT_FLOAT_EQ(sys.BuildMix().voices[0].volume, 1.0f);
}

TEST(AudioMixerTest, ExposedParametersAndGroupGains) {
    // -80 dB and below give exact zero rather than a tiny gain, and values above 20 dB are held at
    // a gain of 10.
    EXPECT_EQ(DecibelsToGain(-80.0f), 0.0f);
    EXPECT_EQ(DecibelsToGain(-200.0f), 0.0f);
    EXPECT_FLOAT_EQ(DecibelsToGain(0.0f), 1.0f);
    EXPECT_FLOAT_EQ(DecibelsToGain(20.0f), 10.0f);
    EXPECT_FLOAT_EQ(DecibelsToGain(40.0f), 10.0f);

    auto mixer = AudioMixer::Create("Mixer");
    float v = 123.0f;
    // An unknown name returns false and leaves the caller's variable as it was.
    EXPECT_FALSE(mixer->GetFloat("volume", v));
    EXPECT_FALSE(mixer->SetFloat("volume", -3.0f));
    EXPECT_EQ(v, 123.0f);
    auto music = mixer->AddGroup("Music");
    mixer->ExposeVolume("volume", mixer->master());
    mixer->ExposeVolume("musicVolume", music, -20.0f);
    EXPECT_TRUE(mixer->SetFloat("volume", -3.0f));
    EXPECT_TRUE(mixer->GetFloat("volume", v));
    EXPECT_EQ(v, -3.0f);
    // Gains multiply down the group tree: about 0.708 for the master's -3 dB times 0.1 for the
    // music group's -20 dB.
    EXPECT_NEAR(music->Gain(), DecibelsToGain(-3.0f) * 0.1f, 1e-6f);
    EXPECT_EQ(mixer->FindMatchingGroups("Music").size(), 1u);

    // A group reference keeps its mixer alive.
    std::weak_ptr<AudioMixer> weak = mixer;
    mixer.reset();
    EXPECT_FALSE(weak.expired());
    EXPECT_EQ(music->parent()->name(), "Master");
    // This was the last outside reference. If mixer and groups owned each other in a cycle, the
    // mixer would outlive it.
    music.reset();
    EXPECT_TRUE(weak.expired());
}
