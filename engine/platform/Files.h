#pragma once
// File helpers that never lose data: a write replaces the old file only once
// the new one is complete on disk.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine::Files {

using Bytes = std::vector<std::uint8_t>;

// Writes to a temporary file in the same folder, flushes it to disk and
// renames it over `path`; on any failure the old file is untouched and the
// reason is returned. Empty string on success.
std::string WriteAtomic(const std::string& path, const Bytes& bytes);
// The whole file, or nothing when it cannot be read. Files larger than
// `maxBytes` are refused.
std::optional<Bytes> ReadAll(const std::string& path, std::uint64_t maxBytes = 64u << 20);
bool Exists(const std::string& path);
bool IsDirectory(const std::string& path);
// Creates the folder and its parents; true if it exists afterwards.
bool CreateDirectories(const std::string& path);
bool Remove(const std::string& path);
// Renames, replacing the target.
bool Rename(const std::string& from, const std::string& to);

}  // namespace engine::Files
