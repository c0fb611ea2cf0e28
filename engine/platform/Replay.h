#pragma once
// A recorded session: what a run took from outside the engine, enough for a
// replay to reach the same state bit for bit. That is the session's own
// options (as command-line words), the save folder as the session found it,
// every input event with the frame before which it reached the engine, the
// session's commands (the game-flow actions a driver took in place of a
// player's buttons; their meaning is the executable's), every frame's
// unscaled time step, and every reading of the local clock in order.
//
// Frames are numbered by how many had begun: events fed before the first
// frame carry 0, a clock reading inside frame k (counted from 0) carries
// k + 1, like the events fed between frame k and the next.
//
// The file (little-endian, integers as LEB128 varints, signed ones zigzag):
//   "HMRP", version (2), the options (count, then each as a string:
//   length and bytes), the save files (count, then name and bytes each), the
//   frame count, the events (count, then each: frame as a step from the
//   previous event's, kind, payload), the clock readings (count, then each:
//   frame step and ticks as a step from the previous reading's), the end
//   (the build that recorded it, the session's final line, the digest of
//   its save files at the end: 8 bytes), and a CRC-32 of everything before
//   it (4 bytes). Floats are stored as their bits, so they come back exactly.
//   Version 1 is the same without the end; it is still read.
//
// Decode refuses anything else with a message that says what is wrong and
// where (byte offset); it never reads past the input, and its lists grow as
// their entries are read, so what it holds is what the input held.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/platform/IoResult.h"

namespace engine::replay {

inline constexpr std::uint32_t kVersion = 2;
// The first version, without the end: read, and played without its end checked.
inline constexpr std::uint32_t kVersionWithoutEnd = 1;
inline constexpr size_t kMaxBuildBytes = 256;
inline constexpr size_t kMaxFinalLineBytes = 1u << 20;
inline constexpr size_t kMaxArgs = 64;
inline constexpr size_t kMaxArgBytes = 4096;
inline constexpr size_t kMaxFiles = 64;
inline constexpr size_t kMaxFileNameBytes = 255;
inline constexpr std::uint64_t kMaxFileBytes = 16u << 20;
inline constexpr std::uint64_t kMaxFrames = std::uint64_t{1} << 40;
// A frame's time step beyond this is not one a session runs.
inline constexpr float kMaxFrameTime = 3600.0f;

struct SavedFile {
    std::string name;  // a plain file name: letters, digits, '.', '_', '-'; not "." or ".."
    std::vector<std::uint8_t> bytes;
    bool operator==(const SavedFile&) const = default;
};

enum class EventKind : std::uint8_t {
    FrameTime = 1,  // value.x: the unscaled time step of this frame and the next ones
    Key = 2,        // code: engine::Key; on: down
    Pointer = 3,    // value: position; on: down
    Screen = 4,     // value: the screen size
    Pause = 5,      // on: paused
    Focus = 6,      // on: focused
    Command = 7,    // code: the executable's command, 1 to 255
    Axis = 8,       // code: engine::Axis; value.x: the value held, -1 to 1
};

struct Event {
    std::int64_t frame = 0;
    EventKind kind = EventKind::FrameTime;
    std::uint8_t code = 0;
    bool on = false;
    Vector2 value{0.0f};
    bool operator==(const Event&) const = default;
};

struct ClockReading {
    std::int64_t frame = 0;
    std::int64_t ticks = 0;
    bool operator==(const ClockReading&) const = default;
};

// Where the session ended, for a replay to compare its own end with.
struct End {
    std::string build;            // the build that recorded it (BuildId)
    std::string finalLine;        // the last line the session printed
    std::uint64_t savesDigest = 0;  // SavesDigest of the save folder at the end
    bool operator==(const End&) const = default;
};

struct Replay {
    std::vector<std::string> args;
    std::vector<SavedFile> files;
    std::int64_t frames = 0;
    std::vector<Event> events;        // in the order they reached the engine
    std::vector<ClockReading> clock;  // in the order they were read
    std::optional<End> end;           // none in a version 1 file; Encode writes version 1 without it
    bool operator==(const Replay&) const = default;
};

bool IsPlainFileName(std::string_view name);
// A digest of the files' names and bytes, whatever their order.
std::uint64_t SavesDigest(std::vector<SavedFile> files);

std::vector<std::uint8_t> Encode(const Replay& replay);
// Empty, with `error` saying why, for anything Encode does not write.
std::optional<Replay> Decode(std::span<const std::uint8_t> bytes, std::string& error);

// The file at `path`, read and decoded; a refusal names what was wrong. Its
// first bytes are looked at before the rest is read.
IoResult<Replay> ReadFile(const std::string& path);
IoStatus WriteFile(const std::string& path, const Replay& replay);

}  // namespace engine::replay
