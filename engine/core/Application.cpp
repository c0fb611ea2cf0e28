/*
 * Passes wishes and reports between the game and its host through one shared state. The game sets
 * the quit flag or a full-screen wish; the host reads them and reports back what it supports and
 * shows.
 */
#include "engine/core/Application.h"

#include <optional>

namespace engine {

namespace {
struct HostState {
    bool quit = false;
    bool canFullScreen = false;
    bool fullScreen = false;
    // Empty means no wish is pending, which differs from a wish to leave full screen (false). A
    // newer wish replaces one not yet taken.
    std::optional<bool> fullScreenRequest;
};
HostState& S() {
    static HostState s;
    return s;
}
}  // namespace

void Application::Quit() { S().quit = true; }
bool Application::QuitRequested() { return S().quit; }
bool Application::CanFullScreen() { return S().canFullScreen; }
bool Application::FullScreen() { return S().fullScreen; }
void Application::SetFullScreen(bool on) { S().fullScreenRequest = on; }

void Application::ReportFullScreenSupport(bool supported) { S().canFullScreen = supported; }
void Application::ReportFullScreen(bool on) { S().fullScreen = on; }

// Taking the wish clears it, so it is handed out once; with none pending, `on` is left as it was.
bool Application::TakeFullScreenRequest(bool& on) {
    if (!S().fullScreenRequest) return false;
    on = *S().fullScreenRequest;
    S().fullScreenRequest.reset();
    return true;
}

void Application::Reset() { S() = HostState{}; }

}  // namespace engine
