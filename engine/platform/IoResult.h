#pragma once
// The outcome of an operation on files or platform services: a value, or an
// error that says what kind of failure it was and why. The kind is what
// callers decide on (a file that is absent is not one that exists but cannot
// be opened, nor one that is no regular file); the message is for the log
// and names the step that failed and the system's reason, not the path,
// which the caller knows and adds. Nothing here throws.
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace engine {

enum class IoErrorKind {
    NotFound,    // the file or folder is absent
    NotRegular,  // it exists but is a folder, a pipe, a device, a socket, ...
    Denied,      // it exists but may not be opened or changed
    Busy,        // another process holds it
    TooLarge,    // larger than the caller allows
    NoSpace,     // the disk or the quota is full
    Failed,      // any other failure
};

const char* ToString(IoErrorKind kind);

struct IoError {
    IoErrorKind kind = IoErrorKind::Failed;
    std::string message;

    // The kind that errno `code` means, with `what` and the system's text.
    static IoError FromErrno(int code, std::string_view what);
};

template <class T>
class [[nodiscard]] IoResult {
public:
    IoResult(T value) : v_(std::move(value)) {}
    IoResult(IoError error) : v_(std::move(error)) {}

    bool ok() const { return v_.index() == 0; }
    explicit operator bool() const { return ok(); }

    // Only on a result that is ok (a programmer error otherwise).
    const T& value() const& { return *Checked(std::get_if<0>(&v_)); }
    T& value() & { return *Checked(std::get_if<0>(&v_)); }
    T&& value() && { return std::move(*Checked(std::get_if<0>(&v_))); }
    const T& operator*() const& { return value(); }
    T& operator*() & { return value(); }
    const T* operator->() const { return &value(); }
    T* operator->() { return &value(); }
    T value_or(T fallback) const& { return ok() ? value() : std::move(fallback); }

    // Only on a result that is not ok.
    const IoError& error() const { return *Checked(std::get_if<1>(&v_)); }
    IoErrorKind kind() const { return error().kind; }

private:
    template <class P>
    static P* Checked(P* p) {
        if (!p) {
            std::fputs("IoResult: the value of an error, or the error of a value, was taken\n", stderr);
            std::abort();
        }
        return p;
    }
    std::variant<T, IoError> v_;
};

// Success without a value.
template <>
class [[nodiscard]] IoResult<void> {
public:
    IoResult() = default;
    IoResult(IoError error) : error_(std::move(error)) {}

    bool ok() const { return !error_; }
    explicit operator bool() const { return ok(); }

    const IoError& error() const {
        if (!error_) {
            std::fputs("IoResult: the error of a success was taken\n", stderr);
            std::abort();
        }
        return *error_;
    }
    IoErrorKind kind() const { return error().kind; }

private:
    std::optional<IoError> error_;
};

using IoStatus = IoResult<void>;

}  // namespace engine
