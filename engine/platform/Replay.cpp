/*
 * Turns a recorded session into one block of bytes and back, and moves that block to and from
 * disk. Encode appends the parts through a Writer in a fixed order and closes with a CRC-32;
 * Decode checks that sum, then runs the section readers in the same order over one Reader, whose
 * position and first error they share. The header must be read first, since its frame count bounds
 * the frames of the events and clock readings. Frames and ticks travel as differences from the
 * previous entry, so both sides must keep the same running values.
 */
#include "engine/platform/Replay.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>

#include "engine/core/Checksum.h"
#include "engine/core/Input.h"
#include "engine/platform/Files.h"

namespace engine::replay {

namespace {

// Encode, ReadHeader, Decode and ReadFile all use these bytes; two refusal messages also spell
// them out as text and must change with them.
constexpr std::array<std::uint8_t, 4> kMagic{'H', 'M', 'R', 'P'};
// Past the largest session a player could record (hours of frames, and the
// save folder it began from).
constexpr std::uint64_t kMaxReplayBytes = std::uint64_t{1} << 30;
// The largest tick count a local date can have (9999-12-31 23:59:59.9999999).
constexpr std::int64_t kMaxTicks = 3'155'378'975'999'999'999;

// --- writing ----------------------------------------------------------------

struct Writer {
    std::vector<std::uint8_t> out;

    void Byte(std::uint8_t b) { out.push_back(b); }
    // Seven bits per byte, lowest first, with the high bit set while more follow: 300 becomes AC
    // 02. The test comes at the end of the loop so that 0 still writes one byte.
    void Varint(std::uint64_t v) {
        do {
            const auto low = static_cast<std::uint8_t>(v & 0x7F);
            v >>= 7;
            Byte(v ? low | 0x80 : low);
        } while (v);
    }
    // Moves the sign into the lowest bit, so small steps in either direction stay short: 1 becomes
    // 2, -1 becomes 1, -2 becomes 3. For a negative v, v >> 63 is all ones and flips the shifted
    // bits.
    void Signed(std::int64_t v) { Varint((static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63)); }
    void Float(float f) {
        const auto bits = std::bit_cast<std::uint32_t>(f);
        for (int i = 0; i < 4; ++i) Byte(static_cast<std::uint8_t>(bits >> (8 * i)));
    }
    void Bytes(std::span<const std::uint8_t> b) {
        Varint(b.size());
        out.insert(out.end(), b.begin(), b.end());
    }
    void String(std::string_view s) { Bytes({reinterpret_cast<const std::uint8_t*>(s.data()), s.size()}); }
};

// ReadEvent must take the same fields in the same order. No length is stored per event, so a
// mismatch in one kind would shift everything read after it.
void WriteEvent(Writer& w, const Event& e) {
    w.Byte(static_cast<std::uint8_t>(e.kind));
    switch (e.kind) {
    case EventKind::FrameTime: w.Float(e.value.x); break;
    case EventKind::Key: w.Byte(e.code), w.Byte(e.on); break;
    case EventKind::Pointer: w.Float(e.value.x), w.Float(e.value.y), w.Byte(e.on); break;
    case EventKind::Screen: w.Float(e.value.x), w.Float(e.value.y); break;
    case EventKind::Pause:
    case EventKind::Focus: w.Byte(e.on); break;
    case EventKind::Command: w.Byte(e.code); break;
    case EventKind::Axis: w.Byte(e.code), w.Float(e.value.x); break;
    }
}

// --- reading ----------------------------------------------------------------

// Reads forward through the input; the first failure is kept and every later
// read fails too, so a decoder checks once per record.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> in) : in_(in) {}

    // An empty error_ is the only sign of success, so a failure must always come with a text that
    // is not empty.
    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    size_t offset() const { return at_; }
    size_t left() const { return in_.size() - at_; }
    // A refusal names where the value it is about begins: the last one read,
    // or the first of a group (FailAt).
    void Fail(const std::string& why) { FailAt(start_, why); }
    void FailAt(size_t offset, const std::string& why) {
        if (ok()) error_ = "byte " + std::to_string(offset) + ": " + why;
    }
    // Keeps the pointer, not a copy, so the text must outlive the reader; the callers pass string
    // literals.
    void Within(const char* part) { part_ = part; }

    // Marks where the value begins, which Next does not do. Readers of several bytes set start_
    // once and then call Next, so that Fail names their first byte.
    std::uint8_t Byte() {
        start_ = at_;
        return Next();
    }
    std::uint64_t Varint() {
        start_ = at_;
        std::uint64_t v = 0;
        // Ten bytes at most. AC 02 gives 0x2C, then 2 << 7, together 300.
        for (int shift = 0; shift < 64; shift += 7) {
            const std::uint8_t b = Next();
            if (!ok()) return 0;
            // The tenth byte has room for bit 63 alone. Anything above 1 would lose bits or ask
            // for an eleventh byte, since a set high bit also makes it larger than 1.
            if (shift == 63 && b > 1) break;
            v |= static_cast<std::uint64_t>(b & 0x7F) << shift;
            if (!(b & 0x80)) return v;
        }
        Fail(std::string("a number too long for 64 bits in ") + part_);
        return 0;
    }
    // Undoes Writer::Signed. An odd z makes the right-hand mask all ones, an even z makes it 0: 3
    // gives 1 with all bits flipped, which is -2.
    std::int64_t Signed() {
        const std::uint64_t z = Varint();
        return static_cast<std::int64_t>((z >> 1) ^ (~(z & 1) + 1));
    }
    std::uint64_t Fixed64() {
        start_ = at_;
        std::uint64_t v = 0;
        for (int i = 0; i < 8; ++i) v |= static_cast<std::uint64_t>(Next()) << (8 * i);
        return v;
    }
    float Float() {
        start_ = at_;
        std::uint32_t bits = 0;
        for (int i = 0; i < 4; ++i) bits |= static_cast<std::uint32_t>(Next()) << (8 * i);
        return std::bit_cast<float>(bits);
    }
    bool Flag() {
        const std::uint8_t b = Byte();
        if (b > 1) Fail(std::string("a flag that is neither 0 nor 1 in ") + part_);
        return b == 1;
    }
    // A count of records of at least `minBytes` each: never more than the rest of the input holds.
    size_t Count(size_t most, size_t minBytes, const char* what) {
        const std::uint64_t n = Varint();
        if (ok() && n > most) Fail(std::to_string(n) + " " + what + ", more than the " + std::to_string(most) + " allowed");
        // Dividing what is left avoids the overflow that n * minBytes could have for a huge n.
        // With 11 bytes left and 2 per record, 5 records pass and 6 are refused.
        if (ok() && n > left() / minBytes) Fail(std::to_string(n) + " " + what + " cannot fit in the rest of the file");
        // 0 after a failure, so the callers' loops do not run at all.
        return ok() ? static_cast<size_t>(n) : 0;
    }
    std::vector<std::uint8_t> Bytes(std::uint64_t most, const char* what) {
        const std::uint64_t n = Varint();
        if (ok() && n > most) Fail(std::string(what) + " of " + std::to_string(n) + " bytes, more than the " + std::to_string(most) + " allowed");
        // Both limits are checked before the vector is made, so a forged or garbled length
        // allocates nothing. This also keeps at_ from passing the end, which left() relies on to
        // not wrap around.
        if (ok() && n > left()) {
            error_ = std::string("the file ends early, at byte ") + std::to_string(in_.size()) + ", in " + part_;
        }
        if (!ok()) return {};
        std::vector<std::uint8_t> b(in_.begin() + static_cast<std::ptrdiff_t>(at_), in_.begin() + static_cast<std::ptrdiff_t>(at_ + n));
        at_ += static_cast<size_t>(n);
        return b;
    }
    std::string String(std::uint64_t most, const char* what) {
        const std::vector<std::uint8_t> b = Bytes(most, what);
        return std::string(b.begin(), b.end());
    }

private:
    // After a failure it returns 0 and stays where it is, so callers may finish a whole group of
    // reads before they look at ok().
    std::uint8_t Next() {
        if (!ok()) return 0;
        if (at_ >= in_.size()) {
            error_ = std::string("the file ends early, at byte ") + std::to_string(at_) + ", in " + part_;
            return 0;
        }
        return in_[at_++];
    }

    std::span<const std::uint8_t> in_;
    size_t at_ = 0;
    size_t start_ = 0;  // where the value read last began
    const char* part_ = "the header";
    std::string error_;
};

bool Finite(float f) { return std::isfinite(f); }

// One event's kind and payload; `e.frame` is set by the caller.
void ReadEvent(Reader& r, Event& e) {
    const std::uint8_t kind = r.Byte();
    if (!r.ok()) return;
    // The range is checked before the cast and takes the kinds to be contiguous. A kind added
    // after Axis needs this bound moved, as well as a case here and in WriteEvent.
    if (kind < static_cast<std::uint8_t>(EventKind::FrameTime) || kind > static_cast<std::uint8_t>(EventKind::Axis))
        return r.Fail("an event of unknown kind " + std::to_string(kind));
    e.kind = static_cast<EventKind>(kind);
    // Once the whole payload is read, start_ points at its last value. This offset lets a refusal
    // about an earlier value name the payload's beginning instead.
    const size_t payload = r.offset();
    switch (e.kind) {
    case EventKind::FrameTime:
        e.value.x = r.Float();
        if (r.ok() && !(Finite(e.value.x) && e.value.x >= 0.0f && e.value.x <= kMaxFrameTime))
            r.Fail("a frame time that is not a number of seconds from 0 to 3600");
        break;
    case EventKind::Key:
        e.code = r.Byte();
        e.on = r.Flag();
        if (r.ok() && e.code >= static_cast<std::uint8_t>(Key::Count)) r.FailAt(payload, "a key the engine does not have (" + std::to_string(e.code) + ")");
        break;
    case EventKind::Pointer:
        e.value.x = r.Float();
        e.value.y = r.Float();
        e.on = r.Flag();
        if (r.ok() && !(Finite(e.value.x) && Finite(e.value.y))) r.FailAt(payload, "a pointer position that is not a finite number");
        break;
    case EventKind::Screen:
        e.value.x = r.Float();
        e.value.y = r.Float();
        if (r.ok() && !(Finite(e.value.x) && Finite(e.value.y) && e.value.x > 0.0f && e.value.y > 0.0f))
            r.FailAt(payload, "a screen size that is not positive and finite");
        break;
    case EventKind::Pause:
    case EventKind::Focus: e.on = r.Flag(); break;
    case EventKind::Command:
        e.code = r.Byte();
        // The code is the last value read, so plain Fail already names the right byte.
        if (r.ok() && e.code == 0) r.Fail("command 0, which no executable issues");
        break;
    case EventKind::Axis:
        e.code = r.Byte();
        e.value.x = r.Float();
        if (r.ok() && e.code >= static_cast<std::uint8_t>(Axis::Count)) r.FailAt(payload, "an axis the engine does not have (" + std::to_string(e.code) + ")");
        if (r.ok() && !(Finite(e.value.x) && e.value.x >= -1.0f && e.value.x <= 1.0f)) r.Fail("an axis value outside -1 to 1");
        break;
    }
}

// A step forward from `frame`, which must stay within the session's frames.
std::int64_t StepFrame(Reader& r, std::int64_t frame, std::int64_t frames, const char* what) {
    // Callers keep frame within 0 to frames, so the difference below is not negative. At frame 10
    // of 100 a step of 90 is accepted and 91 refused; a step of 0 puts several entries on one
    // frame. The comparison is made unsigned, before the cast, so a huge step cannot turn
    // negative.
    const std::uint64_t step = r.Varint();
    if (r.ok() && step > static_cast<std::uint64_t>(frames - frame))
        r.Fail(std::string(what) + " after the session's last frame (" + std::to_string(frames) + ")");
    return r.ok() ? frame + static_cast<std::int64_t>(step) : frame;
}

// The version read; 0 when the reader failed.
std::uint64_t ReadHeader(Reader& r, Replay& out) {
    // The ok() test after the read keeps the "ends early" message for an input shorter than the
    // magic.
    for (std::uint8_t m : kMagic)
        if (r.Byte() != m && r.ok()) r.Fail("not a Harrowmere replay (it does not start with \"HMRP\")");
    const std::uint64_t version = r.Varint();
    if (r.ok() && version != kVersion && version != kVersionWithoutEnd)
        r.Fail("replay version " + std::to_string(version) + ", but this game reads versions 1 and " + std::to_string(kVersion));
    r.Within("the options");
    // Each list grows as its entries are read: a count the rest cannot hold
    // allocates nothing.
    for (size_t n = r.Count(kMaxArgs, 1, "options"); r.ok() && n > 0; --n) {
        std::string a = r.String(kMaxArgBytes, "an option");
        if (r.ok() && a.find('\0') != std::string::npos) r.Fail("an option with a NUL byte in it");
        out.args.push_back(std::move(a));
    }
    r.Within("the save files");
    // An entry takes at least 2 bytes: one length for the name and one for the contents, both
    // possibly 0.
    for (size_t n = r.Count(kMaxFiles, 2, "save files"); r.ok() && n > 0; --n) {
        SavedFile f;
        const size_t nameAt = r.offset();
        f.name = r.String(kMaxFileNameBytes, "a file name");
        if (r.ok() && !IsPlainFileName(f.name)) r.Fail("the save file name '" + f.name + "' is not a plain file name");
        for (const SavedFile& earlier : out.files)
            if (r.ok() && earlier.name == f.name) r.FailAt(nameAt, "the save file '" + f.name + "' comes twice");
        f.bytes = r.Bytes(kMaxFileBytes, "a save file");
        out.files.push_back(std::move(f));
    }
    r.Within("the frame count");
    const std::uint64_t frames = r.Varint();
    if (r.ok() && frames > kMaxFrames) r.Fail("more frames than any session runs (" + std::to_string(frames) + ")");
    out.frames = static_cast<std::int64_t>(frames);
    // 0 cannot be mistaken for a version, as the check above lets only 1 and 2 through.
    return r.ok() ? version : 0;
}

void ReadEvents(Reader& r, Replay& out) {
    r.Within("the events");
    std::int64_t frame = 0;
    // There is no fixed limit on events; the bytes left in the input are the bound, at no fewer
    // than 2 per event.
    for (size_t n = r.Count(SIZE_MAX, 2, "events"); r.ok() && n > 0; --n) {
        Event e;
        e.frame = frame = StepFrame(r, frame, out.frames, "an event");
        ReadEvent(r, e);
        // An event that failed halfway is not kept.
        if (r.ok()) out.events.push_back(e);
    }
}

void ReadClock(Reader& r, Replay& out) {
    r.Within("the clock readings");
    // Ticks start from 0, so the first reading's step is its full value. Later steps may be
    // negative, since a wall clock can be set back.
    std::int64_t frame = 0, ticks = 0;
    for (size_t n = r.Count(SIZE_MAX, 2, "clock readings"); r.ok() && n > 0; --n) {
        ClockReading c;
        c.frame = frame = StepFrame(r, frame, out.frames, "a clock reading");
        const std::int64_t step = r.Signed();
        if (!r.ok()) return;
        // Both bounds keep the sum from overflowing.
        if (step > kMaxTicks - ticks || step < -ticks) return r.Fail("a clock reading outside the calendar");
        // The sum stays within 0 to kMaxTicks, which the next round's bounds depend on. At 100
        // ticks a step of -100 is accepted and -101 refused.
        c.ticks = ticks = ticks + step;
        out.clock.push_back(c);
    }
}

void ReadEnd(Reader& r, Replay& out) {
    r.Within("the end");
    End end;
    end.build = r.String(kMaxBuildBytes, "the build");
    end.finalLine = r.String(kMaxFinalLineBytes, "the final line");
    end.savesDigest = r.Fixed64();
    // Set only when all three parts were read. Its presence is also what makes Encode write
    // version 2, so a decoded replay keeps its version when encoded again.
    if (r.ok()) out.end = std::move(end);
}

}  // namespace

// With no slash allowed and "." and ".." refused, a name that passes stays a single entry of the
// folder it is joined to. The ranges are spelled out so that the locale has no say.
bool IsPlainFileName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (char ch : name) {
        const bool plain = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '.' ||
                           ch == '_' || ch == '-';
        if (!plain) return false;
    }
    return true;
}

std::uint64_t SavesDigest(std::vector<SavedFile> files) {
    // Sorts the by-value copy, leaving the caller's list as it was. Names should be distinct, as
    // ReadHeader demands; the order of equal names, and so the digest, would be left to std::sort.
    std::sort(files.begin(), files.end(), [](const SavedFile& a, const SavedFile& b) { return a.name < b.name; });
    Writer w;  // each file as the replay writes it: name and bytes, length-prefixed
    for (const SavedFile& f : files) {
        // Without the lengths, name "a" with bytes "bc" and name "ab" with bytes "c" would give
        // the same digest.
        w.String(f.name);
        w.Bytes(f.bytes);
    }
    return Fnv1a64(w.out);
}

// Writes what it is given without checking the limits that Decode enforces.
std::vector<std::uint8_t> Encode(const Replay& replay) {
    Writer w;
    w.out.assign(kMagic.begin(), kMagic.end());
    w.Varint(replay.end ? kVersion : kVersionWithoutEnd);
    w.Varint(replay.args.size());
    for (const std::string& a : replay.args) w.String(a);
    w.Varint(replay.files.size());
    for (const SavedFile& f : replay.files) {
        w.String(f.name);
        w.Bytes(f.bytes);
    }
    w.Varint(static_cast<std::uint64_t>(replay.frames));
    w.Varint(replay.events.size());
    std::int64_t frame = 0;
    for (const Event& e : replay.events) {
        // Events must be in frame order: frames 3, 3, 7 are written as 3, 0, 4. A frame lower than
        // the one before would wrap to a huge step, which StepFrame refuses on reading.
        w.Varint(static_cast<std::uint64_t>(e.frame - frame));
        frame = e.frame;
        WriteEvent(w, e);
    }
    w.Varint(replay.clock.size());
    std::int64_t clockFrame = 0, ticks = 0;
    for (const ClockReading& c : replay.clock) {
        w.Varint(static_cast<std::uint64_t>(c.frame - clockFrame));
        w.Signed(c.ticks - ticks);
        clockFrame = c.frame;
        ticks = c.ticks;
    }
    if (replay.end) {
        w.String(replay.end->build);
        w.String(replay.end->finalLine);
        for (int i = 0; i < 8; ++i) w.Byte(static_cast<std::uint8_t>(replay.end->savesDigest >> (8 * i)));
    }
    // Taken before its own four bytes are appended, so it covers exactly what Decode checks as the
    // body.
    const std::uint32_t crc = Crc32(w.out);
    for (int i = 0; i < 4; ++i) w.Byte(static_cast<std::uint8_t>(crc >> (8 * i)));
    // out is a member of w, so a plain return would copy the buffer.
    return std::move(w.out);
}

std::optional<Replay> Decode(std::span<const std::uint8_t> bytes, std::string& error) {
    // The checksum first: a damaged file is reported as damaged, not as
    // whatever its damage happens to look like.
    if (bytes.size() >= kMagic.size() && std::memcmp(bytes.data(), kMagic.data(), kMagic.size()) == 0 && bytes.size() >= 9) {
        // Nine bytes is the least that holds the magic (4), a version (1) and the checksum (4). A
        // shorter input skips this step, and the reader reports where it ends.
        const auto body = bytes.first(bytes.size() - 4);
        std::uint32_t stored = 0;
        for (int i = 0; i < 4; ++i) stored |= static_cast<std::uint32_t>(bytes[body.size() + static_cast<size_t>(i)]) << (8 * i);
        if (Crc32(body) != stored) {
            error = "the checksum does not match: the file is damaged or cut short";
            return std::nullopt;
        }
        // Drops the checksum, which would otherwise count as bytes left over after the last
        // section.
        bytes = body;
    }
    Replay out;
    Reader r(bytes);
    // If the header fails, the version is 0 and the calls below do nothing, so the first error
    // reaches the caller unchanged.
    const std::uint64_t version = ReadHeader(r, out);
    ReadEvents(r, out);
    ReadClock(r, out);
    if (version == kVersion) ReadEnd(r, out);
    if (r.ok() && r.left() > 0) r.FailAt(r.offset(), "more bytes after the end than a replay has");
    if (!r.ok()) {
        error = r.error();
        return std::nullopt;
    }
    return out;
}

IoResult<Replay> ReadFile(const std::string& path) {
    // The magic before the whole: another file is refused without reading it.
    IoResult<Files::Bytes> head = Files::ReadPrefix(path, kMagic.size());
    // File errors keep their own kind, such as NotFound; content that is refused comes back as
    // Failed.
    if (!head) return head.error();
    // The size is tested first, as a file shorter than the magic would leave memcmp reading past
    // the prefix.
    if (head->size() < kMagic.size() || std::memcmp(head->data(), kMagic.data(), kMagic.size()) != 0)
        return IoError{IoErrorKind::Failed, "not a replay this game can play: it does not start with \"HMRP\""};
    IoResult<Files::Bytes> bytes = Files::ReadAll(path, kMaxReplayBytes);
    if (!bytes) return bytes.error();
    std::string why;
    std::optional<Replay> replay = Decode(*bytes, why);
    if (!replay) return IoError{IoErrorKind::Failed, "not a replay this game can play: " + why};
    // Moves the replay out of the optional, so the save files' bytes are not copied.
    return std::move(*replay);
}

IoStatus WriteFile(const std::string& path, const Replay& replay) { return Files::WriteAtomic(path, Encode(replay)); }

}  // namespace engine::replay
