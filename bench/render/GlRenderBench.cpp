#include <benchmark/benchmark.h>

#include <string>

#include "content/Showcase.h"
#include "engine/core/Input.h"
#include "engine/core/World.h"
#include "engine/desktop/GlRenderer.h"
#include "engine/desktop/Window.h"
#include "engine/render/RenderBackend.h"

using namespace engine;

// One desktop frame of the showcase at 540 × 960 as the game runs it: the
// world frame with the GL renderer's passes in its render phase, then the
// swap. Needs a display (run it under xvfb-run for Mesa's software renderer);
// without one it reports an error instead of a figure.
static void BM_ShowcaseFrameGl(benchmark::State& state) {
    desktop::Window window;
    desktop::WindowOptions options;
    options.vsync = false;  // measure the work, not the display
    std::string error;
    if (!window.Open(options, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    desktop::GlRenderer renderer;
    if (!renderer.Init(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    RenderSystem::SetBackend(&renderer);
    Input::SetScreenSize({static_cast<float>(window.drawableWidth()), static_cast<float>(window.drawableHeight())});
    {
        World world;
        world.GetSystem<RenderSystem>();
        Harrowmere::Content::RegisterShowcase(world);
        world.LoadSceneNow(world.SceneIndexByName(Harrowmere::Content::kShowcaseScene));
        const auto frame = [&] {
            renderer.SetDrawableSize(window.drawableWidth(), window.drawableHeight());
            renderer.BeginFrame();
            world.Frame(1.0f / 60.0f);
            window.Swap();
            renderer.EndFrame();
        };
        for (int i = 0; i < 30; ++i) frame();
        double renderMs = 0.0;
        for (auto _ : state) {
            frame();
            renderMs += renderer.lastRenderMs();
        }
        state.counters["render_ms"] = benchmark::Counter(renderMs, benchmark::Counter::kAvgIterations);
        state.SetLabel(renderer.rendererName());
    }
    RenderSystem::SetBackend(nullptr);
}
BENCHMARK(BM_ShowcaseFrameGl)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
