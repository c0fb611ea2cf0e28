/*
 * Opens an SDL window with an OpenGL context and translates SDL's events into engine input. The
 * window must be open before an EventPump is built on it, and must outlive the pump. Each Pump
 * call offers every queued event to the handlers in turn, then applies what the game requested and
 * publishes the drawable size. That size, kept current by RefreshSize, is shared by both classes:
 * pointer positions are scaled and flipped with it.
 */
#include "engine/desktop/Window.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/core/Application.h"
#include "engine/core/World.h"

namespace engine::desktop {

// The context goes before the window it was made for. The null checks let this also clean up after
// an Open that failed halfway.
Window::~Window() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// On failure, whatever was already created stays in the members for the destructor to release.
bool Window::Open(const WindowOptions& options, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("SDL video: ") + SDL_GetError();
        return false;
    }
    // SDL reads these attributes when the window and context are created, so they have to be set
    // first.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // The interface's masks are drawn through the stencil buffer.
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    // With high DPI allowed, the drawable can have more pixels than the window has units, so the
    // two sizes are never interchangeable here.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               std::max(options.width, 1), std::max(options.height, 1), flags);
    if (!window_) {
        error = std::string("window: ") + SDL_GetError();
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        error = std::string("OpenGL 3.3 core context: ") + SDL_GetError();
        return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
    // epoxy encodes the version as major * 10 + minor, so 3.3 reads as 33. The query needs the
    // context made current above.
    if (epoxy_gl_version() < 33) {
        error = "OpenGL 3.3 is not available";
        return false;
    }
    // vsync_ records what the driver accepted, not just what was asked: a refused swap interval
    // leaves it false.
    vsync_ = options.vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!options.vsync) SDL_GL_SetSwapInterval(0);
    RefreshSize();
    return true;
}

void Window::RefreshSize() { SDL_GL_GetDrawableSize(window_, &drawableW_, &drawableH_); }

void Window::Swap() { SDL_GL_SwapWindow(window_); }

// Does nothing without a window or when the state already matches. If SDL refuses the change,
// fullscreen_ keeps its old value. The size is read again at once, so callers need not wait for
// the resize event.
void Window::SetFullscreen(bool on) {
    if (!window_ || on == fullscreen_) return;
    if (CoversDisplayItself()) {
        if (on) Cover();
        else Uncover();
    } else if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        return;
    }
    fullscreen_ = on;
    RefreshSize();
}

bool Window::CoversDisplayItself() {
    // SDL's X11 full screen is a request to the window manager: without one
    // (a bare X server, Xvfb) nothing resizes the window, while SDL takes the
    // display's size as the window's, so the picture was cropped, clicks
    // landed scaled and leaving full screen restored nothing. A borderless
    // window over the display's bounds is full screen with a window manager
    // or without one, and the X server itself reports the new size.
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::string_view(driver) == "x11";
}

void Window::Cover() {
    // The place is saved before anything is changed, because Uncover restores from it.
    SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
    SDL_Rect display;
    // A failed display lookup returns a negative index, which is raised to 0, the first display.
    if (SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(window_), 0), &display) != 0) return;
    SDL_SetWindowBordered(window_, SDL_FALSE);
    SDL_SetWindowPosition(window_, display.x, display.y);
    SDL_SetWindowSize(window_, display.w, display.h);
    SDL_RaiseWindow(window_);
}

// Relies on the place Cover saved; SetFullscreen comes here only while fullscreen_ is set, so
// Cover has run before.
void Window::Uncover() {
    SDL_SetWindowBordered(window_, SDL_TRUE);
    SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
    SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
}

double Window::refreshRate() const {
    SDL_DisplayMode mode;
    const int display = window_ ? SDL_GetWindowDisplayIndex(window_) : 0;
    // SDL gives a refresh rate of 0 when it is unknown; that and a failed query both fall back to
    // 60.
    if (SDL_GetCurrentDisplayMode(std::max(display, 0), &mode) == 0 && mode.refresh_rate > 0) return mode.refresh_rate;
    return 60.0;
}

void GamepadRumble::Rumble(float strength, std::uint32_t milliseconds) {
    if (!controller_) return;
    // Both motors get the same level. Strength is clamped first so the cast stays within 16 bits:
    // 0.5 becomes 32767, and 2.0 becomes 65535.
    const auto level = static_cast<Uint16>(std::clamp(strength, 0.0f, 1.0f) * 0xFFFF);
    SDL_GameControllerRumble(controller_, level, level, milliseconds);
}

EventPump::EventPump(Window& window) : window_(window) {
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    for (int i = 0; i < SDL_NumJoysticks(); ++i) OpenController(i);
    Application::ReportFullScreenSupport(window_.window_ != nullptr);
    Application::ReportFullScreen(window_.fullscreen_);
}

// The rumble sink is shared through rumble() and may outlive the pump, so it lets go of its
// controller before the controllers are closed.
EventPump::~EventPump() {
    Application::ReportFullScreenSupport(false);
    rumble_->SetController(nullptr);
    for (SDL_GameController* c : controllers_) SDL_GameControllerClose(c);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// Takes a device index, not an instance id. A newly opened pad with rumble takes the rumble over
// from an earlier one.
void EventPump::OpenController(int index) {
    if (!SDL_IsGameController(index)) return;
    // SDL also announces the pads present at start-up as added: open each once.
    if (SDL_GameController* open = SDL_GameControllerFromInstanceID(SDL_JoystickGetDeviceInstanceID(index)))
        if (std::find(controllers_.begin(), controllers_.end(), open) != controllers_.end()) return;
    SDL_GameController* c = SDL_GameControllerOpen(index);
    if (!c) return;
    controllers_.push_back(c);
    if (SDL_GameControllerHasRumble(c)) rumble_->SetController(c);
}

void EventPump::CloseController(SDL_JoystickID id) {
    SDL_GameController* gone = SDL_GameControllerFromInstanceID(id);
    // The pad leaves the list before it is closed, so the search below never touches a closed
    // handle. For an unknown id gone is null, and nothing is erased since the list holds no nulls.
    std::erase(controllers_, gone);
    if (gone) SDL_GameControllerClose(gone);
    // The rumble moves to the last pad left that has it.
    SDL_GameController* next = nullptr;
    for (SDL_GameController* c : controllers_)
        if (SDL_GameControllerHasRumble(c)) next = c;
    rumble_->SetController(next);
}

// Scales window units to drawable pixels and flips y. With a 540x960 window over a 1080x1920
// drawable, (270, 240) becomes (540, 1920 - 480) = (540, 1440). The max calls prevent a division
// by zero.
Vector2 EventPump::ToScreen(float x, float y) const {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window_.window_, &ww, &wh);
    const float sx = window_.drawableW_ / static_cast<float>(std::max(ww, 1));
    const float sy = window_.drawableH_ / static_cast<float>(std::max(wh, 1));
    return {x * sx, window_.drawableH_ - y * sy};
}

// Letters and function keys map by offset, so Key must keep A to Z and F1 to F12 consecutive:
// SDLK_c is 2 past SDLK_a and becomes Key::A + 2. When false is returned, out is left untouched.
bool EventPump::MapKey(SDL_Keycode code, Key& out) {
    if (code >= SDLK_a && code <= SDLK_z) {
        out = static_cast<Key>(static_cast<int>(Key::A) + (code - SDLK_a));
        return true;
    }
    if (code >= SDLK_F1 && code <= SDLK_F12) {
        out = static_cast<Key>(static_cast<int>(Key::F1) + (code - SDLK_F1));
        return true;
    }
    switch (code) {
    case SDLK_TAB: out = Key::Tab; return true;
    case SDLK_ESCAPE: out = Key::Escape; return true;
    case SDLK_SPACE: out = Key::Space; return true;
    case SDLK_RETURN: out = Key::Enter; return true;
    case SDLK_BACKSPACE: out = Key::Backspace; return true;
    case SDLK_LEFT: out = Key::Left; return true;
    case SDLK_RIGHT: out = Key::Right; return true;
    case SDLK_UP: out = Key::Up; return true;
    case SDLK_DOWN: out = Key::Down; return true;
    default: return false;
    }
}

bool EventPump::MapPadButton(std::uint8_t button, Key& out) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: out = Key::Left; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: out = Key::Right; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: out = Key::Up; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: out = Key::Down; return true;
    case SDL_CONTROLLER_BUTTON_A: out = Key::Space; return true;
    case SDL_CONTROLLER_BUTTON_START: out = Key::Enter; return true;
    case SDL_CONTROLLER_BUTTON_BACK: out = Key::Escape; return true;
    default: return false;
    }
}

float EventPump::StickValue(std::int16_t raw, bool flip) {
    // -32768 / 32767 falls just below -1, hence the lower bound.
    float v = std::max(static_cast<float>(raw) / 32767.0f, -1.0f);
    if (flip) v = -v;
    const float m = std::abs(v);
    if (m <= kDeadZone) return 0.0f;
    // Rescaling the travel beyond the dead zone avoids a jump at its edge: a raw 20479 is about
    // 0.625, giving (0.625 - 0.25) / 0.75 = 0.5. The sign comes back from v.
    return std::copysign((m - kDeadZone) / (1.0f - kDeadZone), v);
}

bool EventPump::Pump(World& world) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // 1. window: closing, resizing, focus and minimising
        OnWindow(e, world);
        // 2. keys: F11 asks for full screen on or off
        OnKey(e);
        // 3. pointer: the mouse, and the first finger down
        OnMouse(e);
        OnFinger(e);
        // 4. pads: buttons as keys, the left stick, pads coming and going
        OnPad(e);
    }
    // 5. what the game asked of the host during the last frame
    ApplyRequests();
    // Set after the requests, so a full-screen switch made in this call is already in the size.
    Input::SetScreenSize({static_cast<float>(window_.drawableW_), static_cast<float>(window_.drawableH_)});
    return !quit_;
}

// quit_ is never cleared, so once Pump has returned false it keeps doing so. The full-screen state
// is reported on every call, and is the window's real one even if a request was refused.
void EventPump::ApplyRequests() {
    if (Application::QuitRequested()) quit_ = true;
    if (bool on = false; Application::TakeFullScreenRequest(on)) window_.SetFullscreen(on);
    Application::ReportFullScreen(window_.fullscreen_);
}

void EventPump::OnWindow(const SDL_Event& e, World& world) {
    if (e.type == SDL_QUIT) quit_ = true;
    if (e.type != SDL_WINDOWEVENT) return;
    switch (e.window.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESIZED: window_.RefreshSize(); break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: world.SendApplicationFocus(true); break;
    case SDL_WINDOWEVENT_FOCUS_LOST: world.SendApplicationFocus(false); break;
    case SDL_WINDOWEVENT_MINIMIZED: world.SendApplicationPause(true); break;
    case SDL_WINDOWEVENT_RESTORED: world.SendApplicationPause(false); break;
    case SDL_WINDOWEVENT_CLOSE: quit_ = true; break;
    default: break;
    }
}

void EventPump::OnKey(const SDL_Event& e) {
    // Auto-repeats are dropped, so a held key feeds one press and one release.
    if ((e.type != SDL_KEYDOWN && e.type != SDL_KEYUP) || e.key.repeat) return;
    const bool down = e.type == SDL_KEYDOWN;
    // F11 goes through Application like the game's own requests, leaving ApplyRequests to change
    // the window. It is also fed to the game as a key below.
    if (down && e.key.keysym.sym == SDLK_F11) Application::SetFullScreen(!window_.fullscreen_);
    if (Key k; MapKey(e.key.keysym.sym, k)) Input::FeedKey(k, down);
}

// Touches reach SDL as mouse events too; the finger step takes them instead.
void EventPump::OnMouse(const SDL_Event& e) {
    if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP) {
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
        // The state is kept because motion events feed the pointer too and must say whether the
        // button is held.
        mouseDown_ = e.type == SDL_MOUSEBUTTONDOWN;
        Input::FeedPointer(ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)), mouseDown_);
    } else if (e.type == SDL_MOUSEMOTION && e.motion.which != SDL_TOUCH_MOUSEID) {
        Input::FeedPointer(ToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)), mouseDown_);
    }
}

// Only the first finger down drives the pointer, until it lifts.
void EventPump::OnFinger(const SDL_Event& e) {
    if (e.type != SDL_FINGERDOWN && e.type != SDL_FINGERUP && e.type != SDL_FINGERMOTION) return;
    // A second finger fails this test while the first is down, then fails the id match below and
    // is ignored.
    if (e.type == SDL_FINGERDOWN && !fingerDown_) {
        fingerDown_ = true;
        finger_ = e.tfinger.fingerId;
    } else if (!fingerDown_ || e.tfinger.fingerId != finger_) {
        return;
    }
    // Cleared before the feed, so the lift is reported as a release at the finger's last position.
    if (e.type == SDL_FINGERUP) fingerDown_ = false;
    // SDL gives finger positions as fractions of the window, so they scale straight to pixels
    // without ToScreen: y 0.25 of 1920 lands at 1440 from the bottom.
    Input::FeedPointer({e.tfinger.x * window_.drawableW_, (1.0f - e.tfinger.y) * window_.drawableH_}, fingerDown_);
}

void EventPump::OnPad(const SDL_Event& e) {
    switch (e.type) {
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        if (Key k; MapPadButton(e.cbutton.button, k)) Input::FeedKey(k, e.type == SDL_CONTROLLERBUTTONDOWN);
        break;
    case SDL_CONTROLLERAXISMOTION:
        if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) Input::FeedAxis(Axis::LeftX, StickValue(e.caxis.value, false));
        if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) Input::FeedAxis(Axis::LeftY, StickValue(e.caxis.value, true));
        break;
    // For an added pad SDL's which is a device index; for a removed one it is an instance id. The
    // two functions take different numbers.
    case SDL_CONTROLLERDEVICEADDED: OpenController(e.cdevice.which); break;
    case SDL_CONTROLLERDEVICEREMOVED: CloseController(e.cdevice.which); break;
    default: break;
    }
}

}  // namespace engine::desktop
