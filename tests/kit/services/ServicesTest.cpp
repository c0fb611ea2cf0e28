/*
 * Checks how Services passes events to the analytics and attribution clients, flushes analytics on
 * a timer and on pause, and activates the social SDK. Recording clients are installed in place of
 * real ones, and scene loads create the component. Events go through static calls that need no
 * instance, while the timer and the activation depend on the living component.
 */
#include <gtest/gtest.h>

#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/platform/services/ServiceClients.h"
#include "kit/services/Services.h"

using namespace Oskvane::GameKit;
namespace svc = engine::services;

namespace {

class ServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto a = std::make_unique<svc::RecordingAnalytics>();
        auto s = std::make_unique<svc::RecordingSocial>();
        auto t = std::make_unique<svc::RecordingAttribution>();
        // The raw pointers are taken before ownership moves to the installed slots; they dangle
        // once TearDown installs null.
        analytics = a.get();
        social = s.get();
        attribution = t.get();
        svc::InstallAnalytics(std::move(a));
        svc::InstallSocial(std::move(s));
        svc::InstallAttribution(std::move(t));
        Services::ResetForTests();
        world.RegisterScene("A", [](engine::World& w) { w.CreateGameObject("Services").AddComponent<Services>(); });
        world.RegisterScene("B", [](engine::World& w) { w.CreateGameObject("Services2").AddComponent<Services>(); });
    }
    void TearDown() override {
        Services::ResetForTests();
        svc::InstallAnalytics(nullptr);
        svc::InstallSocial(nullptr);
        svc::InstallAttribution(nullptr);
    }
    void RunSeconds(float s) {
        // Steps of 0.1 s. Adding 0.5 rounds to the nearest count, so 4.9 s gives 49 frames even if
        // the product falls just short of 49.
        for (int i = 0; i < static_cast<int>(s * 10 + 0.5f); ++i) world.Frame(0.1f);
    }

    engine::World world;
    svc::RecordingAnalytics* analytics = nullptr;
    svc::RecordingSocial* social = nullptr;
    svc::RecordingAttribution* attribution = nullptr;
};

}  // namespace

// Analytics events wait in a buffer for the next flush, whereas attribution events are sent at
// once.
TEST_F(ServicesTest, EventsReachClientsWithoutAnInstance) {
    EXPECT_FALSE(Services::IsEnabled());
    Services::AnalyticsEvent("e", {{"k", 1}});
    Services::AttributionEvent("a", {{"x", "y"}});
    EXPECT_EQ(analytics->buffered.size(), 1u);
    EXPECT_EQ(attribution->sent.size(), 1u);
    EXPECT_EQ(Services::Instance(), nullptr);
}

TEST_F(ServicesTest, FlushesEveryFiveSecondsAndActivatesSocialSdk) {
    world.LoadSceneNow(0);
    Services* s = Services::Instance();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(social->inits, 1);
    EXPECT_FALSE(s->Launched());
    // Initialisation is asynchronous: activation and Launched() follow only when it completes.
    social->Complete();
    EXPECT_EQ(social->activations, 1);
    EXPECT_TRUE(s->Launched());

    Services::AnalyticsEvent("e", {});
    RunSeconds(4.9f);
    EXPECT_EQ(analytics->sends, 0);
    RunSeconds(0.2f);
    EXPECT_EQ(analytics->sends, 1);
    EXPECT_EQ(analytics->sent.size(), 1u);
    RunSeconds(5.0f);
    // The timer sends again at 10 s although no event was added since the last flush.
    EXPECT_EQ(analytics->sends, 2);
}

TEST_F(ServicesTest, SecondInstanceInALaterSceneIsGoneAtOnce) {
    world.LoadSceneNow(0);
    Services* first = Services::Instance();
    world.LoadSceneNow(1);
    EXPECT_EQ(Services::Instance(), first);
    EXPECT_EQ(world.Find("Services2"), nullptr);
    EXPECT_NE(world.Find("Services"), nullptr);  // survived the scene load
    RunSeconds(5.1f);
    EXPECT_EQ(analytics->sends, 1);  // one timer, not two
}

TEST_F(ServicesTest, PauseFlushesResumeAlsoActivates) {
    world.LoadSceneNow(0);
    social->Complete();
    // Completing the initialisation has already activated once, so the checks compare with this
    // count.
    const int activations = social->activations;
    world.SendApplicationPause(true);
    EXPECT_EQ(analytics->sends, 1);
    EXPECT_EQ(social->activations, activations);
    world.SendApplicationPause(false);
    EXPECT_EQ(analytics->sends, 2);
    EXPECT_EQ(social->activations, activations + 1);
}
