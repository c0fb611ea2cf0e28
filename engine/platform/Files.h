#pragma once
// File helpers that never lose data and never wait on something that is not
// a file: a write replaces the old file only once the new one is complete on
// disk, and a read opens nothing but a regular file (a named pipe or a
// device in place of a file is refused at once instead of blocking the game).
#include <cstdint>
#include <span>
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
// the temporary is gone. Only a regular file or a new one is written over: a
// symbolic link is written through (its target is replaced, the link stays),
// and a link to nothing, a folder, a device or a pipe is refused (NotRegular).
IoStatus WriteAtomic(const std::string& path, const Bytes& bytes);
// Where WriteAtomic writes for `path`: itself, or the regular file a link at
// `path` leads to. NotRegular for anything else.
IoResult<std::string> WriteTarget(const std::string& path);
// Writes all of `bytes` to an open descriptor, going on after a signal.
IoStatus WriteFully(int fd, std::span<const std::uint8_t> bytes);
// Appends all of `bytes` to a regular file, creating it if it is absent.
IoStatus Append(const std::string& path, std::string_view bytes);
// The whole of a regular file. NotFound when it is absent, NotRegular when it
// is anything else (a link to nothing too: it is not a first start), Denied when it may not be read, TooLarge when it holds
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
// Deletes the temporaries that WriteAtomic left for the file at `path` (beside
// its link's target, if it is a link) when a process died between creating
// and renaming one: exactly `<name>.<digits>.<digits>.tmp`, regular files
// only, nothing else in the folder. Only safe while no other process may
// write that file (the data-folder lock is held). Returns how many went.
int RemoveStaleTemporaries(const std::string& path);

}  // namespace engine::Files
