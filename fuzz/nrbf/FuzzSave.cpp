// Fuzz entry of the save-file decoders: any bytes give Loaded, OtherVersion
// or Undecodable, and a record that loads saves back to bytes that load to
// the same record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "kit/progress/SaveFormat.h"

using Oskvane::GameKit::SaveFormat;

namespace {

template <class Record>
void RoundTrip(std::span<const std::uint8_t> bytes) {
    Record record;
    if (SaveFormat::Decode(bytes, record) != SaveFormat::DecodeResult::Loaded) return;
    const auto encoded = SaveFormat::Encode(record);
    Record again;
    if (SaveFormat::Decode(encoded, again) != SaveFormat::DecodeResult::Loaded) std::abort();
    if (!(again == record) || SaveFormat::Encode(again) != encoded) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    RoundTrip<Oskvane::GameKit::ProgressData>(bytes);
    RoundTrip<Oskvane::GameKit::InventoryData>(bytes);
    RoundTrip<Oskvane::GameKit::SettingsData>(bytes);
    return 0;
}
