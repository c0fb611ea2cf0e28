#pragma once
// File helpers that never lose data and never wait on something that is not
// a file: a write replaces the old file only once the new one is complete on
// disk, and a read opens nothing but a regular file (a named pipe or a
// device in place of a file is refused at once instead of blocking the game).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/IoResult.h"

namespace engine::Files {

using Bytes = std::vector<std::uint8_t>;

// Writes to a temporary file of its own in the same folder (a name no other
// writer uses at the same time, so concurrent writers never rename each
// other's half-written file into place), flushes it to disk, renames it over
// `path` and flushes the folder. On any failure the old file is untouched and
// the temporary is gone.
IoStatus WriteAtomic(const std::string& path, const Bytes& bytes);
// Appends all of `bytes` to a regular file, creating it if it is absent.
IoStatus Append(const std::string& path, std::string_view bytes);
// The whole of a regular file. NotFound when it is absent, NotRegular when it
// is anything else, Denied when it may not be read, TooLarge when it holds
// more than `maxBytes`.
IoResult<Bytes> ReadAll(const std::string& path, std::uint64_t maxBytes = 64u << 20);
// At most the first `count` bytes of a regular file (fewer when it is shorter),
// with ReadAll's errors but TooLarge.
IoResult<Bytes> ReadPrefix(const std::string& path, size_t count);
bool Exists(const std::string& path);
bool IsDirectory(const std::string& path);
// Creates the folder and its parents; fine when it exists already.
IoStatus CreateDirectories(const std::string& path);
IoStatus Remove(const std::string& path);
// Renames, replacing the target.
IoStatus Rename(const std::string& from, const std::string& to);
// Deletes the temporaries that WriteAtomic left in `folder` and its
// subfolders when the process died between creating and renaming one. Only
// safe while no other process may write there (the data-folder lock is
// held). Returns how many were removed; unreadable folders are skipped.
int RemoveStaleTemporaries(const std::string& folder);

}  // namespace engine::Files
