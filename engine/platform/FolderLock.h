#pragma once
// Keeps a data folder to one process at a time: an exclusive lock on a file
// in the folder, held while the object lives. The system drops the lock when
// the process ends, however it ends, so a crash never leaves the folder
// locked; the lock file itself stays (removing it would race with a process
// that has just opened it) and holds the holder's process id.
#include <string>

#include "engine/platform/IoResult.h"

namespace engine {

class FolderLock {
public:
    static constexpr const char* kFileName = "harrowmere.lock";

    // Makes the folder if it is missing, then takes the lock without waiting:
    // Busy, naming the holder's process id when it is known, when another
    // process holds it.
    static IoResult<FolderLock> Acquire(const std::string& folder);

    FolderLock(FolderLock&& other) noexcept;
    FolderLock& operator=(FolderLock&& other) noexcept;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock();

    const std::string& Folder() const { return folder_; }

private:
    FolderLock(int fd, std::string folder) : fd_(fd), folder_(std::move(folder)) {}

    int fd_ = -1;
    std::string folder_;
};

}  // namespace engine
