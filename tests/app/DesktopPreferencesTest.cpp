// The desktop host's own preference file: full screen kept between runs,
// beside the saves and apart from the game's settings record.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/DesktopPreferences.h"
#include "support/DataFolder.h"

namespace {

using app::DesktopPreferences;

TEST(DesktopPreferences, FullScreenIsKeptBesideTheSavesAndADamagedFileGivesTheDefault) {
    test_support::DataFolder folder{"prefs"};
    const std::string dir = folder.path().string();
    std::filesystem::create_directories(folder.path());
    EXPECT_FALSE(DesktopPreferences::Load(dir).fullScreen) << "no file yet";
    DesktopPreferences on;
    on.fullScreen = true;
    ASSERT_TRUE(on.Save(dir));
    EXPECT_TRUE(DesktopPreferences::Load(dir).fullScreen);
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "desktop-preferences.txt"));
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "save" / "settings.dat")) << "the settings are not touched";
    // A default-constructed value holds false, so this save has to replace the true already in the
    // file. A Save that skipped default values would leave the old true to be read back.
    DesktopPreferences off;
    ASSERT_TRUE(off.Save(dir));
    EXPECT_FALSE(DesktopPreferences::Load(dir).fullScreen);

    // None of these texts holds the one accepted line: a word in place of the 1, bytes that are
    // not text, or a key with no equals sign.
    for (const char* text : {"fullscreen=yes\n", "\xff\xfe", "", "fullscreen\n"})
        EXPECT_FALSE(DesktopPreferences::Parse(text).fullScreen) << text;
    // A comment, an unknown key and CRLF line ends must not keep the third line from being read.
    EXPECT_TRUE(DesktopPreferences::Parse("# mine\r\nother=2\r\nfullscreen=1\r\n").fullScreen);
    // The file has to go first, because create_directory does not replace an existing file with a
    // folder.
    std::filesystem::remove(folder.path() / "desktop-preferences.txt");
    std::filesystem::create_directory(folder.path() / "desktop-preferences.txt");  // not a file
    EXPECT_FALSE(DesktopPreferences::Load(dir).fullScreen);
    folder.Forget();
}

}  // namespace
