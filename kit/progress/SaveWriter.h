#pragma once
// Takes the durable writes of the save files off the frame. Submit hands over
// an encoded record and returns at once: no disk access, and no system call
// unless the writer thread is asleep. One thread writes, for each file, the
// newest record waiting when it comes to that file, so records that arrive
// while a write is under way are coalesced into the next write, and a file
// is never written with an older record after a newer one. Files take their
// turn in the order their first waiting record arrived.
//
// A failed write is counted and not retried by itself: the file's next record
// (which holds every newer value) tries again. Flush blocks until each record
// handed over before it has been written or has failed; the destructor
// flushes and stops the thread.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/IoResult.h"

namespace Oskvane::GameKit {

class SaveWriter {
public:
    using Bytes = std::vector<std::uint8_t>;
    // Replaces a whole file atomically; "" on success, else the reason.
    using WriteFn = std::function<engine::IoStatus(const std::string& path, const Bytes& bytes)>;
    // After each write that reached the disk.
    using WrittenHook = std::function<void(int file, const Bytes& bytes)>;

    SaveWriter(int files, WriteFn write);
    ~SaveWriter();
    SaveWriter(const SaveWriter&) = delete;
    SaveWriter& operator=(const SaveWriter&) = delete;

    // `file` is 0 .. files - 1; its records all go to one path at a time (a
    // record for another path first waits for the one before it).
    void Submit(int file, const std::string& path, Bytes bytes);
    // True when the newest record of every file is on disk. Not from the
    // writer thread (a written hook must not save).
    bool Flush();

    struct Outcomes {
        std::uint64_t written = 0;
        std::uint64_t failed = 0;
        std::string lastFailure;      // the reason of the latest failed write
        bool lastWriteFailed = false;
    };
    Outcomes OutcomesOf(int file) const;
    // Changes with every finished write, for a cheap "anything new?" check.
    std::uint64_t Generation() const;
    // Zeroes the outcomes once every record is written (tests).
    void ResetOutcomes();

    // Runs on the writer thread (benchmarks, probes).
    void SetWrittenHook(WrittenHook hook);

private:
    struct Slot {
        std::shared_ptr<const std::string> path;
        std::optional<Bytes> waiting;
        std::uint64_t submitted = 0;  // records handed over
        std::uint64_t attempted = 0;  // the newest of them whose write has finished
        bool durable = true;          // that write reached the disk
        bool queued = false;
        Outcomes outcomes;
    };

    // One record on its way to the disk.
    struct Job {
        int file;
        std::uint64_t number;
        std::shared_ptr<const std::string> path;
        Bytes bytes;
        std::shared_ptr<const WrittenHook> hook;
    };

    void Run();
    // Writes the record waiting at the head of the queue; called with the lock held.
    void WriteNext(std::unique_lock<std::mutex>& lock);
    Job TakeNext();
    void Finish(const Job& job, const std::string& failure);

    const WriteFn write_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;      // work arrived, or stop
    std::condition_variable finished_;  // a write finished
    std::vector<Slot> slots_;
    std::vector<int> queue_;  // files with a record waiting, in the order they asked
    std::atomic<std::uint64_t> generation_ = 0;
    std::shared_ptr<const WrittenHook> hook_;
    bool sleeping_ = false;
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace Oskvane::GameKit
