#include "engine/platform/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace engine {

namespace {

// Character devices and pipes are written in place; everything else goes
// through Files::WriteTarget's rule (a regular file, a new one, a link to one).
bool IsStream(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode));
}

// Without waiting: a pipe that nothing reads is an error now, not a hang.
IoResult<int> OpenForWriting(const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENXIO) return IoError{IoErrorKind::Failed, "it is a named pipe that no process reads"};
        return IoError::FromErrno(errno, "cannot open it for writing");
    }
    const int fl = ::fcntl(fd, F_GETFL);
    if (fl < 0 || ::fcntl(fd, F_SETFL, fl & ~O_NONBLOCK) != 0) {
        const IoError error = IoError::FromErrno(errno, "cannot set it up");
        ::close(fd);
        return error;
    }
    return fd;
}

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

IoStatus OutputFile::Check(const std::string& path) {
    if (IsStream(path)) {
        // A device opens and closes without harm; a pipe's reader would see
        // its input end, so a pipe is only asked whether it may be written.
        struct stat st {};
        if (::stat(path.c_str(), &st) == 0 && S_ISFIFO(st.st_mode))
            return ::access(path.c_str(), W_OK) == 0 ? IoStatus{} : IoStatus(IoError::FromErrno(errno, "cannot write it"));
        const IoResult<int> fd = OpenForWriting(path);
        if (!fd) return fd.error();
        ::close(*fd);
        return {};
    }
    const IoResult<std::string> target = Files::WriteTarget(path);
    if (!target) return target.error();
    // The folder must take a new file: the one true test, for every user
    // (root included) and every file system (a read-only mount too).
    const std::string probe = FolderOf(*target) + "/.harrowmere-probe." + std::to_string(::getpid()) + ".tmp";
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return IoError::FromErrno(errno, "cannot create a file in its folder");
    ::close(fd);
    ::unlink(probe.c_str());
    return {};
}

OutputFile::~OutputFile() {
    if (stream_ >= 0) ::close(stream_);
}

IoStatus OutputFile::OpenStream() {
    if (!kindKnown_) {
        isStream_ = IsStream(path_);
        kindKnown_ = true;
    }
    if (!isStream_ || stream_ >= 0) return {};
    const IoResult<int> fd = OpenForWriting(path_);
    if (!fd) return fd.error();
    stream_ = *fd;
    return {};
}

IoStatus OutputFile::Replace(const Files::Bytes& bytes) {
    if (IoStatus opened = OpenStream(); !opened) return opened;
    if (!isStream_) return Files::WriteAtomic(path_, bytes);
    return Files::WriteFully(stream_, bytes);
}

IoStatus OutputFile::Append(std::string_view bytes) {
    if (IoStatus opened = OpenStream(); !opened) return opened;
    if (!isStream_) return Files::Append(path_, bytes);
    return Files::WriteFully(stream_, {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
}

}  // namespace engine
