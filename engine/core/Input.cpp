/*
 * Keeps one process-wide input state that the Feed functions write and the getters read. A key or
 * pointer button that changes its held value also sets a down or up edge. Edges and pointer events
 * pile up until EndFrame clears them, while held values, axes and the pointer position stay. An
 * installed recorder is called before the state is written.
 */
#include "engine/core/Input.h"

#include <algorithm>
#include <array>

#include "engine/core/InputRecorder.h"

namespace engine {
namespace {
struct InputState {
    std::array<bool, static_cast<size_t>(Key::Count)> held{}, down{}, up{};
    std::array<float, static_cast<size_t>(Axis::Count)> axes{};
    Vector2 pointer{0.0f};
    bool pointerHeld = false, pointerDown = false, pointerUp = false;
    Vector2 screen{1080.0f, 1920.0f};
    std::vector<PointerEvent> events;
};
InputState& S() {
    static InputState s;
    return s;
}
size_t Idx(Key k) { return static_cast<size_t>(k); }
InputRecorder* gRecorder = nullptr;
}  // namespace

void Input::SetRecorder(InputRecorder* recorder) { gRecorder = recorder; }
InputRecorder* Input::Recorder() { return gRecorder; }

bool Input::GetKey(Key k) { return S().held[Idx(k)]; }
bool Input::GetKeyDown(Key k) { return S().down[Idx(k)]; }
bool Input::GetKeyUp(Key k) { return S().up[Idx(k)]; }
float Input::GetAxis(Axis a) { return S().axes[static_cast<size_t>(a)]; }
void Input::FeedAxis(Axis a, float value) {
    // Clamped before recording, so the recorder gets the same value that GetAxis returns.
    const float held = std::clamp(value, -1.0f, 1.0f);
    if (gRecorder) gRecorder->OnAxis(a, held);
    S().axes[static_cast<size_t>(a)] = held;
}
Vector2 Input::pointerPosition() { return S().pointer; }
bool Input::GetPointer() { return S().pointerHeld; }
bool Input::GetPointerDown() { return S().pointerDown; }
bool Input::GetPointerUp() { return S().pointerUp; }
Vector2 Input::screenSize() { return S().screen; }
const std::vector<PointerEvent>& Input::PointerEvents() { return S().events; }

void Input::FeedKey(Key k, bool isDown) {
    if (gRecorder) gRecorder->OnKey(k, isDown);
    auto& s = S();
    // Both tests compare with the old held value, so held must be written last. Feeding a held key
    // as down again sets no new edge; a press and release within one frame leave down and up both
    // true and held false.
    if (isDown && !s.held[Idx(k)]) s.down[Idx(k)] = true;
    if (!isDown && s.held[Idx(k)]) s.up[Idx(k)] = true;
    s.held[Idx(k)] = isDown;
}

void Input::FeedPointer(const Vector2& position, bool isDown) {
    if (gRecorder) gRecorder->OnPointer(position, isDown);
    auto& s = S();
    s.pointer = position;
    if (isDown && !s.pointerHeld) {
        s.pointerDown = true;
        s.events.push_back({PointerEvent::Type::Down, position});
    } else if (!isDown && s.pointerHeld) {
        s.pointerUp = true;
        s.events.push_back({PointerEvent::Type::Up, position});
    } else {
        // Also reached when the same button state is fed again, even at an unchanged position.
        s.events.push_back({PointerEvent::Type::Move, position});
    }
    s.pointerHeld = isDown;
}

// Passing the current button state back makes this a move and not an edge.
void Input::FeedPointerMove(const Vector2& position) { FeedPointer(position, S().pointerHeld); }
void Input::SetScreenSize(const Vector2& size) {
    if (gRecorder && size != S().screen) gRecorder->OnScreenSize(size);
    S().screen = size;
}

void Input::EndFrame() {
    auto& s = S();
    s.down.fill(false);
    s.up.fill(false);
    s.pointerDown = s.pointerUp = false;
    s.events.clear();
}

// The recorder pointer lives outside InputState, so it stays installed.
void Input::Reset() { S() = InputState{}; }

}  // namespace engine
