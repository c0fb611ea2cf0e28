#include "engine/platform/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <utility>

#include "engine/platform/Files.h"

namespace engine {

namespace {

// The process id the holder wrote, or 0 while it has not written it yet (or
// the lock file cannot be read).
long HolderOf(const std::string& lockFile) {
    const int fd = ::open(lockFile.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return 0;
    char buf[32];
    struct stat st {};
    const ssize_t n = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) ? ::pread(fd, buf, sizeof buf, 0) : -1;
    ::close(fd);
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

// A lock taken, refused because another process holds it, or impossible here.
struct Taken {
    int fd = -1;
    bool busy = false;
    std::string problem;
};

Taken Lock(int fd, const std::string& what) {
    if (fd < 0) return {-1, false, what + ": " + std::strerror(errno)};
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return {fd, false, {}};
    const int code = errno;
    ::close(fd);
    if (code == EWOULDBLOCK) return {-1, true, {}};
    return {-1, false, what + ": cannot lock it: " + std::strerror(code)};
}

// O_NOFOLLOW and O_NONBLOCK: neither a link nor a pipe planted here is
// followed or waited on. One that may not be written is opened to read:
// flock needs no write access.
Taken LockFile(const std::string& path) {
    const std::string what = std::string("the lock file ") + FolderLock::kFileName;
    constexpr int kFlags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | kFlags, 0644);
    if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS)) fd = ::open(path.c_str(), O_RDONLY | kFlags);
    if (fd < 0 && errno == ELOOP) return {-1, false, what + " is a symbolic link"};
    struct stat st {};
    if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
        ::close(fd);
        return {-1, false, what + " is not a regular file"};
    }
    if (fd < 0 && errno == EISDIR) return {-1, false, what + " is a folder"};
    return Lock(fd, what);
}

}  // namespace

IoResult<FolderLock> FolderLock::Acquire(const std::string& folder) {
    if (IoStatus made = Files::CreateDirectories(folder); !made) return made.error();
    const std::string path = folder + "/" + kFileName;
    Taken own = Lock(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC), "the folder");
    Taken file = own.busy ? Taken{} : LockFile(path);
    if (own.busy || file.busy) {
        if (own.fd >= 0) ::close(own.fd);
        const long holder = HolderOf(path);
        return IoError{IoErrorKind::Busy, holder ? "held by process " + std::to_string(holder)
                                                 : std::string("held by another process")};
    }
    if (own.fd < 0 && file.fd < 0) return IoError{IoErrorKind::Denied, own.problem + "; " + file.problem};
    if (file.fd >= 0 && (::fcntl(file.fd, F_GETFL) & O_ACCMODE) == O_RDWR) WriteHolder(file.fd);
    return FolderLock(own.fd, file.fd, folder, file.problem);
}

FolderLock::FolderLock(FolderLock&& other) noexcept
    : folderFd_(std::exchange(other.folderFd_, -1)),
      fileFd_(std::exchange(other.fileFd_, -1)),
      folder_(std::move(other.folder_)),
      lockFileProblem_(std::move(other.lockFileProblem_)) {}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
    if (this != &other) {
        Release();
        folderFd_ = std::exchange(other.folderFd_, -1);
        fileFd_ = std::exchange(other.fileFd_, -1);
        folder_ = std::move(other.folder_);
        lockFileProblem_ = std::move(other.lockFileProblem_);
    }
    return *this;
}

// Closing the descriptors releases the locks.
void FolderLock::Release() {
    if (folderFd_ >= 0) ::close(folderFd_);
    if (fileFd_ >= 0) ::close(fileFd_);
    folderFd_ = fileFd_ = -1;
}

FolderLock::~FolderLock() { Release(); }

}  // namespace engine
