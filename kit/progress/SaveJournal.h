#pragma once
// The journal of a change that spans save files (a purchase: the coins in
// the progress file, the soldier in the inventory file). It holds the new
// bytes of every file of the change and is made durable before the first of
// them is written, then removed once all are; a start that finds it loads
// those bytes in place of the files' and writes them again. So a kill at any
// moment leaves the change whole or not begun.
//
// The file (little-endian): "HMSJ", version 1, the entry count (1 byte),
// each entry as a name (1 byte length, one of the save files' plain names)
// and its bytes (4 byte length), then a CRC-32 of everything before it.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Oskvane::GameKit::SaveJournal {

inline constexpr const char* kFileName = "pending.journal";

struct Entry {
    std::string name;  // the save file's name in the save folder
    std::vector<std::uint8_t> bytes;
    bool operator==(const Entry&) const = default;
};

std::vector<std::uint8_t> Encode(const std::vector<Entry>& entries);
// Empty, with `error` saying why, for anything Encode does not write (or a
// name that is not one of `names`, or one that comes twice).
std::optional<std::vector<Entry>> Decode(std::span<const std::uint8_t> bytes, std::span<const std::string> names,
                                         std::string& error);

}  // namespace Oskvane::GameKit::SaveJournal
