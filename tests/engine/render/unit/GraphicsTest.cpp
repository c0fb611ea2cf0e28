/*
 * Checks render state that outlives a single test: buffer scale, frame timing source, tier, target
 * frame rate, fog distances and the installed backend. The state is reached through static calls,
 * so the tests put it back to its defaults or to null to keep one from colouring the next. The
 * last test runs a real World and has a component and a backend write to one log, which turns the
 * order inside a frame into something comparable.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/World.h"
#include "engine/render/Graphics.h"
#include "engine/render/Lighting.h"
#include "engine/render/RenderBackend.h"

using namespace engine;

TEST(ScalableBufferManager, ClampsAndIgnoresNonFiniteFactors) {
    ScalableBufferManager::Reset();
    ScalableBufferManager::ResizeBuffers(0.6f, 0.7f);
    EXPECT_FLOAT_EQ(ScalableBufferManager::widthScaleFactor(), 0.6f);
    EXPECT_FLOAT_EQ(ScalableBufferManager::heightScaleFactor(), 0.7f);
    ScalableBufferManager::ResizeBuffers(std::numeric_limits<float>::quiet_NaN(), 0.5f);
    EXPECT_FLOAT_EQ(ScalableBufferManager::widthScaleFactor(), 0.6f);
    // Both ends of the range in one call: 5 comes down to 1 and 0 comes up to 0.1.
    ScalableBufferManager::ResizeBuffers(5.0f, 0.0f);
    EXPECT_FLOAT_EQ(ScalableBufferManager::widthScaleFactor(), 1.0f);
    EXPECT_FLOAT_EQ(ScalableBufferManager::heightScaleFactor(), 0.1f);
    ScalableBufferManager::Reset();
}

TEST(FrameTimingManager, WithoutASourceThereAreNoTimings) {
    FrameTimingManager::SetSource(nullptr);
    FrameTiming t[2];
    FrameTimingManager::CaptureFrameTimings();
    EXPECT_EQ(FrameTimingManager::GetLatestTimings(2, t), 0u);
}

TEST(Graphics, TierIsClampedAndTargetFrameRateHasADefault) {
    Graphics::Reset();
    EXPECT_EQ(Graphics::targetFrameRate(), -1);
    // Zero is not kept as a rate; it reads back as the default, -1.
    Graphics::SetTargetFrameRate(0);
    EXPECT_EQ(Graphics::targetFrameRate(), -1);
    Graphics::SetActiveTier(0);
    EXPECT_EQ(Graphics::activeTier(), 1);
    Graphics::SetActiveTier(9);
    EXPECT_EQ(Graphics::activeTier(), 3);
    Graphics::Reset();
}

TEST(RenderSettings, FogDistancesStayOrdered) {
    RenderSettings::Reset();
    // A reversed pair keeps its start of 30 and gets an end beyond it; the last check relies on
    // that 30.
    RenderSettings::SetFogDistances(30.0f, 10.0f);
    EXPECT_GT(RenderSettings::fogEndDistance(), RenderSettings::fogStartDistance());
    RenderSettings::SetFogDistances(-5.0f, std::numeric_limits<float>::infinity());
    EXPECT_FLOAT_EQ(RenderSettings::fogStartDistance(), 30.0f);  // the infinite pair was ignored
    RenderSettings::Reset();
}

namespace {
// The log must be set before the first frame, since LateUpdate dereferences it unchecked.
struct Probe : Component {
    std::vector<std::string>* log = nullptr;
    void LateUpdate() override { log->push_back("late"); }
};
struct Backend : RenderBackend {
    std::vector<std::string>* log = nullptr;
    void Render(World&) override { log->push_back("render"); }
};
}  // namespace

TEST(RenderSystem, DrawsOncePerFrameAfterLateUpdateOnlyWithABackend) {
    std::vector<std::string> log;
    World world;
    RenderSystem& rs = world.GetSystem<RenderSystem>();
    world.CreateGameObject("p").AddComponent<Probe>().log = &log;
    world.Frame(0.016f);
    EXPECT_EQ(rs.framesRendered(), 0);  // headless: nothing installed

    Backend backend;
    backend.log = &log;
    RenderSystem::SetBackend(&backend);
    log.clear();
    world.Frame(0.016f);
    world.Frame(0.016f);
    // The backend is a local of this test, so it is uninstalled before it goes out of scope.
    RenderSystem::SetBackend(nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"late", "render", "late", "render"}));
    EXPECT_EQ(rs.framesRendered(), 2);
}
