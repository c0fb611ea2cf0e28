// Fuzz entry of the save-file decoders: any bytes give Loaded, OtherVersion
// or Undecodable, and a record that loads saves back to bytes that load to
// the same record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "kit/progress/SaveLoad.h"

using Oskvane::GameKit::SaveLoad;

namespace {

template <class Record>
void RoundTrip(std::span<const std::uint8_t> bytes) {
    Record record;
    if (SaveLoad::Decode(bytes, record) != SaveLoad::DecodeResult::Loaded) return;
    const auto encoded = SaveLoad::Encode(record);
    Record again;
    if (SaveLoad::Decode(encoded, again) != SaveLoad::DecodeResult::Loaded) std::abort();
    if (SaveLoad::Encode(again) != encoded) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    RoundTrip<Oskvane::GameKit::ProgressData>(bytes);
    RoundTrip<Oskvane::GameKit::InventoryData>(bytes);
    RoundTrip<Oskvane::GameKit::SettingsData>(bytes);
    return 0;
}
