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

}  // namespace

IoError IoError::FromErrno(int code, std::string_view what) {
    char buf[128];
    // The GNU form: thread-safe, and it returns the text (not always in buf).
    const char* text = ::strerror_r(code, buf, sizeof buf);
    return {KindOf(code), std::string(what) + ": " + text};
}

}  // namespace engine
