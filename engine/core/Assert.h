#pragma once
// Assertions for programmer errors: a broken precondition that no file,
// template or player can cause, only a wrong call in our own code. A frame
// run from inside a frame, a removed object read through a handle, a
// component's hooks run out of their order are such errors; a damaged save,
// a missing template or odd input are runtime conditions, handled and logged
// where they arise, and never asserted.
//
// ENGINE_ASSERT(cond, message) is checked when the build defines
// HARROWMERE_ASSERTS (Debug, sanitizer and test builds; the CMake option
// HARROWMERE_ASSERTS turns it on elsewhere). A failure writes
// "<file>:<line>: assertion failed: <message> (<cond>)" to standard error and
// aborts. Without HARROWMERE_ASSERTS the condition is compiled but never
// evaluated, so it must have no effect the program relies on.

namespace engine {

#if defined(HARROWMERE_ASSERTS) && HARROWMERE_ASSERTS
inline constexpr bool kAssertsEnabled = true;
#else
inline constexpr bool kAssertsEnabled = false;
#endif

namespace detail {
[[noreturn]] void AssertFailed(const char* file, int line, const char* condition, const char* message);
}  // namespace detail

}  // namespace engine

#if defined(HARROWMERE_ASSERTS) && HARROWMERE_ASSERTS
#define ENGINE_ASSERT(cond, message) \
    ((cond) ? static_cast<void>(0) : ::engine::detail::AssertFailed(__FILE__, __LINE__, #cond, message))
#else
#define ENGINE_ASSERT(cond, message) static_cast<void>(sizeof(!(cond)))
#endif
