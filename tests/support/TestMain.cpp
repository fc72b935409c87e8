#include "engine/core/AppInfo.h"
#include "engine/core/File.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {
// The exit code ctest reads as "skipped" (SKIP_RETURN_CODE in tests/CMakeLists.txt).
constexpr int kAllSkipped = 77;
} // namespace

// Every test program runs headless and keeps the real home folder untouched:
// the per-user folder and XDG folders point into a temporary folder, and
// relative data paths resolve into the demo assets.
int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    const std::string& user = korvtest::TestUserFolder();
    setenv("HOME", user.c_str(), 1);
    setenv("XDG_DATA_HOME", (user + "/xdg-data").c_str(), 1);
    TAppInfo::SetUserDataFolderOverride(user);
    SetAssetsRoot(korvtest::DemoAssetsRoot());

    testing::InitGoogleTest(&argc, argv);
    int result = RUN_ALL_TESTS();
    // Every test that ran skipped (a tool or a permission this machine
    // lacks): ctest shows the program as skipped, not passed.
    const testing::UnitTest& unit = *testing::UnitTest::GetInstance();
    if (result == 0 && unit.test_to_run_count() > 0 &&
        unit.skipped_test_count() == unit.test_to_run_count()) {
        result = kAllSkipped;
    }
    std::error_code ec;
    std::filesystem::remove_all(user, ec);
    return result;
}
