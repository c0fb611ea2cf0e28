#pragma once
// Takes the durable writes of the save files off the frame. Submit hands over
// an encoded record and returns at once: no disk access, and no system call
// unless the writer thread is asleep. One thread writes, for each file, the
// newest record waiting when it comes to that file, so records that arrive
// while a write is under way are coalesced into the next write, and a file
// is never written with an older record after a newer one. Files take their
// turn in the order their first waiting record arrived.
//
// Records handed over together (SubmitTogether) reach the disk as one
// durable step: the journal holding all of them is written first, then each
// file, then the journal is removed. A file of such a change stays joined to
// the others until that has all worked: its next record goes through the
// journal again, with the newest record of every joined file, so the files
// on disk never hold half of a change that a start would not make whole.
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
    struct Entry {
        int file;
        std::string path;
        Bytes bytes;
    };
    // Makes the journal of a change durable, and removes it once every file
    // of the change holds its record.
    struct Journal {
        std::function<engine::IoStatus(const std::vector<Entry>& entries)> write;
        std::function<engine::IoStatus(const std::vector<Entry>& entries)> remove;
    };

    SaveWriter(int files, WriteFn write, Journal journal = {});
    ~SaveWriter();
    SaveWriter(const SaveWriter&) = delete;
    SaveWriter& operator=(const SaveWriter&) = delete;

    // `file` is 0 .. files - 1; its records all go to one path at a time (a
    // record for another path first waits for the one before it).
    void Submit(int file, const std::string& path, Bytes bytes);
    // The records of one change across files (at most one per file).
    void SubmitTogether(std::vector<Entry> entries);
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
        // Part of a change whose journal is not yet removed: written only
        // through the journal, with `owed` when no newer record waits.
        bool joined = false;
        std::optional<Bytes> owed;
        Outcomes outcomes;
    };

    // One record on its way to the disk.
    struct Part {
        int file;
        std::uint64_t number;
        std::shared_ptr<const std::string> path;
        Bytes bytes;
        std::string failure;
    };
    // One file's record, or through the journal every joined file's.
    struct Job {
        std::vector<Part> parts;
        bool journaled = false;
        std::shared_ptr<const WrittenHook> hook;
    };

    void Run();
    // Writes the record waiting at the head of the queue; called with the lock held.
    void WriteNext(std::unique_lock<std::mutex>& lock);
    Job TakeNext();
    Part TakePart(int file);
    void WriteParts(Job& job);
    void Finish(Job& job);
    // Before a record for another path: waits for the one before it.
    void UsePath(std::unique_lock<std::mutex>& lock, Slot& slot, const std::string& path);
    void Hand(int file, Bytes bytes);

    const WriteFn write_;
    const Journal journal_;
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
