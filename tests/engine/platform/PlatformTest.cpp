#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/World.h"
#include "engine/platform/Files.h"
#include "engine/platform/Platform.h"
#include "engine/platform/services/ServiceClients.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class TempDir {
public:
    TempDir() : path_(fs::temp_directory_path() / ("hm-platform-" + std::to_string(::getpid()) + "-" +
                                                   ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~TempDir() { fs::remove_all(path_); }
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

TEST(Platform, DataFolderFollowsOverrideThenXdgThenHome) {
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    const std::string savedXdg = oldXdg ? oldXdg : "";
    const std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    ::setenv("XDG_DATA_HOME", "/xdg", 1);
    EXPECT_EQ(Platform::PersistentDataPath(), "/xdg/Harrowmere");
    ::setenv("XDG_DATA_HOME", "", 1);
    ::setenv("HOME", "/home/player", 1);
    EXPECT_EQ(Platform::PersistentDataPath(), "/home/player/.local/share/Harrowmere");
    Platform::SetPersistentDataPath("/custom");
    EXPECT_EQ(Platform::PersistentDataPath(), "/custom");
    Platform::SetPersistentDataPath("");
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
    const std::int64_t utcTicks = Platform::LocalNowTicks();
    // 1970-01-01 is 621355968000000000 ticks after 0001-01-01.
    EXPECT_NEAR(static_cast<double>(utcTicks - 621'355'968'000'000'000) / Platform::kTicksPerSecond,
                static_cast<double>(unixSeconds), 2.0);
    ::setenv("TZ", "UTC-3", 1);  // three hours east of Greenwich
    ::tzset();
    EXPECT_NEAR(static_cast<double>(Platform::LocalNowTicks() - utcTicks) / Platform::kTicksPerSecond, 3 * 3600.0, 2.0);
    if (oldTz) ::setenv("TZ", savedTz.c_str(), 1); else ::unsetenv("TZ");
    ::tzset();
    Platform::SetFixedLocalTicks(42);
    EXPECT_EQ(Platform::LocalNowTicks(), 42);
    Platform::SetFixedLocalTicks(0);
}

TEST(Files, AtomicWriteReplacesWholeOrNotAtAll) {
    TempDir dir;
    const std::string path = dir / "record.dat";
    ASSERT_EQ(Files::WriteAtomic(path, {1, 2, 3}), "");
    ASSERT_EQ(Files::WriteAtomic(path, {4, 5}), "");
    EXPECT_EQ(*Files::ReadAll(path), (Files::Bytes{4, 5}));
    EXPECT_FALSE(Files::Exists(path + ".tmp"));

    // A folder that cannot be written: the old file stays and the reason is given.
    ASSERT_EQ(::chmod(dir.path().c_str(), 0500), 0);
    const bool rootCanWriteAnyway = Files::WriteAtomic(dir / "probe", {0}).empty();
    if (!rootCanWriteAnyway) {
        EXPECT_NE(Files::WriteAtomic(path, {9}), "");
        EXPECT_EQ(*Files::ReadAll(path), (Files::Bytes{4, 5}));
    }
    ::chmod(dir.path().c_str(), 0700);
    // A path whose folder is missing fails cleanly.
    EXPECT_NE(Files::WriteAtomic(dir / "missing/record.dat", {1}), "");
}

TEST(Files, BoundedReads) {
    TempDir dir;
    const std::string path = dir / "big";
    ASSERT_EQ(Files::WriteAtomic(path, Files::Bytes(1000, 7)), "");
    EXPECT_EQ(Files::ReadAll(path)->size(), 1000u);
    EXPECT_FALSE(Files::ReadAll(path, 999));              // larger than allowed
    EXPECT_FALSE(Files::ReadAll(dir.path().string()));    // a folder
    EXPECT_FALSE(Files::ReadAll(dir / "nothing"));
    EXPECT_TRUE(Files::CreateDirectories(dir / "a/b/c"));
    EXPECT_TRUE(Files::IsDirectory(dir / "a/b"));
}

TEST(ServiceClients, DesktopClientsWriteJsonLines) {
    TempDir dir;
    Platform::SetPersistentDataPath(dir.path().string());
    auto analytics = services::MakeDesktopAnalytics();
    analytics->ReportEvent("level_start", {{"level_count", 3}, {"coins", 40}});
    analytics->ReportEvent("odd", {{"text", std::string("a \"quoted\"\nline")}, {"ok", true}, {"f", 0.5}});
    EXPECT_FALSE(Files::Exists(dir / "analytics.jsonl"));  // buffered until sent
    analytics->SendBufferedEvents();
    EXPECT_EQ(ReadText(dir / "analytics.jsonl"),
              "{\"event\":\"level_start\",\"params\":{\"level_count\":3,\"coins\":40}}\n"
              "{\"event\":\"odd\",\"params\":{\"text\":\"a \\\"quoted\\\"\\nline\",\"ok\":true,\"f\":0.5}}\n");

    auto attribution = services::MakeDesktopAttribution();
    attribution->SendEvent("af_level_achieved", {{"af_level", "3"}, {"af_success", "True"}});
    EXPECT_EQ(ReadText(dir / "attribution.jsonl"),
              "{\"event\":\"af_level_achieved\",\"params\":{\"af_level\":\"3\",\"af_success\":\"True\"}}\n");
    Platform::SetPersistentDataPath("");
}

TEST(ServiceClients, DesktopSocialSdkCompletesOnTheNextFrame) {
    World world;
    auto social = services::MakeDesktopSocial();
    int completed = 0;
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
    social.reset();
    world.Frame(0.016f);
    EXPECT_EQ(completed, 0);
}
