#pragma once
// The file operations of the save policy, in one place: the engine's files,
// plus what the policy must tell apart when a file will not read (missing,
// cannot be opened, too large to be a save). A test may put a failure in
// front of any operation, for the faults a real disk will not produce on
// demand (a rename refused, an open error while running as root).
//
// Every function may be called from the save writer's thread.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Oskvane::GameKit {

class SaveDisk {
public:
    SaveDisk() = delete;
    using Bytes = std::vector<std::uint8_t>;

    struct ReadResult {
        enum class Kind {
            Read,        // `bytes` hold the whole file
            Missing,     // nothing at the path
            CannotOpen,  // there is something, but it cannot be read: a folder, a pipe, no permission
            TooLarge,    // a regular file larger than allowed
        };
        Kind kind = Kind::Missing;
        Bytes bytes;
        std::string why;  // for CannotOpen and TooLarge
    };
    // Never blocks on what is not a regular file.
    static ReadResult Read(const std::string& path, std::uint64_t maxBytes);
    // Replaces the file atomically; "" on success, else the reason.
    static std::string WriteAtomic(const std::string& path, const Bytes& bytes);
    static bool Exists(const std::string& path);
    // Renames, replacing the target; false when the file stays where it was.
    static bool Rename(const std::string& from, const std::string& to);
    // Creates the folder and its parents; true if it exists afterwards.
    static bool MakeFolder(const std::string& path);

    enum class Op { Read, Write, Rename };
    // Returns a reason to make `op` on `path` fail, or "" to let it run.
    using Fault = std::function<std::string(Op op, const std::string& path)>;
    static void SetFaultForTests(Fault fault);
};

}  // namespace Oskvane::GameKit
