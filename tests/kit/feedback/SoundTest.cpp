// The sound bank's priorities, cooldowns and random draws; the emitter;
// PlayAudio; the mixer routing of the sources the kit adds.
#include <gtest/gtest.h>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "kit/feedback/MusicManager.h"
#include "kit/feedback/SoundContainer.h"
#include "kit/feedback/SoundEmitter.h"
#include "kit/feedback/SoundTestSupport.h"
#include "kit/feedback/UtilsAudio.h"

using namespace Oskvane::GameKit;
using engine::AudioClip;
using engine::AudioClipPtr;

namespace {

// Checks which clip ends up on a source, when a request is refused and how many random numbers it
// uses, then how long a temporary source lives and whether the sound setting reaches the sources
// the kit adds. A new playId is the sign of a restart, as the clip alone cannot show a sound
// replaced by itself. Random results are predicted by copying the global generator and making the
// same draws on the copy. Time moves mostly in steps of 0.125 s, which floats hold exactly, so
// limits such as 0.5 s are met without rounding error.
AudioClipPtr Clip(const char* name, float seconds = 1.0f) { return AudioClip::CreateSilent(name, seconds, 1, 1000); }

// Pitch, pitch range and volume keep the defaults of Sound; a test that needs others sets them
// through Sounds().
SoundContainer::Sound MakeSound(std::string id, int priority, std::vector<AudioClipPtr> clips, float delay = 0.0f) {
    SoundContainer::Sound s;
    s.id = std::move(id);
    s.priority = priority;
    s.clips = std::move(clips);
    s.delay = delay;
    return s;
}

// Settings and the save files as a new process has them, with no mixer yet.
class KitSourcesTest : public kit_sound_tests::FreshSettings {};

// One container with sounds of graded priority. Clips last a second, so a sound keeps playing
// through a test unless frames are run for it to end.
class SoundContainerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fixed seed makes the clip and pitch draws the same on each run.
        engine::Random::InitState(11);
        container = &world.CreateGameObject("ui").AddComponent<SoundContainer>();
        // Tests also reach these by position, so the order matters: 1 is "mid", 4 is "coin" and 6
        // is "broken". "empty" and "broken" have the top priority, 9, so a playing sound cannot be
        // what refuses them.
        container->SetSounds({MakeSound("low", 3, {low}), MakeSound("mid", 5, {mid}), MakeSound("high", 7, {high}),
                              MakeSound("zero", 0, {zero}), MakeSound("coin", 0, {coinA, coinB}, 0.5f),
                              MakeSound("empty", 9, {}), MakeSound("broken", 9, {nullptr}, 0.5f)});
        world.Frame(0.0f);  // start step
    }
    engine::AudioSource& Source() { return *container->Source(); }
    const AudioClipPtr& Playing() { return Source().clip(); }

    AudioClipPtr low = Clip("low"), mid = Clip("mid"), high = Clip("high"), zero = Clip("zero");
    AudioClipPtr coinA = Clip("coinA"), coinB = Clip("coinB");
    engine::World world;
    SoundContainer* container = nullptr;
};

}  // namespace

TEST_F(SoundContainerTest, AddsItsAudioSource) { EXPECT_NE(container->GetComponent<engine::AudioSource>(), nullptr); }

// With "mid" (5) playing, "low" (3) is refused, a second "mid" restarts at equal priority, and
// "high" (7) takes over.
TEST_F(SoundContainerTest, OnlyEqualOrHigherPriorityInterruptsAPlayingSound) {
    container->PlaySound("mid");
    ASSERT_EQ(Playing(), mid);
    container->PlaySound("low");
    EXPECT_EQ(Playing(), mid);
    const auto id = Source().playId();
    container->PlaySound("mid");
    EXPECT_NE(Source().playId(), id);
    container->PlaySound("high");
    EXPECT_EQ(Playing(), high);
    EXPECT_TRUE(container->IsPlaying());
    // Once the source has stopped by itself any priority plays.
    for (int i = 0; i < 8; ++i) world.Frame(0.125f);
    EXPECT_FALSE(container->IsPlaying());
    container->PlaySound("zero");
    EXPECT_EQ(Playing(), zero);
    container->StopSound();
    EXPECT_FALSE(container->IsPlaying());
}

TEST_F(SoundContainerTest, CooldownBlocksReplaysUntilItsDelayHasPassed) {
    container->PlaySound("coin");
    const auto first = Source().playId();
    world.Frame(0.125f);
    // The priority equals that of the playing sound, so only the cooldown can refuse this.
    container->PlaySound("coin");
    EXPECT_EQ(Source().playId(), first);
    EXPECT_TRUE(container->IsPlaying());  // the refused play leaves the clip playing
    // 0.125 + 3 x 0.125 = 0.5 s, exactly the delay: the sound is free again at the limit itself,
    // not only beyond it.
    for (int i = 0; i < 3; ++i) world.Frame(0.125f);  // 0.5 s since the play
    container->PlaySound("coin");
    EXPECT_NE(Source().playId(), first);
}

TEST_F(SoundContainerTest, RandomDrawsFollowTheFixedOrder) {
    auto& sounds = container->Sounds();
    sounds[4].pitch = 1.0f;
    sounds[4].pitchRange = 0.5f;
    sounds[4].volume = 0.25f;
    // Pitch spread first, then the clip.
    engine::Rng expected = engine::Random::Global();
    const float pitch = 1.0f + expected.Range(-0.5f, 0.5f);
    // The upper bound of the integer range is excluded, so this gives 0 or 1, one index for each
    // coin clip.
    const int pick = expected.Range(0, 2);
    container->PlaySound("coin");
    EXPECT_FLOAT_EQ(Source().pitch(), pitch);
    EXPECT_FLOAT_EQ(Source().volume(), 0.25f);
    EXPECT_EQ(Playing(), pick == 0 ? coinA : coinB);
    // Equal states after the play mean that PlaySound drew these two numbers and no more.
    EXPECT_EQ(engine::Random::Global().GetState().x, expected.GetState().x);

    struct Case {
        const char* what;
        std::function<void()> call;
        std::uint64_t draws;
    };
    // The cases build on each other. "coin" is still cooling down because no frame has run since
    // its play, and its spread is drawn before the cooldown refuses it. "high" then interrupts it,
    // which is what refuses "mid" at the end. A given pitch saves the spread draw, but the clip is
    // drawn even from a list of one.
    const Case cases[] = {
        {"cooling down: spread only", [&] { container->PlaySound("coin"); }, 1},
        {"unknown id", [&] { container->PlaySound("nope"); }, 0},
        {"no clips", [&] { container->PlaySound("empty"); }, 0},
        {"given pitch: clip only", [&] { container->PlaySound("high", 1.5f); }, 1},
        {"refused by priority", [&] { container->PlaySound("mid"); }, 0},
    };
    for (const Case& c : cases) {
        const auto before = engine::Random::DrawCount();
        c.call();
        EXPECT_EQ(engine::Random::DrawCount() - before, c.draws) << c.what;
    }
    EXPECT_EQ(Playing(), high);
    EXPECT_FLOAT_EQ(Source().pitch(), 1.5f);
    // Equal priority lets "high" replace itself, now with its own volume as well as its own pitch.
    container->PlaySound("high", 0.5f, 0.75f);
    EXPECT_FLOAT_EQ(Source().pitch(), 0.5f);
    EXPECT_FLOAT_EQ(Source().volume(), 0.75f);
}

TEST_F(SoundContainerTest, RefusalsStartNoCooldownButAMissingClipDoes) {
    container->PlaySound("high");
    container->PlaySound("mid");  // refused by priority
    EXPECT_EQ(container->Sounds()[1].cooldown, 0.0f);
    // Priority 9 passes the check against "high", the missing clip is found only after that, and
    // the playing sound must survive it. The cooldown has begun all the same: 0.5 s, and 0.375 s
    // after one step.
    container->PlaySound("broken");  // its only clip is missing
    EXPECT_EQ(Playing(), high);
    EXPECT_EQ(container->Sounds()[6].cooldown, 0.5f);
    world.Frame(0.125f);
    EXPECT_EQ(container->Sounds()[6].cooldown, 0.375f);
}

TEST(SoundEmitterTest, PlaysARandomClipOnAwakeAndRestartsOnPlay) {
    engine::World world;
    engine::Random::InitState(3);
    // Copied before the emitter exists, since its creation already makes the first draw.
    engine::Rng expected = engine::Random::Global();
    const AudioClipPtr a = Clip("a"), b = Clip("b"), c = Clip("c");
    // The fields are filled in by the template, before the emitter wakes; set after Instantiate,
    // playOnAwake would come too late.
    engine::Template tpl("Emitter", [&](engine::GameObject& root) {
        SoundEmitter& e = root.AddComponent<SoundEmitter>();
        e.clips = {a, b, c};
        e.playOnAwake = true;
    });
    engine::GameObject* go = world.Instantiate(tpl);
    ASSERT_NE(go, nullptr);
    SoundEmitter& emitter = *go->GetComponent<SoundEmitter>();
    ASSERT_TRUE(emitter.Source()->isPlaying());
    EXPECT_EQ(emitter.Source()->clip(), (std::vector<AudioClipPtr>{a, b, c})[expected.Range(0, 3)]);
    world.Frame(0.25f);
    const auto id = emitter.Source()->playId();
    emitter.Play();
    EXPECT_NE(emitter.Source()->playId(), id);
    EXPECT_EQ(emitter.Source()->time(), 0.0f);
    // The copy has made one draw, matching the one on waking, so the extra 1 is the draw made by
    // Play().
    EXPECT_EQ(engine::Random::DrawCount(), expected.DrawCount() + 1);
}

TEST(PlayAudioTest, PlaysOnATemporaryObjectRemovedAfterTheClipAndOneSecond) {
    engine::World world;
    // A missing clip must not leave an empty temporary object behind.
    Utils::PlayAudio(nullptr, 0.3f, 1.0f);
    EXPECT_TRUE(world.Objects().empty());

    Utils::PlayAudio(Clip("gate", 0.5f), 0.3f, 1.25f);
    // The temporary object is named after its clip, with "_source" added.
    engine::GameObject* go = world.Find("gate_source");
    ASSERT_NE(go, nullptr);
    const engine::AudioSource* s = go->GetComponent<engine::AudioSource>();
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->volume(), 0.3f);
    EXPECT_FLOAT_EQ(s->pitch(), 1.25f);
    EXPECT_EQ(s->spatialBlend(), 0.0f);
    // No mixer is registered in this test, so the source has no group; the last test covers the
    // other case.
    EXPECT_EQ(s->outputAudioMixerGroup(), nullptr);
    // The lifetime is the clip's length plus one second, 0.5 + 1 = 1.5 s, not shortened by the
    // pitch of 1.25. Eleven steps reach 1.375 s, and the twelfth reaches the limit.
    for (int i = 0; i < 11; ++i) world.Frame(0.125f);  // 1.375 s
    EXPECT_NE(world.Find("gate_source"), nullptr);
    world.Frame(0.125f);  // 1.5 s: length + 1
    EXPECT_EQ(world.Find("gate_source"), nullptr);
}

TEST_F(KitSourcesTest, SourcesTheKitAddsGoThroughTheMixerSoTheSwitchSilencesThem) {
    auto mixer = engine::AudioMixer::Create("Mixer");
    mixer->ExposeVolume("volume", mixer->master());
    // Registered before any of the sources below is added, so that the kit can find the mixer when
    // it sets them up.
    engine::Resources::Register<engine::AudioMixer>("Mixer", mixer);
    engine::World world;
    SoundContainer& bank = world.CreateGameObject("bank").AddComponent<SoundContainer>();
    // The clips in this test last 5 s, so all four sources are still playing when the mix is
    // built.
    bank.SetSounds({MakeSound("click", 0, {Clip("click", 5.0f)})});
    engine::Template emitterTpl("Emitter", [](engine::GameObject& root) {
        SoundEmitter& e = root.AddComponent<SoundEmitter>();
        e.clips = {Clip("hum", 5.0f)};
        e.playOnAwake = true;
    });
    engine::Template musicTpl("Music", [](engine::GameObject& root) {
        root.AddComponent<MusicManager>().music = {Clip("a", 5.0f), Clip("b", 5.0f)};
    });
    SoundEmitter& emitter = *world.Instantiate(emitterTpl)->GetComponent<SoundEmitter>();
    MusicManager& music = *world.Instantiate(musicTpl)->GetComponent<MusicManager>();
    world.Frame(0.02f);  // the music starts its first track
    bank.PlaySound("click");
    Utils::PlayAudio(Clip("gate", 5.0f), 0.3f, 1.0f);
    const engine::GameObject* temporary = world.Find("gate_source");
    ASSERT_NE(temporary, nullptr);

    struct Case {
        const char* who;
        const engine::AudioSource* source;
    };
    const Case cases[] = {{"SoundContainer", bank.Source()},
                          {"SoundEmitter", emitter.Source()},
                          {"MusicManager", music.Source()},
                          {"PlayAudio", temporary->GetComponent<engine::AudioSource>()}};
    for (const Case& c : cases) {
        ASSERT_NE(c.source, nullptr) << c.who;
        EXPECT_TRUE(c.source->isPlaying()) << c.who;
        EXPECT_EQ(c.source->outputAudioMixerGroup(), mixer->master()) << c.who;
    }
    // The setting is changed while the sounds play and has to act on running sources, both ways.
    for (const bool on : {false, true}) {
        Settings::SetSounds(on);
        const engine::AudioMix mix = world.GetSystem<engine::AudioSystem>().BuildMix();
        // Silenced sources stay in the mix as voices, so the count is the same with sounds off.
        // The loop indexes the list and relies on this.
        ASSERT_EQ(mix.voices.size(), std::size(cases));
        for (size_t i = 0; i < mix.voices.size(); ++i) {
            const engine::AudioVoice& v = mix.voices[i];
            // What is heard is the product of the three factors, so the check holds whichever of
            // them the setting brings to zero.
            const float heard = mix.listenerVolume * v.volume * v.mixerGain;
            EXPECT_EQ(heard > 0.0f, on) << "sounds " << (on ? "on" : "off") << ", voice " << i;
        }
    }

    // A source authored on the object keeps the group its author gave it.
    engine::GameObject& authored = world.CreateGameObject("authored");
    // Added before the container, which must take over this source and not add a second. Its group
    // stays null although a mixer is registered by now.
    const engine::AudioSource& own = authored.AddComponent<engine::AudioSource>();
    EXPECT_EQ(authored.AddComponent<SoundContainer>().Source(), &own);
    EXPECT_EQ(own.outputAudioMixerGroup(), nullptr);
}
