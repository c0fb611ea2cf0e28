#include "app/desktop/Desktop.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <stb_image_write.h>

#include "app/Autoplay.h"
#include "app/ColdStart.h"
#include "app/DesktopPreferences.h"
#include "app/SimulatedFrameTiming.h"
#include "app/Startup.h"
#include "app/StatusFile.h"
#include "content/Boot.h"
#include "engine/audio/AudioOutput.h"
#include "engine/core/Application.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/desktop/GlRenderer.h"
#include "engine/desktop/SdlAudio.h"
#include "engine/desktop/Window.h"
#include "engine/platform/Files.h"
#include "engine/platform/IoResult.h"
#include "engine/platform/Platform.h"
#include "engine/platform/ProcessMemory.h"
#include "engine/platform/StopSignal.h"
#include "engine/platform/android/EmulatedAndroid.h"
#include "engine/render/Font.h"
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

double MsSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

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
// A screenshot's frames are timed as the headless ones are: the picture must
// not depend on how fast this machine drew the first frames.
struct BackendScope {
    BackendScope(engine::desktop::GlRenderer& r, const AppOptions& options) : simulated(options.frameTime) {
        engine::RenderSystem::SetBackend(&r);
        if (options.screenshot.empty())
            engine::FrameTimingManager::SetSource(&r);
        else
            engine::FrameTimingManager::SetSource(&simulated);
    }
    ~BackendScope() {
        engine::RenderSystem::SetBackend(nullptr);
        engine::FrameTimingManager::SetSource(nullptr);
        engine::Audio::SetOutput(nullptr);
    }
    SimulatedFrameTiming simulated;
};

// The sound device, opened on a thread of its own: finding out that there is
// none can take SDL a tenth of a second, which the first frame need not wait
// for. Until it is installed the audio model plays on the null output, so
// nothing is lost but the sound of the first frames. Started once SDL's video
// and controller subsystems are up, so that the two threads never initialise
// SDL subsystems at the same time.
class DeviceAudio {
public:
    DeviceAudio()
        : pending_(std::async(std::launch::async, [] {
              Opened opened;
              opened.output = engine::desktop::SdlAudioOutput::Open(opened.error);
              SDL_TLSCleanup();  // SDL frees its per-thread state only for threads it made
              return opened;
          })) {}
    // Between frames: installs the device once it is open.
    void Poll() {
        if (!pending_.valid() || pending_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
        Opened opened = pending_.get();
        if (opened.output)
            engine::Audio::SetOutput(opened.output);
        else
            engine::Log::Info("No sound device (" + opened.error + "); audio plays silently.");
    }

private:
    struct Opened {
        std::shared_ptr<engine::desktop::SdlAudioOutput> output;
        std::string error;
    };
    std::future<Opened> pending_;  // its destructor waits for the thread
};

// Frame-time figures of the run, for --stats.
struct FrameStats {
    std::vector<double> cpu, gpu, wall, render, swap, scale;

    void Add(engine::desktop::GlRenderer& renderer, double wallMs, double swapMs) {
        // The scene's resolution the frame was drawn at, as the performance scaler set it.
        scale.push_back(engine::ScalableBufferManager::widthScaleFactor());
        swap.push_back(swapMs);
        render.push_back(renderer.lastRenderMs());
        cpu.push_back(renderer.lastCpuMs());
        for (double g : renderer.TakeResolvedGpuMs()) gpu.push_back(g);
        wall.push_back(wallMs);
    }
    void Print(long long rendered, const engine::desktop::GlRenderer& renderer) const {
        std::printf("{\"framesRendered\":%lld,\"cpuMedianMs\":%.3f,\"cpuP95Ms\":%.3f,\"gpuMedianMs\":%.3f,"
                    "\"gpuP95Ms\":%.3f,\"frameMedianMs\":%.3f,\"frameP95Ms\":%.3f,\"renderMedianMs\":%.3f,"
                    "\"swapMedianMs\":%.3f,\"sceneScaleMedian\":%.3f,\"gpuTimer\":%s,"
                    "\"renderer\":\"%s\",\"tier\":%d,\"peakRssKb\":%ld}\n",
                    rendered, Percentile(cpu, 0.5), Percentile(cpu, 0.95), Percentile(gpu, 0.5), Percentile(gpu, 0.95),
                    Percentile(wall, 0.5), Percentile(wall, 0.95), Percentile(render, 0.5), Percentile(swap, 0.5),
                    Percentile(scale, 0.5),
                    renderer.hasGpuTimer() ? "true" : "false", renderer.rendererName().c_str(),
                    engine::Graphics::activeTier(), engine::ProcessMemory::ProcessPeakKb());
    }
};

// What the frame loop works with.
struct Run {
    Run(const AppOptions& o, engine::desktop::Window& w, engine::desktop::GlRenderer& r, engine::desktop::EventPump& p,
        DeviceAudio& a, engine::World& wo)
        : options(o), window(w), renderer(r), pump(p), audio(a), world(wo) {}
    const AppOptions& options;
    engine::desktop::Window& window;
    engine::desktop::GlRenderer& renderer;
    engine::desktop::EventPump& pump;
    DeviceAudio& audio;
    engine::World& world;
    bool scripted = false;
    long long frames = -1;  // -1: until the window closes
    long long rendered = 0;
    bool shotTaken = false;
    int code = 0;
    FrameStats stats;
    std::optional<Autoplay> bot;  // --autoplay: plays in the game scene once the boot is done
    std::optional<StatusFile> status;  // --status-file
    int keyShots = 0;                  // pictures taken with F12
    bool fullScreen = false;           // as last remembered in the desktop preferences
};

// Pace interactive runs to the target frame rate (the display's when unset).
// With a vsync that blocks, the frame is already long enough and this returns
// at once; under Xvfb it keeps the loop from spinning.
void Pace(const Run& run, Clock::time_point start) {
    if (run.scripted) return;
    const int target = engine::Graphics::targetFrameRate() > 0 ? engine::Graphics::targetFrameRate()
                                                               : static_cast<int>(run.window.refreshRate());
    if (target <= 0) return;
    const auto budget = std::chrono::duration<double>(1.0 / target);
    std::this_thread::sleep_until(start + std::chrono::duration_cast<Clock::duration>(budget));
}

void TakeScreenshot(Run& run) {
    run.shotTaken = true;
    if (const engine::IoStatus shot = WritePng(run.options.screenshot, run.renderer); !shot) {
        std::fprintf(stderr, "harrowmere: %s\n", shot.error().message.c_str());
        run.code = 1;
    }
}

// F12: the frame as a PNG in the data folder's "screenshots", numbered from
// 1 in each session; written under another name first, so a reader never
// meets half a file.
void TakeKeyShot(Run& run) {
    const std::string dir = engine::Platform::PersistentDataPath() + "/screenshots";
    const std::string path = dir + "/shot-" + std::to_string(++run.keyShots) + ".png";
    engine::IoStatus shot = engine::Files::CreateDirectories(dir);
    if (shot) shot = WritePng(path + ".part", run.renderer);
    if (shot && std::rename((path + ".part").c_str(), path.c_str()) != 0)
        shot = engine::IoError{engine::IoErrorKind::Failed, "could not name " + path};
    if (!shot) engine::Log::Warning("screenshot not written: " + shot.error().message);
    else std::fprintf(stderr, "harrowmere: screenshot %s\n", path.c_str());
}

// Full screen, turned on or off by F11 or the menu, is kept for the next
// interactive start. Scripted runs (pictures, measurements) leave it alone.
void RememberFullScreen(Run& run) {
    if (run.scripted || run.window.fullscreen() == run.fullScreen) return;
    run.fullScreen = run.window.fullscreen();
    DesktopPreferences prefs = DesktopPreferences::Load(engine::Platform::PersistentDataPath());
    prefs.fullScreen = run.fullScreen;
    if (const engine::IoStatus saved = prefs.Save(engine::Platform::PersistentDataPath()); !saved)
        engine::Log::Warning("desktop preferences not saved: " + saved.error().message);
}

void RunFrames(Run& run) {
    const int boot = run.world.SceneIndexByName(Harrowmere::Content::kBootScene);
    bool booted = false;
    Clock::time_point last = Clock::now();
    // A stop signal ends the loop as closing the window does.
    while ((run.frames < 0 || run.rendered < run.frames) && !(run.bot && run.bot->Done()) &&
           !engine::StopSignal::Received()) {
        const Clock::time_point start = Clock::now();
        const float real = std::chrono::duration<float>(start - last).count();
        last = start;
        const bool booting = run.world.ActiveSceneIndex() == boot;
        // 1. input, and the sound device once it is open
        if (!run.pump.Pump(run.world)) break;
        RememberFullScreen(run);
        run.audio.Poll();
        const bool keyShot = engine::Input::GetKeyDown(engine::Key::F12);
        // 2. the world's frame, drawn
        run.renderer.SetDrawableSize(run.window.drawableWidth(), run.window.drawableHeight());
        run.renderer.BeginFrame();
        if (run.bot && !booting) run.bot->BeforeFrame(run.world);
        run.world.Frame(run.scripted ? run.options.frameTime : (run.rendered == 0 ? 1.0f / 60.0f : real));
        if (run.bot && !booting) run.bot->AfterFrame();
        ++run.rendered;
        if (!run.options.screenshot.empty() && run.rendered == run.frames) TakeScreenshot(run);
        if (keyShot) TakeKeyShot(run);
        if (run.status) run.status->Write(run.world);
        // 3. shown
        const Clock::time_point swapStart = Clock::now();
        run.window.Swap();
        run.renderer.EndFrame();
        run.stats.Add(run.renderer, MsSince(start), MsSince(swapStart));
        // 4. the first interactive frame ends a cold-start measurement
        if (run.options.exitAfterFirstFrame && !booted) {
            ColdStart::Get().Mark(booting ? "bootFrame" : "firstFrame");
            booted = !booting;
            if (booted) break;
        }
        Pace(run, start);
    }
}

bool InitSdl() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_Init(0) == 0) return true;
    std::fprintf(stderr, "harrowmere: SDL: %s\n", SDL_GetError());
    return false;
}

bool OpenWindow(const AppOptions& options, bool scripted, engine::desktop::Window& window) {
    engine::desktop::WindowOptions wo;
    wo.width = options.width;
    wo.height = options.height;
    wo.vsync = !scripted;  // scripted runs measure the work, not the display
    std::string error;
    if (!window.Open(wo, error)) {
        std::fprintf(stderr, "harrowmere: %s\n", error.c_str());
        return false;
    }
    ColdStart::Get().Mark("window");
    return true;
}

bool StartRenderer(engine::desktop::GlRenderer& renderer) {
    std::string error;
    if (!renderer.Init(error)) {
        std::fprintf(stderr, "harrowmere: renderer: %s\n", error.c_str());
        return false;
    }
    ColdStart::Get().Mark("renderer");
    return true;
}

// The pad's rumble plays the phone's vibrations; input is in window pixels.
void ConnectInput(const engine::desktop::Window& window, engine::desktop::EventPump& pump) {
    using namespace engine;
    if (auto* device = dynamic_cast<android::EmulatedAndroid*>(&android::Bridge())) device->SetRumbleSink(pump.rumble());
    Input::SetScreenSize({static_cast<float>(window.drawableWidth()), static_cast<float>(window.drawableHeight())});
}

bool StartWorld(engine::World& world, const AppOptions& options) {
    world.GetSystem<engine::RenderSystem>();
    std::string error;
    if (!RunStartup(world, options, error)) {
        std::fprintf(stderr, "harrowmere: %s\n", error.c_str());
        return false;
    }
    ColdStart::Get().Mark("startup");
    return true;
}

// What the frames are asked to do: how many (a scripted run's), the bot, the status file.
void PlanFrames(Run& run, bool scripted) {
    const AppOptions& options = run.options;
    run.scripted = scripted;
    run.frames = options.frames >= 0 ? options.frames : (options.screenshot.empty() ? -1 : 60);
    if (options.seconds >= 0) run.frames = static_cast<long long>(options.seconds / options.frameTime + 0.5);
    if (!options.statusFile.empty()) run.status.emplace(options.statusFile);
    if (options.autoplay) {
        run.bot.emplace(options.levels > 0 ? options.levels : 1, options.frameTime);
        run.bot->onRun = RunLinePrinter(options);
    }
}

// Full screen if the last interactive run left it so.
void RestoreFullScreen(Run& run) {
    if (run.scripted || !DesktopPreferences::Load(engine::Platform::PersistentDataPath()).fullScreen) return;
    engine::Application::SetFullScreen(true);
    run.fullScreen = true;
}

// The world quits; the run's failures are said, each making the code 1.
int EndRun(Run& run) {
    const AppOptions& options = run.options;
    int code = run.code;
    if (run.status && run.status->Failed()) {
        std::fprintf(stderr, "harrowmere: the status file '%s' could not be written\n", options.statusFile.c_str());
        code = 1;
    }
    if (run.bot && !run.bot->Failure().empty()) {
        std::fprintf(stderr, "harrowmere: the bot stopped: %s\n", run.bot->Failure().c_str());
        code = 1;
    }
    if (options.exitAfterFirstFrame) {
        std::printf("%s\n", ColdStart::Get().Json().c_str());
        std::fflush(stdout);  // the figure is now, not after the tear-down
    }
    run.world.Quit();
    // The window said so while it was open; the exit code says it to whoever started the game.
    if (const int errors = SaveErrors(); errors > 0) {
        std::fprintf(stderr, "harrowmere: %d saves did not reach the disk (see the warnings above)\n", errors);
        code = 1;
    }
    // A run that ended before its screenshot frame (window closed, no
    // frames asked for) has not done what it was asked.
    if (!options.screenshot.empty() && !run.shotTaken) {
        std::fprintf(stderr, "harrowmere: the run ended after %lld frames, before its screenshot; nothing written\n",
                     run.rendered);
        code = 1;
    }
    if (options.stats) run.stats.Print(run.rendered, run.renderer);
    return code;
}

// The run with its window open (RunDesktop shuts SDL down after it): the
// window, its renderer, the backends, the world, then the frames. A return
// at any step tears down what stands, in the reverse order.
int RunWindowed(const AppOptions& options) {
    using namespace engine;
    const bool scripted = options.frames >= 0 || options.seconds >= 0 || !options.screenshot.empty();
    // The interface's font bakes while the window opens.
    Font::PrepareDefault();
    if (!InitSdl()) return 1;
    desktop::Window window;
    if (!OpenWindow(options, scripted, window)) return 1;
    desktop::GlRenderer renderer;
    if (!StartRenderer(renderer)) return 1;
    // Drawing, input, then the sound device on its thread.
    BackendScope scope(renderer, options);
    Graphics::SetCurrentResolution({window.drawableWidth(), window.drawableHeight(), window.refreshRate()});
    desktop::EventPump pump(window);
    ConnectInput(window, pump);
    DeviceAudio audio;
    World world;
    if (!StartWorld(world, options)) return 2;
    Run run(options, window, renderer, pump, audio, world);
    PlanFrames(run, scripted);
    RestoreFullScreen(run);
    RunFrames(run);
    return EndRun(run);
}

}  // namespace

int RunDesktop(const AppOptions& options) {
    const int code = RunWindowed(options);
    SDL_Quit();  // after every window, context and device of the run is gone
    return code;
}

}  // namespace app
