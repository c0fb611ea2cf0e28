// The cached main camera and mixer notice when their target is gone.
#include <gtest/gtest.h>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Camera.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "kit/util/Helpers.h"

using namespace engine;
namespace Helpers = Oskvane::GameKit::Utils::Helpers;

namespace {

// The cached camera and mixer are static and would carry over into the next test, so they are
// dropped before and after each one.
class HelpersCache : public ::testing::Test {
protected:
    void SetUp() override { Helpers::ResetForTests(); }
    void TearDown() override {
        Helpers::ResetForTests();
        // The mixer test registers under this name. Left in place, it would be found by a later
        // test that expects none.
        Resources::Unregister("Mixer");
    }
};

// Sets the tag before adding the camera, so the object is already marked as the main camera when
// the component arrives.
Camera& AddCamera(World& world, const char* name) {
    GameObject& go = world.CreateGameObject(name);
    go.SetTag("MainCamera");
    return go.AddComponent<Camera>();
}

}  // namespace

TEST_F(HelpersCache, MainCameraIsCachedUntilDestroyed) {
    World world;
    EXPECT_EQ(Helpers::MainCamera(), nullptr);
    Camera& first = AddCamera(world, "first");
    EXPECT_EQ(Helpers::MainCamera(), &first);  // an empty cache asks again

    Camera& second = AddCamera(world, "second");
    // A second tagged camera does not displace the cached one while that still exists.
    EXPECT_EQ(Helpers::MainCamera(), &first);
    world.Destroy(first.gameObject());
    // Destroy takes effect during the frame. After it the cached camera is gone, and the next call
    // has to search again.
    world.Frame(0.02f);
    EXPECT_EQ(Helpers::MainCamera(), &second);
}

TEST_F(HelpersCache, MainCameraAfterASceneLoadIsTheNewScenes) {
    World world;
    world.RegisterScene("a", [](World& w) { AddCamera(w, "camA"); });
    world.RegisterScene("b", [](World& w) { AddCamera(w, "camB"); });
    // Scenes are loaded by index in the order they were registered, so 0 is "a" and 1 is "b".
    world.LoadSceneNow(0);
    ASSERT_NE(Helpers::MainCamera(), nullptr);
    EXPECT_EQ(Helpers::MainCamera()->gameObject().name(), "camA");
    world.LoadSceneNow(1);
    ASSERT_NE(Helpers::MainCamera(), nullptr);
    EXPECT_EQ(Helpers::MainCamera()->gameObject().name(), "camB");
}

TEST_F(HelpersCache, MixerIsReloadedOnceTheCachedOneIsGone) {
    // Finding nothing must not be remembered, or the mixer registered next would be missed.
    EXPECT_EQ(Helpers::Mixer(), nullptr);
    auto first = AudioMixer::Create("Mixer");
    Resources::Register<AudioMixer>("Mixer", first);
    EXPECT_EQ(Helpers::Mixer(), first);

    // Replaced in the resources while the old one still exists: the cache holds.
    auto second = AudioMixer::Create("Mixer");
    Resources::Register<AudioMixer>("Mixer", second);
    EXPECT_EQ(Helpers::Mixer(), first);

    AudioMixer* firstRaw = first.get();
    // Registering the second mixer took the first one out of the resources, so this was the last
    // reference. The cache must not own its mixer, or the old one would stay alive here.
    first.reset();  // the old mixer is gone now
    const auto now = Helpers::Mixer();
    EXPECT_EQ(now, second);
    // The raw pointer is compared as an address and not followed, since its object no longer
    // exists.
    EXPECT_NE(now.get(), firstRaw);
}
