#include "engine/core/AppInfo.h"
#include "engine/core/StringUtils.h"
#include "game/screens/Settings.h"
#include "game/screens/UserInfo.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iterator>
#include <mutex>
#include <string>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

constexpr int kPlayers = 6;
constexpr int kPairs = 500;
const char* const kProfile = "user:crashprofile";

// The files are larger than the C library's write buffer, so that each save
// takes more than one write; the current player's name carries the version.
std::string FixedName(int player) {
    return std::string(5000, static_cast<char>('a' + player));
}
std::string VersionName(int version) {
    return FormatString("%d:", version) + std::string(5000, 'z');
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

// Whether the folder holds a file besides the two saved files and the log: a
// write that a kill cut off.
bool HoldsALeftover(const std::string& folder) {
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name != "settings.dat" && name != "crashprofile" && name != "log.txt" &&
            entry.is_regular_file() && entry.file_size() > 0) {
            return true;
        }
    }
    return false;
}

// Puts the given bytes back as the two saved files and removes anything a
// killed save left beside them.
void RestoreFiles(const std::string& folder, const std::string& settings,
                  const std::string& profile) {
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().filename() != "log.txt") {
            std::filesystem::remove_all(entry.path());
        }
    }
    korvtest::WriteFile(folder + "/settings.dat", settings);
    korvtest::WriteFile(folder + "/crashprofile", profile);
}

// Points the per-user folder at a test's own folder while it lives.
class UserFolderOverride final {
public:
    explicit UserFolderOverride(const std::string& folder) {
        TAppInfo::SetUserDataFolderOverride(folder);
    }
    ~UserFolderOverride() { TAppInfo::SetUserDataFolderOverride(korvtest::TestUserFolder()); }
    UserFolderOverride(const UserFolderOverride&) = delete;
    UserFolderOverride& operator=(const UserFolderOverride&) = delete;
};

// The system calls through which a save can change what is on disk. The
// others (memory, clock) change no file, and their number varies from run to
// run with the state of the memory allocator. Kernels differ in which of them
// they have (riscv64 has no renameat, some 32-bit ones only truncate64): each
// is watched where it exists.
bool ChangesFiles(uint64_t call) {
    static const long kCalls[] = {
        // On every Linux kernel.
        SYS_openat,
        SYS_write,
        SYS_close,
#ifdef SYS_writev
        SYS_writev,
#endif
#ifdef SYS_pwrite64
        SYS_pwrite64,
#endif
#ifdef SYS_pwritev
        SYS_pwritev,
#endif
#ifdef SYS_pwritev2
        SYS_pwritev2,
#endif
#ifdef SYS_fsync
        SYS_fsync,
#endif
#ifdef SYS_fdatasync
        SYS_fdatasync,
#endif
#ifdef SYS_renameat
        SYS_renameat,
#endif
#ifdef SYS_renameat2
        SYS_renameat2,
#endif
#ifdef SYS_unlinkat
        SYS_unlinkat,
#endif
#ifdef SYS_ftruncate
        SYS_ftruncate,
#endif
#ifdef SYS_ftruncate64
        SYS_ftruncate64,
#endif
#ifdef SYS_truncate
        SYS_truncate,
#endif
#ifdef SYS_truncate64
        SYS_truncate64,
#endif
#ifdef SYS_fallocate
        SYS_fallocate,
#endif
#ifdef SYS_copy_file_range
        SYS_copy_file_range,
#endif
#ifdef SYS_sendfile
        SYS_sendfile,
#endif
#ifdef SYS_sendfile64
        SYS_sendfile64,
#endif
#ifdef SYS_linkat
        SYS_linkat,
#endif
#ifdef SYS_open
        SYS_open,
#endif
#ifdef SYS_creat
        SYS_creat,
#endif
#ifdef SYS_rename
        SYS_rename,
#endif
#ifdef SYS_unlink
        SYS_unlink,
#endif
#ifdef SYS_link
        SYS_link,
#endif
    };
    return std::find(std::begin(kCalls), std::end(kCalls), static_cast<long>(call)) !=
           std::end(kCalls);
}

// Whether a machine that refuses the trace fails the test instead of skipping
// it: the full run sets KORV_REQUIRE_TRACE=1 (scripts/test), for this test is
// the only proof that a kill during a save loses nothing.
bool TraceRequired() {
    const char* value = std::getenv("KORV_REQUIRE_TRACE");
    return value && std::string(value) == "1";
}

constexpr int kNever = -1;
constexpr int kCompleted = -2;
constexpr int kNoTrace = -3;
constexpr int kStuck = -4;

// How long the tracer waits for the traced child's next stop. A stop comes
// within microseconds; a child that gives none for this long is stuck.
constexpr std::chrono::milliseconds kAnswerBound{30000};

// Waits for a child's stops and end, each wait bounded: a helper thread kills
// the child when one wait lasts longer than the bound, so the wait returns
// instead of holding the test for ever. Made after the fork: the child runs
// no thread of ours.
class BoundedWait final {
public:
    BoundedWait(pid_t child, std::chrono::milliseconds bound)
        : mChild(child), mBound(bound), mWatch([this] { Watch(); }) {}
    ~BoundedWait() {
        {
            const std::lock_guard<std::mutex> lock(mMutex);
            mStop = true;
        }
        mWake.notify_one();
        mWatch.join();
    }
    BoundedWait(const BoundedWait&) = delete;
    BoundedWait& operator=(const BoundedWait&) = delete;

    // waitpid(child, status, 0); false when the child was lost or killed for
    // giving no answer within the bound (Stuck tells which).
    bool Wait(int& status) {
        mGeneration.fetch_add(1);
        mWaiting = true;
        const pid_t got = waitpid(mChild, &status, 0);
        mWaiting = false;
        return got == mChild && !mStuck;
    }
    bool Stuck() const { return mStuck; }

private:
    void Watch() {
        std::unique_lock<std::mutex> lock(mMutex);
        uint64_t seen = mGeneration;
        auto since = std::chrono::steady_clock::now();
        while (!mWake.wait_for(lock, std::chrono::milliseconds(20), [this] { return mStop; })) {
            const auto now = std::chrono::steady_clock::now();
            if (!mWaiting || mGeneration != seen) {
                seen = mGeneration;
                since = now;
            } else if (now - since > mBound) {
                // The child is not reaped while the wait for it runs: the
                // id is still its own.
                mStuck = true;
                kill(mChild, SIGKILL);
                return;
            }
        }
    }

    const pid_t mChild;
    const std::chrono::milliseconds mBound;
    std::atomic<uint64_t> mGeneration{0};
    std::atomic<bool> mWaiting{false};
    std::atomic<bool> mStuck{false};
    std::mutex mMutex;
    std::condition_variable mWake;
    bool mStop = false;
    std::thread mWatch; // last: it reads every member above
};

// Forks a child that does the work under the parent's trace and kills it at
// the killAt-th moment it can change a file: the entry and the exit of each
// system call that writes, syncs, closes or renames (kNever runs it to the
// end). What is on disk changes only inside those calls, so these are all
// the moments at which a kill can find something different. Answers the
// number of moments passed before the kill, kCompleted when the child did
// the work and ended by itself, kNoTrace when tracing is not permitted here,
// kStuck when the child gave no answer within the bound (it is killed).
int TraceUntilKilled(const std::function<bool()>& work, int killAt,
                     std::chrono::milliseconds bound) {
    const pid_t child = fork();
    if (child < 0) {
        ADD_FAILURE() << "fork failed";
        return kNoTrace;
    }
    if (child == 0) {
        if (ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) {
            _exit(2);
        }
        raise(SIGSTOP);
        _exit(work() ? 0 : 3);
    }
    BoundedWait wait(child, bound);
    int status = 0;
    if (!wait.Wait(status)) {
        if (wait.Stuck()) {
            return kStuck;
        }
        ADD_FAILURE() << "lost the traced child";
        return kNoTrace;
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 2) {
        return kNoTrace;
    }
    if (!WIFSTOPPED(status)) {
        ADD_FAILURE() << "the traced child did not wait for its tracer, status " << status;
        return kNoTrace;
    }
    ptrace(PTRACE_SETOPTIONS, child, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL);
    int moments = 0;
    bool inFileCall = false;
    long deliver = 0;
    for (;;) {
        ptrace(PTRACE_SYSCALL, child, nullptr, reinterpret_cast<void*>(deliver));
        deliver = 0;
        if (!wait.Wait(status)) {
            if (wait.Stuck()) {
                return kStuck;
            }
            ADD_FAILURE() << "lost the traced child";
            return kNoTrace;
        }
        if (WIFEXITED(status) || WIFSIGNALED(status)) {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
                << "the traced child failed, status " << status;
            return kCompleted;
        }
        if (WSTOPSIG(status) != (SIGTRAP | 0x80)) {
            deliver = WSTOPSIG(status);
            continue;
        }
        __ptrace_syscall_info info{};
        if (ptrace(PTRACE_GET_SYSCALL_INFO, child, sizeof info, &info) <= 0) {
            kill(child, SIGKILL);
            wait.Wait(status);
            return kNoTrace;
        }
        if (info.op == PTRACE_SYSCALL_INFO_ENTRY) {
            inFileCall = ChangesFiles(info.entry.nr);
        } else if (info.op != PTRACE_SYSCALL_INFO_EXIT) {
            continue;
        }
        if (!inFileCall) {
            continue;
        }
        if (moments == killAt) {
            kill(child, SIGKILL);
            wait.Wait(status);
            return moments;
        }
        ++moments;
    }
}

// A child saving version 1 of both files, traced as above.
int SaveUntilKilled(TMySettings& settings, TUserInfo& profile, int killAt) {
    return TraceUntilKilled([&] { return SaveVersion(settings, profile, 1); }, killAt,
                            kAnswerBound);
}

// A child process saves the settings and then a profile, as the game does, and
// is killed at every moment of it in turn: before and after each system call
// that opens, writes, syncs, closes or renames a file. After each kill both files
// on disk load and hold one whole save, the old one or the new one, never a
// mixture, and the profile is never ahead of the settings.
TEST(SaveCrashSafetyTest, KilledWhileSavingLeavesTheOldOrTheNewFile) {
    korvtest::TempDir folder;
    const UserFolderOverride userFolder(folder.Path());
    TMySettings settings;
    for (int player = 0; player < kPlayers; ++player) {
        settings.AddUser(FixedName(player));
    }
    TUserInfo profile;
    ASSERT_TRUE(SaveVersion(settings, profile, 0));
    ASSERT_EQ(LoadedVersions(), std::make_pair(0, 0));
    const std::string oldSettings = korvtest::ReadFile(folder.Path() + "/settings.dat");
    const std::string oldProfile = korvtest::ReadFile(folder.Path() + "/crashprofile");

    const int untouched = SaveUntilKilled(settings, profile, kNever);
    ASSERT_NE(untouched, kStuck) << "the saving child stopped answering";
    if (untouched == kNoTrace) {
        if (TraceRequired()) {
            FAIL() << "this machine does not let a process trace its child "
                      "(KORV_REQUIRE_TRACE=1 asks for the traced saves)";
        }
        GTEST_SKIP() << "this machine does not let a process trace its child";
    }
    ASSERT_EQ(untouched, kCompleted);
    ASSERT_EQ(LoadedVersions(), std::make_pair(1, 1)) << "a save left alone";

    std::vector<std::pair<int, int>> seen;
    int leftovers = 0;
    for (int killAt = 0;; ++killAt) {
        RestoreFiles(folder.Path(), oldSettings, oldProfile);
        const int moments = SaveUntilKilled(settings, profile, killAt);
        ASSERT_NE(moments, kStuck) << "the saving child stopped answering";
        if (moments == kCompleted) {
            break;
        }
        ASSERT_EQ(moments, killAt);
        SCOPED_TRACE(testing::Message() << "killed at moment " << killAt);
        const std::pair<int, int> versions = LoadedVersions();
        ASSERT_TRUE(versions.first == 0 || versions.first == 1) << versions.first;
        ASSERT_TRUE(versions.second == 0 || versions.second == 1) << versions.second;
        ASSERT_LE(versions.second, versions.first);
        if (!seen.empty()) {
            // A later kill never finds less saved.
            ASSERT_GE(versions.first, seen.back().first);
            ASSERT_GE(versions.second, seen.back().second);
        }
        seen.push_back(versions);
        leftovers += HoldsALeftover(folder.Path()) ? 1 : 0;
    }
    // The kills met the old files, the new settings beside the old profile,
    // and the new files, and some cut a write short.
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), std::make_pair(0, 0));
    EXPECT_NE(std::find(seen.begin(), seen.end(), std::make_pair(1, 0)), seen.end());
    EXPECT_EQ(seen.back(), std::make_pair(1, 1));
    EXPECT_GT(leftovers, 0);
}

// A traced child that stops answering (blocked in a call that never returns)
// ends the trace after the bound, killed, instead of holding the test.
TEST(SaveCrashSafetyTest, AChildThatStopsAnsweringIsKilledAfterTheBound) {
    const auto start = std::chrono::steady_clock::now();
    const int moments = TraceUntilKilled(
        [] {
            pause();
            return true;
        },
        kNever, std::chrono::milliseconds(200));
    if (moments == kNoTrace) {
        if (TraceRequired()) {
            FAIL() << "this machine does not let a process trace its child";
        }
        GTEST_SKIP() << "this machine does not let a process trace its child";
    }
    EXPECT_EQ(moments, kStuck);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
}

} // namespace
