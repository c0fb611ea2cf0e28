#include "kit/progress/SaveWriter.h"

#include <algorithm>

namespace Oskvane::GameKit {

SaveWriter::SaveWriter(int files, WriteFn write, Journal journal)
    : write_(std::move(write)), journal_(std::move(journal)), slots_(static_cast<size_t>(files)) {
    queue_.reserve(slots_.size());  // each file waits in it once at most
    thread_ = std::thread([this] { Run(); });
}

SaveWriter::~SaveWriter() {
    Flush();
    {
        const std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void SaveWriter::UsePath(std::unique_lock<std::mutex>& lock, Slot& slot, const std::string& path) {
    if (slot.path && *slot.path == path) return;
    // A record waiting for the old path is written there, not replaced.
    finished_.wait(lock, [&] { return slot.attempted >= slot.submitted; });
    slot.path = std::make_shared<const std::string>(path);
    // Another folder: what the old one owed is not this one's.
    slot.joined = false;
    slot.owed.reset();
}

// Called with the lock held; the record replaced is handed back to be freed after the unlock.
void SaveWriter::Hand(int file, Bytes bytes) {
    Slot& slot = slots_[static_cast<size_t>(file)];
    slot.waiting = std::move(bytes);
    ++slot.submitted;
    if (!slot.queued) {
        slot.queued = true;
        queue_.push_back(file);
    }
}

// The lock is held for a few moves: no allocation, no freeing (the record
// replaced goes after the unlock), so the frame never waits long on the writer.
void SaveWriter::Submit(int file, const std::string& path, Bytes bytes) {
    std::optional<Bytes> replaced;
    std::unique_lock lock(mutex_);
    Slot& slot = slots_[static_cast<size_t>(file)];
    UsePath(lock, slot, path);
    replaced.swap(slot.waiting);
    Hand(file, std::move(bytes));
    const bool wake = sleeping_;
    lock.unlock();
    if (wake) wake_.notify_one();
}

void SaveWriter::SubmitTogether(std::vector<Entry> entries) {
    std::vector<std::optional<Bytes>> replaced(entries.size());
    std::unique_lock lock(mutex_);
    for (const Entry& e : entries) UsePath(lock, slots_[static_cast<size_t>(e.file)], e.path);
    for (size_t i = 0; i < entries.size(); ++i) {
        Slot& slot = slots_[static_cast<size_t>(entries[i].file)];
        replaced[i].swap(slot.waiting);
        slot.joined = true;
        Hand(entries[i].file, std::move(entries[i].bytes));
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
    WriteParts(job);
    lock.lock();
    Finish(job);
}

SaveWriter::Part SaveWriter::TakePart(int file) {
    Slot& slot = slots_[static_cast<size_t>(file)];
    if (slot.queued) queue_.erase(std::find(queue_.begin(), queue_.end(), file));
    slot.queued = false;
    slot.joined = false;  // again at the finish if the change is still owed
    Part part{file, slot.submitted, slot.path, {}, {}};
    if (slot.waiting) {
        part.bytes = std::move(*slot.waiting);
        slot.waiting.reset();
    } else {
        part.bytes = std::move(*slot.owed);  // written before, and not yet through its journal
        part.number = slot.attempted;
    }
    slot.owed.reset();
    return part;
}

SaveWriter::Job SaveWriter::TakeNext() {
    Job job;
    job.hook = hook_;
    const int head = queue_.front();
    job.journaled = slots_[static_cast<size_t>(head)].joined && journal_.write;
    if (!job.journaled) {
        job.parts.push_back(TakePart(head));
        return job;
    }
    for (size_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].joined && (slots_[i].waiting || slots_[i].owed)) job.parts.push_back(TakePart(static_cast<int>(i)));
    return job;
}

namespace {
// An empty reason would read as success.
std::string FailureOf(const engine::IoStatus& status) {
    if (status) return {};
    return status.error().message.empty() ? std::string(engine::ToString(status.kind())) : status.error().message;
}
}  // namespace

// Without the lock. Through the journal: nothing of the change is written
// unless the journal is durable, and the journal goes only once all is.
void SaveWriter::WriteParts(Job& job) {
    std::vector<Entry> entries;
    if (job.journaled) {
        for (const Part& p : job.parts) entries.push_back({p.file, *p.path, p.bytes});
        if (const std::string failure = FailureOf(journal_.write(entries)); !failure.empty()) {
            for (Part& p : job.parts) p.failure = "cannot write the journal: " + failure;
            return;
        }
    }
    bool all = true;
    for (Part& p : job.parts) {
        p.failure = FailureOf(write_(*p.path, p.bytes));
        if (p.failure.empty() && job.hook) (*job.hook)(p.file, p.bytes);
        all = all && p.failure.empty();
    }
    // Until the journal is gone it is the truth for these files: they stay joined.
    if (job.journaled && all) job.journaled = !FailureOf(journal_.remove(entries)).empty();
}

void SaveWriter::Finish(Job& job) {
    for (Part& p : job.parts) {
        Slot& slot = slots_[static_cast<size_t>(p.file)];
        slot.attempted = std::max(slot.attempted, p.number);
        slot.durable = p.failure.empty();
        Outcomes& o = slot.outcomes;
        o.lastWriteFailed = !p.failure.empty();
        if (p.failure.empty()) {
            ++o.written;
        } else {
            ++o.failed;
            o.lastFailure = p.failure;
        }
        // Still owed to the journal: a failure anywhere in the change, or a journal that stayed.
        slot.joined = slot.joined || job.journaled;  // or joined again meanwhile
        if (job.journaled && slot.path == p.path) slot.owed = std::move(p.bytes);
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
    for (Slot& slot : slots_) {
        slot.outcomes = {};
        slot.joined = false;
        slot.owed.reset();
    }
}

void SaveWriter::SetWrittenHook(WrittenHook hook) {
    auto shared = hook ? std::make_shared<const WrittenHook>(std::move(hook)) : nullptr;
    const std::lock_guard lock(mutex_);
    hook_ = std::move(shared);
}

}  // namespace Oskvane::GameKit
