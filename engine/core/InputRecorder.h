#pragma once
// Sees what reaches the engine from outside, as it arrives: every key,
// stick axis, pointer and screen-size change fed to Input, the application's pause and
// focus changes, and the start of every frame with its unscaled time step.
// The desktop's event pump, the headless bot and a replay all feed the
// engine through these same functions, so an installed recorder sees a
// session the same way whichever backend ran it. One at a time; main thread.
#include "engine/core/Input.h"
#include "engine/core/Math.h"

namespace engine {

class InputRecorder {
public:
    virtual ~InputRecorder() = default;
    virtual void OnKey(Key key, bool down) = 0;
    virtual void OnAxis(Axis axis, float value) = 0;  // the value as held, clamped
    virtual void OnPointer(const Vector2& position, bool down) = 0;
    // Only when the size changes.
    virtual void OnScreenSize(const Vector2& size) = 0;
    virtual void OnApplicationPause(bool paused) = 0;
    virtual void OnApplicationFocus(bool focused) = 0;
    // A frame begins (World::Frame), before any of its phases.
    virtual void OnFrame(float unscaledDeltaTime) = 0;
};

namespace Input {
// nullptr removes it; not owned.
void SetRecorder(InputRecorder* recorder);
InputRecorder* Recorder();
}  // namespace Input

}  // namespace engine
