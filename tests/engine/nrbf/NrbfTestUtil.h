/*
 * Loads whole reference streams as bytes from a data directory found through an environment
 * variable or, when that is unset, below the working directory.
 */
#pragma once
// Shared helpers of the codec tests: the reference streams on disk.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace nrbf_test {

inline std::string DataDir() {
    const char* src = std::getenv("HARROWMERE_SOURCE_DIR");
    return std::string(src ? src : ".") + "/tests/data/nrbf/";
}

inline std::vector<std::uint8_t> ReadFile(const std::string& path) {
    // A file that cannot be opened yields an empty vector, not an error, so a test has to notice
    // emptiness itself.
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

inline std::vector<std::uint8_t> Sample(const std::string& name) { return ReadFile(DataDir() + name); }

inline const char* const kSamples[] = {"empty_string.dat",     "primitives.dat",  "primitive_arrays.dat",
                                       "string_array.dat",     "game_data.dat",   "binary_arrays.dat"};

}  // namespace nrbf_test
