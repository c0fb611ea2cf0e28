#pragma once
// The two ends of a replay (engine/platform/Replay.h).
//
// ReplayRecorder, while it lives, is the engine's input recorder and clock
// tap: it keeps every input event, frame time step and clock reading of the
// session, and the commands the executable reports. Only a frame time that
// differs from the previous frame's is kept.
//
// ReplayPlayer, while it lives, is the clock tap: each reading gets the next
// recorded one. Before each frame the executable calls BeginFrame, which
// feeds the events recorded before that frame into the engine as the
// session's backend did (Input, the world's pause and focus) and hands the
// commands back; the frame then runs with the recorded time step. Where the
// run asks the clock at another frame than the session did, or more often,
// it has left the recording: Divergence() says where, and the rest is not a
// faithful replay.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/InputRecorder.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Replay.h"

namespace engine {
class World;
}

namespace engine::replay {

class ReplayRecorder final : public InputRecorder, public Platform::ClockTap {
public:
    // Installs itself; the screen size of the moment is the first event.
    ReplayRecorder(std::vector<std::string> args, std::vector<SavedFile> files);
    ~ReplayRecorder() override;
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    // The live recorder, or nullptr.
    static ReplayRecorder* Active();

    void RecordCommand(std::uint8_t code);
    // Uninstalls itself and hands over the session.
    Replay Finish();

    void OnKey(Key key, bool down) override;
    void OnAxis(Axis axis, float value) override;
    void OnPointer(const Vector2& position, bool down) override;
    void OnScreenSize(const Vector2& size) override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;
    void OnFrame(float unscaledDeltaTime) override;
    std::int64_t Read(std::int64_t systemTicks) override;

private:
    void Add(EventKind kind, std::uint8_t code, bool on, Vector2 value);
    void Uninstall();

    Replay replay_;
    float lastFrameTime_ = -1.0f;
    bool installed_ = false;
};

class ReplayPlayer final : public Platform::ClockTap {
public:
    explicit ReplayPlayer(Replay replay);
    ~ReplayPlayer() override;
    ReplayPlayer(const ReplayPlayer&) = delete;
    ReplayPlayer& operator=(const ReplayPlayer&) = delete;

    const Replay& replay() const { return replay_; }
    std::int64_t Frames() const { return replay_.frames; }
    std::int64_t FramesBegun() const { return frame_; }

    // Feeds the events due before the next frame and returns its time step.
    float BeginFrame(World& world, const std::function<void(std::uint8_t)>& onCommand);
    // After the session's end: a recorded reading left untaken is a divergence too.
    void Finish();
    // Empty while the run follows the recording; else where it first left it.
    const std::string& Divergence() const { return divergence_; }

    std::int64_t Read(std::int64_t systemTicks) override;

private:
    void Diverged(std::string what);

    Replay replay_;
    std::int64_t frame_ = 0;  // frames begun
    size_t nextEvent_ = 0;
    size_t nextReading_ = 0;
    float frameTime_ = 0.0f;
    std::string divergence_;
};

}  // namespace engine::replay
