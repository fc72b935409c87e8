/*
 * Tests the screen-metrics code that collects display modes, picks a windowed size, records the
 * largest mode and the real resolution, and reports the current screen size. These functions read
 * and write global m-prefixed variables, so the fixture saves them in SetUp, sets a 1366 x 768
 * design and a 1280 x 768 largest mode, and restores all of them in TearDown. Mode lists are built
 * from plain sizes through MakeModes, so most tests need no video subsystem; the last three attach
 * a window to TAppInfo or start SDL video to read a real display.
 */
#include "engine/core/ScreenMetrics.h"

#include "engine/core/AppInfo.h"
#include "tests/support/TestSupport.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One pixel format for every mode the tests build, so modes differ only in size.
constexpr uint32_t kFormat = SDL_PIXELFORMAT_RGB888;

struct ModeSize {
    uint32_t w;
    uint32_t h;
};

// Each size goes through AddDisplayMode, so the set's ordering and its one-mode-per-area rule
// apply; of two sizes with the same area only the first is kept.
TDisplayModeSet MakeModes(const std::vector<ModeSize>& sizes) {
    TDisplayModeSet modes;
    for (const ModeSize& size : sizes) {
        AddDisplayMode(modes, TDisplayMode(size.w, size.h, kFormat));
    }
    return modes;
}

// Every test starts from the metrics start-up gives them and leaves them as found.
class ScreenMetricsTest : public testing::Test {
protected:
    void SetUp() override {
        // Saved in the order TearDown restores them by index; a new global must be added at the
        // same position in both places.
        mSaved = {mDesignWidth,
                  mDesignHeight,
                  mWidthBeforeStart,
                  mHeightBeforeStart,
                  mRealResolutionWidth,
                  mRealResolutionHeight,
                  mWindowedResolutionWidth,
                  mWindowedResolutionHeight,
                  mPortraitMode};
        // The largest-mode sizes are unsigned, hence their own vector.
        mSavedLargest = {mLargestModeWidth, mLargestModeHeight};
        mDesignWidth = 1366;
        mDesignHeight = 768;
        // Start values that tests passing no larger mode will see, as the portrait test's width of
        // 1280 shows.
        mLargestModeWidth = 1280;
        mLargestModeHeight = 768;
    }
    void TearDown() override {
        mDesignWidth = mSaved[0];
        mDesignHeight = mSaved[1];
        mWidthBeforeStart = mSaved[2];
        mHeightBeforeStart = mSaved[3];
        mRealResolutionWidth = mSaved[4];
        mRealResolutionHeight = mSaved[5];
        mWindowedResolutionWidth = mSaved[6];
        mWindowedResolutionHeight = mSaved[7];
        mPortraitMode = mSaved[8];
        mLargestModeWidth = mSavedLargest[0];
        mLargestModeHeight = mSavedLargest[1];
    }

private:
    std::vector<int> mSaved;
    std::vector<unsigned int> mSavedLargest;
};

// One row of the windowed-size table: the desktop size before start, the modes offered, and the
// windowed size expected.
struct WindowedCase {
    const char* name;
    int desktopW;
    int desktopH;
    std::vector<ModeSize> modes;
    int expectW;
    int expectH;
};

TEST_F(ScreenMetricsTest, ChoosesTheWindowedSizeFromTheModes) {
    const std::vector<WindowedCase> cases = {
        {"design-sized mode on a larger desktop",
         1920,
         1080,
         {{1920, 1080}, {1600, 900}, {1366, 768}, {1280, 720}, {1024, 768}, {800, 600}},
         1366,
         768},
        // Strictly smaller than the desktop on both sides: 1360 x 768 has the
        // desktop's height and is passed over.
        {"desktop as large as the design",
         1366,
         768,
         {{1366, 768}, {1360, 768}, {1280, 720}, {1024, 768}},
         1280,
         720},
        {"modes wider than the design are skipped",
         2560,
         1440,
         {{2560, 1440}, {1920, 1080}, {1600, 900}, {1280, 720}},
         1280,
         720},
        // 1152 x 864 is 4:3 but taller than the design.
        {"16:10 is too far from the design aspect: 4:3 instead",
         1680,
         1050,
         {{1680, 1050}, {1280, 800}, {1152, 864}, {1024, 768}},
         1024,
         768},
        {"5:4 is not 4:3", 1280, 1024, {{1280, 1024}, {1024, 768}, {800, 600}}, 1024, 768},
        {"nothing fits: 800 x 600", 1280, 1024, {{1280, 1024}, {1280, 960}}, 800, 600},
        {"desktop smaller than the fallback still gets it", 640, 480, {{640, 480}}, 800, 600},
        {"no modes at all", 1920, 1080, {}, 800, 600},
        // Portrait modes have the landscape aspect (longer over shorter side)
        // but never fit the design height.
        {"portrait desktop", 1080, 1920, {{1080, 1920}, {768, 1366}, {600, 800}}, 800, 600},
    };
    // Each case sets only the desktop size and is judged by the windowed globals, which every call
    // overwrites, so no case leaks into the next.
    for (const WindowedCase& c : cases) {
        SCOPED_TRACE(c.name);
        mWidthBeforeStart = c.desktopW;
        mHeightBeforeStart = c.desktopH;
        ChooseWindowedResolution(MakeModes(c.modes));
        EXPECT_EQ(mWindowedResolutionWidth, c.expectW);
        EXPECT_EQ(mWindowedResolutionHeight, c.expectH);
    }
}

TEST_F(ScreenMetricsTest, ModeSetIsOrderedByAreaAndKeepsOneModePerArea) {
    TDisplayModeSet modes;
    EXPECT_TRUE(AddDisplayMode(modes, TDisplayMode(1024, 768, kFormat)));
    EXPECT_TRUE(AddDisplayMode(modes, TDisplayMode(1920, 1080, kFormat)));
    EXPECT_TRUE(AddDisplayMode(modes, TDisplayMode(1280, 800, kFormat)));
    // Same size at another refresh rate, and another shape of the same area:
    // the first one listed stays.
    EXPECT_FALSE(AddDisplayMode(modes, TDisplayMode(1024, 768, kFormat)));
    EXPECT_FALSE(AddDisplayMode(modes, TDisplayMode(1024, 1000, kFormat)));
    EXPECT_TRUE(AddDisplayMode(modes, TDisplayMode(800, 600, kFormat)));

    std::vector<std::pair<uint32_t, uint32_t>> sizes;
    // The set's iteration order is what is checked: largest area first.
    for (const TDisplayMode& mode : modes) {
        sizes.emplace_back(mode.width, mode.height);
    }
    const std::vector<std::pair<uint32_t, uint32_t>> expected = {
        {1920, 1080}, {1280, 800}, {1024, 768}, {800, 600}};
    EXPECT_EQ(sizes, expected);

    ClearDisplayModes(modes);
    EXPECT_TRUE(modes.empty());
}

TEST_F(ScreenMetricsTest, AspectIsLongerOverShorterSide) {
    // The longer side is always divided by the shorter, so portrait and landscape of one size
    // match; a square and 0 x 0 both give 1.
    EXPECT_FLOAT_EQ(TDisplayMode(1366, 768, kFormat).aspect, 1366.0f / 768.0f);
    EXPECT_FLOAT_EQ(TDisplayMode(768, 1366, kFormat).aspect, 1366.0f / 768.0f);
    EXPECT_FLOAT_EQ(TDisplayMode(500, 500, kFormat).aspect, 1.0f);
    EXPECT_FLOAT_EQ(TDisplayMode(0, 0, kFormat).aspect, 1.0f);
}

TEST_F(ScreenMetricsTest, LandscapeDesktopGetsLargestModesAndProvisionalRealSize) {
    // Collects logged lines while the test runs, so the exact messages and their order can be
    // compared.
    korvtest::LogCapture log;
    mWidthBeforeStart = 1920;
    mHeightBeforeStart = 1080;
    InitScreenResolution(MakeModes({{1920, 1080}, {1366, 768}, {1024, 768}}));

    EXPECT_EQ(mLargestModeWidth, 1920u);
    EXPECT_EQ(mLargestModeHeight, 1080u);
    EXPECT_EQ(mPortraitMode, 0);
    EXPECT_EQ(mRealResolutionWidth, 1366); // the smaller of the largest mode and the design
    EXPECT_EQ(mRealResolutionHeight, 768);
    EXPECT_EQ(mWindowedResolutionWidth, 1366);
    EXPECT_EQ(mWindowedResolutionHeight, 768);

    // One line per mode in set order, then the real resolution; the expected text keeps the two
    // spaces after the first equals sign.
    const std::vector<std::string> expected = {
        "screen resolution 1920 1080", "screen resolution 1366 768", "screen resolution 1024 768",
        "mRealResolutionWidth =  1366  mRealResolutionHeight = 768"};
    EXPECT_EQ(log.Lines(), expected);
}

TEST_F(ScreenMetricsTest, PortraitDesktopSwapsTheRealSize) {
    korvtest::LogCapture log;
    mWidthBeforeStart = 1080;
    mHeightBeforeStart = 1920;
    InitScreenResolution(MakeModes({{1080, 1920}}));

    // Largest sides 1280 (the start value) x 1920, capped by the design to
    // 1280 x 768, then swapped.
    EXPECT_EQ(mPortraitMode, 1);
    EXPECT_EQ(mRealResolutionWidth, 768);
    EXPECT_EQ(mRealResolutionHeight, 1280);
    EXPECT_TRUE(log.Contains("portrait mode"));
    EXPECT_TRUE(log.Contains("mRealResolutionWidth =  768  mRealResolutionHeight = 1280"));
}

// InitScreenResolution only raises the largest-mode values: the later call with 800 x 600 leaves
// 1920 x 1080 in place.
TEST_F(ScreenMetricsTest, LargestModeIsNeverLowered) {
    mWidthBeforeStart = 1920;
    mHeightBeforeStart = 1080;
    InitScreenResolution(MakeModes({{1920, 1080}}));
    InitScreenResolution(MakeModes({{800, 600}}));
    EXPECT_EQ(mLargestModeWidth, 1920u);
    EXPECT_EQ(mLargestModeHeight, 1080u);

    // No mode at all keeps the earlier values and falls back to 800 x 600.
    InitScreenResolution(TDisplayModeSet{});
    EXPECT_EQ(mLargestModeWidth, 1920u);
    EXPECT_EQ(mWindowedResolutionWidth, 800);
    EXPECT_EQ(mWindowedResolutionHeight, 600);
}

TEST_F(ScreenMetricsTest, ScreenSizeWithoutAFullScreenWindowIsTheWindowedSize) {
    mRealResolutionWidth = 1920;
    mRealResolutionHeight = 1080;
    mWindowedResolutionWidth = 1280;
    mWindowedResolutionHeight = 720;
    // The window in TAppInfo is shared state, so it is saved and put back for later tests.
    TAppInfo* info = TAppInfo::Instance();
    SDL_Window* saved = info->GetWindow();
    info->SetWindow(nullptr);
    // With no window the real resolution is ignored and the windowed size is reported.
    EXPECT_EQ(GetScreenWidth(), 1280);
    EXPECT_EQ(GetScreenHeight(), 720);
    info->SetWindow(saved);
}

TEST_F(ScreenMetricsTest, ScreenSizeFollowsTheWindowsFullScreenFlag) {
    // A real window needs the video subsystem; it is created hidden.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("metrics", 0, 0, 640, 480, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    TAppInfo* info = TAppInfo::Instance();
    info->SetWindow(window);
    mRealResolutionWidth = 1024;
    mRealResolutionHeight = 768;
    mWindowedResolutionWidth = 800;
    mWindowedResolutionHeight = 600;

    // While windowed the windowed size is reported; after switching to desktop full screen the
    // real resolution is.
    EXPECT_EQ(GetScreenWidth(), 800);
    ASSERT_EQ(SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP), 0) << SDL_GetError();
    EXPECT_EQ(GetScreenWidth(), 1024);
    EXPECT_EQ(GetScreenHeight(), 768);

    // The window is detached from TAppInfo before it is destroyed, so the global holds no pointer
    // to a freed window.
    info->SetWindow(nullptr);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST_F(ScreenMetricsTest, ReadsTheModesOfTheDisplay) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    korvtest::LogCapture log;
    mWidthBeforeStart = 1920;
    mHeightBeforeStart = 1080;
    // The overload without arguments reads the modes from the display, so it must run before video
    // is shut down.
    InitScreenResolution();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);

    // The dummy display offers one 24-bit mode; it must be read and reported.
    EXPECT_TRUE(log.Contains("screen resolution "));
    EXPECT_GT(mWindowedResolutionWidth, 0);
    EXPECT_GT(mWindowedResolutionHeight, 0);
}

} // namespace
