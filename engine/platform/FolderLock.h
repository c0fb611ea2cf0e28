#pragma once
// Keeps a data folder to one process at a time: exclusive locks (flock) on
// the folder itself and on a lock file in it, held while the object lives.
// The system drops them when the process ends, however it ends, so a crash
// never leaves the folder locked; the lock file itself stays (removing it
// would race with a process that has just opened it) and holds the holder's
// process id.
//
// Every instance takes both locks it can, so two instances exclude each
// other whatever lies where the lock file belongs: the folder's lock holds
// when the lock file is a folder, a link, a pipe or unreadable, and the lock
// file's holds where a folder cannot be locked. A lock file that may not be
// written (another user's, left by a run under sudo) is locked through a
// read-only descriptor. Only when neither can be taken is the folder refused.
#include <string>

#include "engine/platform/IoResult.h"

namespace engine {

class FolderLock {
public:
    static constexpr const char* kFileName = "harrowmere.lock";

    // Makes the folder if it is missing, then takes the locks without
    // waiting: Busy, naming the holder's process id when it is known, when
    // another process holds either; Denied, with both reasons, when neither
    // can be taken.
    static IoResult<FolderLock> Acquire(const std::string& folder);

    FolderLock(FolderLock&& other) noexcept;
    FolderLock& operator=(FolderLock&& other) noexcept;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock();

    const std::string& Folder() const { return folder_; }
    // Why the lock file could not be used ("" when it was): the folder's own lock holds alone.
    const std::string& LockFileProblem() const { return lockFileProblem_; }

private:
    FolderLock(int folderFd, int fileFd, std::string folder, std::string problem)
        : folderFd_(folderFd), fileFd_(fileFd), folder_(std::move(folder)), lockFileProblem_(std::move(problem)) {}
    void Release();

    int folderFd_ = -1;
    int fileFd_ = -1;
    std::string folder_;
    std::string lockFileProblem_;
};

}  // namespace engine
