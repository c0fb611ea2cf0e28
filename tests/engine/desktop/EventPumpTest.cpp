// The event pump on SDL events pushed straight into SDL's queue. The window
// is never opened, so every position maps to the origin; what is checked is
// which events become keys, pointer changes and window notices, and which
// end the loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/Input.h"
#include "engine/core/World.h"
#include "engine/desktop/Window.h"

using namespace engine;
using PointerType = PointerEvent::Type;

namespace {

// Turns the world's focus and pause callbacks into words, kept in order of arrival for comparison
// with a case's list.
class NoticeLog : public Component {
public:
    std::vector<std::string> notices;
    void OnApplicationFocus(bool focused) override { notices.push_back(focused ? "focus" : "focus lost"); }
    void OnApplicationPause(bool paused) override { notices.push_back(paused ? "pause" : "resume"); }
};

// SDL_Event is a union whose type says which member is valid, so each helper below sets the type
// first and then fills the matching member.
SDL_Event Event(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
}

// SDL sets repeat to nonzero on the presses it generates while a key is held down; zero is a real
// press.
SDL_Event KeyEvent(Uint32 type, SDL_Keycode sym, Uint8 repeat = 0) {
    SDL_Event e = Event(type);
    e.key.keysym.sym = sym;
    e.key.repeat = repeat;
    return e;
}

SDL_Event PadButton(Uint8 button) {
    SDL_Event e = Event(SDL_CONTROLLERBUTTONDOWN);
    e.cbutton.button = button;
    return e;
}

// SDL also makes mouse events out of touches and marks them with SDL_TOUCH_MOUSEID in which. The
// default 0 stands for an ordinary mouse.
SDL_Event MouseButton(Uint32 type, Uint8 button, Uint32 which = 0) {
    SDL_Event e = Event(type);
    e.button.button = button;
    e.button.which = which;
    return e;
}

// The id tells fingers apart, so a case can interleave two of them.
SDL_Event Finger(Uint32 type, SDL_FingerID id) {
    SDL_Event e = Event(type);
    e.tfinger.fingerId = id;
    return e;
}

// All window notices share one event type; the kind sits in a field of its own.
SDL_Event WindowEvent(Uint8 event) {
    SDL_Event e = Event(SDL_WINDOWEVENT);
    e.window.event = event;
    return e;
}

// Events go into the queue together and are handled by a single Pump. The other fields give the
// complete result, so an empty list means that nothing of that sort may appear.
struct Case {
    const char* what;
    std::vector<SDL_Event> events;
    // What Pump returns: false tells the loop to end.
    bool keepsRunning;
    std::vector<Key> held;
    std::vector<PointerType> pointer;
    std::vector<std::string> notices;
};

}  // namespace

TEST(EventPump, SdlEventsBecomeKeysPointerChangesAndWindowNotices) {
    // In the finger case, finger 1 yields Down, Move and Up, while everything from finger 2 is
    // dropped. Its last motion comes after finger 1 has lifted and still yields nothing: a finger
    // that was already down does not take over the pointer.
    const std::vector<Case> cases = {
        {"a key press holds the key", {KeyEvent(SDL_KEYDOWN, SDLK_a)}, true, {Key::A}, {}, {}},
        {"a release ends the hold", {KeyEvent(SDL_KEYDOWN, SDLK_a), KeyEvent(SDL_KEYUP, SDLK_a)}, true, {}, {}, {}},
        {"a key repeat is no press", {KeyEvent(SDL_KEYDOWN, SDLK_a, 1)}, true, {}, {}, {}},
        {"Escape is a key for the game (its pause), not the end of the loop", {KeyEvent(SDL_KEYDOWN, SDLK_ESCAPE)}, true,
         {Key::Escape}, {}, {}},
        {"the pad's D-pad, A, Start and Back are an arrow, Space, Enter and Escape; other buttons nothing",
         {PadButton(SDL_CONTROLLER_BUTTON_DPAD_LEFT), PadButton(SDL_CONTROLLER_BUTTON_A), PadButton(SDL_CONTROLLER_BUTTON_START),
          PadButton(SDL_CONTROLLER_BUTTON_BACK), PadButton(SDL_CONTROLLER_BUTTON_X)},
         true, {Key::Left, Key::Space, Key::Enter, Key::Escape}, {}, {}},
        {"the left button drives the pointer; other buttons and mouse events made from touches do not",
         {MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT), MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
          MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT), Event(SDL_MOUSEMOTION), MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT)},
         true, {}, {PointerType::Down, PointerType::Move, PointerType::Up}, {}},
        {"only the first finger down drives the pointer, until it lifts",
         {Finger(SDL_FINGERDOWN, 1), Finger(SDL_FINGERDOWN, 2), Finger(SDL_FINGERMOTION, 2), Finger(SDL_FINGERMOTION, 1),
          Finger(SDL_FINGERUP, 2), Finger(SDL_FINGERUP, 1), Finger(SDL_FINGERMOTION, 2)},
         true, {}, {PointerType::Down, PointerType::Move, PointerType::Up}, {}},
        {"focus and minimising reach the world",
         {WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), WindowEvent(SDL_WINDOWEVENT_MINIMIZED), WindowEvent(SDL_WINDOWEVENT_RESTORED),
          WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)},
         true, {}, {}, {"focus lost", "pause", "resume", "focus"}},
        {"closing the window ends the loop", {WindowEvent(SDL_WINDOWEVENT_CLOSE)}, false, {}, {}, {}},
        {"a quit request ends the loop", {Event(SDL_QUIT)}, false, {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Input is shared by the whole process, so keys held in one case would otherwise still
        // count as held in the next.
        Input::Reset();
        World world;
        const NoticeLog& log = world.CreateGameObject("Log").AddComponent<NoticeLog>();
        desktop::Window window;
        desktop::EventPump pump(window);
        // SDL's queue is global as well. Flushing after the window and pump exist also discards
        // events their creation may have queued, leaving just those of the case.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        // Each event is copied because SDL_PushEvent takes a non-const pointer. It returns 1 when
        // the event was queued, 0 when it was filtered out and a negative value on error.
        for (SDL_Event e : c.events) ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();

        EXPECT_EQ(pump.Pump(world), c.keepsRunning);
        // Goes through every key and not just the expected ones, so a key held by mistake fails
        // too.
        for (int k = 0; k < static_cast<int>(Key::Count); ++k) {
            const bool held = std::find(c.held.begin(), c.held.end(), static_cast<Key>(k)) != c.held.end();
            EXPECT_EQ(Input::GetKey(static_cast<Key>(k)), held) << "key " << k;
        }
        std::vector<PointerType> pointer;
        for (const PointerEvent& p : Input::PointerEvents()) pointer.push_back(p.type);
        EXPECT_EQ(pointer, c.pointer);
        EXPECT_EQ(log.notices, c.notices);
    }
}

namespace {

// Stick values run from -32768 to 32767, one further on the negative side.
SDL_Event StickEvent(Uint8 axis, Sint16 value) {
    SDL_Event e = Event(SDL_CONTROLLERAXISMOTION);
    e.caxis.axis = axis;
    e.caxis.value = value;
    return e;
}

}  // namespace

TEST(EventPump, TheLeftStickFeedsTheAxesWithYUpAndADeadZone) {
    Input::Reset();
    World world;
    desktop::Window window;
    desktop::EventPump pump(window);
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    // The left stick is pushed fully left and down. SDL counts down as positive while the engine's
    // axis has up positive, so 32767 becomes -1. The full -32768 must give exactly -1 and not
    // slightly more. The right stick comes last, where a mix-up of the two would overwrite LeftX
    // with 1.
    for (SDL_Event e : {StickEvent(SDL_CONTROLLER_AXIS_LEFTX, -32768), StickEvent(SDL_CONTROLLER_AXIS_LEFTY, 32767),
                        StickEvent(SDL_CONTROLLER_AXIS_RIGHTX, 32767)})
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    ASSERT_TRUE(pump.Pump(world));
    EXPECT_EQ(Input::GetAxis(engine::Axis::LeftX), -1.0f);
    EXPECT_EQ(Input::GetAxis(engine::Axis::LeftY), -1.0f);  // pushed down
    struct Case {
        Sint16 raw;
        float value;
    };
    // Half deflection gives a third because the range outside the dead zone is stretched to start
    // at 0: with a zone of about 8192, (16384 - 8192) / (32767 - 8192) = 0.333. So the value does
    // not jump at the edge of the zone.
    for (const Case c : {Case{0, 0.0f}, Case{8000, 0.0f}, Case{-8000, 0.0f}, Case{32767, 1.0f}, Case{16384, 0.3333f}})
        EXPECT_NEAR(desktop::EventPump::StickValue(c.raw, false), c.value, 1e-3f) << c.raw;
}

TEST(EventPump, TheGamesQuitRequestEndsTheLoopAndAWindowlessPumpRefusesFullScreen) {
    // Application keeps its requests in static state, so an earlier quit or full-screen request
    // would carry over into this test.
    Application::Reset();
    Input::Reset();
    World world;
    desktop::Window window;  // never opened
    desktop::EventPump pump(window);
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    EXPECT_FALSE(Application::CanFullScreen());
    Application::SetFullScreen(true);
    // The refused request does not end the loop; after the pump, full screen simply reads as off.
    EXPECT_TRUE(pump.Pump(world));
    EXPECT_FALSE(Application::FullScreen());
    // Only records the request; the next Pump sees it and returns false.
    Application::Quit();
    EXPECT_FALSE(pump.Pump(world));
    // Withdraws the quit request, which would otherwise end the loop of a later test in the same
    // process.
    Application::Reset();
}
