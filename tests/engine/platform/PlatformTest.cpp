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
#include <functional>
#include <future>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/World.h"
#include "engine/platform/Files.h"
#include "engine/platform/FolderLock.h"
#include "engine/platform/IoTestSupport.h"
#include "engine/platform/OutputFile.h"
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
    ASSERT_TRUE(IoOk(Files::WriteAtomic(path, {4, 5})));
    EXPECT_EQ(*Files::ReadAll(path), (Files::Bytes{4, 5}));
    EXPECT_EQ(Listing(dir.path()), std::vector<std::string>{"record.dat"});  // no temporary left

    // A folder in the way is refused before any temporary is made, and the reason is given.
    ASSERT_TRUE(IoOk(Files::CreateDirectories(dir / "folder.dat/inside")));
    const IoStatus overFolder = Files::WriteAtomic(dir / "folder.dat", {9});
    ASSERT_FALSE(overFolder);
    EXPECT_EQ(overFolder.kind(), IoErrorKind::NotRegular) << overFolder.error().message;
    EXPECT_EQ(Listing(dir.path()), (std::vector<std::string>{"folder.dat", "record.dat"}));

    // A folder that cannot be written: the old file stays.
    ASSERT_EQ(::chmod(dir.path().c_str(), 0500), 0);
    const bool rootCanWriteAnyway = Files::WriteAtomic(dir / "probe", {0}).ok();
    if (!rootCanWriteAnyway) {
        const IoStatus denied = Files::WriteAtomic(path, {9});
        EXPECT_EQ(denied.kind(), IoErrorKind::Denied) << denied.error().message;
        EXPECT_EQ(*Files::ReadAll(path), (Files::Bytes{4, 5}));
    }
    ::chmod(dir.path().c_str(), 0700);
    EXPECT_EQ(Files::WriteAtomic(dir / "missing/record.dat", {1}).kind(), IoErrorKind::NotFound);
}

// A kill between a temporary's creation and its rename leaves it behind; the
// next start removes exactly the temporaries of the file it names, never a
// file of the player's that merely looks like one, nor anything in a subfolder.
TEST(Files, StaleTemporariesOfOneFileGoAndEverythingElseStays) {
    TempDir dir;
    ASSERT_TRUE(IoOk(Files::CreateDirectories(dir / "save/backup")));
    const std::vector<std::string> stale = {"save/progress.dat.4242.0.tmp", "save/progress.dat.1.22.tmp"};
    const std::vector<std::string> kept = {
        "save/progress.dat",           "save/notes.1.2.tmp",          "save/inventory.dat.1.2.tmp",
        "save/progress.dat.1.tmp",     "save/progress.dat.1..tmp",    "save/progress.dat.a.2.tmp",
        "save/progress.dat.1.2.3.tmp", "save/progress.dat.1.2.tmp.bak", "save/xprogress.dat.1.2.tmp",
        "save/backup/progress.dat.1.2.tmp", "save/backup/report.2023.12.tmp", "save/progress.dat.corrupt.1"};
    for (const auto& name : stale) ASSERT_TRUE(IoOk(Files::WriteAtomic(dir / name, {1})));
    for (const auto& name : kept) ASSERT_TRUE(IoOk(Files::WriteAtomic(dir / name, {1})));
    ASSERT_TRUE(IoOk(Files::CreateDirectories(dir / "save/progress.dat.3.4.tmp")));

    EXPECT_EQ(Files::RemoveStaleTemporaries(dir / "save/progress.dat"), 2);
    for (const auto& name : stale) EXPECT_FALSE(Files::Exists(dir / name)) << name;
    for (const auto& name : kept) EXPECT_TRUE(Files::Exists(dir / name)) << name;
    EXPECT_TRUE(Files::IsDirectory(dir / "save/progress.dat.3.4.tmp"));
    EXPECT_EQ(Files::RemoveStaleTemporaries(dir / "absent/progress.dat"), 0);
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
    ASSERT_EQ(::symlink((dir / "unmounted/progress.dat").c_str(), (dir / "link-to-nothing").c_str()), 0);
    EXPECT_EQ(Files::ReadAll(path)->size(), 1000u);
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
        // Not an absent file: taking it for a first start would write over the link.
        {dir / "link-to-nothing", 1 << 20, IoErrorKind::NotRegular, "a symbolic link to a file that does not exist"},
        {dir / "nothing", 1 << 20, IoErrorKind::NotFound, ""},
        {dir / "nothing/below", 1 << 20, IoErrorKind::NotFound, ""},
    };
    for (const Case& c : cases) {
        const IoResult<Files::Bytes> r = Files::ReadAll(c.path, c.limit);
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

// What the user names for the game to write: a file is replaced whole (a
// link's target, the link staying), a device or a pipe is written as what it
// is, and nothing that is not a regular file is ever renamed over.
TEST(OutputFile, WritesWhatTheUserNamedAsWhatItIs) {
    TempDir dir;
    ASSERT_TRUE(IoOk(Files::WriteAtomic(dir / "old", {1, 2, 3})));
    ASSERT_TRUE(IoOk(Files::WriteAtomic(dir / "target", {1})));
    fs::create_symlink(dir / "target", dir / "link");
    fs::create_symlink(dir / "unmounted/x", dir / "link-to-nothing");
    fs::create_directory(dir / "folder");
    ASSERT_EQ(::mkfifo((dir / "fifo-unread").c_str(), 0644), 0);
    struct Case {
        std::string path;
        bool checks, writes;
        fs::file_type after;  // of the path itself, not followed
        std::string holds;    // where the bytes landed ("" = nowhere)
    };
    const Case cases[] = {
        {dir / "new", true, true, fs::file_type::regular, dir / "new"},
        {dir / "old", true, true, fs::file_type::regular, dir / "old"},
        {dir / "link", true, true, fs::file_type::symlink, dir / "target"},
        {dir / "link-to-nothing", false, false, fs::file_type::symlink, ""},
        {dir / "folder", false, false, fs::file_type::directory, ""},
        {dir / "missing/new", false, false, fs::file_type::not_found, ""},
        {dir / "fifo-unread", true, false, fs::file_type::fifo, ""},  // nothing reads it when written
        {"/dev/null", true, true, fs::file_type::character, ""},
        {"/dev/full", true, false, fs::file_type::character, ""},
    };
    const Files::Bytes bytes{'H', 'M', 'R', 'P'};
    for (const Case& c : cases) {
        EXPECT_EQ(OutputFile::Check(c.path).ok(), c.checks) << c.path;
        OutputFile out(c.path);
        const IoStatus replaced = out.Replace(bytes);
        EXPECT_EQ(replaced.ok(), c.writes) << c.path << ": " << (replaced ? "" : replaced.error().message);
        EXPECT_EQ(fs::symlink_status(c.path).type(), c.after) << c.path;
        if (!c.holds.empty()) {
            EXPECT_EQ(*Files::ReadAll(c.holds), bytes) << c.path;
        }
    }
    EXPECT_EQ(Listing(dir.path()), (std::vector<std::string>{"fifo-unread", "folder", "link", "link-to-nothing", "new",
                                                             "old", "target"}));

    // A pipe with a reader gets every document in turn, on one descriptor.
    const std::string fifo = dir / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    {
        OutputFile out(fifo);
        ASSERT_TRUE(IoOk(out.Replace(bytes)));
        ASSERT_TRUE(IoOk(out.Append("ab")));
    }
    char got[16] = {};
    EXPECT_EQ(::read(reader, got, sizeof got), 6);
    EXPECT_EQ(std::string(got, 6), "HMRPab");
    ::close(reader);
    EXPECT_EQ(fs::symlink_status(fifo).type(), fs::file_type::fifo);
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

// Whatever lies where the lock file belongs, two holders never share the
// folder: the first takes it (by the folder's own lock where the file cannot
// serve), the second is refused, and what lay there is left as it was.
TEST(FolderLock, ALockFileThatCannotServeStillKeepsOutASecondHolder) {
    TempDir dir;
    ASSERT_TRUE(IoOk(Files::WriteAtomic(dir / "outside", {7})));
    struct Case {
        const char* what;
        std::function<void(const std::string&)> plant;  // at the lock file's path
        bool fileServes;                                // the lock file itself takes the lock
    };
    const Case cases[] = {
        {"a folder", [](const std::string& p) { fs::create_directory(p); }, false},
        {"a link to a file", [&](const std::string& p) { fs::create_symlink(dir / "outside", p); }, false},
        {"a link to nothing", [&](const std::string& p) { fs::create_symlink(dir / "nothing", p); }, false},
        {"a named pipe", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, false},
        // Another user's file (root opens it for writing anyway; others read-only).
        {"a file that may not be written", [](const std::string& p) {
             std::ofstream(p) << "1\n";
             fs::permissions(p, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
         }, true},
    };
    for (const Case& c : cases) {
        const std::string folder = dir / (std::string("data-") + c.what);
        fs::create_directory(folder);
        const std::string lockFile = folder + "/" + FolderLock::kFileName;
        c.plant(lockFile);
        const fs::file_status before = fs::symlink_status(lockFile);
        IoResult<FolderLock> first = FolderLock::Acquire(folder);
        ASSERT_TRUE(IoOk(first)) << c.what;
        EXPECT_EQ(first->LockFileProblem().empty(), c.fileServes) << c.what << ": " << first->LockFileProblem();
        EXPECT_EQ(FolderLock::Acquire(folder).kind(), IoErrorKind::Busy) << c.what;
        EXPECT_EQ(fs::symlink_status(lockFile).type(), before.type()) << c.what;
    }
    EXPECT_EQ(*Files::ReadAll(dir / "outside"), Files::Bytes{7});
    // A folder that cannot be made is no folder to lock.
    EXPECT_FALSE(FolderLock::Acquire(dir / "outside/data"));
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
