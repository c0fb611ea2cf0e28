#include "engine/platform/IoResult.h"

#include <cerrno>
#include <cstring>

namespace engine {

const char* ToString(IoErrorKind kind) {
    switch (kind) {
        case IoErrorKind::NotFound: return "not found";
        case IoErrorKind::NotRegular: return "not a regular file";
        case IoErrorKind::Denied: return "denied";
        case IoErrorKind::Busy: return "busy";
        case IoErrorKind::TooLarge: return "too large";
        case IoErrorKind::NoSpace: return "no space";
        case IoErrorKind::Failed: return "failed";
    }
    return "failed";
}

namespace {

IoErrorKind KindOf(int code) {
    switch (code) {
        case ENOENT:
        case ENOTDIR: return IoErrorKind::NotFound;
        case EACCES:
        case EPERM:
        case EROFS: return IoErrorKind::Denied;
        case EWOULDBLOCK: return IoErrorKind::Busy;
        case ENOSPC:
        case EDQUOT: return IoErrorKind::NoSpace;
        case EFBIG: return IoErrorKind::TooLarge;
        // A folder opened as a file; a pipe or device with nobody on the other end.
        case EISDIR:
        case ENXIO: return IoErrorKind::NotRegular;
        default: return IoErrorKind::Failed;
    }
}

// strerror_r's result in either of its forms: the GNU one returns the text
// (not always in buf), the POSIX one (the web's C library) fills buf.
[[maybe_unused]] const char* ErrorText(const char* gnu, const char*) { return gnu; }
[[maybe_unused]] const char* ErrorText(int posix, const char* buf) { return posix == 0 ? buf : "unknown error"; }

}  // namespace

IoError IoError::FromErrno(int code, std::string_view what) {
    char buf[128];
    const char* text = ErrorText(::strerror_r(code, buf, sizeof buf), buf);  // thread-safe
    return {KindOf(code), std::string(what) + ": " + text};
}

}  // namespace engine
