#pragma once
// Keyboard, gamepad stick and pointer state for the current frame. Backends (SDL, scripted
// tests, the bot) feed it between frames; the World clears the per-frame
// edges after each frame.
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class Key {
    Tab, Escape, Space, Enter, Backspace, Left, Right, Up, Down,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Count
};

// A gamepad's left stick, each axis in [-1, 1] (x to the right, y up),
// zero inside the backend's dead zone.
enum class Axis { LeftX, LeftY, Count };

struct PointerEvent {
    enum class Type { Down, Move, Up } type;
    Vector2 position;
};

namespace Input {
bool GetKey(Key k);      // held
bool GetKeyDown(Key k);  // pressed during this frame
bool GetKeyUp(Key k);    // released during this frame
float GetAxis(Axis a);   // held value; stays until the backend feeds another

// The pointer (mouse or first touch), in screen pixels with y up from the
// bottom-left corner.
Vector2 pointerPosition();
bool GetPointer();      // held
bool GetPointerDown();  // pressed during this frame
bool GetPointerUp();    // released during this frame
Vector2 screenSize();
// Every pointer change fed since the last frame, in order, so that a press
// and release within one frame are both seen.
const std::vector<PointerEvent>& PointerEvents();

// Backend side.
void FeedKey(Key k, bool down);
void FeedAxis(Axis a, float value);  // clamped to [-1, 1]
void FeedPointer(const Vector2& position, bool down);
void FeedPointerMove(const Vector2& position);
void SetScreenSize(const Vector2& size);
void EndFrame();  // clears this frame's edges
void Reset();
}  // namespace Input

}  // namespace engine
