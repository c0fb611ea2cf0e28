#pragma once
// The bytes of a save file, without the disk: one MS-NRBF stream per record,
// laid out as the platform's BinaryFormatter writes it, driven by the
// record's field table (SaveRecords.h). Pure and stateless, so tests,
// benchmarks, fuzzers and tools use it directly.
//
// The same record always gives the same bytes, and a stream that decodes
// encodes back to the bytes the encoder would write for that record.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "kit/progress/SaveRecords.h"

namespace Oskvane::GameKit {

class SaveFormat {
public:
    SaveFormat() = delete;
    using Bytes = std::vector<std::uint8_t>;

    // OtherVersion: the record's class with a Version other than its
    // globalVersion. Undecodable: anything else that is not a whole record
    // of that class (damaged, cut short, another class, a missing member or
    // a member of another type).
    enum class DecodeResult { Loaded, OtherVersion, Undecodable };

    template <ISaveable Record>
    static Bytes Encode(const Record& record);
    // Fills `out` only when it returns Loaded; `error` gets the reason otherwise.
    template <ISaveable Record>
    static DecodeResult Decode(std::span<const std::uint8_t> bytes, Record& out, std::string* error = nullptr);
};

}  // namespace Oskvane::GameKit
