#pragma once
// A persistent data folder of the running test's own, so tests that write
// save files never meet each other's: <temp>/hm-<prefix>-<pid>-<suite>.<test>,
// emptied and made the platform's data folder. The process id keeps apart
// two test runs at once on one machine (two build trees, two checkouts). Forget() restores the
// default folder and removes the test's.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/platform/Platform.h"

namespace test_support {

// A temporary path no other running test, in this process or another, uses.
inline std::filesystem::path TestTempPath(const std::string& prefix) {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    return std::filesystem::temp_directory_path() / ("hm-" + prefix + "-" + std::to_string(::getpid()) + "-" +
                                                     test->test_suite_name() + "." + test->name());
}

class DataFolder {
public:
    explicit DataFolder(const std::string& prefix)
        : path_(TestTempPath(prefix)) {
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
