// The save writer's thread on a disk of the test's own: order, coalescing,
// flushing and failures.
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "kit/progress/SaveWriter.h"

using Oskvane::GameKit::SaveWriter;
using Bytes = SaveWriter::Bytes;

namespace {

// A disk whose writes wait at a gate, so a test can line up records behind
// a write under way. It notes every write in the order it happened.
class GatedDisk {
public:
    struct Write {
        std::string path;
        Bytes bytes;
        bool operator==(const Write&) const = default;
    };

    SaveWriter::WriteFn Fn() {
        return [this](const std::string& path, const Bytes& bytes) {
            std::unique_lock lock(mutex_);
            ++started_;
            changed_.notify_all();
            changed_.wait(lock, [this] { return open_; });
            writes_.push_back({path, bytes});
            return path == failing_ ? engine::IoStatus(engine::IoError{engine::IoErrorKind::Failed, "refused"}) : engine::IoStatus();
        };
    }
    void WaitForStarted(int count) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return started_ >= count; });
    }
    void Open() {
        const std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }
    void Fail(std::string path) {
        const std::lock_guard lock(mutex_);
        failing_ = std::move(path);
    }
    std::vector<Write> Writes() {
        const std::lock_guard lock(mutex_);
        return writes_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int started_ = 0;
    bool open_ = false;
    std::string failing_;
    std::vector<Write> writes_;
};

Bytes Record(int n) { return {static_cast<std::uint8_t>(n & 0xFF), static_cast<std::uint8_t>(n >> 8)}; }

}  // namespace

// Records that arrive while a write is under way wait; each file then gets
// only its newest, and files take their turn in the order they first asked.
TEST(SaveWriter, RecordsThatArriveDuringAWriteAreCoalescedIntoTheNewest) {
    GatedDisk disk;
    SaveWriter writer(3, disk.Fn());
    writer.Submit(2, "c", Record(0));
    disk.WaitForStarted(1);  // the writer is inside that write now
    for (int i = 1; i <= 100; ++i) writer.Submit(1, "b", Record(i));
    for (int i = 1; i <= 50; ++i) writer.Submit(0, "a", Record(i));
    for (int i = 1; i <= 10; ++i) writer.Submit(2, "c", Record(i));
    disk.Open();
    EXPECT_TRUE(writer.Flush());
    const std::vector<GatedDisk::Write> expected = {
        {"c", Record(0)}, {"b", Record(100)}, {"a", Record(50)}, {"c", Record(10)}};
    EXPECT_EQ(disk.Writes(), expected);
    EXPECT_EQ(writer.OutcomesOf(1).written, 1u);
    EXPECT_EQ(writer.OutcomesOf(2).written, 2u);
}

// Whatever the timing, a file's writes go from older to newer records, and
// the last one is the newest handed over.
TEST(SaveWriter, AFileIsNeverWrittenWithAnOlderRecordAfterANewerOne) {
    std::mutex mutex;
    std::vector<std::vector<int>> written(3);
    std::mt19937 pace(7);
    SaveWriter writer(3, [&](const std::string& path, const Bytes& bytes) {
        std::this_thread::sleep_for(std::chrono::microseconds(bytes[0] % 50));
        const std::lock_guard lock(mutex);
        written[static_cast<size_t>(path[0] - 'a')].push_back(bytes[0] | bytes[1] << 8);
        return engine::IoStatus();
    });
    int newest[3] = {0, 0, 0};
    for (int i = 1; i <= 20000; ++i) {
        const int file = static_cast<int>(pace() % 3);
        newest[file] = i;
        writer.Submit(file, std::string(1, static_cast<char>('a' + file)), Record(i & 0xFFFF));
        if (pace() % 1000 == 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    ASSERT_TRUE(writer.Flush());
    for (int file = 0; file < 3; ++file) {
        SCOPED_TRACE(file);
        const std::vector<int>& w = written[static_cast<size_t>(file)];
        ASSERT_FALSE(w.empty());
        // Record values wrap at 16 bits; 20000 stays below that.
        for (size_t i = 1; i < w.size(); ++i) ASSERT_LT(w[i - 1], w[i]) << "write " << i;
        EXPECT_EQ(w.back(), newest[file]);
        EXPECT_EQ(writer.OutcomesOf(file).written, w.size());
    }
}

TEST(SaveWriter, FlushReportsAFailedWriteAndTheNextRecordTriesAgain) {
    GatedDisk disk;
    disk.Open();
    SaveWriter writer(2, disk.Fn());
    std::vector<int> hooked;
    writer.SetWrittenHook([&](int file, const Bytes& bytes) { hooked.push_back(file * 1000 + bytes[0]); });
    disk.Fail("a");
    writer.Submit(0, "a", Record(1));
    writer.Submit(1, "b", Record(2));
    EXPECT_FALSE(writer.Flush());
    EXPECT_EQ(writer.OutcomesOf(0).failed, 1u);
    EXPECT_TRUE(writer.OutcomesOf(0).lastWriteFailed);
    EXPECT_EQ(writer.OutcomesOf(0).lastFailure, "refused");
    EXPECT_EQ(writer.OutcomesOf(1).written, 1u);
    EXPECT_EQ(hooked, std::vector<int>{1002});
    EXPECT_FALSE(writer.Flush());  // nothing retries by itself

    disk.Fail("");
    writer.Submit(0, "a", Record(3));
    EXPECT_TRUE(writer.Flush());
    EXPECT_FALSE(writer.OutcomesOf(0).lastWriteFailed);
    EXPECT_EQ(disk.Writes().back(), (GatedDisk::Write{"a", Record(3)}));
    EXPECT_EQ(hooked, (std::vector<int>{1002, 3}));
}

// A record waiting for one path is written there before a record for
// another path takes the file's place (the data folder changed under it).
TEST(SaveWriter, ARecordForAnotherPathNeverReplacesOneStillWaiting) {
    GatedDisk disk;
    SaveWriter writer(1, disk.Fn());
    writer.Submit(0, "old", Record(0));
    disk.WaitForStarted(1);
    writer.Submit(0, "old", Record(1));
    std::thread opener([&] { disk.Open(); });
    writer.Submit(0, "new", Record(2));
    opener.join();
    EXPECT_TRUE(writer.Flush());
    const std::vector<GatedDisk::Write> expected = {{"old", Record(0)}, {"old", Record(1)}, {"new", Record(2)}};
    EXPECT_EQ(disk.Writes(), expected);
}

// The destructor is the flush at process exit.
TEST(SaveWriter, DestroyingTheWriterWritesWhatIsWaiting) {
    GatedDisk disk;
    {
        SaveWriter writer(1, disk.Fn());
        writer.Submit(0, "a", Record(0));
        disk.WaitForStarted(1);
        writer.Submit(0, "a", Record(9));
        disk.Open();
    }
    EXPECT_EQ(disk.Writes().back(), (GatedDisk::Write{"a", Record(9)}));
}

// A change across files: the journal first, then the files, then the
// journal goes. Until that has all worked the files stay joined: a later
// record of one of them goes through the journal with the newest of the
// other, so the disk never keeps half a change a start could not complete.
TEST(SaveWriter, AChangeAcrossFilesGoesThroughItsJournalUntilItIsWhole) {
    GatedDisk disk;
    disk.Open();
    std::mutex mutex;
    std::vector<std::string> journal;  // what the journal did, in order
    bool journalFails = false;
    SaveWriter::Journal j{
        [&](const std::vector<SaveWriter::Entry>& entries) {
            const std::lock_guard lock(mutex);
            std::string held;
            for (const auto& e : entries) held += e.path + std::to_string(e.bytes[0]);
            journal.push_back("write " + held);
            return journalFails ? engine::IoStatus(engine::IoError{engine::IoErrorKind::NoSpace, "full"}) : engine::IoStatus();
        },
        [&](const std::vector<SaveWriter::Entry>&) {
            const std::lock_guard lock(mutex);
            journal.push_back("remove");
            return engine::IoStatus();
        }};
    SaveWriter writer(3, disk.Fn(), j);

    journalFails = true;  // nothing of the change may be written
    writer.SubmitTogether({{0, "a", Record(1)}, {1, "b", Record(1)}});
    EXPECT_FALSE(writer.Flush());
    EXPECT_TRUE(disk.Writes().empty());

    journalFails = false;
    disk.Fail("b");  // the journal is written, one file is not: it stays
    writer.Submit(0, "a", Record(2));
    EXPECT_FALSE(writer.Flush());
    EXPECT_EQ(disk.Writes(), (std::vector<GatedDisk::Write>{{"a", Record(2)}, {"b", Record(1)}}));

    disk.Fail("");
    writer.Submit(2, "c", Record(1));  // not joined: alone, no journal
    writer.Submit(1, "b", Record(2));
    EXPECT_TRUE(writer.Flush());
    writer.Submit(0, "a", Record(3));  // whole now: alone again
    EXPECT_TRUE(writer.Flush());
    const std::lock_guard lock(mutex);
    EXPECT_EQ(journal, (std::vector<std::string>{"write a1b1", "write a2b1", "write a2b2", "remove"}));
    EXPECT_EQ(disk.Writes().back(), (GatedDisk::Write{"a", Record(3)}));
    EXPECT_EQ(disk.Writes().size(), 6u);
}
