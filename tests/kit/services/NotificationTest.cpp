// The notification queue and its scheduling around pause and focus, on the
// headless service; and the desktop service's file and presenter.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Files.h"
#include "engine/platform/IoTestSupport.h"
#include "engine/platform/Platform.h"
#include "engine/platform/notifications/DesktopService.h"
#include "engine/platform/notifications/HeadlessService.h"
#include "kit/services/NotificationManager.h"

using namespace Oskvane::GameKit;
namespace N = engine::Notifications;
using Kind = N::HeadlessService::CallKind;

namespace {

// All spans here are counted in platform ticks, the unit of the fixed clock and of fireTime, so
// delays and clock values add up without conversion.
constexpr std::int64_t kSecond = engine::Platform::kTicksPerSecond;
constexpr std::int64_t kMinute = 60 * kSecond;
constexpr std::int64_t kHour = 60 * kMinute;
constexpr std::int64_t kDay = 24 * kHour;
// 2026-05-04 10:00 local.
constexpr std::int64_t kTenOClock = 639'134'496'000'000'000 + 10 * kHour;

// The arguments come in another order than the Notification constructor takes them, which wants
// the delay first. The body text is the same for each reminder, so a test can compare a complete
// request by spelling it out once.
Notification Reminder(int id, std::string key, std::string title = "Passive income!", std::int64_t delay = 3 * kHour) {
    return Notification(delay, id, std::move(key), std::move(title), "Your units have collected some money in your absence!");
}

// Runs each test against a fresh headless service, cleared static manager state and a clock
// stopped at 10:00, so fire times can be compared exactly. The world belongs to the fixture, while
// the service belongs to the Notifications module.
class NotificationManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto owned = std::make_unique<N::HeadlessService>();
        // The raw pointer has to be taken before the move, after which `owned` is empty.
        service = owned.get();
        N::SetService(std::move(owned));
        NotificationManager::ResetForTests();
        engine::Platform::SetFixedLocalTicks(kTenOClock);
    }
    void TearDown() override {
        // The world quits while the service is still installed and the manager's static state is
        // still in place; dropping the service first would leave the components to shut down
        // without one.
        world.Quit();
        NotificationManager::ResetForTests();
        N::SetService(nullptr);
        engine::Platform::SetFixedLocalTicks(0);
    }
    // Returns null when the new manager removed itself as a second copy: the handle follows the
    // object's life, where a plain pointer would dangle. The channel id is set inside the Build
    // callback because the manager registers its channel with it on start.
    NotificationManager* Create(const std::string& channel, engine::Transform* parent = nullptr) {
        engine::Handle<NotificationManager> m;
        world.Build([&] {
            m = &world.CreateGameObject("Notifications", parent).AddComponent<NotificationManager>();
            m->id = channel;
        });
        return m.Get();
    }
    // Filters the service's call log down to the sends, in call order, so that tests can index
    // them without counting the register and cancel calls in between.
    std::vector<N::HeadlessService::Call> Sends() const {
        std::vector<N::HeadlessService::Call> out;
        for (const auto& c : service->Calls())
            if (c.kind == Kind::Send) out.push_back(c);
        return out;
    }
    // Not owned. It is valid from SetUp until TearDown installs a null service.
    N::HeadlessService* service = nullptr;
    engine::World world;
};

}  // namespace

// The order matters as well as the count: the channel is registered first, then whatever an
// earlier run left scheduled is cancelled. There must be exactly two calls.
TEST_F(NotificationManagerTest, StartRegistersTheChannelThenCancelsEverything) {
    engine::GameObject& holder = world.CreateGameObject("UI");
    NotificationManager* m = Create("income", &holder.transform());
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->initialized);
    EXPECT_EQ(NotificationManager::instance().Get(), m);
    // The manager was created below "UI" and has moved itself to the root, which is what lets it
    // outlive a scene load.
    EXPECT_EQ(m->transform().parent(), nullptr);
    ASSERT_EQ(service->Calls().size(), 2u);
    EXPECT_EQ(service->Calls()[0].kind, Kind::RegisterChannel);
    EXPECT_EQ(service->Calls()[1].kind, Kind::CancelAll);
    N::Channel expected;
    expected.id = "income";
    expected.name = "Harrowmere";
    expected.description = "Harrowmere channel";
    EXPECT_EQ(service->Calls()[0].channel, expected);
    EXPECT_EQ(m->androidChannel, expected);
    // Neither field was set on `expected`, so 3 and 0 are the Channel defaults, and the
    // comparisons above show that the manager registers with them unchanged.
    EXPECT_EQ(expected.importance, 3);
    EXPECT_EQ(expected.lockScreenVisibility, 0);
}

TEST_F(NotificationManagerTest, OneInstanceSurvivesSceneLoadsAndLaterCopiesRemoveThemselves) {
    world.RegisterScene("A", [](engine::World&) {});
    world.RegisterScene("B", [](engine::World&) {});
    world.LoadSceneNow(0);
    NotificationManager* first = Create("income");
    world.LoadSceneNow(1);
    ASSERT_TRUE(first->IsAlive());
    // The second copy is already destroyed when Build returns, so the handle yields null. It must
    // go before it registers "other", which the single RegisterChannel call below confirms.
    EXPECT_EQ(Create("other"), nullptr);
    EXPECT_EQ(NotificationManager::instance().Get(), first);
    EXPECT_EQ(service->CountOf(Kind::RegisterChannel), 1);
    EXPECT_EQ(world.FindObjectsOfType<NotificationManager>().size(), 1u);
}

// An empty id stops the start before any service call, yet the instance stays reachable, so
// queuing still works. The pause afterwards sends nothing and adds no second log line.
TEST_F(NotificationManagerTest, EmptyChannelIdLogsOnceAndNeverSchedulesButStillQueues) {
    engine::LogCapture log;
    NotificationManager* m = Create("");
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].text, "ID field is empty!");
    EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Error);
    EXPECT_FALSE(m->initialized);
    NotificationManager::QueueNotification(Reminder(1, "passive"));
    EXPECT_EQ(m->notifications.size(), 1u);
    world.SendApplicationPause(true);
    EXPECT_TRUE(service->Calls().empty());
    EXPECT_EQ(log.Lines().size(), 1u);
}

// Start makes two service calls, and a failure of either one must leave `initialized` false. Each
// round fails one of them, once.
TEST_F(NotificationManagerTest, FailedRegistrationOrCancelLeavesSchedulingOff) {
    for (Kind failing : {Kind::RegisterChannel, Kind::CancelAll}) {
        NotificationManager::ResetForTests();
        service->FailNext(failing, "service down");
        engine::LogCapture log;
        NotificationManager* m = Create("income");
        ASSERT_NE(m, nullptr);
        EXPECT_FALSE(m->initialized);
        EXPECT_EQ(log.Lines().size(), 1u);
        NotificationManager::QueueNotification(Reminder(1, "passive"));
        // Called on the component directly, not through the world, so the manager's own check of
        // its state is what holds back the send.
        m->OnApplicationPause(true);
        EXPECT_TRUE(Sends().empty());
        // The manager of this round has to go before the next round creates its own, or two would
        // live in the same world.
        world.DestroyImmediate(m->gameObject());
    }
}

// Key and id together identify an entry. Replacing removes the old entry and appends the new one
// at the end, so a replaced reminder loses its place in the queue.
TEST_F(NotificationManagerTest, QueueReplacesOnlyTheSameKeyAndIdAndRemoveTakesTheFirstMatch) {
    NotificationManager* m = Create("income");
    NotificationManager::QueueNotification(Reminder(1, "passive", "old"));
    NotificationManager::QueueNotification(Reminder(2, "other"));
    NotificationManager::QueueNotification(Reminder(1, "passive", "new"));
    NotificationManager::QueueNotification(Reminder(1, "daily"));
    ASSERT_EQ(m->notifications.size(), 3u);
    // After the third call (passive, 1) has moved behind (other, 2), and (daily, 1) is appended
    // since its key differs although its id is the same. The order is therefore other, passive,
    // daily.
    EXPECT_EQ(m->notifications[0].id_string(), "other");
    EXPECT_EQ(m->notifications[1].title(), "new");
    EXPECT_EQ(m->notifications[2].id_string(), "daily");
    NotificationManager::RemoveNotification("passive", 2);  // no such pair
    // Keys are compared with case, so this matches nothing and all three entries stay.
    NotificationManager::RemoveNotification("PASSIVE", 1);
    EXPECT_EQ(m->notifications.size(), 3u);
    NotificationManager::RemoveNotification("passive", 1);
    EXPECT_EQ(m->notifications.size(), 2u);
}

// Sending does not empty the queue: two entries over two pauses give four sends. Each fire time is
// worked out from the clock at its own pause, not from the moment of queuing.
TEST_F(NotificationManagerTest, EachPauseSchedulesTheQueueInOrderTimedFromThatPause) {
    Create("income");
    NotificationManager::QueueNotification(Reminder(1, "passive", "first"));
    NotificationManager::QueueNotification(Reminder(1, "daily", "second", 30 * kMinute));
    world.SendApplicationPause(true);
    engine::Platform::SetFixedLocalTicks(kTenOClock + kHour);
    world.SendApplicationPause(false);  // resuming schedules nothing
    world.SendApplicationPause(true);
    const auto sends = Sends();
    ASSERT_EQ(sends.size(), 4u);
    EXPECT_EQ(sends[0].request.title, "first");
    EXPECT_EQ(sends[1].request.title, "second");
    // Index 3 is the second entry at the second pause: paused at 11:00 with a delay of 30 minutes,
    // it fires at 11:30.
    EXPECT_EQ(sends[3].request.fireTime, kTenOClock + kHour + 30 * kMinute);
    // The device keeps one per id: the later one, from the later pause.
    ASSERT_EQ(service->Scheduled().size(), 1u);
    EXPECT_EQ(service->Scheduled().at(1).request.title, "second");

    // The whole request is compared, so a field that the manager fills differently fails here too.
    // The first entry was sent at 10:00 with a delay of three hours and fires at 13:00.
    N::Request expected;
    expected.title = "first";
    expected.text = "Your units have collected some money in your absence!";
    expected.smallIcon = "small";
    expected.largeIcon = "large";
    expected.fireTime = kTenOClock + 3 * kHour;
    expected.number = 1;
    EXPECT_EQ(sends[0].request, expected);
    EXPECT_EQ(sends[0].channelId, "income");
    EXPECT_EQ(sends[0].id, 1);
}

// Only the hours, minutes and whole seconds parts of a delay count. A delay of 2 h 5 min 7.5 s
// adds 2 h 5 min 7 s, and one day plus two hours adds just two hours. A negative delay keeps its
// sign: minus 90 minutes gives a fire time of 8:30.
TEST_F(NotificationManagerTest, FireTimeAddsHoursMinutesAndSecondsOnly) {
    struct Case {
        std::int64_t delay;
        std::int64_t added;
    } cases[] = {
        {3 * kHour, 3 * kHour},
        {2 * kHour + 5 * kMinute + 7 * kSecond + kSecond / 2, 2 * kHour + 5 * kMinute + 7 * kSecond},
        {kDay + 2 * kHour, 2 * kHour},
        {-(90 * kMinute), -(90 * kMinute)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Reminder(1, "k", "t", c.delay).FireTime(kTenOClock), kTenOClock + c.added) << c.delay;
}

// Gaining focus cancels what is scheduled, losing it does not. The switch set by
// CancelFurtherNotifications goes further: while it is on, both pause and resume cancel and
// nothing is sent.
TEST_F(NotificationManagerTest, FocusAndTheCancelledSwitchCancelEverything) {
    NotificationManager* m = Create("income");
    NotificationManager::QueueNotification(Reminder(1, "passive"));
    world.SendApplicationPause(true);
    EXPECT_EQ(service->Scheduled().size(), 1u);
    world.SendApplicationFocus(false);
    EXPECT_EQ(service->Scheduled().size(), 1u);
    world.SendApplicationFocus(true);
    EXPECT_TRUE(service->Scheduled().empty());

    NotificationManager::CancelFurtherNotifications();
    // Counted after the switch is set, so a cancel made by the switch itself does not enter the
    // sum. The two further cancels are one for the pause and one for the resume.
    const int cancels = service->CountOf(Kind::CancelAll);
    world.SendApplicationPause(true);
    world.SendApplicationPause(false);
    EXPECT_EQ(service->CountOf(Kind::CancelAll), cancels + 2);
    EXPECT_TRUE(service->Scheduled().empty());
    EXPECT_EQ(m->notifications.size(), 1u);  // the queue stays
    // Nothing has to be queued again: the kept entry is scheduled by the next pause.
    NotificationManager::AllowFurtherNotification();
    world.SendApplicationPause(true);
    EXPECT_EQ(service->Scheduled().size(), 1u);
    NotificationManager::CancelAllNotifications();
    EXPECT_TRUE(service->Scheduled().empty());
}

// The test never updates the service itself; World::Frame has to pass the time on to it. The
// reminder is due at 13:00, so a frame at 12:59:59 shows nothing and one at exactly 13:00 does.
TEST_F(NotificationManagerTest, DueReminderShowsWhileTheGameRunsInTheBackground) {
    Create("income");
    NotificationManager::QueueNotification(Reminder(1, "passive"));
    world.SendApplicationPause(true);
    engine::Platform::SetFixedLocalTicks(kTenOClock + 3 * kHour - kSecond);
    world.Frame(0.02f);
    EXPECT_TRUE(service->Shown().empty());
    engine::Platform::SetFixedLocalTicks(kTenOClock + 3 * kHour);
    world.Frame(0.02f);
    EXPECT_EQ(service->Shown().size(), 1u);
}

// The static calls must tolerate a missing instance. They neither create one nor reach the
// service, not even for the cancel.
TEST_F(NotificationManagerTest, StaticOperationsWithoutAnInstanceDoNothing) {
    NotificationManager::QueueNotification(Reminder(1, "passive"));
    NotificationManager::RemoveNotification("passive", 1);
    NotificationManager::CancelAllNotifications();
    NotificationManager::CancelFurtherNotifications();
    NotificationManager::AllowFurtherNotification();
    EXPECT_TRUE(service->Calls().empty());
}

// --- the desktop service -----------------------------------------------------

namespace {

// Writes into counters owned by the fixture, because the service owns its presenter and a test may
// open several services in turn. What they showed adds up in one list.
struct FakePresenter : N::Presenter {
    std::vector<int>* shown;
    int* closes;
    FakePresenter(std::vector<int>* s, int* c) : shown(s), closes(c) {}
    engine::IoStatus Show(int id, const N::Request&) override {
        shown->push_back(id);
        return {};
    }
    void CloseAll() override { ++*closes; }
};

// Works on a real list file in a temporary directory. Opening a second service on the same path
// plays the part of a restart, since the file is all that carries entries from one to the next.
class DesktopServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's files.
        dir = std::filesystem::temp_directory_path() / ("harrowmere-notify-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        path = (dir / "notifications" / "scheduled.txt").string();
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // Only "income" is registered, so a send to another channel id is refused. The registration is
    // repeated on each Open, as a new process would do it.
    std::unique_ptr<N::DesktopService> Open() {
        auto s = std::make_unique<N::DesktopService>(path, std::make_unique<FakePresenter>(&shown, &closes));
        N::Channel c;
        c.id = "income";
        EXPECT_TRUE(IoOk(s->RegisterChannel(c)));
        return s;
    }
    // The text holds a tab, a line break and a backslash, which collide with the tab-separated,
    // one-line-per-entry format unless they are escaped, and a two-byte UTF-8 letter. Comparing a
    // request read back with a fresh one therefore checks the escaping both ways.
    static N::Request At(std::int64_t fire, std::string title) {
        N::Request r;
        r.title = std::move(title);
        r.text = "tab\there, line\nbreak, back\\slash \xD0\x96";
        r.smallIcon = "small";
        r.largeIcon = "large";
        r.fireTime = fire;
        r.number = 1;
        return r;
    }
    void WriteFile(const std::string& text) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        // Binary mode keeps the bytes as given; the damaged cases contain a NUL and bytes that are
        // not valid UTF-8.
        std::ofstream(path, std::ios::binary) << text;
    }
    std::filesystem::path dir;
    std::string path;
    std::vector<int> shown;
    int closes = 0;
};

}  // namespace

// The inner block destroys the first service before the next one reads the file. Of the four
// sends, "c" replaces "a" under id 1 and "x" is refused, which leaves ids 1 and 2.
TEST_F(DesktopServiceTest, ScheduledNotificationsOutliveTheProcessUntilCancelled) {
    {
        auto s = Open();
        EXPECT_TRUE(IoOk(s->SendNotification(At(kTenOClock, "a"), "income", 1)));
        EXPECT_TRUE(IoOk(s->SendNotification(At(kTenOClock + kHour, "b"), "income", 2)));
        EXPECT_TRUE(IoOk(s->SendNotification(At(kTenOClock + 2 * kHour, "c"), "income", 1)));  // replaces id 1
        EXPECT_EQ(s->SendNotification(At(kTenOClock, "x"), "unknown", 3).kind(), engine::IoErrorKind::NotFound);
    }
    auto next = Open();
    ASSERT_EQ(next->Entries().size(), 2u);
    EXPECT_EQ(next->Entries().at(1).request, At(kTenOClock + 2 * kHour, "c"));
    EXPECT_EQ(next->Entries().at(2).channelId, "income");
    EXPECT_TRUE(IoOk(next->CancelAllNotifications()));
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(Open()->Entries().empty());
}

// Entries are shown when due, whatever order they were added in: id 2 at 10:00, id 1 at 11:00. The
// update one tick after the first must not show id 2 again.
TEST_F(DesktopServiceTest, UpdateShowsEachDueNotificationOnce) {
    auto s = Open();
    ASSERT_TRUE(IoOk(s->SendNotification(At(kTenOClock + kHour, "later"), "income", 1)));
    ASSERT_TRUE(IoOk(s->SendNotification(At(kTenOClock, "now"), "income", 2)));
    s->Update(kTenOClock);
    s->Update(kTenOClock + 1);
    EXPECT_EQ(shown, std::vector<int>{2});
    s->Update(kTenOClock + kHour);
    EXPECT_EQ(shown, (std::vector<int>{2, 1}));
    // A restart does not show them again.
    auto again = Open();
    // The first service is still alive here, so its shown marks must have reached the file during
    // Update and not on destruction.
    again->Update(kTenOClock + 2 * kHour);
    EXPECT_EQ(shown.size(), 2u);
}

TEST_F(DesktopServiceTest, DamagedFilesCostOnlyTheirDamagedLines) {
    // Nine tab-separated fields make an entry. The cases below break one rule each, and a bad line
    // is dropped while the good line beside it stays. A wrong header is different: it discards the
    // whole file, good line included. The truncated case cuts this line after 12 characters,
    // leaving five fields, the last of them "in".
    const std::string good = "7\t100\t1\t0\tincome\tsmall\tlarge\tTitle\tBody\n";
    struct Case {
        std::string text;
        size_t entries;
    } cases[] = {
        {"harrowmere-notifications 1\n" + good, 1},
        {"harrowmere-notifications 1\n" + good + good.substr(0, 12), 1},          // truncated
        {"harrowmere-notifications 1\nx\t1\t1\t0\ta\tb\tc\td\te\n" + good, 1},     // bad number
        {"harrowmere-notifications 1\n1\t1\t1\t2\ta\tb\tc\td\te\n", 0},            // bad flag
        {"harrowmere-notifications 1\n1\t1\t1\t0\ta\tb\tc\td\\q\te\n", 0},          // bad escape
        {"harrowmere-notifications 1\n1\t1\t1\t0\ta\tb\tc\td\te\tf\n", 0},          // extra field
        {"something else\n" + good, 0},
        {std::string("\x00\xff\x13\n\t\t\t", 7), 0},
        {"", 0},
    };
    for (const Case& c : cases) {
        WriteFile(c.text);
        // Keeps the messages about the damaged lines out of the test output; they are not checked
        // here.
        engine::LogCapture log;
        EXPECT_EQ(Open()->Entries().size(), c.entries) << c.text;
    }
    // A huge list keeps its first entries and the service still works.
    std::string huge = "harrowmere-notifications 1\n";
    // The ids all differ, so no line replaces another and only the cap can shorten the list.
    for (int i = 0; i < 5000; ++i) huge += std::to_string(i) + "\t1\t1\t0\tincome\ts\tl\tt\tb\n";
    WriteFile(huge);
    auto s = Open();
    EXPECT_EQ(s->Entries().size(), N::DesktopService::kMaxEntries);
    EXPECT_TRUE(IoOk(s->CancelAllNotifications()));
    EXPECT_TRUE(Open()->Entries().empty());
}

// A named pipe where the list belongs must not hold the start in open() for
// ever (the desktop start builds this service before its first frame): it
// is refused at once, said so, and the first change replaces it with a file.
TEST_F(DesktopServiceTest, APipeInPlaceOfTheListIsRefusedAtOnceAndReplacedByTheNextWrite) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
    engine::LogCapture log;
    // Opened on another thread so that a blocking open() shows up as a timeout and does not hang
    // the whole test run.
    auto opened = std::async(std::launch::async, [&] { return Open(); });
    if (opened.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
        // Must not be a fatal assertion: returning from here would destroy the future, whose
        // destructor waits for the task, and the task would still be stuck. The failure is
        // recorded, the reader is released and the test goes on to collect the result.
        ADD_FAILURE() << "the service waits on the pipe";
        ::close(::open(path.c_str(), O_WRONLY | O_NONBLOCK));  // frees the reader
    }
    auto s = opened.get();
    EXPECT_TRUE(s->Entries().empty());
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].text.find("a named pipe, not a regular file"), std::string::npos) << log.Lines()[0].text;
    ASSERT_TRUE(IoOk(s->SendNotification(At(kTenOClock, "a"), "income", 1)));
    EXPECT_TRUE(std::filesystem::is_regular_file(path));
    EXPECT_EQ(Open()->Entries().size(), 1u);
}

// Without a bus address and with a runtime directory that holds no bus socket, libnotify has
// nothing to connect to. The service must treat that as a display problem only: its list keeps
// working.
TEST_F(DesktopServiceTest, LibnotifyWithoutASessionBusLogsOnceAndGoesOn) {
    const char* keepAddress = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    const char* keepRuntime = std::getenv("XDG_RUNTIME_DIR");
    // The values are copied because changing the environment may invalidate what getenv returned.
    // From here on the two pointers only tell whether a variable was set.
    const std::string address = keepAddress ? keepAddress : "";
    const std::string runtime = keepRuntime ? keepRuntime : "";
    ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    ::setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
    {
        engine::LogCapture log;
        // Opened without a presenter argument, unlike in Open(), so the service uses its own.
        N::DesktopService s(path);
        N::Channel c;
        c.id = "income";
        ASSERT_TRUE(IoOk(s.RegisterChannel(c)));
        ASSERT_TRUE(IoOk(s.SendNotification(At(kTenOClock, "a"), "income", 1)));
        ASSERT_TRUE(IoOk(s.SendNotification(At(kTenOClock, "b"), "income", 2)));
        s.Update(kTenOClock);
        // Two notifications were due and neither could be displayed, but the message comes once.
        // Both still count as shown, so later updates do not try them again.
        EXPECT_EQ(log.Lines().size(), 1u);
        EXPECT_TRUE(s.Entries().at(1).shown && s.Entries().at(2).shown);
        EXPECT_TRUE(IoOk(s.CancelAllNotifications()));
    }
    if (keepAddress) ::setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
    if (keepRuntime) ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    else ::unsetenv("XDG_RUNTIME_DIR");
}
