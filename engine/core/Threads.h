#pragma once
// Whether this build may start threads. The WebAssembly builds have none (a
// browser gives threads only to cross-origin-isolated pages), so the work
// that natively goes to a thread runs on the calling one there.
#include <future>

namespace engine {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kHasThreads = false;
#else
inline constexpr bool kHasThreads = true;
#endif

// std::launch::async where threads exist, else deferred (run at the first wait).
inline constexpr std::launch kBackgroundLaunch = kHasThreads ? std::launch::async : std::launch::deferred;

}  // namespace engine
