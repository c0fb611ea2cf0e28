#pragma once
// The file operations of the save policy, in one place: the engine's files,
// with the one I/O result type, so the policy can tell a missing file from
// one that exists but cannot be read (a folder, a pipe, no permission) and
// from one too large to be a save. A test may put a failure in front of any
// operation, for the faults a real disk will not produce on demand (a rename
// refused, an open error while running as root).
//
// Every function may be called from the save writer's thread.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/platform/IoResult.h"

namespace Oskvane::GameKit {

class SaveDisk {
public:
    SaveDisk() = delete;
    using Bytes = std::vector<std::uint8_t>;

    // The whole file. Never blocks on what is not a regular file. Errors:
    // NotFound (nothing there), TooLarge (over `maxBytes`), any other kind
    // for a file that is there but cannot be read.
    static engine::IoResult<Bytes> Read(const std::string& path, std::uint64_t maxBytes);
    // Replaces the file atomically.
    static engine::IoStatus WriteAtomic(const std::string& path, const Bytes& bytes);
    static bool Exists(const std::string& path);
    // Renames, replacing the target; on an error the file stays where it was.
    static engine::IoStatus Rename(const std::string& from, const std::string& to);
    static engine::IoStatus Remove(const std::string& path);
    // Creates the folder and its parents when they are missing.
    static engine::IoStatus MakeFolder(const std::string& path);

    enum class Op { Read, Write, Rename, Remove };
    // Returns a reason to make `op` on `path` fail, or "" to let it run.
    using Fault = std::function<std::string(Op op, const std::string& path)>;
    static void SetFaultForTests(Fault fault);
};

}  // namespace Oskvane::GameKit
