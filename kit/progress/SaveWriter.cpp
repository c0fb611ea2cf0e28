#include "kit/progress/SaveWriter.h"

#include "engine/core/Threads.h"

namespace Oskvane::GameKit {

SaveWriter::SaveWriter(int files, WriteFn write) : write_(std::move(write)), slots_(static_cast<size_t>(files)) {
    queue_.reserve(slots_.size());  // each file waits in it once at most
    if constexpr (engine::kHasThreads) thread_ = std::thread([this] { Run(); });
}

SaveWriter::~SaveWriter() {
    Flush();
    {
        const std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

// The lock is held for a few moves: no allocation, no freeing (the record
// replaced goes after the unlock), so the frame never waits long on the writer.
void SaveWriter::Submit(int file, const std::string& path, Bytes bytes) {
    std::optional<Bytes> replaced;
    std::unique_lock lock(mutex_);
    Slot& slot = slots_[static_cast<size_t>(file)];
    if (!slot.path || *slot.path != path) {
        // A record waiting for the old path is written there, not replaced.
        finished_.wait(lock, [&] { return slot.attempted >= slot.submitted; });
        slot.path = std::make_shared<const std::string>(path);
    }
    replaced.swap(slot.waiting);
    slot.waiting = std::move(bytes);
    ++slot.submitted;
    if (!slot.queued) {
        slot.queued = true;
        queue_.push_back(file);
    }
    if constexpr (!engine::kHasThreads) {
        // No writer thread: the write happens here, on a file system that
        // is memory until the platform makes it durable (the web's syncfs).
        while (!queue_.empty()) WriteNext(lock);
        return;
    }
    const bool wake = sleeping_;
    lock.unlock();
    if (wake) wake_.notify_one();
}

bool SaveWriter::Flush() {
    std::unique_lock lock(mutex_);
    std::vector<std::uint64_t> targets;
    for (const Slot& slot : slots_) targets.push_back(slot.submitted);
    finished_.wait(lock, [&] {
        for (size_t i = 0; i < slots_.size(); ++i)
            if (slots_[i].attempted < targets[i]) return false;
        return true;
    });
    for (const Slot& slot : slots_)
        if (!slot.durable) return false;
    return true;
}

void SaveWriter::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        if (!queue_.empty()) {
            WriteNext(lock);
            continue;
        }
        if (stop_) return;
        sleeping_ = true;
        wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
        sleeping_ = false;
    }
}

void SaveWriter::WriteNext(std::unique_lock<std::mutex>& lock) {
    Job job = TakeNext();
    // The disk without the lock: Submit goes on meanwhile, into `waiting`.
    lock.unlock();
    const engine::IoStatus written = write_(*job.path, job.bytes);
    // An empty reason would read as success below.
    const std::string failure = written                          ? std::string()
                                : written.error().message.empty() ? std::string(engine::ToString(written.kind()))
                                                                  : written.error().message;
    if (written && job.hook) (*job.hook)(job.file, job.bytes);
    Bytes().swap(job.bytes);  // freed before the lock is taken again
    lock.lock();
    Finish(job, failure);
}

SaveWriter::Job SaveWriter::TakeNext() {
    const int file = queue_.front();
    queue_.erase(queue_.begin());
    Slot& slot = slots_[static_cast<size_t>(file)];
    slot.queued = false;
    Job job{file, slot.submitted, slot.path, std::move(*slot.waiting), hook_};
    slot.waiting.reset();
    return job;
}

void SaveWriter::Finish(const Job& job, const std::string& failure) {
    Slot& slot = slots_[static_cast<size_t>(job.file)];
    slot.attempted = job.number;
    slot.durable = failure.empty();
    Outcomes& o = slot.outcomes;
    o.lastWriteFailed = !failure.empty();
    if (failure.empty()) {
        ++o.written;
    } else {
        ++o.failed;
        o.lastFailure = failure;
    }
    ++generation_;
    finished_.notify_all();
}

SaveWriter::Outcomes SaveWriter::OutcomesOf(int file) const {
    const std::lock_guard lock(mutex_);
    return slots_[static_cast<size_t>(file)].outcomes;
}

std::uint64_t SaveWriter::Generation() const { return generation_.load(std::memory_order_acquire); }

void SaveWriter::ResetOutcomes() {
    Flush();
    const std::lock_guard lock(mutex_);
    for (Slot& slot : slots_) slot.outcomes = {};
}

void SaveWriter::SetWrittenHook(WrittenHook hook) {
    auto shared = hook ? std::make_shared<const WrittenHook>(std::move(hook)) : nullptr;
    const std::lock_guard lock(mutex_);
    hook_ = std::move(shared);
}

}  // namespace Oskvane::GameKit
