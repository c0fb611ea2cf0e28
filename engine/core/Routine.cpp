/*
 * Stores what each co_await waits for in the promise, where the World reads it to choose when to
 * resume.
 */
#include "engine/core/Routine.h"

#include "engine/core/World.h"

namespace engine {

std::suspend_always Routine::promise_type::await_transform(WaitForSeconds w) {
    // An absolute deadline: 0.5 s awaited at 12.0 is due at 12.5. Inside a physics step it counts
    // from physics time.
    wait = {RoutineWait::Kind::GameTime, World::Current().time().time + w.seconds, {}};
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
    wait = {RoutineWait::Kind::RealTime, World::Current().time().unscaledTime + w.seconds, {}};
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitForNextFrame) {
    wait = {RoutineWait::Kind::NextFrame, 0.0, {}};
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitUntil w) {
    wait = {RoutineWait::Kind::Until, 0.0, std::move(w.condition)};
    return {};
}

}  // namespace engine
