#pragma once
// An authored event: a list of calls that a template or scene sets
// up when it is built. Invoking an empty one does nothing.
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class AuthoredEvent {
public:
    using Call = std::function<void(Args...)>;
    void AddListener(Call call) { calls_.push_back(std::move(call)); }
    void RemoveAllListeners() { calls_.clear(); }
    int ListenerCount() const { return static_cast<int>(calls_.size()); }
    // Runs over a copy, so a call that edits the list affects later invocations only.
    void Invoke(Args... args) const {
        const std::vector<Call> calls = calls_;
        for (const Call& c : calls) c(args...);
    }

private:
    std::vector<Call> calls_;
};

}  // namespace engine
