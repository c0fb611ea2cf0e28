/*
 * Drives Performancer frame by frame with scripted timings and checks the render scale, target
 * frame rate and shadow setting it chooses. CPU and GPU time are added and set against a budget of
 * 16.6 ms; the ratio, clamped to the range 0.6 to 1, goes to ScalableBufferManager. After a change
 * a hold-off delay has to run out before the scale may move again. The instance, FrameTime and the
 * graphics settings are global state, so the fixture resets them around each test, and tests that
 * build several components reset them in between.
 */
#include <gtest/gtest.h>

#include <deque>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Graphics.h"
#include "kit/services/Performancer.h"

using namespace engine;
using Oskvane::GameKit::Performancer;

namespace {

// Hands out scripted timings; each capture makes the next scripted frame the newest.
class ScriptedTimings : public FrameTimingSource {
public:
    std::deque<FrameTiming> script;
    // Newest first, so index 0 is the latest timing. It stays empty while `supported` is false,
    // which makes GetLatest return 0.
    std::deque<FrameTiming> captured;
    bool supported = true;
    void Capture() override {
        if (!supported || script.empty()) return;
        captured.push_front(script.front());
        script.pop_front();
    }
    // Returns how many entries were written, which can be fewer than asked for; the rest of `out`
    // is left untouched.
    unsigned GetLatest(unsigned count, FrameTiming* out) override {
        unsigned n = 0;
        for (; n < count && n < captured.size(); ++n) out[n] = captured[n];
        return n;
    }
    void Push(double cpu, double gpu, int times = 1) {
        for (int i = 0; i < times; ++i) script.push_back({cpu, gpu});
    }
};

struct PerformancerTest : ::testing::Test {
    void SetUp() override {
        Performancer::ResetForTests();
        Graphics::Reset();
        ScalableBufferManager::Reset();
        QualitySettings::SetShadows(ShadowQuality::All);
        // The manager is given the address of a fixture member, so TearDown has to take it out
        // again before the fixture is destroyed.
        FrameTimingManager::SetSource(&timings);
        Log::SetEcho(false);
    }
    void TearDown() override {
        FrameTimingManager::SetSource(nullptr);
        Performancer::ResetForTests();
        Log::SetEcho(true);
    }
    Performancer& Create() { return world.CreateGameObject("Performancer").AddComponent<Performancer>(); }

    ScriptedTimings timings;
    World world;
};

TEST_F(PerformancerTest, TargetFrameRateFollowsDisplayWithAFloorOf60) {
    struct Case {
        double refresh;
        int expected;
    };
    // Refresh rates below 60, such as 50 and 59.94, are raised to 60; higher ones are taken as
    // they are.
    for (const Case c : {Case{50.0, 60}, Case{59.94, 60}, Case{60.0, 60}, Case{90.0, 90}, Case{144.0, 144}}) {
        Performancer::ResetForTests();
        Graphics::SetCurrentResolution({540, 960, c.refresh});
        World w;
        w.CreateGameObject("P").AddComponent<Performancer>();
        EXPECT_EQ(Graphics::targetFrameRate(), c.expected) << c.refresh;
    }
}

TEST_F(PerformancerTest, LowestTierSwitchesShadowsOff) {
    Graphics::SetActiveTier(2);
    Create();
    EXPECT_EQ(QualitySettings::shadows(), ShadowQuality::All);
    // Without this the second component would find the first one's instance and remove itself
    // before it could look at the tier.
    Performancer::ResetForTests();
    Graphics::SetActiveTier(1);
    World w;
    w.CreateGameObject("P").AddComponent<Performancer>();
    EXPECT_EQ(QualitySettings::shadows(), ShadowQuality::Disable);
}

TEST_F(PerformancerTest, SecondCopyRemovesItsWholeObject) {
    GameObject& parent = world.CreateGameObject("Parent");
    GameObject& firstGo = world.CreateGameObject("First", &parent.transform());
    Performancer& first = firstGo.AddComponent<Performancer>();
    EXPECT_EQ(Performancer::Instance(), &first);
    EXPECT_EQ(firstGo.transform().parent(), nullptr);  // detached to survive scene loads

    GameObject& secondGo = world.CreateGameObject("Second");
    // A handle is needed to ask about the object afterwards: adding the component destroys it, and
    // `secondGo` must not be used from then on.
    const Handle<GameObject> second(secondGo);
    secondGo.AddComponent<Performancer>();
    EXPECT_FALSE(second);
    EXPECT_EQ(Performancer::Instance(), &first);
}

// Capturing begins with frame 3, and a measurement needs two timings, so until then FrameTime
// stays 0 and the scale stays 1.
TEST_F(PerformancerTest, FirstTwoFramesMeasureNothingAndScaleStaysOne) {
    timings.Push(30.0, 10.0, 10);
    Performancer& p = Create();
    world.Frame(0.016f);
    world.Frame(0.016f);
    EXPECT_TRUE(timings.captured.empty());
    EXPECT_DOUBLE_EQ(Performancer::FrameTime, 0.0);
    EXPECT_FLOAT_EQ(p.WidthScale(), 1.0f);
    world.Frame(0.016f);  // the first capture; still fewer than two timings
    EXPECT_EQ(timings.captured.size(), 1u);
}

// The message carries the frame number and is repeated for each frame from the third on. Missing
// timings must leave the scale alone, not count as a very fast frame.
TEST_F(PerformancerTest, NoTimingSupportLogsTheSkipEveryMeasuredFrame) {
    timings.supported = false;
    LogCapture log;
    Performancer& p = Create();
    for (int i = 0; i < 5; ++i) world.Frame(0.016f);
    EXPECT_FALSE(log.Contains("Skipping frame 2, didn't get enough frame timings."));
    EXPECT_TRUE(log.Contains("Skipping frame 3, didn't get enough frame timings."));
    EXPECT_TRUE(log.Contains("Skipping frame 5, didn't get enough frame timings."));
    EXPECT_EQ(log.Count("Skipping frame 4, didn't get enough frame timings."), 1);
    EXPECT_DOUBLE_EQ(Performancer::FrameTime, 0.0);
    EXPECT_FLOAT_EQ(p.WidthScale(), 1.0f);
    EXPECT_FLOAT_EQ(ScalableBufferManager::widthScaleFactor(), 1.0f);
}

TEST_F(PerformancerTest, SlowFramesClampToMinimumThenRecoverAfterHoldOff) {
    // Frame 3 captures the first timing and frame 4 the second, whose entry 0 is 40 ms.
    timings.Push(30.0, 10.0, 4);
    // Fast frames of 6 + 4 = 10 ms follow the four slow ones. Captures go on during the hold-off,
    // so these are the newest by the time the scale may change again.
    timings.Push(6.0, 4.0, 100);
    Performancer& p = Create();
    for (int i = 0; i < 4; ++i) world.Frame(0.05f);
    EXPECT_FLOAT_EQ(p.WidthScale(), 1.0f);  // frame 4 still saw the old (zero) time
    world.Frame(0.05f);                     // frame 5: 40 ms measured
    EXPECT_DOUBLE_EQ(Performancer::FrameTime, 40.0);
    // 16.6 / 40 gives 0.415, which is raised to the minimum of 0.6.
    EXPECT_FLOAT_EQ(p.WidthScale(), 0.6f);
    EXPECT_FLOAT_EQ(p.HeightScale(), 0.6f);
    EXPECT_FLOAT_EQ(ScalableBufferManager::widthScaleFactor(), 0.6f);
    EXPECT_FLOAT_EQ(ScalableBufferManager::heightScaleFactor(), 0.6f);
    EXPECT_FLOAT_EQ(p.Delay(), 0.25f);

    // Hold-off: 0.25 s in frames of 1/16 s, then the 10 ms frames scale back up.
    for (int i = 0; i < 4; ++i) world.Frame(0.0625f);
    // Four frames of 1/16 s use up the 0.25 s exactly. The frame that brings the delay to zero
    // still keeps the scale; only the next one changes it.
    EXPECT_FLOAT_EQ(p.WidthScale(), 0.6f);
    EXPECT_FLOAT_EQ(p.Delay(), 0.0f);
    world.Frame(0.0625f);
    EXPECT_DOUBLE_EQ(Performancer::FrameTime, 10.0);
    EXPECT_FLOAT_EQ(p.WidthScale(), 1.0f);
    EXPECT_FLOAT_EQ(ScalableBufferManager::widthScaleFactor(), 1.0f);
    // Scaling up (16.6 / 10, capped at 1) is followed by a longer hold-off than scaling down, 0.75
    // s against 0.25 s.
    EXPECT_FLOAT_EQ(p.Delay(), 0.75f);
}

TEST_F(PerformancerTest, ScaleFollowsBudgetRatioWithoutHoldOffWhenUnchanged) {
    // The sums are 16, 20 and 33.2 ms. They give ratios of 1.0375, clamped to 1, then 0.83, used
    // as it is, and 0.5, raised to 0.6.
    struct Case {
        double cpu, gpu;
        float scale;
        float delay;
    };
    // 16 ms is just inside the budget: clamped to 1, no resize, no hold-off.
    for (const Case c : {Case{8.0, 8.0, 1.0f, 0.0f}, Case{15.0, 5.0, 16.6f / 20.0f, 0.25f}, Case{20.0, 13.2, 0.6f, 0.25f}}) {
        Performancer::ResetForTests();
        ScalableBufferManager::Reset();
        ScriptedTimings local;
        local.Push(c.cpu, c.gpu, 10);
        FrameTimingManager::SetSource(&local);
        World w;
        Performancer& p = w.CreateGameObject("P").AddComponent<Performancer>();
        // Frame 5 is the first whose measurement can move the scale.
        for (int i = 0; i < 5; ++i) w.Frame(0.016f);
        EXPECT_NEAR(p.WidthScale(), c.scale, 1e-6f) << c.cpu + c.gpu;
        EXPECT_NEAR(ScalableBufferManager::widthScaleFactor(), c.scale, 1e-6f);
        EXPECT_FLOAT_EQ(p.Delay(), c.delay);
        // `local` dies at the end of this round, so the manager must stop pointing to it.
        FrameTimingManager::SetSource(&timings);
    }
}

TEST_F(PerformancerTest, FpsIsThousandOverFrameTime) {
    Performancer::FrameTime = 16.6;
    EXPECT_NEAR(Performancer::FPS(), 60.24, 0.01);
}

}  // namespace
