/*
 * Tests the platform layer: which addresses the opener accepts, how refusals and failing openers
 * reach the log, how the per-user data folder follows XDG_DATA_HOME and HOME, and how TAppInfo
 * sizes a window, switches it to full screen and gives it an icon. EnvScope and
 * RealUserFolderScope put the environment and the test run's folder override back when their scope
 * ends, so each case leaves the process as it found it. The window tests share one hidden window,
 * created in SetUp and handed to the TAppInfo singleton.
 */
#include "engine/core/AppInfo.h"

#include "engine/core/File.h"
#include "tests/support/TestSupport.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Sets or clears an environment variable for one scope.
class EnvScope final {
public:
    EnvScope(const char* name, const char* value) : mName(name) {
        if (const char* old = std::getenv(name)) {
            // The value is copied at once, because a later setenv may overwrite the storage that
            // getenv's pointer refers to.
            mOld = old;
        }
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    // A variable that was absent before is unset again rather than left set to an empty string.
    ~EnvScope() {
        if (mOld) {
            setenv(mName.c_str(), mOld->c_str(), 1);
        } else {
            unsetenv(mName.c_str());
        }
    }
    // Copies are deleted so that one saved value is restored exactly once.
    EnvScope(const EnvScope&) = delete;
    EnvScope& operator=(const EnvScope&) = delete;

private:
    std::string mName;
    // Empty means the variable was unset at construction, which differs from a variable set to an
    // empty string.
    std::optional<std::string> mOld;
};

// The real per-user folder rule, with the test run's override lifted for
// the scope (HOME and XDG_DATA_HOME still point into temporary folders).
class RealUserFolderScope final {
public:
    RealUserFolderScope() { TAppInfo::SetUserDataFolderOverride(""); }
    // The test run's own folder comes back, so later tests keep their user data in it.
    ~RealUserFolderScope() { TAppInfo::SetUserDataFolderOverride(korvtest::TestUserFolder()); }
    RealUserFolderScope(const RealUserFolderScope&) = delete;
    RealUserFolderScope& operator=(const RealUserFolderScope&) = delete;
};

TEST(OpenUrlTest, OnlyWebAddressesAreOpened) {
    struct Case {
        const char* url;
        bool openable;
    };
    // Only http and https addresses with something after the scheme pass; the scheme's case does
    // not matter, and any space, tab or newline, leading or inside, refuses the whole address.
    const std::vector<Case> cases = {
        {"https://example.org/more-games", true},
        {"http://example.org", true},
        {"HTTPS://EXAMPLE.ORG", true},
        {"https://example.org/a?b=c&d=%20", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"mailto:someone@example.org", false},
        {"steam://run/1", false},
        {"/usr/bin/xterm", false},
        {"--help", false},
        {"https://", false},
        {"", false},
        {"https://example.org/a b", false},
        {"https://example.org/\nfile:///x", false},
        {"https://example.org/\t", false},
        {" https://example.org", false},
    };
    for (const Case& c : cases) {
        // Labels any failure with the address being checked.
        SCOPED_TRACE(c.url);
        EXPECT_EQ(IsOpenableUrl(c.url), c.openable);
    }
}

TEST(OpenUrlTest, RefusalIsLoggedAndNothingIsOpened) {
    korvtest::LogCapture log;
    EXPECT_FALSE(OpenUrl("file:///etc/passwd"));
    EXPECT_TRUE(log.Contains("refused to open the address file:///etc/passwd"));
}

// The opener's complaint and its failing end reach the log, not only the
// game's own output; the address reaches it as one argument, unread by a shell.
TEST(OpenUrlTest, AnOpenerThatFailsIsLoggedWithWhatItSaid) {
    korvtest::TempDir temp;
    const std::string opener = temp.Path() + "/xdg-open";
    // The script prints its first argument in brackets and its argument count, writes a second
    // line to stderr and exits with 3; the expected "(1)" shows that an address with ? and &
    // arrives as one argument.
    korvtest::WriteFile(opener,
                        "#!/bin/sh\necho \"no browser for [$1] ($#)\"\necho \"and no more\" >&2\nexit 3\n");
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    // The temporary folder comes first on PATH, so this script is found before any system
    // xdg-open.
    EnvScope path("PATH", (temp.Path() + ":/usr/bin:/bin").c_str());
    korvtest::LogCapture log;
    // True only means the opener was started; its exit code arrives later, hence the polling
    // below.
    EXPECT_TRUE(OpenUrl("https://example.org/shop?x=1&y=2"));
    bool logged = false;
    // Up to 500 polls of 10 ms, about five seconds.
    for (int i = 0; i < 500 && !logged; ++i) {
        logged = log.Contains("xdg-open ended with 3");
        if (!logged) {
            SDL_Delay(10);
        }
    }
    EXPECT_TRUE(logged);
    EXPECT_TRUE(log.Contains("cannot open the address https://example.org/shop?x=1&y=2"));
    EXPECT_TRUE(log.Contains("no browser for [https://example.org/shop?x=1&y=2] (1)"));
    EXPECT_TRUE(log.Contains("and no more"));
}

TEST(UserFolderTest, FollowsTheXdgDataFolder) {
    korvtest::TempDir temp;
    RealUserFolderScope real;
    TAppInfo info;
    info.SetCompanyName("Korvellin");
    info.SetAppName("Tessavane5");

    {
        // The trailing slash is dropped from the expected folder.
        EnvScope xdg("XDG_DATA_HOME", (temp.Path() + "/data/").c_str());
        EXPECT_EQ(GetAppDataFolder(), temp.Path() + "/data");
        EXPECT_EQ(info.GetCompanyFolder(), temp.Path() + "/data/Korvellin");
        EXPECT_EQ(info.GetUserDataFolder(), temp.Path() + "/data/Korvellin/Tessavane5");
        info.CreateUserDataFolders();
        EXPECT_TRUE(fs::is_directory(temp.Path() + "/data/Korvellin/Tessavane5"));
        // Making them again is no error.
        korvtest::LogCapture log;
        info.CreateUserDataFolders();
        // A second call on existing folders logs nothing at all.
        EXPECT_TRUE(log.Lines().empty());
    }
    {
        // A relative XDG_DATA_HOME is invalid: the home folder's default is used.
        EnvScope xdg("XDG_DATA_HOME", "relative/data");
        EnvScope home("HOME", temp.Path().c_str());
        EXPECT_EQ(GetAppDataFolder(), temp.Path() + "/.local/share");
    }
    {
        EnvScope xdg("XDG_DATA_HOME", nullptr);
        EnvScope home("HOME", nullptr);
        // With neither variable set there is no data folder, and the result is an empty string.
        EXPECT_EQ(GetAppDataFolder(), "");
    }
}

TEST(UserFolderTest, WithoutADataFolderFallsBackBesideTheProgram) {
    RealUserFolderScope real;
    EnvScope xdg("XDG_DATA_HOME", nullptr);
    EnvScope home("HOME", nullptr);
    // Both variables are unset, so GetAppDataFolder gives an empty string and the user folder
    // falls back to a relative path.
    TAppInfo info;
    info.SetCompanyName("Korvellin");
    info.SetAppName("Tessavane5");
    // Never the file-system root.
    EXPECT_EQ(info.GetUserDataFolder(), "userdata/Korvellin/Tessavane5");
}

// A hidden window on the dummy driver held by TAppInfo.
class WindowTest : public testing::Test {
protected:
    void SetUp() override {
        // A failed ASSERT ends SetUp but TearDown still runs, which is why the window is
        // null-checked there.
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        mWindow = SDL_CreateWindow("platform", 0, 0, 640, 480, SDL_WINDOW_HIDDEN);
        ASSERT_NE(mWindow, nullptr) << SDL_GetError();
        TAppInfo::Instance()->SetWindow(mWindow);
    }
    void TearDown() override {
        // The singleton lets go of the window before it is destroyed, so it never holds a dangling
        // pointer.
        TAppInfo::Instance()->SetWindow(nullptr);
        if (mWindow) {
            SDL_DestroyWindow(mWindow);
        }
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        // Restores the asset root that WindowIconComesFromTheAssets points at an empty folder.
        SetAssetsRoot(korvtest::DemoAssetsRoot());
    }

    SDL_Window* mWindow = nullptr;
};

TEST_F(WindowTest, SetDisplayModeSizesTheWindowAndUsesDesktopFullScreen) {
    korvtest::LogCapture log;
    TAppInfo::Instance()->SetDisplayMode(800, 600, false);
    EXPECT_EQ(SDL_GetWindowFlags(mWindow) & SDL_WINDOW_FULLSCREEN, 0u);
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(mWindow, &w, &h);
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 600);
    EXPECT_TRUE(log.Contains("ERROR: "));
    // Both the requested size and the resulting size are logged, here 800 by 600.
    EXPECT_TRUE(log.Contains("set window size: w=800 h=600  neww=800 newh=600"));

    // Full screen takes the desktop as it is; the real video mode never changes.
    TAppInfo::Instance()->SetDisplayMode(1024, 768, true);
    // The masked flags must equal the whole FULLSCREEN_DESKTOP value, so every bit of it has to be
    // set.
    EXPECT_EQ(SDL_GetWindowFlags(mWindow) & SDL_WINDOW_FULLSCREEN_DESKTOP,
              static_cast<Uint32>(SDL_WINDOW_FULLSCREEN_DESKTOP));
    TAppInfo::Instance()->SetDisplayMode(800, 600, false);
    EXPECT_EQ(SDL_GetWindowFlags(mWindow) & SDL_WINDOW_FULLSCREEN, 0u);
}

TEST_F(WindowTest, WindowIconComesFromTheAssets) {
    korvtest::LogCapture log;
    TAppInfo::Instance()->SetWindowIcon();
    // The streamed message is only evaluated when the check fails, so front() is called only on a
    // non-empty list.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();

    korvtest::TempDir empty;
    // An empty asset folder leaves the icon nothing to load, and the failure is logged.
    SetAssetsRoot(empty.Path() + "/assets/");
    TAppInfo::Instance()->SetWindowIcon();
    EXPECT_TRUE(log.Contains("cannot load the window icon"));
}

} // namespace
