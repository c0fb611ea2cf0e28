/*
 * Reads, writes, renames and deletes files through POSIX calls, turning a failed call's errno into
 * an IoError at once. The two readers and Append share one opener that yields only descriptors of
 * regular files. WriteAtomic never opens the old file: it resolves links, fills a temporary beside
 * the result, then flushes, closes and renames, in that order. An Fd object owns each descriptor
 * while a function works with it, so early returns need no cleanup of their own. The temporaries'
 * name pattern is shared knowledge: RemoveStaleTemporaries recognises leftovers by it alone.
 */
#include "engine/platform/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <filesystem>

namespace engine::Files {

namespace {

// Reads errno, so call it straight after the failing call, before anything else can overwrite the
// value.
IoError Errno(std::string_view what) { return IoError::FromErrno(errno, what); }

// Purely textual: "a/b" gives "a", "/b" gives "/", and a bare "b" gives "." so that the result can
// always be opened as a folder.
std::string ParentOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

const char* TypeName(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a named pipe";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    return "something else";
}

IoError NotRegular(mode_t mode) {
    return {IoErrorKind::NotRegular, std::string("it is ") + TypeName(mode) + ", not a regular file"};
}

// Owns a descriptor: closed on every path out of a function.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    // A copy would close the same number twice, and the second close could hit an unrelated
    // descriptor opened in between.
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // Hands ownership to the caller; the destructor then sees -1 and closes nothing.
    int Release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }
    // Closes now and reports what close reports (a deferred write error).
    IoStatus Close() {
        // The field is cleared before the close, so the destructor does not close the number again
        // even when close reports an error. Needs a valid descriptor.
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0) return Errno("close failed");
        return {};
    }

private:
    int fd_;
};

// A symbolic link whose target is absent (an unmounted drive): no file to
// read, and no place to create one, since creating it would write through
// to wherever the link points or replace the link.
bool IsDanglingLink(const std::string& path) {
    struct stat st {};
    // lstat looks at the link itself and stat at its target. The order matters: errno is read only
    // when stat has just failed. Other failures, such as a loop of links, do not count as
    // dangling.
    return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode) && ::stat(path.c_str(), &st) != 0 && errno == ENOENT;
}

const IoError kDanglingLink{IoErrorKind::NotRegular, "it is a symbolic link to a file that does not exist"};

// Opens `path` without waiting (O_NONBLOCK: a pipe without a writer, or
// without a reader, answers at once) and keeps it only if it is a regular
// file, which fstat on the descriptor itself tells without a race. The stat
// before the open spares devices the open itself.
IoResult<int> OpenRegular(const std::string& path, int flags, std::string_view what) {
    // Must come before the open: with O_CREAT, open would follow the link and create its missing
    // target.
    if (IsDanglingLink(path)) return kDanglingLink;
    struct stat st {};
    // A failing stat is passed over here, since the file may be absent and about to be created;
    // open reports whatever is really wrong.
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return NotRegular(st.st_mode);
    Fd fd(::open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644));
    if (!fd.valid()) return Errno(what);
    if (::fstat(fd.get(), &st) != 0) return Errno("cannot inspect it");
    // Checked again because the path may have come to name something else between stat and open.
    if (!S_ISREG(st.st_mode)) return NotRegular(st.st_mode);
    // Non-blocking mode was wanted only for the open. Clearing just that bit keeps the others,
    // such as Append's O_APPEND.
    const int fl = ::fcntl(fd.get(), F_GETFL);
    if (fl < 0 || ::fcntl(fd.get(), F_SETFL, fl & ~O_NONBLOCK) != 0) return Errno("cannot set it up");
    return fd.Release();
}

// A new file beside `path` that no other writer uses: the process id and a
// counter make the name, O_EXCL makes sure it did not exist.
struct Temporary {
    std::string path;
    int fd = -1;
};

IoResult<Temporary> CreateTemporary(const std::string& path) {
    // Atomic, so threads of one process draw different numbers. In process 812 the first name for
    // "a.dat" is "a.dat.812.0.tmp"; if a leftover already has it, EEXIST leads to the next number.
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        Temporary t;
        t.path = path + "." + std::to_string(::getpid()) + "." + std::to_string(counter++) + ".tmp";
        t.fd = ::open(t.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (t.fd >= 0) return t;
        if (errno != EEXIST) return Errno("cannot create a temporary file");
    }
    return IoError{IoErrorKind::Failed, "cannot create a temporary file: every name tried exists"};
}

// `<file name>.<pid>.<counter>.tmp`, as CreateTemporary names them for `fileName`.
bool IsTemporaryOf(std::string_view name, std::string_view fileName) {
    constexpr std::string_view kSuffix = ".tmp";
    // The length test comes first: it keeps the prefix and suffix from overlapping and the
    // subtraction below from wrapping around.
    if (name.size() <= fileName.size() + kSuffix.size() || !name.starts_with(fileName) || !name.ends_with(kSuffix))
        return false;
    // For "a.dat.812.0.tmp" and "a.dat" this is ".812.0"; the first round strips ".812", the
    // second ".0", and nothing is left. A third field would leave a rest and be refused.
    std::string_view middle = name.substr(fileName.size(), name.size() - fileName.size() - kSuffix.size());
    for (int field = 0; field < 2; ++field) {  // ".<digits>" twice
        if (middle.size() < 2 || middle[0] != '.') return false;
        // Counts the dot as well, so 1 after the scan means that no digit followed it.
        size_t digits = 1;
        while (digits < middle.size() && middle[digits] >= '0' && middle[digits] <= '9') ++digits;
        if (digits == 1) return false;
        middle.remove_prefix(digits);
    }
    return middle.empty();
}

}  // namespace

IoResult<std::string> WriteTarget(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return path;  // a new file
    if (S_ISREG(st.st_mode)) return path;
    if (!S_ISLNK(st.st_mode)) return NotRegular(st.st_mode);
    if (::stat(path.c_str(), &st) != 0) return errno == ENOENT ? kDanglingLink : Errno("cannot follow the link");
    if (!S_ISREG(st.st_mode)) return NotRegular(st.st_mode);
    char resolved[PATH_MAX];
    // Follows the whole chain of links, so the temporary lands beside the final file and the
    // rename replaces that file, not a link.
    if (!::realpath(path.c_str(), resolved)) return Errno("cannot follow the link");
    return std::string(resolved);
}

int RemoveStaleTemporaries(const std::string& path) {
    namespace fs = std::filesystem;
    const IoResult<std::string> target = WriteTarget(path);
    const fs::path file(target ? *target : path);
    const std::string fileName = file.filename().string();
    int removed = 0;
    std::error_code ec;
    for (fs::directory_iterator it(file.parent_path(), ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::error_code statusError;
        // Does not follow links, so a link that happens to bear a temporary's name is left alone.
        const fs::file_status status = it->symlink_status(statusError);
        if (statusError || !fs::is_regular_file(status) || !IsTemporaryOf(it->path().filename().string(), fileName))
            continue;
        if (fs::remove(it->path(), statusError)) ++removed;
    }
    return removed;
}

IoStatus WriteAtomic(const std::string& given, const Bytes& bytes) {
    const IoResult<std::string> target = WriteTarget(given);
    if (!target) return target.error();
    const std::string& path = *target;
    const IoResult<Temporary> tmp = CreateTemporary(path);
    if (!tmp) return tmp.error();
    Fd fd(tmp->fd);
    // The argument is built before the unlink runs, so Errno still sees the errno of the step that
    // failed.
    auto fail = [&](const IoError& error) {
        ::unlink(tmp->path.c_str());
        return error;
    };
    if (const IoStatus w = WriteFully(fd.get(), bytes); !w) return fail(w.error());
    // Must precede the rename; otherwise a crash could leave the final name on a file whose data
    // never reached the disk.
    if (::fsync(fd.get()) != 0) return fail(Errno("flush failed"));
    // Closed before the rename, so that a write error reported only by close still leaves the old
    // file in place.
    if (const IoStatus c = fd.Close(); !c) return fail(c.error());
    if (::rename(tmp->path.c_str(), path.c_str()) != 0) return fail(Errno("rename failed"));
    // Make the rename itself durable.
    const Fd dir(::open(ParentOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // The result is ignored: the new file is already in place, so a failure here is not reported
    // as a failed write.
    if (dir.valid()) ::fsync(dir.get());
    return {};
}

// Unlike WriteAtomic, this changes the file in place: after a failure, part of the bytes may
// already be at its end.
IoStatus Append(const std::string& path, std::string_view bytes) {
    const IoResult<int> opened = OpenRegular(path, O_WRONLY | O_CREAT | O_APPEND, "cannot open it");
    if (!opened) return opened.error();
    Fd fd(*opened);
    if (const IoStatus w = WriteFully(fd.get(), {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}); !w)
        return w;
    return fd.Close();
}

IoResult<Bytes> ReadAll(const std::string& path, std::uint64_t maxBytes) {
    const IoResult<int> opened = OpenRegular(path, O_RDONLY, "cannot open it");
    if (!opened) return opened.error();
    const Fd fd(*opened);
    const IoError tooLarge{IoErrorKind::TooLarge, "it holds more than " + std::to_string(maxBytes) + " bytes"};
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return Errno("cannot inspect it");
    // Refuses an oversized file before memory is reserved for it. Exactly maxBytes is still
    // accepted.
    if (static_cast<std::uint64_t>(st.st_size) > maxBytes) return tooLarge;
    Bytes out;
    out.reserve(static_cast<size_t>(st.st_size));
    std::uint8_t buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            return Errno("read failed");
        }
        if (n == 0) break;
        // The file may grow while it is read.
        if (out.size() + static_cast<size_t>(n) > maxBytes) return tooLarge;
        out.insert(out.end(), buf, buf + n);
    }
    return out;
}

// A read may return less than asked, so the loop continues from `got` until the count or the end
// of the file is reached. A count of 0 reads nothing but still reports an unusable file.
IoResult<Bytes> ReadPrefix(const std::string& path, size_t count) {
    const IoResult<int> opened = OpenRegular(path, O_RDONLY, "cannot open it");
    if (!opened) return opened.error();
    const Fd fd(*opened);
    Bytes out(count);
    size_t got = 0;
    while (got < count) {
        const ssize_t n = ::read(fd.get(), out.data() + got, count - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return Errno("read failed");
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    out.resize(got);
    return out;
}

// Follows links, so a link to nothing counts as absent, as does a path that stat may not reach.
bool Exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

bool IsDirectory(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

IoStatus CreateDirectories(const std::string& path) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    // The folder's presence decides, not `ec`, so one made meanwhile by another process is a
    // success too.
    if (IsDirectory(path)) return {};
    if (Exists(path)) return IoError{IoErrorKind::NotRegular, "it exists and is not a folder"};
    return IoError::FromErrno(ec ? ec.value() : EIO, "cannot create the folder");
}

// Deletes a link itself, not its target. An absent file is an error.
IoStatus Remove(const std::string& path) {
    if (::unlink(path.c_str()) != 0) return Errno("cannot delete it");
    return {};
}

IoStatus Rename(const std::string& from, const std::string& to) {
    if (::rename(from.c_str(), to.c_str()) != 0) return Errno("cannot rename it");
    return {};
}

// write may take only part: if 4 of 10 bytes go, the next call starts at offset 4 with 6 left.
// Empty input makes no call. After an error, earlier bytes stay written, and the caller must deal
// with them, as WriteAtomic does by deleting its temporary.
IoStatus WriteFully(int fd, std::span<const std::uint8_t> bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;  // a signal, not a failure
            return Errno("write failed");
        }
        done += static_cast<size_t>(n);
    }
    return {};
}

}  // namespace engine::Files
