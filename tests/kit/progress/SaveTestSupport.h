#pragma once
// Helpers of the save-file tests: whole-file reads and writes that bypass the
// game's own file functions, and the fixed local time stamp they run at.
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace save_tests {

using Bytes = std::vector<std::uint8_t>;

constexpr std::int64_t kNow = 638'400'000'000'000'000;  // a local time stamp in 2024

inline Bytes ReadFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

inline void WriteFile(const std::string& path, const Bytes& bytes) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace save_tests
