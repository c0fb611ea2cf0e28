/*
 * Records a session's input and clock readings, and plays them back in step with the frames. Both
 * sides count frames begun: the recorder stamps each entry with its count, and the player feeds an
 * event once its own count has reached that stamp. The recorder passes the system's time through
 * unchanged, while the player replaces it and notes the first place where the run's readings stop
 * matching. Both reach the clock through the single global tap, so they are not meant to be
 * installed together.
 */
#include "engine/platform/ReplayTape.h"

#include "engine/core/Input.h"
#include "engine/core/World.h"

namespace engine::replay {

namespace {
ReplayRecorder* gActive = nullptr;
}

// --- recorder ----------------------------------------------------------------

ReplayRecorder::ReplayRecorder(std::vector<std::string> args, std::vector<SavedFile> files) {
    replay_.args = std::move(args);
    replay_.files = std::move(files);
    // Stamped with frame 0, so the player sets the screen size before the first frame runs.
    Add(EventKind::Screen, 0, false, Input::screenSize());
    Input::SetRecorder(this);
    Platform::SetClockTap(this);
    gActive = this;
    installed_ = true;
}

ReplayRecorder::~ReplayRecorder() { Uninstall(); }

ReplayRecorder* ReplayRecorder::Active() { return gActive; }

void ReplayRecorder::Uninstall() {
    // Finish uninstalls before the destructor does. Without this check, destroying a finished
    // recorder would also disconnect one installed after it.
    if (!installed_) return;
    Input::SetRecorder(nullptr);
    Platform::SetClockTap(nullptr);
    gActive = nullptr;
    installed_ = false;
}

Replay ReplayRecorder::Finish() {
    // Uninstalling first ensures that no input or clock reading lands in the session once it is
    // moved away.
    Uninstall();
    return std::move(replay_);
}

void ReplayRecorder::Add(EventKind kind, std::uint8_t code, bool on, Vector2 value) {
    replay_.events.push_back({replay_.frames, kind, code, on, value});
}

void ReplayRecorder::RecordCommand(std::uint8_t code) { Add(EventKind::Command, code, false, Vector2{0.0f}); }
void ReplayRecorder::OnKey(Key key, bool down) { Add(EventKind::Key, static_cast<std::uint8_t>(key), down, Vector2{0.0f}); }
void ReplayRecorder::OnAxis(Axis axis, float value) { Add(EventKind::Axis, static_cast<std::uint8_t>(axis), false, {value, 0.0f}); }
void ReplayRecorder::OnPointer(const Vector2& position, bool down) { Add(EventKind::Pointer, 0, down, position); }
void ReplayRecorder::OnScreenSize(const Vector2& size) { Add(EventKind::Screen, 0, false, size); }
void ReplayRecorder::OnApplicationPause(bool paused) { Add(EventKind::Pause, 0, paused, Vector2{0.0f}); }
void ReplayRecorder::OnApplicationFocus(bool focused) { Add(EventKind::Focus, 0, focused, Vector2{0.0f}); }

void ReplayRecorder::OnFrame(float unscaledDeltaTime) {
    // Steps of 0.016, 0.016 and 0.033 leave two events, stamped 0 and 2. The initial -1 makes a
    // first step of 0 or more count as a change. The event must be added before the count goes up,
    // or the player would apply it one frame late.
    if (unscaledDeltaTime != lastFrameTime_) {
        Add(EventKind::FrameTime, 0, false, {unscaledDeltaTime, 0.0f});
        lastFrameTime_ = unscaledDeltaTime;
    }
    ++replay_.frames;
}

std::int64_t ReplayRecorder::Read(std::int64_t systemTicks) {
    replay_.clock.push_back({replay_.frames, systemTicks});
    return systemTicks;
}

// --- player ------------------------------------------------------------------

ReplayPlayer::ReplayPlayer(Replay replay) : replay_(std::move(replay)) { Platform::SetClockTap(this); }

ReplayPlayer::~ReplayPlayer() { Platform::SetClockTap(nullptr); }

float ReplayPlayer::BeginFrame(World& world, const std::function<void(std::uint8_t)>& onCommand) {
    // On the first call the count is 0, so the entries stamped 0 are fed, in recorded order. A
    // frame without a FrameTime event keeps the previous step.
    for (; nextEvent_ < replay_.events.size() && replay_.events[nextEvent_].frame <= frame_; ++nextEvent_) {
        const Event& e = replay_.events[nextEvent_];
        switch (e.kind) {
        case EventKind::FrameTime: frameTime_ = e.value.x; break;
        case EventKind::Key: Input::FeedKey(static_cast<Key>(e.code), e.on); break;
        case EventKind::Pointer: Input::FeedPointer(e.value, e.on); break;
        case EventKind::Screen: Input::SetScreenSize(e.value); break;
        case EventKind::Pause: world.SendApplicationPause(e.on); break;
        case EventKind::Focus: world.SendApplicationFocus(e.on); break;
        case EventKind::Command:
            if (onCommand) onCommand(e.code);
            break;
        case EventKind::Axis: Input::FeedAxis(static_cast<Axis>(e.code), e.value.x); break;
        }
    }
    // Raised before the frame runs, so readings inside it compare with the count the recorder had
    // after OnFrame.
    ++frame_;
    return frameTime_;
}

std::int64_t ReplayPlayer::Read(std::int64_t systemTicks) {
    if (nextReading_ >= replay_.clock.size()) {
        Diverged("the run read the clock more often than the session did (reading " + std::to_string(nextReading_ + 1) +
                 ", at frame " + std::to_string(frame_) + ")");
        // The run still needs a time, so the last recorded one is repeated; the system's is used
        // only if nothing was recorded.
        return replay_.clock.empty() ? systemTicks : replay_.clock.back().ticks;
    }
    const ClockReading& c = replay_.clock[nextReading_++];
    // A reading at the wrong frame is reported but still handed out and used up. The index has
    // already moved on, so the message counts readings from 1.
    if (c.frame != frame_)
        Diverged("the run read the clock at frame " + std::to_string(frame_) + " where the session read it at frame " +
                 std::to_string(c.frame) + " (reading " + std::to_string(nextReading_) + ")");
    return c.ticks;
}

void ReplayPlayer::Finish() {
    if (nextReading_ < replay_.clock.size())
        Diverged("the session read the clock " + std::to_string(replay_.clock.size()) + " times, the run only " +
                 std::to_string(nextReading_));
}

void ReplayPlayer::Diverged(std::string what) {
    // Later mismatches often follow from the first, so only that one is kept.
    if (divergence_.empty()) divergence_ = std::move(what);
}

}  // namespace engine::replay
