// libFuzzer entry for the replay reader: any bytes either decode to a replay
// that encodes and decodes to itself again, or are refused with a reason.
// Each input is tried twice: as it is (which mostly meets the checksum) and
// sealed with a checksum of its own, so the reader behind it is reached too.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Checksum.h"
#include "engine/platform/Replay.h"

namespace {

void Try(std::span<const std::uint8_t> bytes) {
    std::string error;
    const std::optional<engine::replay::Replay> replay = engine::replay::Decode(bytes, error);
    if (!replay) {
        if (error.empty()) std::abort();  // a refusal always says why
        return;
    }
    std::string again;
    const std::optional<engine::replay::Replay> back = engine::replay::Decode(engine::replay::Encode(*replay), again);
    if (!back || !(*back == *replay)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> input(data, size);
    Try(input);
    std::vector<std::uint8_t> sealed(input.begin(), input.end());
    const std::uint32_t crc = engine::Crc32(input);
    for (int i = 0; i < 4; ++i) sealed.push_back(static_cast<std::uint8_t>(crc >> (8 * i)));
    Try(sealed);
    return 0;
}
