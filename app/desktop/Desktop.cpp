#include "app/desktop/Desktop.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include <stb_image_write.h>

#include "app/Autoplay.h"
#include "app/Startup.h"
#include "content/Showcase.h"
#include "engine/audio/AudioOutput.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/desktop/GlRenderer.h"
#include "engine/desktop/SdlAudio.h"
#include "engine/desktop/Window.h"
#include "engine/platform/IoResult.h"
#include "engine/platform/ProcessMemory.h"
#include "engine/platform/android/EmulatedAndroid.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderBackend.h"

namespace app {

namespace {

using Clock = std::chrono::steady_clock;

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    const size_t i = static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}

engine::IoStatus WritePng(const std::string& path, engine::desktop::GlRenderer& renderer) {
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    if (!renderer.ReadPixels(rgba, w, h)) return engine::IoError{engine::IoErrorKind::Failed, "could not read the frame back"};
    // Opaque: the window's alpha channel carries no meaning.
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    if (!stbi_write_png(path.c_str(), w, h, 4, rgba.data(), w * 4))
        return engine::IoError{engine::IoErrorKind::Failed, "could not write " + path};
    return {};
}

// Installs the backends for the life of the run and takes them out again.
struct BackendScope {
    explicit BackendScope(engine::desktop::GlRenderer& r) {
        engine::RenderSystem::SetBackend(&r);
        engine::FrameTimingManager::SetSource(&r);
    }
    ~BackendScope() {
        engine::RenderSystem::SetBackend(nullptr);
        engine::FrameTimingManager::SetSource(nullptr);
        engine::Audio::SetOutput(nullptr);
    }
};

}  // namespace

// The run with its window open; RunDesktop shuts SDL down after it.
static int RunWindowed(const AppOptions& options);

int RunDesktop(const AppOptions& options) {
    const int code = RunWindowed(options);
    SDL_Quit();  // after every window, context and device of the run is gone
    return code;
}

static int RunWindowed(const AppOptions& options) {
    using namespace engine;
    // The bot's runs are scripted too: fixed frame times, so the game plays as headless.
    const bool scripted = options.frames >= 0 || options.seconds >= 0 || !options.screenshot.empty() || options.autoplay;
    long long frames = options.frames >= 0 ? options.frames : (options.screenshot.empty() ? -1 : 60);
    if (options.seconds >= 0) frames = static_cast<long long>(options.seconds / options.frameTime + 0.5);

    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_Init(0) != 0) {
        std::fprintf(stderr, "harrowmere: SDL: %s\n", SDL_GetError());
        return 1;
    }
    // Nothing below returns before the window, renderer and world are torn down in order.
    int code = 0;
    {
        desktop::Window window;
        desktop::WindowOptions wo;
        wo.width = options.width;
        wo.height = options.height;
        wo.vsync = !scripted;  // scripted runs measure the work, not the display
        std::string error;
        if (!window.Open(wo, error)) {
            std::fprintf(stderr, "harrowmere: %s\n", error.c_str());
            return 1;
        }
        desktop::GlRenderer renderer;
        if (!renderer.Init(error)) {
            std::fprintf(stderr, "harrowmere: renderer: %s\n", error.c_str());
            return 1;
        }
        BackendScope scope(renderer);
        Graphics::SetCurrentResolution({window.drawableWidth(), window.drawableHeight(), window.refreshRate()});
        if (auto audio = desktop::SdlAudioOutput::Open(error))
            Audio::SetOutput(audio);
        else
            Log::Info("No sound device (" + error + "); audio plays silently.");

        desktop::EventPump pump(window);
        if (auto* device = dynamic_cast<android::EmulatedAndroid*>(&android::Bridge())) device->SetRumbleSink(pump.rumble());
        Input::SetScreenSize({static_cast<float>(window.drawableWidth()), static_cast<float>(window.drawableHeight())});

        World world;
        world.GetSystem<RenderSystem>();
        // The window opens on the showcase until the game's own screens exist;
        // the bot plays the game scene.
        AppOptions startOptions = options;
        if (startOptions.scene.empty() && !options.autoplay) startOptions.scene = Harrowmere::Content::kShowcaseScene;
        std::optional<Autoplay> autoplay;
        if (options.autoplay) {
            autoplay.emplace(options.levels > 0 ? options.levels : 1, options.frameTime);
            autoplay->onRun = RunLinePrinter(options);
        }
        if (!RunStartup(world, startOptions, error)) {
            std::fprintf(stderr, "harrowmere: %s\n", error.c_str());
            return 2;
        }

        std::vector<double> cpu, gpu, wall, render, swap;
        long long rendered = 0;
        bool shotTaken = false;
        Clock::time_point last = Clock::now();
        while ((frames < 0 || rendered < frames) && !(autoplay && autoplay->Done())) {
            const Clock::time_point start = Clock::now();
            const float real = std::chrono::duration<float>(start - last).count();
            last = start;
            if (!pump.Pump(world)) break;
            renderer.SetDrawableSize(window.drawableWidth(), window.drawableHeight());
            renderer.BeginFrame();
            if (autoplay) autoplay->BeforeFrame(world);
            world.Frame(scripted ? options.frameTime : (rendered == 0 ? 1.0f / 60.0f : real));
            if (autoplay) autoplay->AfterFrame();
            ++rendered;
            if (!options.screenshot.empty() && rendered == frames) {
                shotTaken = true;
                if (const IoStatus shot = WritePng(options.screenshot, renderer); !shot) {
                    std::fprintf(stderr, "harrowmere: %s\n", shot.error().message.c_str());
                    code = 1;
                }
            }
            const Clock::time_point swapStart = Clock::now();
            window.Swap();
            renderer.EndFrame();
            swap.push_back(std::chrono::duration<double, std::milli>(Clock::now() - swapStart).count());
            render.push_back(renderer.lastRenderMs());
            cpu.push_back(renderer.lastCpuMs());
            for (double g : renderer.TakeResolvedGpuMs()) gpu.push_back(g);
            wall.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());

            // Pace interactive runs to the target frame rate (the display's
            // when unset). With a vsync that blocks, the frame is already long
            // enough and this returns at once; under Xvfb it keeps the loop from spinning.
            if (!scripted) {
                const int target = Graphics::targetFrameRate() > 0 ? Graphics::targetFrameRate()
                                                                   : static_cast<int>(window.refreshRate());
                if (target > 0) {
                    const auto budget = std::chrono::duration<double>(1.0 / target);
                    std::this_thread::sleep_until(start + std::chrono::duration_cast<Clock::duration>(budget));
                }
            }
        }
        world.Quit();
        // A run that ended before its screenshot frame (window closed, no
        // frames asked for) has not done what it was asked.
        if (!options.screenshot.empty() && !shotTaken) {
            std::fprintf(stderr, "harrowmere: the run ended after %lld frames, before its screenshot; nothing written\n",
                         rendered);
            code = 1;
        }
        if (options.stats) {
            std::printf("{\"framesRendered\":%lld,\"cpuMedianMs\":%.3f,\"cpuP95Ms\":%.3f,\"gpuMedianMs\":%.3f,"
                        "\"gpuP95Ms\":%.3f,\"frameMedianMs\":%.3f,\"frameP95Ms\":%.3f,\"renderMedianMs\":%.3f,"
                        "\"swapMedianMs\":%.3f,\"gpuTimer\":%s,"
                        "\"renderer\":\"%s\",\"tier\":%d,\"peakRssKb\":%ld}\n",
                        rendered, Percentile(cpu, 0.5), Percentile(cpu, 0.95), Percentile(gpu, 0.5),
                        Percentile(gpu, 0.95), Percentile(wall, 0.5), Percentile(wall, 0.95), Percentile(render, 0.5),
                        Percentile(swap, 0.5),
                        renderer.hasGpuTimer() ? "true" : "false", renderer.rendererName().c_str(),
                        Graphics::activeTier(), ProcessMemory::ProcessPeakKb());
        }
    }
    return code;
}

}  // namespace app
