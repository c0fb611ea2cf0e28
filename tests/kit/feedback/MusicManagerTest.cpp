// The persistent music manager: one instance, random tracks without repeats.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "kit/feedback/MusicManager.h"

using namespace Oskvane::GameKit;
using engine::AudioClip;

namespace {

class MusicManagerTest : public ::testing::Test {
protected:
    // Built as a scene's object is: tracks set before the creation step. nullptr
    // when the copy removed itself.
    MusicManager* Create(int tracks, float seconds = 1.0f, const char* name = "Music") {
        engine::Template tpl(name, [&](engine::GameObject& root) {
            MusicManager& m = root.AddComponent<MusicManager>();
            for (int i = 0; i < tracks; ++i)
                m.music.push_back(AudioClip::CreateSilent("track" + std::to_string(i), seconds, 1, 1000));
        });
        engine::GameObject* go = world.Instantiate(tpl);
        return go ? go->GetComponent<MusicManager>() : nullptr;
    }
    // Indices of the tracks started over `frames` frames of 0.05 s.
    std::vector<int> Run(MusicManager& m, int frames) {
        std::vector<int> picks;
        std::uint64_t lastPlay = 0;
        for (int i = 0; i < frames; ++i) {
            world.Frame(0.05f);
            if (m.Source()->playId() != lastPlay) {
                lastPlay = m.Source()->playId();
                picks.push_back(m.CurrentIndex());
            }
        }
        return picks;
    }
    engine::World world;
};

}  // namespace

TEST_F(MusicManagerTest, SecondCopyRemovesItsObjectAndTheFirstSurvivesSceneLoads) {
    world.RegisterScene("a", [](engine::World&) {});
    world.RegisterScene("b", [](engine::World&) {});
    world.LoadSceneNow(0);
    MusicManager& first = *Create(3);
    EXPECT_EQ(Create(3, 1.0f, "Copy"), nullptr);
    EXPECT_EQ(world.Find("Copy"), nullptr);
    EXPECT_EQ(MusicManager::Instance(), &first);
    world.LoadSceneNow(1);
    EXPECT_EQ(MusicManager::Instance(), &first);
    EXPECT_NE(world.Find("Music"), nullptr);
    engine::World::Current().DestroyImmediate(first.gameObject());
    EXPECT_EQ(MusicManager::Instance(), nullptr);
    MusicManager::Play();  // no live manager: nothing
}

TEST_F(MusicManagerTest, TracksFollowEachOtherWithoutRepeatsBeforeTheirEnd) {
    engine::Random::InitState(5);
    MusicManager& m = *Create(3, 0.5f);
    world.Frame(0.05f);
    ASSERT_TRUE(m.Source()->isPlaying());
    // The next pick comes at length - 0.1 s = 0.4 s: after 0.375 s, not yet; at 0.4375 s, done.
    const auto id = m.Source()->playId();
    for (int i = 0; i < 6; ++i) world.Frame(0.0625f);
    EXPECT_EQ(m.Source()->playId(), id);
    EXPECT_TRUE(m.Source()->isPlaying());
    world.Frame(0.0625f);
    EXPECT_NE(m.Source()->playId(), id);

    const std::vector<int> picks = Run(m, 400);
    ASSERT_GT(picks.size(), 30u);
    for (size_t i = 1; i < picks.size(); ++i) EXPECT_NE(picks[i], picks[i - 1]) << i;
}

TEST_F(MusicManagerTest, AfterPlayOfAnIndexTheNextPickAvoidsIt) {
    for (int seed = 0; seed < 20; ++seed) {
        engine::Random::InitState(seed);
        engine::World local;
        engine::Template tpl("Music", [](engine::GameObject& root) {
            MusicManager& m = root.AddComponent<MusicManager>();
            for (int i = 0; i < 3; ++i) m.music.push_back(AudioClip::CreateSilent("t", 0.5f, 1, 1000));
        });
        engine::GameObject& go = *local.Instantiate(tpl);
        MusicManager& m = *go.GetComponent<MusicManager>();
        local.Frame(0.05f);
        MusicManager::Play(2);
        EXPECT_EQ(m.CurrentIndex(), 2);
        const auto id = m.Source()->playId();
        while (m.Source()->playId() == id) local.Frame(0.05f);
        EXPECT_NE(m.CurrentIndex(), 2) << "seed " << seed;
        local.DestroyImmediate(go);
    }
}

TEST_F(MusicManagerTest, FewerThanTwoTracksNeitherHangsNorFallsSilent) {
    MusicManager& one = *Create(1, 0.5f);
    const std::vector<int> picks = Run(one, 60);  // 3 s: the one track, again and again
    EXPECT_GE(picks.size(), 6u);
    for (int p : picks) EXPECT_EQ(p, 0);
    engine::World::Current().DestroyImmediate(one.gameObject());

    MusicManager& none = *Create(0);
    world.Frame(0.05f);
    EXPECT_FALSE(none.Source()->isPlaying());
    MusicManager::Play();
    MusicManager::Play(0);  // outside the list: ignored
    EXPECT_FALSE(none.Source()->isPlaying());
}

TEST_F(MusicManagerTest, LongFramesDoNotSilenceTheMusic) {
    MusicManager& m = *Create(2, 0.5f);
    world.Frame(0.05f);
    // 0.3 s frames step over the last 0.1 s of a track.
    const std::vector<int> picks = [&] {
        std::vector<int> out;
        std::uint64_t last = m.Source()->playId();
        for (int i = 0; i < 20; ++i) {
            world.Frame(0.3f);
            if (m.Source()->playId() != last) out.push_back(m.CurrentIndex()), last = m.Source()->playId();
        }
        return out;
    }();
    EXPECT_GE(picks.size(), 5u);
}

TEST_F(MusicManagerTest, ATrackWhoseSourceCannotStartWaitsWithoutADrawPerFrame) {
    // Clips that cannot start: the first pick draws, then nothing more.
    engine::Random::InitState(9);
    engine::Template silent("Music", [](engine::GameObject& root) {
        root.AddComponent<MusicManager>().music = {nullptr, nullptr, nullptr};
    });
    MusicManager& broken = *world.Instantiate(silent)->GetComponent<MusicManager>();
    world.Frame(0.05f);
    const auto draws = engine::Random::DrawCount();
    for (int i = 0; i < 20; ++i) world.Frame(0.05f);
    EXPECT_EQ(engine::Random::DrawCount(), draws);
    EXPECT_FALSE(broken.Source()->isPlaying());
    world.DestroyImmediate(broken.gameObject());

    // A source switched off mid-track: one new pick, which then waits for the
    // source and starts, without a draw, once it is switched on again.
    MusicManager& m = *Create(3);
    world.Frame(0.05f);
    m.Source()->SetEnabled(false);
    world.Frame(0.05f);
    const int waiting = m.CurrentIndex();
    const auto afterPick = engine::Random::DrawCount();
    for (int i = 0; i < 10; ++i) world.Frame(0.05f);
    EXPECT_EQ(engine::Random::DrawCount(), afterPick);
    m.Source()->SetEnabled(true);
    world.Frame(0.05f);
    EXPECT_TRUE(m.Source()->isPlaying());
    EXPECT_EQ(m.CurrentIndex(), waiting);
    EXPECT_EQ(m.Source()->clip(), m.music[static_cast<size_t>(waiting)]);
    EXPECT_EQ(engine::Random::DrawCount(), afterPick);
}
