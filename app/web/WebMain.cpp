// harrowmere in a browser: the same start-up, world and renderer as the
// desktop game, driven by the browser's animation frames instead of a loop
// of its own. The page (web/loader.js) has already mounted and loaded the
// data folder, and holds the lock that keeps a second tab out.
#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "app/Options.h"
#include "app/Session.h"
#include "app/Startup.h"
#include "app/StatusFile.h"
#include "engine/audio/AudioOutput.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/desktop/GlRenderer.h"
#include "engine/desktop/SdlAudio.h"
#include "engine/desktop/Window.h"
#include "engine/platform/Platform.h"
#include "engine/platform/android/EmulatedAndroid.h"
#include "engine/platform/web/WebPage.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderBackend.h"
#include "kit/progress/SaveLoad.h"

namespace {

// The data folder the page mounts on IndexedDB.
constexpr const char* kDataFolder = "/data";
// A frame after the page was in the background counts as one frame, not
// as the whole time away (which passive income measures on its own).
constexpr double kMaxFrameSeconds = 0.1;

// Hands the page the game's state, as --status-file writes it, when it changed.
EM_JS(void, harrowmere_publish_status, (const char* json), {
    Module.harrowmereStatusJson = UTF8ToString(json);
});
// The page's frame statistics (window.harrowmere.frames): for each frame the
// time since the previous one and the time its work took, in ms, and the
// scale the performance scaler drew the scene at.
EM_JS(void, harrowmere_frame_stats, (double sinceLastMs, double workMs, double scale), {
    const frames = Module.harrowmereFrames || (Module.harrowmereFrames = []);
    if (frames.length < 100000) frames.push([sinceLastMs, workMs, scale]);
});
EM_JS(void, harrowmere_first_frame, (), {
    if (Module.onFirstFrame) Module.onFirstFrame();
});
// Module.harrowmereAutoplay = N before the game starts: the bot plays N runs
// in the page, as --autoplay does on the desktop (for the page's figures).
EM_JS(int, harrowmere_autoplay_runs, (), { return Module.harrowmereAutoplay | 0; });
// Module.harrowmereRecord before the game starts (?record): the session is
// recorded as --record records it, from the saves it starts on.
EM_JS(int, harrowmere_record_requested, (), { return Module.harrowmereRecord ? 1 : 0; });
// The ended recording's bytes and final line, for window.harrowmere.endRecording.
EM_JS(void, harrowmere_publish_recording, (const std::uint8_t* bytes, size_t size, const char* finalLine), {
    Module.harrowmereRecording = HEAPU8.slice(bytes, bytes + size);
    Module.harrowmereFinalLine = UTF8ToString(finalLine);
});
// The canvas's size in CSS pixels, which the window is opened at.
EM_JS(int, harrowmere_css_width, (), { return Module.canvas.clientWidth || window.innerWidth; });
EM_JS(int, harrowmere_css_height, (), { return Module.canvas.clientHeight || window.innerHeight; });

// What the performance scaler measures on the web. The browser draws in
// another process, so a frame's GPU time shows only as the wait until the
// next animation frame: a frame that kept the display's beat costs its own
// work, one that missed it the whole interval (but for the first frame
// after the page was away, which waited for nothing the game did).
class PageFrameTiming final : public engine::FrameTimingSource {
public:
    void Add(double intervalMs, double workMs) {
        const bool kept = intervalMs <= kBeatMs || intervalMs > kAwayMs;
        latest_.push_front({kept ? workMs : intervalMs, 0.0});
        if (latest_.size() > kKept) latest_.pop_back();
    }
    void Capture() override { captured_ = latest_; }
    unsigned GetLatest(unsigned count, engine::FrameTiming* out) override {
        unsigned n = 0;
        for (; n < count && n < captured_.size(); ++n) out[n] = captured_[n];
        return n;
    }

private:
    static constexpr double kBeatMs = 17.5;  // a 60 Hz display's frame, and a little
    static constexpr double kAwayMs = 250.0;
    static constexpr size_t kKept = 64;
    std::deque<engine::FrameTiming> latest_, captured_;
};

struct Game {
    engine::desktop::Window window;
    std::unique_ptr<engine::desktop::GlRenderer> renderer;
    std::unique_ptr<engine::desktop::EventPump> pump;
    PageFrameTiming timing;
    std::shared_ptr<engine::desktop::SdlAudioOutput> audio;
    engine::World world;
    std::string lastStatus;
    double lastFrame = 0.0;
    long long frames = 0;
    int pendingBack = 0;  // frames the back gesture's Escape stays down
    std::unique_ptr<app::Autoplay> bot;
    std::optional<app::SessionRecording> recording;
    bool ended = false;  // the world has quit: the page's session is over
};

Game* game = nullptr;

void Frame() {
    Game& g = *game;
    const double now = emscripten_get_now() / 1000.0;
    const double since = g.frames == 0 ? 1.0 / 60.0 : now - g.lastFrame;
    const double dt = std::clamp(since, 0.0, kMaxFrameSeconds);
    g.lastFrame = now;
    g.pump->Pump(g.world);
    if (g.pendingBack > 0 && --g.pendingBack == 0) engine::Input::FeedKey(engine::Key::Escape, false);
    g.renderer->SetDrawableSize(g.window.drawableWidth(), g.window.drawableHeight());
    g.renderer->BeginFrame();
    const bool bot = g.bot && g.frames > 0 && !g.bot->Done();
    if (bot) g.bot->BeforeFrame(g.world);
    g.world.Frame(static_cast<float>(dt));
    if (bot) g.bot->AfterFrame();
    g.window.Swap();
    g.renderer->EndFrame();
    ++g.frames;
    const double sinceLastMs = since * 1000.0, workMs = emscripten_get_now() - now * 1000.0;
    g.timing.Add(sinceLastMs, workMs);
    harrowmere_frame_stats(sinceLastMs, workMs, engine::ScalableBufferManager::widthScaleFactor());
    if (std::string status = app::ScreenStatusJson(g.world); status != g.lastStatus) {
        g.lastStatus = std::move(status);
        harrowmere_publish_status(g.lastStatus.c_str());
    }
    if (g.frames == 2) harrowmere_first_frame();  // the boot's frame, then the game's first
}

bool Open(Game& g, const app::AppOptions& options) {
    std::string error;
    engine::desktop::WindowOptions wo;
    wo.width = options.width;
    wo.height = options.height;
    if (!g.window.Open(wo, error)) {
        std::fprintf(stderr, "harrowmere: %s\n", error.c_str());
        return false;
    }
    g.renderer = std::make_unique<engine::desktop::GlRenderer>();
    if (!g.renderer->Init(error)) {
        std::fprintf(stderr, "harrowmere: renderer: %s\n", error.c_str());
        return false;
    }
    engine::RenderSystem::SetBackend(g.renderer.get());
    engine::FrameTimingManager::SetSource(&g.timing);
    engine::Graphics::SetCurrentResolution({g.window.drawableWidth(), g.window.drawableHeight(), 60.0});
    g.pump = std::make_unique<engine::desktop::EventPump>(g.window);
    if (auto* device = dynamic_cast<engine::android::EmulatedAndroid*>(&engine::android::Bridge()))
        device->SetRumbleSink(engine::web::MakeVibrator(g.pump->rumble()));
    engine::Input::SetScreenSize(
        {static_cast<float>(g.window.drawableWidth()), static_cast<float>(g.window.drawableHeight())});
    g.audio = engine::desktop::SdlAudioOutput::Open(error);
    if (g.audio)
        engine::Audio::SetOutput(g.audio);
    else
        engine::Log::Info("No sound device (" + error + "); audio plays silently.");
    return true;
}

}  // namespace

// Called by the page (web/site/loader.js).
extern "C" {

void harrowmere_keep_sdl_helpers();  // app/web/library.js

// The page left view (tab switch, screen off) or came back: as the desktop's
// focus loss and minimising, which pause a run and flush the saves; then
// the saves go to IndexedDB at once, since a hidden page may never run again.
EMSCRIPTEN_KEEPALIVE void harrowmere_visibility(int hidden) {
    if (!game || game->ended) return;
    game->world.SendApplicationFocus(hidden == 0);
    game->world.SendApplicationPause(hidden != 0);
    if (hidden) {
        Oskvane::GameKit::SaveLoad::Flush();
        engine::web::SyncNow();
    }
}

// The browser's back gesture: Escape, which opens or closes the pause menu.
EMSCRIPTEN_KEEPALIVE void harrowmere_back() {
    if (!game || game->ended || game->pendingBack > 0) return;
    engine::Input::FeedKey(engine::Key::Escape, true);
    game->pendingBack = 2;
}

// Ends the session being recorded as closing the desktop's window ends one
// (the world quits, and its last clock readings and saves are in the
// recording), and hands the page its bytes; false without a recording.
EMSCRIPTEN_KEEPALIVE int harrowmere_end_recording() {
    if (!game || game->ended || !game->recording) return 0;
    emscripten_cancel_main_loop();
    game->world.Quit();
    game->ended = true;
    const std::string line = app::StatusJson();
    app::PrintFinalLine(line);
    const std::vector<std::uint8_t> bytes = game->recording->End();
    game->recording.reset();
    harrowmere_publish_recording(bytes.data(), bytes.size(), line.c_str());
    engine::web::SyncNow();
    return 1;
}

}  // extern "C"

int main() {
    harrowmere_keep_sdl_helpers();
    app::AppOptions options;
    options.dataDir = kDataFolder;
    options.width = std::max(harrowmere_css_width(), 1);
    options.height = std::max(harrowmere_css_height(), 1);
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The page's own keys (reload, zoom) keep working; the game's are taken.
    SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
    if (SDL_Init(0) != 0) {
        std::fprintf(stderr, "harrowmere: SDL: %s\n", SDL_GetError());
        return 1;
    }
    game = new Game();  // lives as long as the page
    if (!Open(*game, options)) return 1;
    game->world.GetSystem<engine::RenderSystem>();
    if (harrowmere_record_requested()) game->recording.emplace(options);
    std::string error;
    if (!app::RunStartup(game->world, options, error)) {
        std::fprintf(stderr, "harrowmere: %s\n", error.c_str());
        return 2;
    }
    if (engine::web::StorageRefused()) engine::Log::Warning("storage refused: progress will not be kept");
    Oskvane::GameKit::SaveLoad::SetWrittenHook(
        [](Oskvane::GameKit::SaveLoad::File, std::span<const std::uint8_t>) { engine::web::ScheduleSync(); });
    engine::web::ScheduleSync();  // the defaults a first start wrote
    if (const int runs = harrowmere_autoplay_runs(); runs > 0) {
        game->bot = std::make_unique<app::Autoplay>(runs, 1.0f / 60.0f);
        game->bot->onRun = app::RunLinePrinter(options);
    }
    emscripten_set_main_loop(Frame, 0, false);
    return 0;
}
