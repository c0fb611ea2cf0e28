/*
 * Turns a list of named byte blocks into one flat buffer and back, keeping no state and touching
 * no disk. Encode appends header, entries and checksum in one pass. Decode compares the checksum
 * before it reads the count or a length, then walks the entries with one offset that must end
 * exactly at the end of the body. The first broken rule returns no entries and a reason, so a
 * caller never gets part of a change.
 */
#include "kit/progress/SaveJournal.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "engine/core/Checksum.h"

namespace Oskvane::GameKit::SaveJournal {

namespace {

constexpr std::array<std::uint8_t, 4> kMagic{'H', 'M', 'S', 'J'};
constexpr std::uint8_t kVersion = 1;
// A save file is well under a kilobyte; the policy refuses one over 1 MiB.
constexpr std::uint32_t kMaxEntryBytes = 1u << 20;

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// Does no bounds check: the caller must know that four bytes exist from `at` on.
std::uint32_t Get32(std::span<const std::uint8_t> in, size_t at) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(in[at + static_cast<size_t>(i)]) << (8 * i);
    return v;
}

}  // namespace

std::vector<std::uint8_t> Encode(const std::vector<Entry>& entries) {
    std::vector<std::uint8_t> out(kMagic.begin(), kMagic.end());
    out.push_back(kVersion);
    // The count and each name length take one byte, so neither may exceed 255.
    out.push_back(static_cast<std::uint8_t>(entries.size()));
    for (const Entry& e : entries) {
        out.push_back(static_cast<std::uint8_t>(e.name.size()));
        out.insert(out.end(), e.name.begin(), e.name.end());
        Put32(out, static_cast<std::uint32_t>(e.bytes.size()));
        out.insert(out.end(), e.bytes.begin(), e.bytes.end());
    }
    // The checksum is computed before Put32 appends to the buffer, so it covers everything but
    // itself.
    Put32(out, engine::Crc32(out));
    return out;
}

std::optional<std::vector<Entry>> Decode(std::span<const std::uint8_t> bytes, std::span<const std::string> names,
                                         std::string& error) {
    const auto refuse = [&](std::string why) {
        error = std::move(why);
        return std::nullopt;
    };
    // The 6 is version, count and checksum (1 + 1 + 4), so a journal of no entries, 10 bytes, is
    // the shortest accepted.
    if (bytes.size() < kMagic.size() + 6 || std::memcmp(bytes.data(), kMagic.data(), kMagic.size()) != 0)
        return refuse("not a save journal");
    const auto body = bytes.first(bytes.size() - 4);
    if (engine::Crc32(body) != Get32(bytes, body.size())) return refuse("the checksum does not match");
    if (body[4] != kVersion) return refuse("journal version " + std::to_string(body[4]));
    std::vector<Entry> entries;
    size_t at = 6;
    for (size_t n = body[5]; n > 0; --n) {
        // The first test keeps the subtraction from wrapping. In a body of 20 bytes with `at` at
        // 6, a name may take up to 13.
        if (at >= body.size() || body[at] > body.size() - at - 1) return refuse("an entry's name is cut short");
        Entry e;
        e.name.assign(body.begin() + static_cast<std::ptrdiff_t>(at + 1), body.begin() + static_cast<std::ptrdiff_t>(at + 1 + body[at]));
        at += 1 + body[at];
        if (std::find(names.begin(), names.end(), e.name) == names.end()) return refuse("an entry for '" + e.name + "'");
        for (const Entry& earlier : entries)
            if (earlier.name == e.name) return refuse("two entries for '" + e.name + "'");
        if (body.size() - at < 4) return refuse("an entry's length is cut short");
        const std::uint32_t length = Get32(body, at);
        at += 4;
        // Compares with what remains instead of adding to `at`, so a huge length cannot overflow
        // the check.
        if (length > kMaxEntryBytes || length > body.size() - at) return refuse("an entry's bytes are cut short");
        e.bytes.assign(body.begin() + static_cast<std::ptrdiff_t>(at), body.begin() + static_cast<std::ptrdiff_t>(at + length));
        at += length;
        entries.push_back(std::move(e));
    }
    if (at != body.size()) return refuse("bytes after the last entry");
    return entries;
}

}  // namespace Oskvane::GameKit::SaveJournal
