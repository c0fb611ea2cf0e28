#pragma once
// A persistent data folder of the running test's own, so tests that write
// save files never meet each other's: <temp>/hm-<prefix>-<test name>,
// emptied and made the platform's data folder. Forget() restores the
// default folder and removes the test's.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/platform/Platform.h"

namespace test_support {

class DataFolder {
public:
    explicit DataFolder(const std::string& prefix)
        : path_(std::filesystem::temp_directory_path() /
                ("hm-" + prefix + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        std::filesystem::remove_all(path_);
        engine::Platform::SetPersistentDataPath(path_.string());
    }
    void Forget() const {
        engine::Platform::SetPersistentDataPath("");
        std::filesystem::remove_all(path_);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace test_support
