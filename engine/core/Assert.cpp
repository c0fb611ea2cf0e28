#include "engine/core/Assert.h"

#include <cstdio>
#include <cstdlib>

namespace engine::detail {

// Straight to standard error, not through the log: a capture or a silenced
// echo must not hide why the process ends.
void AssertFailed(const char* file, int line, const char* condition, const char* message) {
    std::fprintf(stderr, "%s:%d: assertion failed: %s (%s)\n", file, line, message, condition);
    std::fflush(stderr);
    std::abort();
}

}  // namespace engine::detail
