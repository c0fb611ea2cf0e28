#pragma once
// The SDL2 window with its OpenGL 3.3 core context, and the event pump that
// turns SDL events into engine input: mouse and first touch as the pointer
// (y up from the bottom-left), keys, gamepads (buttons as keys, the left
// stick as an axis), focus, minimising and quit. The pump is the host side
// of engine::Application: it applies the game's full-screen and quit
// requests and reports the window's state back.
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Input.h"
#include "engine/platform/android/EmulatedAndroid.h"

namespace engine {
class World;
}

namespace engine::desktop {

struct WindowOptions {
    std::string title = "Harrowmere";
    int width = 540;
    int height = 960;
    bool vsync = true;
    bool hidden = false;
};

class Window {
public:
    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Initialises SDL video, opens the window and makes its context current.
    bool Open(const WindowOptions& options, std::string& error);
    void Swap();
    // Full screen over the window's display, or back to the window as it was.
    void SetFullscreen(bool on);
    bool fullscreen() const { return fullscreen_; }

    int drawableWidth() const { return drawableW_; }
    int drawableHeight() const { return drawableH_; }
    double refreshRate() const;
    bool vsync() const { return vsync_; }

    SDL_Window* handle() const { return window_; }

private:
    friend class EventPump;
    void RefreshSize();
    // Whether full screen is a borderless window over the display (X11)
    // rather than SDL's request to a window manager.
    static bool CoversDisplayItself();
    void Cover();
    void Uncover();

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    int drawableW_ = 0, drawableH_ = 0;
    bool vsync_ = false;
    bool fullscreen_ = false;
    SDL_Rect windowed_{0, 0, 0, 0};  // the window's place before it covered the display
};

// Plays the emulated vibrator's pulses on the first gamepad with rumble.
class GamepadRumble final : public android::RumbleSink {
public:
    void Rumble(float strength, std::uint32_t milliseconds) override;
    void SetController(SDL_GameController* c) { controller_ = c; }

private:
    SDL_GameController* controller_ = nullptr;
};

class EventPump {
public:
    explicit EventPump(Window& window);
    ~EventPump();

    // Drains SDL's queue into the engine; window notifications go to `world`;
    // then applies the game's full-screen request. False once the run is to
    // end: the window closed, or the game asked to quit.
    bool Pump(World& world);
    const std::shared_ptr<GamepadRumble>& rumble() const { return rumble_; }

    // SDL key code to engine key; false for keys the engine has no name for.
    static bool MapKey(SDL_Keycode code, Key& out);
    // Gamepad button to engine key: the D-pad as arrows, A as Space, Start as
    // Enter, Back as Escape.
    static bool MapPadButton(std::uint8_t button, Key& out);
    // A stick reading (SDL's -32768 to 32767, y down) as the engine's axis
    // value: y up, 0 inside the dead zone, rising from there to ±1 at the end.
    static float StickValue(std::int16_t raw, bool flip);
    static constexpr float kDeadZone = 0.25f;  // of the stick's travel

private:
    // The pump's steps; each takes the events of its kind and passes over the rest.
    void OnWindow(const SDL_Event& e, World& world);
    void OnKey(const SDL_Event& e);
    void OnMouse(const SDL_Event& e);
    void OnFinger(const SDL_Event& e);
    void OnPad(const SDL_Event& e);
    void ApplyRequests();

    void OpenController(int index);
    void CloseController(SDL_JoystickID id);
    Vector2 ToScreen(float x, float y) const;  // window coordinates -> pixels, y up

    Window& window_;
    bool quit_ = false;
    bool mouseDown_ = false;
    SDL_FingerID finger_ = 0;
    bool fingerDown_ = false;
    std::vector<SDL_GameController*> controllers_;
    std::shared_ptr<GamepadRumble> rumble_ = std::make_shared<GamepadRumble>();
};

}  // namespace engine::desktop
