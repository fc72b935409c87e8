#include "engine/core/AppInfo.h"
#include "engine/core/StringUtils.h"
#include "game/screens/Settings.h"
#include "game/screens/UserInfo.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace {

constexpr int kPlayers = 6;
constexpr int kPairs = 2000;
const char* const kProfile = "user:crashprofile";

// The players' names are long so that a write takes long enough to be caught
// midway; the current player's name carries the version of the save.
std::string FixedName(int player) {
    return std::string(20000, static_cast<char>('a' + player));
}
std::string VersionName(int version) {
    return FormatString("%d:", version) + std::string(20000, 'z');
}

// One save of each file, as the game makes them: a rename of the current
// player, then the profile with every pair value and the score set to the version.
bool SaveVersion(TMySettings& settings, TUserInfo& profile, int version) {
    settings.RenameCurrentUser(VersionName(version));
    profile.Clear();
    for (int pair = 0; pair < kPairs; ++pair) {
        profile.AddPair(FormatString("key%d", pair), FormatString("%d", version));
    }
    profile.AddScore(version);
    return profile.SaveToFile(kProfile);
}

int SettingsVersion() {
    TMySettings settings;
    if (!settings.LoadSettings() || settings.GetUserCount() != kPlayers ||
        settings.GetCurrentUserIndex() != kPlayers - 1) {
        return -1;
    }
    for (int player = 0; player + 1 < kPlayers; ++player) {
        if (settings.GetUserName(player) != FixedName(player)) {
            return -1;
        }
    }
    const int version = std::atoi(settings.GetCurrentUserName().c_str());
    return settings.GetCurrentUserName() == VersionName(version) ? version : -1;
}

int ProfileVersion() {
    TUserInfo profile;
    if (!profile.LoadFromFile(kProfile) ||
        profile.GetPairs().size() != static_cast<size_t>(kPairs)) {
        return -1;
    }
    const int version = profile.GetScore();
    for (const auto& pair : profile.GetPairs()) {
        if (pair.second != std::to_string(version)) {
            return -1;
        }
    }
    return version;
}

// The versions the settings file and the profile on disk hold; -1 for a
// file that does not load or is not exactly one save.
std::pair<int, int> LoadedVersions() {
    return {SettingsVersion(), ProfileVersion()};
}

// A child process saves the settings and a profile over and over and is
// killed at a random moment; whatever it was doing, both files on disk load
// and hold one whole save, the old one or a newer one, never a mixture.
TEST(SaveCrashSafetyTest, KilledWhileSavingLeavesTheOldOrTheNewFile) {
    korvtest::TempDir folder;
    TAppInfo::SetUserDataFolderOverride(folder.Path());
    const unsigned seed =
        static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count());
    SCOPED_TRACE(testing::Message() << "random seed " << seed);
    std::mt19937 random(seed);

    {
        TMySettings settings;
        for (int player = 0; player < kPlayers; ++player) {
            settings.AddUser(FixedName(player));
        }
        TUserInfo profile;
        ASSERT_TRUE(SaveVersion(settings, profile, 0));
        ASSERT_EQ(LoadedVersions(), std::make_pair(0, 0));
    }
    std::pair<int, int> last{0, 0};
    int killedWhileWriting = 0;
    // At least 40 kills, and on until a save has landed and a kill has hit
    // halfway through a write (a temporary file left behind), which most
    // rounds do not; on a loaded machine the first saves can take a while.
    for (int round = 0;
         round < 40 || ((killedWhileWriting == 0 || last.first == 0) && round < 400); ++round) {
        const int first = last.first + 1;
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            TMySettings settings;
            TUserInfo profile;
            if (!settings.LoadSettings()) {
                _exit(3);
            }
            for (int version = first;; ++version) {
                if (!SaveVersion(settings, profile, version)) {
                    _exit(3);
                }
            }
        }
        // Until a save has landed, give the child longer each round.
        const int longest = last.first == 0 ? 30000 + 2000 * round : 30000;
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uniform_int_distribution<int>(0, longest)(random)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child stopped by itself, round " << round;

        // Each file holds one whole save, no older than the one seen before;
        // the profile is saved after the settings, so never ahead of them.
        const std::pair<int, int> versions = LoadedVersions();
        ASSERT_GE(versions.first, last.first) << "round " << round;
        ASSERT_GE(versions.second, last.second) << "round " << round;
        ASSERT_LE(versions.second, versions.first) << "round " << round;
        last = versions;
        const std::string settingsTemp = folder.Path() + "/settings.dat.tmp";
        const std::string profileTemp = folder.Path() + "/crashprofile.tmp";
        if (std::filesystem::exists(settingsTemp) || std::filesystem::exists(profileTemp)) {
            ++killedWhileWriting;
        }
    }
    TAppInfo::SetUserDataFolderOverride(korvtest::TestUserFolder());
    // The saves went on, and a kill hit a write halfway.
    EXPECT_GT(last.first, 0);
    EXPECT_GT(killedWhileWriting, 0);
}

} // namespace
