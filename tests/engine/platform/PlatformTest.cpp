/*
 * Checks the platform layer against the real system: environment variables, the clock, files,
 * pipes, folder locks and the desktop service clients. Tests that touch the disk work in a folder
 * of their own, which goes when the test ends. Results come back as values carrying an error kind
 * and message, so most file tests provoke one failure and compare its kind. The data path, the
 * fixed clock and the environment belong to the whole process, so a test that changes them puts
 * them back as its last steps. The social client's tests need a World, because its frame is what
 * delivers the completion.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <future>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/World.h"
#include "engine/platform/Files.h"
#include "engine/platform/FolderLock.h"
#include "engine/platform/IoTestSupport.h"
#include "engine/platform/Platform.h"
#include "engine/platform/services/ServiceClients.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// A scratch folder whose name joins the process id and the running test's name, so parallel runs
// of the binary do not share one. It must be created inside a test body: GoogleTest has no current
// test info outside a running test.
class TempDir {
public:
    TempDir() : path_(fs::temp_directory_path() / ("hm-platform-" + std::to_string(::getpid()) + "-" +
                                                   ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        // Clears what an earlier process with the same id may have left, so that listings start
        // from an empty folder.
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~TempDir() { fs::remove_all(path_); }
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// Gives an empty string for a file that cannot be opened as well as for an empty one, so compare
// it with text that is not empty.
std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Sorted because directory iteration has no defined order. It lists one level only, with folders
// among the names, so a leftover temporary next to a file shows up.
std::vector<std::string> Listing(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

TEST(Platform, DataFolderFollowsOverrideThenXdgThenHome) {
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    // Copied at once, because the setenv calls below may invalidate the pointer getenv returned.
    // Afterwards the pointer serves only to tell whether the variable was set.
    const std::string savedXdg = oldXdg ? oldXdg : "";
    const std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    ::setenv("XDG_DATA_HOME", "/xdg", 1);
    EXPECT_EQ(Platform::PersistentDataPath(), "/xdg/Harrowmere");
    ::setenv("XDG_DATA_HOME", "", 1);
    ::setenv("HOME", "/home/player", 1);
    // An empty XDG_DATA_HOME counts as unset, so the path falls back to HOME with .local/share
    // below it.
    EXPECT_EQ(Platform::PersistentDataPath(), "/home/player/.local/share/Harrowmere");
    Platform::SetPersistentDataPath("/custom");
    EXPECT_EQ(Platform::PersistentDataPath(), "/custom");
    Platform::SetPersistentDataPath("");
    // A variable that was absent is removed again rather than left empty, so later tests find the
    // environment as it was.
    if (oldXdg) ::setenv("XDG_DATA_HOME", savedXdg.c_str(), 1); else ::unsetenv("XDG_DATA_HOME");
    ::setenv("HOME", savedHome.c_str(), 1);
}

TEST(Platform, LocalClockCountsTicksFromYearOneInLocalTime) {
    const char* oldTz = std::getenv("TZ");
    const std::string savedTz = oldTz ? oldTz : "";
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    const auto unixSeconds = std::chrono::duration_cast<std::chrono::seconds>(
                                 std::chrono::system_clock::now().time_since_epoch()).count();
    // The epoch is subtracted as an integer before the cast, because a tick count near 6.4e17 is
    // beyond what a double holds exactly. The two seconds of tolerance cover the whole-second
    // truncation above and the time between the two clock readings.
    const std::int64_t utcTicks = Platform::LocalNowTicks();
    // 1970-01-01 is 621355968000000000 ticks after 0001-01-01.
    EXPECT_NEAR(static_cast<double>(utcTicks - 621'355'968'000'000'000) / Platform::kTicksPerSecond,
                static_cast<double>(unixSeconds), 2.0);
    ::setenv("TZ", "UTC-3", 1);  // three hours east of Greenwich
    ::tzset();
    // POSIX gives the offset as what must be added to local time to reach UTC, so "UTC-3" runs
    // ahead: the difference is +10800 seconds. tzset has to follow each change of TZ for the C
    // library to take it up.
    EXPECT_NEAR(static_cast<double>(Platform::LocalNowTicks() - utcTicks) / Platform::kTicksPerSecond, 3 * 3600.0, 2.0);
    if (oldTz) ::setenv("TZ", savedTz.c_str(), 1); else ::unsetenv("TZ");
    ::tzset();
    // A fixed value comes back exactly as given, with no time zone applied, although the zone was
    // changed just before.
    Platform::SetFixedLocalTicks(42);
    EXPECT_EQ(Platform::LocalNowTicks(), 42);
    Platform::SetFixedLocalTicks(0);
}

TEST(Files, AtomicWriteReplacesWholeOrNotAtAll) {
    TempDir dir;
    const std::string path = dir / "record.dat";
    ASSERT_TRUE(IoOk(Files::WriteAtomic(path, {1, 2, 3})));
    // Shorter than the first record, so a write over the old bytes in place would leave the 3
    // behind.
    ASSERT_TRUE(IoOk(Files::WriteAtomic(path, {4, 5})));
    EXPECT_EQ(*Files::ReadAll(path), (Files::Bytes{4, 5}));
    EXPECT_EQ(Listing(dir.path()), std::vector<std::string>{"record.dat"});  // no temporary left

    // A temporary that cannot be renamed into place goes, and the reason is given.
    ASSERT_TRUE(IoOk(Files::CreateDirectories(dir / "folder.dat/inside")));
    // rename cannot put a file over a folder, so this write gets as far as its last step and fails
    // there. The listing below then shows that the temporary was removed on that path too.
    const IoStatus overFolder = Files::WriteAtomic(dir / "folder.dat", {9});
    ASSERT_FALSE(overFolder);
    EXPECT_NE(overFolder.error().message.find("rename failed"), std::string::npos) << overFolder.error().message;
    EXPECT_EQ(Listing(dir.path()), (std::vector<std::string>{"folder.dat", "record.dat"}));

    // A folder that cannot be written: the old file stays.
    ASSERT_EQ(::chmod(dir.path().c_str(), 0500), 0);
    // Permission bits do not bind root, so a probe write finds out whether the denial can be
    // tested at all. The mode is set back afterwards, since without write permission TempDir could
    // not empty the folder.
    const bool rootCanWriteAnyway = Files::WriteAtomic(dir / "probe", {0}).ok();
    if (!rootCanWriteAnyway) {
        // record.dat itself is still writable; what is denied is creating the temporary beside it.
        // The old bytes 4, 5 therefore remain.
        const IoStatus denied = Files::WriteAtomic(path, {9});
        EXPECT_EQ(denied.kind(), IoErrorKind::Denied) << denied.error().message;
        EXPECT_EQ(*Files::ReadAll(path), (Files::Bytes{4, 5}));
    }
    ::chmod(dir.path().c_str(), 0700);
    // The parent folder is not created on the way, unlike in FolderLock::Acquire.
    EXPECT_EQ(Files::WriteAtomic(dir / "missing/record.dat", {1}).kind(), IoErrorKind::NotFound);
}

// A kill between a temporary's creation and its rename leaves it behind; the
// next start removes exactly those, not files that merely look alike.
TEST(Files, StaleTemporariesGoAndLookalikesStay) {
    TempDir dir;
    ASSERT_TRUE(IoOk(Files::CreateDirectories(dir / "save/deeper")));
    // The form that goes is a name, two numbers and "tmp", joined by dots. One sits in the folder
    // itself and one in a direct subfolder, which is as deep as the sweep reaches.
    const std::vector<std::string> stale = {"save/progress.dat.4242.0.tmp", "schedule.json.7.12.tmp"};
    // Each name misses the form in one way: no numbers, letters where numbers belong, an empty
    // second number, an empty name in front, or another ending. deeper/p.1.2.tmp has the right
    // form but lies two levels down.
    const std::vector<std::string> kept = {"save/progress.dat",  "save/notes.tmp",        "save/a.b.tmp",
                                           "save/x.1..tmp",      "save/deeper/p.1.2.tmp", "save/.1.2.tmp",
                                           "save/progress.dat.corrupt.1"};
    for (const auto& name : stale) ASSERT_TRUE(IoOk(Files::WriteAtomic(dir / name, {1})));
    for (const auto& name : kept) ASSERT_TRUE(IoOk(Files::WriteAtomic(dir / name, {1})));
    ASSERT_TRUE(IoOk(Files::CreateDirectories(dir / "save/folder.3.4.tmp")));

    // The count covers removed files only; the folder with a matching name is neither counted nor
    // removed. A folder that does not exist gives 0 rather than an error.
    EXPECT_EQ(Files::RemoveStaleTemporaries(dir.path().string()), 2);
    for (const auto& name : stale) EXPECT_FALSE(Files::Exists(dir / name)) << name;
    for (const auto& name : kept) EXPECT_TRUE(Files::Exists(dir / name)) << name;
    EXPECT_TRUE(Files::IsDirectory(dir / "save/folder.3.4.tmp"));
    EXPECT_EQ(Files::RemoveStaleTemporaries(dir / "absent"), 0);
}

// Writers that share a file (threads here, processes in the field) each write
// through a temporary of their own: whatever order they finish in, the file
// is always one writer's whole record.
TEST(Files, ConcurrentAtomicWritesNeverTearTheFile) {
    TempDir dir;
    const std::string path = dir / "shared.dat";
    constexpr int kWriters = 4, kRounds = 200;
    // The writer's number fixes both length and content: writer 0 makes 4096 zeros, writer 3 makes
    // 5632 bytes of 3. The first byte of a file thus tells what the whole must be, and any mixture
    // of two records fails the comparison.
    auto record = [](int writer) { return Files::Bytes(4096 + static_cast<size_t>(writer) * 512, static_cast<std::uint8_t>(writer)); };
    std::atomic<int> failures{0}, torn{0};
    std::vector<std::thread> threads;
    // The writer's number is captured by value, because the loop goes on changing w while the
    // threads run.
    for (int w = 0; w < kWriters; ++w)
        threads.emplace_back([&, w] {
            for (int r = 0; r < kRounds; ++r) {
                if (!Files::WriteAtomic(path, record(w))) ++failures;
                const IoResult<Files::Bytes> now = Files::ReadAll(path);
                // The file may hold another writer's record by now, but it must exist, since this
                // thread has already written it once. The emptiness test has to come before the
                // first byte is read.
                if (!now || now->empty() || *now != record((*now)[0])) ++torn;
            }
        });
    // The threads use the counters, the path and the record function by reference, so they must
    // end before the results are read and the folder goes.
    for (auto& t : threads) t.join();
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(torn, 0);
    EXPECT_EQ(Listing(dir.path()), std::vector<std::string>{"shared.dat"});
}

TEST(Files, ReadsTellAbsentFromUnreadableFromNotAFile) {
    TempDir dir;
    const std::string path = dir / "big";
    ASSERT_TRUE(IoOk(Files::WriteAtomic(path, Files::Bytes(1000, 7))));
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0644), 0);
    ASSERT_EQ(::symlink((dir / "pipe").c_str(), (dir / "link-to-pipe").c_str()), 0);
    EXPECT_EQ(Files::ReadAll(path)->size(), 1000u);
    // Each row is a path, the size limit for the read, the expected kind and words the message
    // must contain. The 1000-byte file misses its limit of 999 by one byte, and a link is judged
    // by what it points to.
    struct Case {
        std::string path;
        std::uint64_t limit;
        IoErrorKind kind;
        const char* words;
    } cases[] = {
        {path, 999, IoErrorKind::TooLarge, "more than 999 bytes"},
        {dir.path().string(), 1 << 20, IoErrorKind::NotRegular, "a folder"},
        {dir / "pipe", 1 << 20, IoErrorKind::NotRegular, "a named pipe"},
        {dir / "link-to-pipe", 1 << 20, IoErrorKind::NotRegular, "a named pipe"},
        {"/dev/null", 1 << 20, IoErrorKind::NotRegular, "a character device"},
        {dir / "nothing", 1 << 20, IoErrorKind::NotFound, ""},
        {dir / "nothing/below", 1 << 20, IoErrorKind::NotFound, ""},
    };
    for (const Case& c : cases) {
        const IoResult<Files::Bytes> r = Files::ReadAll(c.path, c.limit);
        // An assertion rather than an expectation, because the lines below ask for an error that a
        // successful result does not have.
        ASSERT_FALSE(r) << c.path;
        EXPECT_EQ(r.kind(), c.kind) << c.path << ": " << r.error().message;
        EXPECT_NE(r.error().message.find(c.words), std::string::npos) << r.error().message;
    }
    ASSERT_EQ(::chmod(path.c_str(), 0), 0);
    if (::access(path.c_str(), R_OK) != 0) {  // root may read it anyway
        EXPECT_EQ(Files::ReadAll(path).kind(), IoErrorKind::Denied);
    }
    EXPECT_TRUE(IoOk(Files::CreateDirectories(dir / "a/b/c")));
    EXPECT_TRUE(Files::IsDirectory(dir / "a/b"));
    // A file in the middle of the path gives NotFound, while a file at the very end of it gives
    // NotRegular.
    EXPECT_EQ(Files::CreateDirectories(path + "/sub").kind(), IoErrorKind::NotFound);  // a file in the way
    EXPECT_EQ(Files::CreateDirectories(path).kind(), IoErrorKind::NotRegular);
    EXPECT_EQ(Files::Remove(dir / "nothing").kind(), IoErrorKind::NotFound);
    EXPECT_EQ(Files::Rename(dir / "nothing", dir / "else").kind(), IoErrorKind::NotFound);
}

// A pipe with nobody writing used to hold the reader in open() for ever. The
// read runs on a thread so that a regression fails here instead of hanging:
// after the grace period a writer opens the pipe, which frees the reader.
TEST(Files, APipeInPlaceOfAFileIsRefusedWithoutWaiting) {
    TempDir dir;
    const std::string pipe = dir / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    // The unary plus turns each lambda into a plain function pointer; two lambdas have different
    // types and could not share one list.
    for (auto op : {+[](const std::string& p) { return Files::ReadAll(p).ok(); },
                    +[](const std::string& p) { return Files::Append(p, "line\n").ok(); }}) {
        // The async policy forces a thread of its own. A deferred call would not start until
        // waited for, and wait_for would never report it ready.
        auto done = std::async(std::launch::async, op, pipe);
        const bool answered = done.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
        EXPECT_TRUE(answered) << "blocked on a named pipe";
        if (!answered) {
            // Opening the write end frees a blocked ReadAll, and opening the read end frees a
            // blocked Append. O_NONBLOCK keeps the test itself from waiting for a partner.
            const int unblockRead = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
            const int unblockWrite = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
            done.wait();
            ::close(unblockRead);
            ::close(unblockWrite);
        }
        EXPECT_FALSE(done.get());
    }
    // With a writer present the pipe is still no file to read.
    const int writer = ::open(pipe.c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(writer, 0);
    // The descriptor holds both ends open, so opening the pipe would not block here and the
    // refusal has to come from the kind of file.
    EXPECT_EQ(Files::ReadAll(pipe).kind(), IoErrorKind::NotRegular);
    EXPECT_EQ(Files::Append(pipe, "x").kind(), IoErrorKind::NotRegular);
    ::close(writer);
}

TEST(Files, AppendAddsToTheEndAndCreatesTheFile) {
    TempDir dir;
    const std::string path = dir / "log.jsonl";
    ASSERT_TRUE(IoOk(Files::Append(path, "one\n")));
    ASSERT_TRUE(IoOk(Files::Append(path, "two\n")));
    EXPECT_EQ(ReadText(path), "one\ntwo\n");
    // Append creates the file but not the folder above it.
    EXPECT_EQ(Files::Append(dir / "missing/log", "x").kind(), IoErrorKind::NotFound);
    EXPECT_EQ(Files::Append(dir.path().string(), "x").kind(), IoErrorKind::NotRegular);
}

TEST(FolderLock, OneHolderAtATimeAndReleasedWithTheObject) {
    TempDir dir;
    const std::string folder = dir / "data/nested";  // made on the way
    IoResult<FolderLock> first = FolderLock::Acquire(folder);
    ASSERT_TRUE(IoOk(first));
    EXPECT_EQ(first->Folder(), folder);
    // The holder writes its process id and a newline into the lock file, the same id that the
    // refusal below names.
    EXPECT_EQ(ReadText(folder + "/" + FolderLock::kFileName), std::to_string(::getpid()) + "\n");

    // Another open of the lock file (as another process makes) is refused at once.
    const IoResult<FolderLock> second = FolderLock::Acquire(folder);
    ASSERT_FALSE(second);
    // The refusal must work inside one process too. Classic fcntl record locks belong to the
    // process and would let this second Acquire through.
    EXPECT_EQ(second.kind(), IoErrorKind::Busy);
    EXPECT_EQ(second.error().message, "held by process " + std::to_string(::getpid()));

    // Moving keeps it held; dropping the last owner frees it.
    std::optional<FolderLock> moved(std::move(*first));
    EXPECT_EQ(FolderLock::Acquire(folder).kind(), IoErrorKind::Busy);
    // The moved-from `first` is still alive here, so the successful Acquire below also shows that
    // it holds nothing any more.
    moved.reset();
    EXPECT_TRUE(IoOk(FolderLock::Acquire(folder)));
}

TEST(FolderLock, ALockFileThatIsNoFileOrAFolderThatCannotBeMadeIsAnError) {
    TempDir dir;
    // The slash operator binds tighter than plus, so the lock file's name is appended to a string
    // that already ends in "dir/". A folder then stands where the lock file should be.
    ASSERT_TRUE(IoOk(Files::CreateDirectories(dir / std::string("dir/") + FolderLock::kFileName)));
    EXPECT_EQ(FolderLock::Acquire(dir / "dir").kind(), IoErrorKind::NotRegular);
    ASSERT_EQ(::mkfifo((dir / std::string("pipe-") + FolderLock::kFileName).c_str(), 0644), 0);
    ASSERT_TRUE(IoOk(Files::CreateDirectories(dir / "piped")));
    ASSERT_EQ(::rename((dir / std::string("pipe-") + FolderLock::kFileName).c_str(),
                       (dir / std::string("piped/") + FolderLock::kFileName).c_str()), 0);
    // Acquire must answer at once here, although a plain open of a pipe can wait for its other
    // end.
    EXPECT_EQ(FolderLock::Acquire(dir / "piped").kind(), IoErrorKind::NotRegular);
    ASSERT_TRUE(IoOk(Files::WriteAtomic(dir / "file", {1})));
    EXPECT_FALSE(FolderLock::Acquire(dir / "file"));
}

TEST(ServiceClients, DesktopClientsWriteJsonLines) {
    TempDir dir;
    // Set before the clients are made, so that both log files land in the scratch folder.
    Platform::SetPersistentDataPath(dir.path().string());
    auto analytics = services::MakeDesktopAnalytics();
    analytics->ReportEvent("level_start", {{"level_count", 3}, {"coins", 40}});
    // Covers the value types besides integers, and a text whose quotes and newline must be escaped
    // to keep the event on one line.
    analytics->ReportEvent("odd", {{"text", std::string("a \"quoted\"\nline")}, {"ok", true}, {"f", 0.5}});
    EXPECT_FALSE(Files::Exists(dir / "analytics.jsonl"));  // buffered until sent
    analytics->SendBufferedEvents();
    EXPECT_EQ(ReadText(dir / "analytics.jsonl"),
              "{\"event\":\"level_start\",\"params\":{\"level_count\":3,\"coins\":40}}\n"
              "{\"event\":\"odd\",\"params\":{\"text\":\"a \\\"quoted\\\"\\nline\",\"ok\":true,\"f\":0.5}}\n");

    auto attribution = services::MakeDesktopAttribution();
    // Unlike analytics, attribution has its line in the file without a separate send.
    attribution->SendEvent("af_level_achieved", {{"af_level", "3"}, {"af_success", "True"}});
    EXPECT_EQ(ReadText(dir / "attribution.jsonl"),
              "{\"event\":\"af_level_achieved\",\"params\":{\"af_level\":\"3\",\"af_success\":\"True\"}}\n");
    Platform::SetPersistentDataPath("");
}

TEST(ServiceClients, DesktopSocialSdkCompletesOnTheNextFrame) {
    World world;
    auto social = services::MakeDesktopSocial();
    int completed = 0;
    // Init only queues the completion, so the client is still uninitialized until the world runs a
    // frame.
    social->Init([&] { ++completed; });
    EXPECT_FALSE(social->IsInitialized());
    world.Frame(0.016f);
    EXPECT_TRUE(social->IsInitialized());
    EXPECT_EQ(completed, 1);
}

// A client replaced (InstallSocial) or dropped before the frame that would
// complete it: the queued completion must not reach the gone object.
TEST(ServiceClients, DesktopSocialSdkGoneBeforeTheNextFrameCompletesNothing) {
    World world;
    auto social = services::MakeDesktopSocial();
    int completed = 0;
    social->Init([&] { ++completed; });
    // The queued completion outlives the client in the world, so the next frame meets it with its
    // target already gone.
    social.reset();
    world.Frame(0.016f);
    EXPECT_EQ(completed, 0);
}
