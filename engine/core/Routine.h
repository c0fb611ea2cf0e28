#pragma once
// Routines: C++20 coroutines that a component starts and the World resumes
// in the routine phase of each frame.
//
//   engine::Routine Soldier::Search() {
//       for (;;) { FindTarget(); co_await engine::WaitForSeconds{0.1f}; }
//   }
//   StartRoutine(Search());
//
// Write routines as member functions or free functions taking their data by
// value: a coroutine lambda's captures die with the lambda object.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

#include "engine/core/Assert.h"

namespace engine {

using RoutineId = std::uint64_t;

// Waits a routine can make. Scaled game time unless stated.
struct WaitForSeconds {
    float seconds;
};
struct WaitForSecondsRealtime {
    float seconds;
};
struct WaitForNextFrame {};
struct WaitUntil {
    std::function<bool()> condition;
};

struct RoutineWait {
    enum class Kind { NextFrame, GameTime, RealTime, Until } kind = Kind::NextFrame;
    double until = 0.0;
    std::function<bool()> condition;
};

class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }

        std::suspend_always await_transform(WaitForSeconds w);
        std::suspend_always await_transform(WaitForSecondsRealtime w);
        std::suspend_always await_transform(WaitForNextFrame);
        std::suspend_always await_transform(WaitUntil w);
    };
    using HandleType = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(HandleType h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Valid() const { return static_cast<bool>(handle_); }
    bool Done() const { return !handle_ || handle_.done(); }
    // Runs the body to its next wait.
    void Resume() {
        if (!Done()) handle_.resume();
    }
    const RoutineWait& Wait() const {
        ENGINE_ASSERT(handle_, "Wait() of an empty routine");
        return handle_.promise().wait;
    }

private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    HandleType handle_;
};

}  // namespace engine
