#pragma once
// Weak references to engine objects. Every object owns a lifeline; a handle
// shares it and reads as none once the object has been removed, so a
// reference that outlives its target can never dangle. Reading the target
// through -> or * asserts that it is still there: test with Get() or bool
// first wherever it may be gone.
#include <memory>
#include <type_traits>

#include "engine/core/Assert.h"

namespace engine {

struct Lifeline {
    bool alive = true;
};

// Base of everything a handle can point at (game objects and components).
class Object {
public:
    Object() : lifeline_(std::make_shared<Lifeline>()) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { lifeline_->alive = false; }

    const std::shared_ptr<Lifeline>& GetLifeline() const { return lifeline_; }
    // False once the object has been removed (or was never alive).
    bool IsAlive() const { return lifeline_->alive; }

protected:
    void KillLifeline() { lifeline_->alive = false; }

private:
    std::shared_ptr<Lifeline> lifeline_;
};

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) {
        if (target) {
            line_ = target->GetLifeline();
            ptr_ = target;
        }
    }
    Handle(T& target) : Handle(&target) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Handle(const Handle<U>& other) : line_(other.line_), ptr_(other.ptr_) {}

    // The target, or nullptr once it has been removed.
    T* Get() const { return line_ && line_->alive ? ptr_ : nullptr; }
    T* operator->() const { return Checked(); }
    T& operator*() const { return *Checked(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset() {
        line_.reset();
        ptr_ = nullptr;
    }

    // Identity comparison: two handles to the same object are equal even after
    // it has been removed; a removed handle equals none.
    friend bool operator==(const Handle& a, const Handle& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Handle& a, std::nullptr_t) { return a.Get() == nullptr; }
    friend bool operator==(const Handle& a, const T* b) { return a.Get() == b; }

private:
    template <class U>
    friend class Handle;
    T* Checked() const {
        T* target = Get();
        ENGINE_ASSERT(target, "handle dereferenced after its object was removed (or it was never set)");
        return target;
    }
    std::shared_ptr<Lifeline> line_;
    T* ptr_ = nullptr;
};

}  // namespace engine
