#include "engine/platform/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <utility>

#include "engine/platform/Files.h"

namespace engine {

namespace {

// The process id the holder wrote, or 0 while it has not written it yet.
long HolderOf(int fd) {
    char buf[32];
    const ssize_t n = ::pread(fd, buf, sizeof buf, 0);
    long pid = 0;
    if (n > 0) std::from_chars(buf, buf + n, pid);
    return pid > 0 ? pid : 0;
}

void WriteHolder(int fd) {
    const std::string pid = std::to_string(::getpid()) + "\n";
    // Only a hint for the refusal message of another start: a failure changes nothing.
    if (::ftruncate(fd, 0) != 0) return;
    [[maybe_unused]] const ssize_t written = ::pwrite(fd, pid.data(), pid.size(), 0);
}

}  // namespace

IoResult<FolderLock> FolderLock::Acquire(const std::string& folder) {
    if (IoStatus made = Files::CreateDirectories(folder); !made) return made.error();
    const std::string path = folder + "/" + kFileName;
    // O_NOFOLLOW and O_NONBLOCK: neither a link nor a pipe planted here is followed or waited on.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
    if (fd < 0) return IoError::FromErrno(errno, "cannot open the lock file " + std::string(kFileName));
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return IoError{IoErrorKind::NotRegular, std::string("the lock file ") + kFileName + " is not a regular file"};
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int code = errno;
        const long holder = code == EWOULDBLOCK ? HolderOf(fd) : 0;
        ::close(fd);
        if (code != EWOULDBLOCK) return IoError::FromErrno(code, "cannot lock it");
        return IoError{IoErrorKind::Busy, holder ? "held by process " + std::to_string(holder)
                                                 : std::string("held by another process")};
    }
    WriteHolder(fd);
    return FolderLock(fd, folder);
}

FolderLock::FolderLock(FolderLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), folder_(std::move(other.folder_)) {}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
        folder_ = std::move(other.folder_);
    }
    return *this;
}

// Closing the descriptor releases the lock.
FolderLock::~FolderLock() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace engine
