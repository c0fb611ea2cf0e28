#pragma once
// Checksums of byte strings, for files that must tell damage from content:
// CRC-32 (the zlib polynomial) and the 64-bit FNV-1a digest.
#include <array>
#include <cstdint>
#include <span>

namespace engine {

inline std::uint32_t Crc32(std::span<const std::uint8_t> bytes, std::uint32_t crc = 0) {
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t c = crc ^ 0xFFFFFFFFu;
    for (std::uint8_t b : bytes) c = table[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// Continues `digest` over `bytes`; start from kFnvBasis.
inline constexpr std::uint64_t kFnvBasis = 0xcbf29ce484222325ull;
inline std::uint64_t Fnv1a64(std::span<const std::uint8_t> bytes, std::uint64_t digest = kFnvBasis) {
    for (std::uint8_t b : bytes) digest = (digest ^ b) * 0x100000001b3ull;
    return digest;
}

}  // namespace engine
