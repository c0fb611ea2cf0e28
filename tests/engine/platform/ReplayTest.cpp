// Recorded sessions: the file comes back exactly, bad files are refused with
// a reason, and a recording played back feeds the engine what it saw.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Input.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/platform/ProcessMemory.h"
#include "engine/platform/Replay.h"
#include "engine/platform/ReplayTape.h"

using namespace engine;
using namespace engine::replay;

namespace {

// One of each kind, with values at the edges of what a file holds.
Replay Sample() {
    // The refusal tests below change this sample by index: files 0 and 1, events 0 to 4 and 9, and
    // clock reading 2. Adding or reordering entries means adjusting those indices.
    Replay r;
    r.args = {"--scene", "Range", "--range-zombies", "0", ""};
    r.files = {{"progress.dat", {0, 1, 2, 255}}, {"empty.dat", {}}, {"settings.dat", std::vector<std::uint8_t>(300, 7)}};
    r.frames = 5000;
    // Events are in frame order, and their frame may equal the frame count: 5000 is accepted with
    // 5000 frames, while 5001 frames' worth would not be. The key and axis codes are the last
    // valid ones, one below Count.
    r.events = {
        {0, EventKind::Screen, 0, false, {540.0f, 960.0f}},
        {0, EventKind::FrameTime, 0, false, {1.0f / 60.0f, 0.0f}},
        {0, EventKind::Pointer, 0, true, {-0.0f, std::numeric_limits<float>::denorm_min()}},
        {3, EventKind::Key, static_cast<std::uint8_t>(Key::Count) - 1, true, {0.0f, 0.0f}},
        {3, EventKind::Command, 255, false, {0.0f, 0.0f}},
        {400, EventKind::Pause, 0, true, {0.0f, 0.0f}},
        {400, EventKind::Focus, 0, false, {0.0f, 0.0f}},
        {4999, EventKind::FrameTime, 0, false, {0.0f, 0.0f}},
        {5000, EventKind::Pointer, 0, false, {1e30f, -1e30f}},
        {5000, EventKind::Axis, static_cast<std::uint8_t>(Axis::Count) - 1, false, {-1.0f, 0.0f}},
    };
    // Readings are ordered by frame but their values need not rise: frame 7 reads 0 after far
    // larger ones. Two readings may share a frame.
    r.clock = {{0, 638'000'000'000'000'000}, {0, 3'155'378'975'999'999'999}, {7, 0}, {5000, 638'000'000'000'000'001}};
    return r;
}

// Bytes sealed with their CRC-32, as a writer seals them: nonsense that
// passes the checksum, to reach the checks behind it.
std::vector<std::uint8_t> Resealed(std::vector<std::uint8_t> body) {
    // The register starts with all bits set and is inverted at the end, and each byte is worked
    // through from its lowest bit, as the reflected polynomial requires.
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::uint8_t b : body) {
        c ^= b;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    }
    c ^= 0xFFFFFFFFu;
    // The checksum goes last, low byte first: 0x12345678 would be appended as 78 56 34 12.
    for (int i = 0; i < 4; ++i) body.push_back(static_cast<std::uint8_t>(c >> (8 * i)));
    return body;
}

// An encoded replay without its four checksum bytes, ready to be altered and passed to Resealed.
std::vector<std::uint8_t> Body(const Replay& r) {
    std::vector<std::uint8_t> bytes = Encode(r);
    bytes.resize(bytes.size() - 4);
    return bytes;
}

// Uses expectations rather than assertions, so a loop over many damaged inputs carries on after a
// failure and the caller still gets the message to search.
std::string Refusal(const std::vector<std::uint8_t>& bytes) {
    std::string error;
    const std::optional<Replay> r = Decode(bytes, error);
    EXPECT_FALSE(r.has_value());
    EXPECT_FALSE(error.empty());
    return error;
}

}  // namespace

TEST(ReplayFile, EveryKindAndEdgeValueComesBackExactly) {
    const Replay sample = Sample();
    std::string error;
    const std::optional<Replay> back = Decode(Encode(sample), error);
    ASSERT_TRUE(back.has_value()) << error;
    // Comparing floats as numbers takes -0 and 0 as equal, so the sign and the denormal's bits are
    // checked separately below.
    EXPECT_EQ(*back, sample);
    // Floats by their bits: -0 stays negative, the denormal stays itself.
    EXPECT_TRUE(std::signbit(back->events[2].value.x));
    EXPECT_EQ(std::bit_cast<std::uint32_t>(back->events[2].value.y), 1u);
    // Small: an empty session is a handful of bytes.
    EXPECT_LT(Encode(Replay{}).size(), 16u);
}

TEST(ReplayFile, EveryCutAndEveryBitFlipIsRefusedWithAReason) {
    const std::vector<std::uint8_t> bytes = Encode(Sample());
    const std::vector<std::uint8_t> body = Body(Sample());
    // Starts at a cut of 0, so empty input must be refused with a reason as well.
    for (size_t cut = 0; cut < bytes.size(); ++cut)
        Refusal(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut)));
    // Cut and sealed again, so that the reader itself meets the early end.
    for (size_t cut = 0; cut < body.size(); ++cut)
        Refusal(Resealed(std::vector<std::uint8_t>(body.begin(), body.begin() + static_cast<std::ptrdiff_t>(cut))));
    for (size_t i = 0; i < bytes.size(); ++i)
        for (int bit = 0; bit < 8; ++bit) {
            // A fresh copy each time, so every input differs from the good file by exactly one
            // bit, the checksum's own bits included.
            std::vector<std::uint8_t> flipped = bytes;
            flipped[i] ^= static_cast<std::uint8_t>(1 << bit);
            Refusal(flipped);
        }
    // With one byte gone, the last four bytes are no longer the checksum that was written, which
    // is reported as damage.
    EXPECT_NE(Refusal(std::vector<std::uint8_t>(bytes.begin(), bytes.end() - 1)).find("damaged"), std::string::npos);
}

TEST(ReplayFile, WellSealedNonsenseIsRefusedForWhatItIs) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* says;
    };
    const auto with = [](auto change) {
        Replay r = Sample();
        change(r);
        return Resealed(Body(r));
    };
    std::vector<std::uint8_t> newer = Body(Replay{});
    newer[4] = 3;
    std::vector<std::uint8_t> trailing = Body(Replay{});
    trailing.push_back(0);
    std::vector<std::uint8_t> manyEvents = Body(Replay{});
    manyEvents.resize(manyEvents.size() - 2);  // the event and reading counts
    for (std::uint8_t b : {0xFF, 0xFF, 0xFF, 0x0F, 0x00}) manyEvents.push_back(b);
    const Case cases[] = {
        {"another format", {'R', 'I', 'F', 'F', 1, 0, 0, 0, 0, 0}, "not a Harrowmere replay"},
        {"a newer version", Resealed(newer), "version 3"},
        {"bytes after the end", Resealed(trailing), "more bytes"},
        {"more events than bytes", Resealed(manyEvents), "cannot fit"},
        {"a path for a name", with([](Replay& r) { r.files[0].name = "../progress.dat"; }), "plain file name"},
        {"a file twice", with([](Replay& r) { r.files[1].name = r.files[0].name; }), "comes twice"},
        {"an unknown key", with([](Replay& r) { r.events[3].code = static_cast<std::uint8_t>(Key::Count); }), "key"},
        {"command 0", with([](Replay& r) { r.events[4].code = 0; }), "command 0"},
        {"an unknown axis", with([](Replay& r) { r.events[9].code = static_cast<std::uint8_t>(Axis::Count); }), "an axis the engine"},
        {"a stick pushed past its end", with([](Replay& r) { r.events[9].value.x = 1.5f; }), "axis value"},
        {"a NaN pointer", with([](Replay& r) { r.events[2].value.x = std::nanf(""); }), "pointer"},
        {"a negative frame time", with([](Replay& r) { r.events[1].value.x = -1.0f; }), "frame time"},
        {"a zero screen", with([](Replay& r) { r.events[0].value = {0.0f, 960.0f}; }), "screen size"},
        {"an event after the last frame", with([](Replay& r) { r.frames = 4999; }), "after the session's last frame"},
        {"a reading before the calendar", with([](Replay& r) { r.clock[2].ticks = -1; }), "calendar"},
        {"an option with a NUL", with([](Replay& r) { r.args[0] = std::string("a\0b", 3); }), "NUL"},
        {"too many options", with([](Replay& r) { r.args.resize(kMaxArgs + 1); }), "more than the 64 allowed"},
    };
    for (const Case& c : cases) EXPECT_NE(Refusal(c.bytes).find(c.says), std::string::npos) << c.what << ": " << Refusal(c.bytes);
}

// What the reader holds is what the file held: lists grow as their entries
// are read, and a file that is no replay is refused from its first bytes.
TEST(ReplayFile, MemoryFollowsWhatTheFileHoldsNotWhatItClaims) {
    if (!ProcessMemory::ResetPeak()) GTEST_SKIP() << "no peak to reset here";
    // Eight million events claimed, which 16 MB could hold; the first one does not read.
    std::vector<std::uint8_t> claims = {'H', 'M', 'R', 'P', 1, 0, 0, 10, 0x80, 0xA4, 0xE8, 0x03, 0, 0xFF};
    claims.resize(16u << 20, 0);
    claims = Resealed(std::move(claims));
    const std::string big = ::testing::TempDir() + "/harrowmere-not-a-replay";
    {
        std::ofstream f(big, std::ios::binary | std::ios::trunc);
        f.seekp((256 << 20) - 1);
        f.put('\0');  // 256 MB, sparse: nothing to read but zeros
    }
    struct Case {
        const char* what;
        std::function<std::string()> refuse;
        const char* says;
    };
    const Case cases[] = {
        {"a count the file could hold", [&] { return Refusal(claims); }, "unknown kind"},
        {"a large file that is no replay", [&] {
             const IoResult<Replay> r = ReadFile(big);
             return r ? std::string() : r.error().message;
         }, "HMRP"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(ProcessMemory::ResetPeak());
        const long before = ProcessMemory::Read()->residentKb;
        EXPECT_NE(c.refuse().find(c.says), std::string::npos);
        EXPECT_LT(ProcessMemory::Read()->peakKb - before, 32 * 1024);
    }
    std::remove(big.c_str());
}

// A refusal names the byte where the bad value begins. A session of one
// frame and one event lays out as: "HMRP" 0-3, version 4, option count 5,
// file count 6, frames 7, event count 8, the event's frame step 9, its kind
// 10 and its payload from 11.
TEST(ReplayFile, ARefusalNamesTheByteWhereTheBadValueBegins) {
    const auto oneEvent = [](EventKind kind, std::uint8_t code, float x, std::initializer_list<std::pair<size_t, std::uint8_t>> patch) {
        Replay r;
        r.frames = 1;
        r.events = {{0, kind, code, false, {x, 1.0f}}};
        std::vector<std::uint8_t> body = Body(r);
        for (const auto& [at, value] : patch) body[at] = value;
        return Resealed(body);
    };
    std::vector<std::uint8_t> newer = Body(Replay{});
    newer[4] = 3;
    std::vector<std::uint8_t> options = Body(Replay{});
    options[5] = kMaxArgs + 1;
    std::vector<std::uint8_t> trailing = Body(Replay{});
    trailing.push_back(0);
    const std::pair<std::vector<std::uint8_t>, const char*> cases[] = {
        {{'R', 'I', 'F', 'F', 1, 0, 0, 0, 0, 0}, "byte 0: not a Harrowmere replay"},
        {Resealed(newer), "byte 4: replay version 3"},
        {Resealed(options), "byte 5: 65 options"},
        {Resealed(trailing), "byte 10: more bytes"},
        {oneEvent(EventKind::Command, 1, 0.0f, {{7, 0}, {9, 1}}), "byte 9: an event after the session's last frame"},
        {oneEvent(EventKind::Command, 1, 0.0f, {{10, 9}}), "byte 10: an event of unknown kind"},
        {oneEvent(EventKind::Command, 0, 0.0f, {}), "byte 11: command 0"},
        {oneEvent(EventKind::Key, 0, 0.0f, {{12, 2}}), "byte 12: a flag"},
        {oneEvent(EventKind::FrameTime, 0, -1.0f, {}), "byte 11: a frame time"},
        {oneEvent(EventKind::Pointer, 0, std::nanf(""), {}), "byte 11: a pointer position"},
        {oneEvent(EventKind::Axis, static_cast<std::uint8_t>(Axis::Count), 0.0f, {}), "byte 11: an axis the engine"},
    };
    for (const auto& [bytes, says] : cases) EXPECT_NE(Refusal(bytes).find(says), std::string::npos) << Refusal(bytes);
}

namespace {

// What a frame saw: the pointer, one key, the stick, the clock, and the pauses.
class Observer : public Component {
public:
    struct Seen {
        Vector2 pointer;
        bool held, space;
        float stick;
        std::int64_t clock;
        int pauses;
        bool operator==(const Seen&) const = default;
    };
    // Reads the clock exactly once per frame, which is why six frames must leave six readings on
    // the tape. A further reading here would change that count.
    void Update() override {
        seen.push_back({Input::pointerPosition(), Input::GetPointer(), Input::GetKeyDown(Key::Space),
                        Input::GetAxis(Axis::LeftX), Platform::LocalNowTicks(), pauses});
    }
    void OnApplicationPause(bool paused) override { pauses += paused ? 1 : 0; }
    std::vector<Seen> seen;
    int pauses = 0;
};

// A short session driven as a backend drives one, in a world of its own.
std::vector<Observer::Seen> Drive(ReplayPlayer* player, std::vector<std::uint8_t>* commands) {
    // Input is shared by the whole process, so keys and axes left from the recording run would
    // otherwise show up in the playback.
    Input::Reset();
    World world;
    Observer& o = world.CreateGameObject("o").AddComponent<Observer>();
    const auto command = [&](std::uint8_t c) { commands->push_back(c); };
    for (int frame = 0; frame < 6; ++frame) {
        // The time differs each frame, from 0.02 to 0.12, so the recorder has a new value to keep
        // every time. In playback it is replaced by what BeginFrame returns.
        float dt = 0.02f * static_cast<float>(frame + 1);
        if (player) {
            dt = player->BeginFrame(world, command);
        } else {
            Input::FeedPointer({10.0f * frame, 5.0f}, frame % 2 == 0);
            if (frame == 2) Input::FeedKey(Key::Space, true);
            // -2 lies beyond the range that Decode accepts for an axis, so the tape must hold it
            // brought back into range for the round trip below to succeed.
            if (frame == 1 || frame == 4) Input::FeedAxis(Axis::LeftX, frame == 1 ? 0.75f : -2.0f);
            if (frame == 3) world.SendApplicationPause(true);
            // Needs a live ReplayRecorder, so Drive without a player may only be called while one
            // exists. With a player, `commands` must not be null.
            if (frame == 4) ReplayRecorder::Active()->RecordCommand(9);
        }
        world.Frame(dt);
    }
    // Copied before Quit, because the reference `o` is dead once the world has removed its
    // objects.
    std::vector<Observer::Seen> seen = o.seen;
    world.Quit();  // removes the observer
    return seen;
}

}  // namespace

TEST(ReplayTape, APlayedRecordingFeedsTheEngineWhatTheSessionSaw) {
    Platform::SetFixedLocalTicks(0);
    std::vector<Observer::Seen> recorded;
    Replay replay;
    {
        // The recorder lives only for this block, around the whole session; once it is gone, Input
        // must have no recorder left.
        ReplayRecorder recorder({"--scene", "X"}, {{"a.dat", {1, 2}}});
        recorded = Drive(nullptr, nullptr);
        replay = recorder.Finish();
    }
    EXPECT_EQ(Input::Recorder(), nullptr);
    EXPECT_EQ(replay.frames, 6);
    // A changing frame time is kept every frame; the clock once per frame.
    EXPECT_EQ(std::count_if(replay.events.begin(), replay.events.end(), [](const Event& e) { return e.kind == EventKind::FrameTime; }), 6);
    EXPECT_EQ(replay.clock.size(), 6u);
    std::string error;
    // Played from the encoded form, so anything the file loses would show as a difference between
    // the two runs.
    std::optional<Replay> decoded = Decode(Encode(replay), error);
    ASSERT_TRUE(decoded) << error;

    // The replay reads a stopped clock: every reading must come from the recording.
    Platform::SetFixedLocalTicks(1);
    ReplayPlayer player(std::move(*decoded));
    std::vector<std::uint8_t> commands;
    // Compares pointer, key, stick, clock and pauses frame by frame. A clock reading that bypassed
    // the recording would give 1 and fail here.
    EXPECT_EQ(Drive(&player, &commands), recorded);
    // Finish comes before the divergence check, because only then can readings that were never
    // asked for be noticed.
    player.Finish();
    EXPECT_EQ(player.Divergence(), "");
    EXPECT_EQ(commands, std::vector<std::uint8_t>{9});
    Platform::SetFixedLocalTicks(0);
}

TEST(ReplayTape, ARunThatReadsTheClockElsewhereIsCaught) {
    Replay replay;
    replay.frames = 3;
    replay.events = {{0, EventKind::FrameTime, 0, false, {0.02f, 0.0f}}};
    // The one reading belongs to frame 2, while the first BeginFrame brings the run to frame 1.
    // The read there comes too early.
    replay.clock = {{2, 100}};
    {
        ReplayPlayer early(replay);
        World world;
        early.BeginFrame(world, nullptr);
        EXPECT_EQ(Platform::LocalNowTicks(), 100);  // the recorded value, even so
        EXPECT_NE(early.Divergence().find("at frame 1 where the session read it at frame 2"), std::string::npos) << early.Divergence();
    }
    {
        ReplayPlayer idle(replay);
        // No frame is run and the clock is never read, so the one recorded reading is left over.
        idle.Finish();
        EXPECT_NE(idle.Divergence().find("read the clock 1 times, the run only 0"), std::string::npos) << idle.Divergence();
    }
    {
        // Moved to frame 0, the frame a player is at before any BeginFrame, so the first read
        // matches.
        replay.clock = {{0, 100}};
        ReplayPlayer greedy(replay);
        EXPECT_EQ(Platform::LocalNowTicks(), 100);
        EXPECT_EQ(greedy.Divergence(), "");
        // With the tape used up, the last recorded value is given again and the extra read is
        // noted as a divergence.
        EXPECT_EQ(Platform::LocalNowTicks(), 100);
        EXPECT_NE(greedy.Divergence().find("more often"), std::string::npos) << greedy.Divergence();
    }
    // Without a player the clock is the system's again.
    EXPECT_NE(Platform::LocalNowTicks(), 100);
}
