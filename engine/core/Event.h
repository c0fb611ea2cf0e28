#pragma once
// Static multicast events with the delegate rules the game relies on:
// - subscribers run in subscription order;
// - removing takes out the last matching subscription;
// - an invocation runs over the list as it was when the invocation began,
//   so handlers that subscribe or unsubscribe change only later invocations.
//
//   static engine::Event<GameStates> onGameStateChanged;
//   onGameStateChanged.Add<&LevelControllerBase::GameStateChanged>(this);
//   onGameStateChanged.Remove<&LevelControllerBase::GameStateChanged>(this);
#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class Event {
public:
    using Fn = std::function<void(Args...)>;

    // A member function of `target`; (target, method) identifies the subscription.
    template <auto Method, class T>
    void Add(T* target) {
        Push({target, &Tag<Method>::id, [target](Args... args) { (target->*Method)(args...); }});
    }
    template <auto Method, class T>
    void Remove(T* target) {
        Erase(target, &Tag<Method>::id);
    }
    // Any callable, identified by `key` (usually the subscribing object).
    void Add(const void* key, Fn fn) { Push({key, nullptr, std::move(fn)}); }
    void Remove(const void* key) { Erase(key, nullptr); }
    // A plain function, identified by its address.
    void Add(void (*fn)(Args...)) { Push({reinterpret_cast<const void*>(fn), &kFreeTag, fn}); }
    void Remove(void (*fn)(Args...)) { Erase(reinterpret_cast<const void*>(fn), &kFreeTag); }

    bool HasSubscribers() const { return subs_ && !subs_->empty(); }
    int Count() const { return subs_ ? static_cast<int>(subs_->size()) : 0; }
    void Clear() { subs_.reset(); }

    void Invoke(Args... args) const {
        const std::shared_ptr<const List> snapshot = subs_;
        if (!snapshot) return;
        for (const Sub& s : *snapshot) s.fn(args...);
    }

private:
    template <auto Method>
    struct Tag {
        static constexpr char id = 0;
    };
    static constexpr char kFreeTag = 0;
    struct Sub {
        const void* target;
        const void* method;
        Fn fn;
    };
    using List = std::vector<Sub>;

    void Push(Sub s) {
        auto next = subs_ ? std::make_shared<List>(*subs_) : std::make_shared<List>();
        next->push_back(std::move(s));
        subs_ = std::move(next);
    }
    void Erase(const void* target, const void* method) {
        if (!subs_) return;
        for (size_t i = subs_->size(); i-- > 0;) {
            const Sub& s = (*subs_)[i];
            if (s.target == target && s.method == method) {
                auto next = std::make_shared<List>(*subs_);
                next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
                subs_ = std::move(next);
                return;
            }
        }
    }

    std::shared_ptr<const List> subs_;
};

}  // namespace engine
