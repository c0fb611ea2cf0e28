// The game's sounds as shipped: every file built into the program decodes,
// every clip the game holds or plays by id is there, the files keep the art
// direction's rules, every source goes through the mixer the sound switch
// drives, and the music plays its tracks in turn without ever decoding them
// where there is no sound device.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "content/CombatContentScene.h"
#include "content/EffectSound.h"
#include "content/Sounds.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioOutput.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Resources.h"
#include "game/combat/Soldier.h"
#include "game/level/Gate.h"
#include "game/level/Wall.h"
#include "game/ui/GameUI.h"
#include "kit/feedback/MusicManager.h"
#include "kit/feedback/SoundContainer.h"
#include "kit/feedback/SoundEmitter.h"
#include "kit/progress/Settings.h"
#include "kit/templates/Effect.h"

namespace harrowmere_embedded {
std::vector<std::pair<std::string_view, std::string_view>> sound_files();
}

using namespace engine;
using namespace Harrowmere;
using namespace Oskvane::GameKit;
namespace Sounds = Harrowmere::Content::Sounds;
using content_test::kDt;

namespace {

float PeakDb(const std::vector<float>& samples, std::size_t from = 0, std::size_t to = SIZE_MAX) {
    float top = 0.0f;
    for (std::size_t i = from; i < std::min(to, samples.size()); ++i) top = std::max(top, std::abs(samples[i]));
    return top > 0.0f ? 20.0f * std::log10(top) : -120.0f;
}

std::vector<std::string_view> EffectNames() {
    std::vector<std::string_view> out = {Sounds::kClick, Sounds::kCoin,       Sounds::kWin,       Sounds::kLose,
                                         Sounds::kBuy,   Sounds::kMerge,      Sounds::kTake,      Sounds::kClaw,
                                         Sounds::kBossSlam, Sounds::kBossDeath, Sounds::kWallBreak, Sounds::kWallBonus,
                                         Sounds::kGateKnock, Sounds::kGateOpen};
    for (const auto* list : {&Sounds::kRifle, &Sounds::kHeavyRifle, &Sounds::kFootstep, &Sounds::kHit, &Sounds::kZombieDeath})
        out.insert(out.end(), std::begin(*list), std::end(*list));
    return out;
}

class GameSounds : public content_test::CombatContent {
protected:
    void LoadGame() {
        Content::RegisterScenes(world);
        world.LoadSceneNow(world.SceneIndexByName("Game"));
        world.Frame(kDt);
    }
    static std::shared_ptr<AudioMixerGroup> Master() { return Resources::Load<AudioMixer>("Mixer")->master(); }
    // The tracks registered anew, as a new process has them: not decoded
    // yet, whatever an earlier test in this process did with them.
    static void FreshMusic() {
        for (const std::string_view name : Sounds::kMusic) Resources::Unregister(std::string(name));
        Content::RegisterSounds();
    }
};

struct CaptureOutput : AudioOutput {
    AudioMix last;
    void Submit(const AudioMix& mix) override { last = mix; }
};

}  // namespace

TEST_F(GameSounds, EveryFileDecodesAndEveryNamedSoundIsRegistered) {
    FreshMusic();
    EXPECT_EQ(Content::RegisterSounds(), static_cast<int>(harrowmere_embedded::sound_files().size()));
    for (const std::string_view name : EffectNames()) {
        SCOPED_TRACE(std::string(name));
        const AudioClipPtr clip = Content::Clip(name);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->channels(), 1);
        EXPECT_EQ(clip->frequency(), 22050);
    }
    const auto tracks = Resources::LoadAll<AudioClip>(Sounds::kMusicFolder);
    ASSERT_EQ(tracks.size(), std::size(Sounds::kMusic));
    for (const std::string_view name : Sounds::kMusic) {
        SCOPED_TRACE(std::string(name));
        const AudioClipPtr track = Content::Clip(name);
        ASSERT_TRUE(track);
        EXPECT_EQ(track->channels(), 2);
        EXPECT_GE(track->length(), 30.0f);
        EXPECT_LE(track->length(), 60.0f);
        EXPECT_FALSE(track->ready()) << "registering a track decodes nothing";
    }
}

TEST_F(GameSounds, EffectsAreShortWhereTheArtSaysPeakNoHigherThanMinusThreeDecibelsAndEndAtRest) {
    struct Limit {
        std::string_view name;
        float maxSeconds;
    };
    const std::vector<Limit> limits = {{Sounds::kClick, 0.05f},         {Sounds::kRifle[0], 0.12f}, {Sounds::kRifle[1], 0.12f},
                                       {Sounds::kHeavyRifle[0], 0.12f}, {Sounds::kHeavyRifle[1], 0.12f},
                                       {Sounds::kWin, 2.0f}};
    for (const Limit& l : limits) EXPECT_LE(Content::Clip(l.name)->length(), l.maxSeconds) << l.name;
    for (const std::string_view name : EffectNames()) {
        SCOPED_TRACE(std::string(name));
        const std::vector<float>& s = Content::Clip(name)->data();
        ASSERT_GT(s.size(), 100u);
        EXPECT_LE(PeakDb(s), -3.0f + 0.01f);
        EXPECT_GE(PeakDb(s), -15.0f) << "loud enough to hear over the music";
        EXPECT_LT(PeakDb(s, s.size() - 22), -40.0f) << "the last millisecond is at rest";
    }
    // The takes of one sound differ, so a burst does not sound like a loop.
    for (const auto* takes : {&Sounds::kRifle, &Sounds::kHeavyRifle, &Sounds::kFootstep, &Sounds::kHit, &Sounds::kZombieDeath})
        EXPECT_NE(Content::Clip((*takes)[0])->data(), Content::Clip((*takes)[1])->data()) << (*takes)[0];
}

TEST_F(GameSounds, TracksSitUnderTheEffectsAndNeverFallSilentWhileTheyPlay) {
    for (const std::string_view name : Sounds::kMusic) {
        SCOPED_TRACE(std::string(name));
        const AudioClipPtr track = Content::Clip(name);
        const std::vector<float>& s = track->data();  // decodes, and waits for it
        ASSERT_EQ(s.size(), track->samples() * 2);
        EXPECT_LE(PeakDb(s), -9.0f) << "well under the effects' -3 dBFS";
        // The manager moves on 0.1 s before the end, onto the next loop's
        // first beat: up to there no 100 ms of the track is at rest (the old
        // songs rang out to silence for their last seconds).
        const std::size_t window = static_cast<std::size_t>(0.1 * track->frequency()) * 2;
        const std::size_t played = s.size() - window;
        float quietest = 0.0f;
        for (std::size_t at = 0; at + window <= played; at += window / 2) quietest = std::min(quietest, PeakDb(s, at, at + window));
        EXPECT_GT(quietest, -30.0f);
        // A source that runs out (a frame longer than 0.1 s) stops at rest.
        EXPECT_LT(PeakDb(s, s.size() - 44), -40.0f);
    }
}

TEST_F(GameSounds, EveryClipTheGameHoldsIsThereAndEveryIdItPlaysIsInItsBank) {
    LoadGame();
    for (int grade = 1; grade <= 9; ++grade) Spawn("Soldiers/Soldier_" + std::to_string(grade), {3.0f * grade, 0.0f, -30.0f});
    std::vector<std::shared_ptr<Template>> effects = Resources::LoadAll<Template>("Effects");
    ASSERT_FALSE(effects.empty());
    int sounding = 0;
    for (const auto& tpl : effects) {
        GameObject* go = world.Instantiate(*tpl, {0.0f, 0.0f, -40.0f}, IdentityRotation());
        ASSERT_NE(go, nullptr);
        const auto* sound = go->GetComponent<Content::EffectSound>();
        if (!sound) continue;
        ++sounding;
        SCOPED_TRACE(tpl->name());
        ASSERT_FALSE(sound->clips.empty());
        // The source goes with the effect: its clip has to end first.
        for (const AudioClipPtr& clip : sound->clips) {
            ASSERT_TRUE(clip);
            EXPECT_LE(clip->length(), go->GetComponent<Effect>()->destroyTime);
        }
        EXPECT_TRUE(go->GetComponent<AudioSource>()->isPlaying());
    }
    EXPECT_GE(sounding, 10);  // the hits, the blows, the deaths, the slam and the wall's debris
    world.Frame(kDt);

    for (const SoundContainer* bank : world.FindObjectsOfType<SoundContainer>(true))
        for (const SoundContainer::Sound& s : bank->Sounds()) {
            EXPECT_FALSE(s.clips.empty()) << s.id;
            for (const AudioClipPtr& c : s.clips) EXPECT_TRUE(c) << s.id;
        }
    for (const SoundEmitter* emitter : world.FindObjectsOfType<SoundEmitter>(true)) {
        EXPECT_FALSE(emitter->clips.empty());
        for (const AudioClipPtr& c : emitter->clips) EXPECT_TRUE(c);
    }
    const std::vector<Soldier*> soldiers = world.FindObjectsOfType<Soldier>(true);
    ASSERT_GE(soldiers.size(), 9u);
    for (const Soldier* s : soldiers) EXPECT_TRUE(s->takeSound);
    const std::vector<Gate*> gates = world.FindObjectsOfType<Gate>(true);
    ASSERT_EQ(gates.size(), 1u);
    EXPECT_TRUE(gates[0]->clip);
    ASSERT_TRUE(gates[0]->doorSound);
    EXPECT_TRUE(gates[0]->doorSound->clip());

    // The ids the game plays by name, on the banks that are asked for them.
    auto holds = [](const SoundContainer* bank, const std::string& id) {
        return bank && std::any_of(bank->Sounds().begin(), bank->Sounds().end(), [&](const auto& s) { return s.id == id; });
    };
    ASSERT_TRUE(GameUI::Instance());
    for (const char* id : {"click", "win", "lose", "coin"}) EXPECT_TRUE(holds(GameUI::Instance()->SoundContainer(), id)) << id;
    for (const Soldier* s : soldiers) EXPECT_TRUE(holds(s->soundContainer.Get(), "footstep"));
}

TEST_F(GameSounds, EverySourceGoesThroughTheMixerSoTheSoundSwitchSilencesItAll) {
    LoadGame();
    auto capture = std::make_shared<CaptureOutput>();
    Audio::SetOutput(capture);
    MusicManager& music = world.CreateGameObject("MusicManager").AddComponent<MusicManager>();
    music.music = Content::Clips(Sounds::kMusic);
    Spawn("Soldiers/Soldier_5", {0.0f, 0.0f, -30.0f});
    for (const char* effect : {"Effects/BulletHit", "Effects/WalkerDeath", "Effects/WallDebris"}) Spawn(effect, {0.0f, 0.0f, -40.0f});
    GameUI::Instance()->Click();
    world.Frame(kDt);

    for (const AudioSource* source : world.FindObjectsOfType<AudioSource>(true))
        EXPECT_EQ(source->outputAudioMixerGroup(), Master()) << source->gameObject().name();
    ASSERT_GE(capture->last.voices.size(), 5u);  // the music, the click, three effects
    const float on = std::pow(10.0f, Settings::MixerVolume / 20.0f);
    for (const AudioVoice& v : capture->last.voices) EXPECT_NEAR(v.mixerGain, on, 1e-5f) << v.clip->name();

    Settings::SetSounds(false);
    world.Frame(kDt);
    ASSERT_FALSE(capture->last.voices.empty());
    for (const AudioVoice& v : capture->last.voices) EXPECT_EQ(v.mixerGain, 0.0f) << v.clip->name();
    Audio::SetOutput(nullptr);
}

TEST_F(GameSounds, TheMusicChangesToTheOtherTrackAtTheEndWithoutEverDecodingHeadless) {
    FreshMusic();
    World bare;
    MusicManager& music = bare.CreateGameObject("MusicManager").AddComponent<MusicManager>();
    music.music = Content::Clips(Sounds::kMusic);
    bare.Frame(0.25f);
    const int first = music.CurrentIndex();
    const AudioClipPtr track = music.Source()->clip();
    ASSERT_TRUE(track);
    int frames = 1;
    while (music.CurrentIndex() == first && frames < 400) {
        bare.Frame(0.25f);
        ++frames;
    }
    EXPECT_EQ(music.CurrentIndex(), 1 - first);
    // Started in the first frame, it played from the second on: the change
    // came in the first frame past the track's length less 0.1 s.
    const float played = static_cast<float>(frames - 1) * 0.25f;
    EXPECT_GE(played, track->length() - 0.1f);
    EXPECT_LT(played, track->length() - 0.1f + 0.25f);
    for (const AudioClipPtr& t : music.music) EXPECT_FALSE(t->ready());
    bare.Quit();
}
