// A returning player's road through the main menu, the player list and the
// options, in the whole game driven by pointer input: who is current after
// the list closes, the name the menu shows, what the options keep on disk,
// and the pause window that focus loss opens.
#include "app/FrameLoop.h"
#include "app/GameApp.h"
#include "app/ShellHooks.h"
#include "app/Startup.h"
#include "engine/core/File.h"
#include "engine/core/ScreenMetrics.h"
#include "engine/graphics/Renderer.h"
#include "engine/gui/Button.h"
#include "engine/gui/GameCursors.h"
#include "engine/gui/SimpleTextImage.h"
#include "engine/gui/Slider.h"
#include "engine/gui/WindowManager.h"
#include "game/mosaic/BoardMahjong.h"
#include "game/screens/MainMenu.h"
#include "game/screens/PauseWindow.h"
#include "game/screens/SelectUserWindow.h"
#include "game/screens/Settings.h"
#include "game/screens/UserInfo.h"
#include "tests/app/AppDriverSupport.h"
#include "tests/support/TestSupport.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

class PlayerScreensTest : public korvtest::AppDriverTest {
protected:
    bool StartToMainMenu() {
        return StartUp() && SkipSplashesToMainMenu() &&
               StepUntil([]() { return !Manager()->GetCurrentFader(); });
    }
    // Play on the menu; the player list when it opens.
    TSelectUserWindow* PlayOpensThePlayerList() {
        Click(TopScreen()->FindChildByName("main_play"));
        StepUntil([]() { return ShownDialog(WINDOW_ID_SELECT_USER) != nullptr; }, 300);
        return dynamic_cast<TSelectUserWindow*>(ShownDialog(WINDOW_ID_SELECT_USER));
    }
    void CloseWithOk(TSelectUserWindow* list) {
        Click(list->FindChildByName("ok"));
        StepUntil([]() { return Manager()->FindWindowById(WINDOW_ID_SELECT_USER) == nullptr; },
                  300);
    }
    // Play for a chosen player leads on: the difficulty window or the map.
    bool PlayLeadsOn() {
        Click(TopScreen()->FindChildByName("main_play"));
        return StepUntil(
                   []() {
                       return ShownDialog(WINDOW_ID_DIFFICULTY) != nullptr ||
                              Manager()->FindWindowById(WINDOW_ID_MAP) != nullptr ||
                              ShownDialog(WINDOW_ID_SELECT_USER) != nullptr;
                   },
                   300) &&
               ShownDialog(WINDOW_ID_SELECT_USER) == nullptr;
    }
};

// The current player was deleted and the program closed with the list still
// open: the next run has players but none current. Picking the only one, who
// is marked already, and OK make her the player; Play then leads on instead
// of reopening the list.
TEST_F(PlayerScreensTest, ThePlayerMarkedFromTheStartIsChosenWhenNoneIsCurrent) {
    WritePlayers({"Anna", "Ben"});
    ASSERT_TRUE(StartToMainMenu());
    TSelectUserWindow* list = nullptr;
    Click(TopScreen()->FindChildByName("main_profiles"));
    ASSERT_TRUE(StepUntil([&list]() {
        list = dynamic_cast<TSelectUserWindow*>(ShownDialog(WINDOW_ID_SELECT_USER));
        return list != nullptr;
    }));
    ASSERT_EQ(list->GetMarkedIndex(), 1);
    Click(list->FindChildByName("delete"));
    ASSERT_TRUE(StepUntil([]() { return ShownDialog(1) != nullptr; }));
    Click(ChildWithId(ShownDialog(1), 1));
    ASSERT_TRUE(StepUntil([]() { return TSettings::Instance()->GetUserCount() == 1; }));
    CloseTheWindow();

    ASSERT_TRUE(StartToMainMenu());
    ASSERT_EQ(TSettings::Instance()->GetUserCount(), 1);
    ASSERT_EQ(TSettings::Instance()->GetCurrentUserIndex(), -1);
    list = PlayOpensThePlayerList();
    ASSERT_NE(list, nullptr);
    Click(list->GetSlot(0));
    CloseWithOk(list);
    EXPECT_EQ(TSettings::Instance()->GetCurrentUserIndex(), 0);
    EXPECT_TRUE(PlayLeadsOn());
}

// Several players, none current (a damaged settings file does this too): OK
// on the one marked at the start chooses her.
TEST_F(PlayerScreensTest, OkOnTheMarkedPlayerChoosesHerAmongSeveral) {
    WritePlayers({"Anna", "Ben", "Cleo"});
    {
        TSettings* settings = TSettings::CreateInstance("mysettings");
        ASSERT_TRUE(settings->LoadSettings());
        settings->DeleteUser(2);
        ASSERT_EQ(settings->GetCurrentUserIndex(), -1);
        TSettings::Destroy();
    }
    ASSERT_TRUE(StartToMainMenu());
    TSelectUserWindow* list = PlayOpensThePlayerList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetMarkedIndex(), 0);
    CloseWithOk(list);
    EXPECT_EQ(TSettings::Instance()->GetCurrentUserIndex(), 0);
    EXPECT_EQ(TSettings::Instance()->GetCurrentUserName(), "Anna");
    EXPECT_TRUE(PlayLeadsOn());
}

// A name stored as UTF-8 shows its own letters on the menu: the frame drawn
// is the one the decoded name gives.
TEST_F(PlayerScreensTest, TheMenuShowsANonLatinNameAsTyped) {
    WritePlayers({"Anna\xD0\x96"});
    ASSERT_TRUE(StartToMainMenu());
    Steps(5);
    auto* label = dynamic_cast<TSimpleTextImage*>(TopScreen()->FindChildByName("namelbl"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetText(), L"Anna\u0416");
    const std::vector<uint32_t> shown = ReadFrame();
    label->SetWText(L"Anna\u0416");
    EXPECT_TRUE(shown == ReadFrame());
    label->SetWText(L"Anna");
    EXPECT_FALSE(shown == ReadFrame()) << "the last letter is drawn";
}

// The pause window focus loss opened is closed by what it is, not by where
// it was: after a screen change deleted it, a new window the allocator put
// at its old address is left alone.
TEST_F(PlayerScreensTest, ClosingTheFocusPauseWindowSparesAWindowAtItsOldAddress) {
    ASSERT_TRUE(StartToMainMenu());
    TShellHooks& hooks = ShellHooks();
    TMyWindow* pause = hooks.OpenPauseWindow();
    ASSERT_NE(pause, nullptr);
    hooks.ClosePauseWindow(pause);
    EXPECT_EQ(Manager()->FindWindowById(WINDOW_ID_PAUSE), nullptr);

    pause = hooks.OpenPauseWindow();
    Manager()->DeletePopups(); // as the main menu does when it is shown
    auto* later = new TPauseWindow();
    Manager()->AddPopup(later);
    // The frame loop hands back the address it kept; here the new window's
    // stands for a reused one.
    hooks.ClosePauseWindow(later);
    const auto& popups = Manager()->GetPopups();
    EXPECT_NE(std::find(popups.begin(), popups.end(), later), popups.end());
}

// The options dialog over a returning player's menu, worked with the pointer.
class OptionsDialogTest : public PlayerScreensTest {
protected:
    void SetUp() override {
        PlayerScreensTest::SetUp();
        WritePlayers({"Anna"});
        ASSERT_TRUE(StartToMainMenu());
        const int id = dynamic_cast<TMySettings*>(TSettings::Instance())->GetUsers()[0].mId;
        mProfile = TMySettings::ProfilePath(id);
    }
    TFlyWindow* Open() {
        Click(TopScreen()->FindChildByName("main_options"));
        StepUntil([]() { return ShownDialog(WINDOW_ID_OPTIONS) != nullptr; }, 300);
        return ShownDialog(WINDOW_ID_OPTIONS);
    }
    // A click on the slider's track at that share of its length.
    void SlideTo(TFlyWindow* options, const char* name, float share) {
        auto* slider = dynamic_cast<TBaseSlider*>(options->FindChildByName(name));
        ASSERT_NE(slider, nullptr) << name;
        int32_t x = 0;
        int32_t y = 0;
        slider->GetAbsolutePosition(x, y);
        const int32_t margin = (slider->mWidth - slider->GetTrackWidth()) / 2;
        Click(x + margin +
                  static_cast<int32_t>(share * static_cast<float>(slider->GetTrackWidth())),
              y + slider->mHeight / 2);
    }
    void CloseBy(TFlyWindow* options, const char* name) {
        Click(options->FindChildByName(name));
        StepUntil([]() { return Manager()->FindWindowById(WINDOW_ID_OPTIONS) == nullptr; }, 300);
    }

    std::string mProfile; // as the settings name it
    const std::string mSettingsFile = TMySettings::kSettingsPath;
};

// OK keeps what was set: the volumes in the player's profile file and the
// pointer switch in the settings file, both read back from disk.
TEST_F(OptionsDialogTest, OkStoresTheVolumesAndTheSwitches) {
    TFlyWindow* options = Open();
    ASSERT_NE(options, nullptr);
    SlideTo(options, "music", 0.2f);
    SlideTo(options, "sound", 0.8f);
    auto* cursorBox = dynamic_cast<TMyButton*>(options->FindChildByName("customcursor"));
    ASSERT_NE(cursorBox, nullptr);
    ASSERT_TRUE(cursorBox->mChecked);
    Click(cursorBox);
    EXPECT_FALSE(TGameCursors::Get()->mCustom);
    CloseBy(options, "ok");
    ASSERT_EQ(Manager()->FindWindowById(WINDOW_ID_OPTIONS), nullptr);

    TUserInfo stored;
    ASSERT_TRUE(stored.LoadFromFile(mProfile));
    EXPECT_NEAR(stored.mMusicVolume, 0.2f, 0.03f);
    EXPECT_NEAR(stored.mSoundVolume, 0.8f, 0.03f);
    TMySettings reread;
    ASSERT_TRUE(reread.LoadSettings());
    EXPECT_FALSE(reread.IsCustomCursor());
}

// Back leaves both files as they were.
TEST_F(OptionsDialogTest, BackLeavesTheFilesAsTheyWere) {
    const std::string profile = korvtest::ReadFile(ResolvePath(mProfile));
    const std::string settings = korvtest::ReadFile(ResolvePath(mSettingsFile));
    ASSERT_FALSE(profile.empty());
    TFlyWindow* options = Open();
    ASSERT_NE(options, nullptr);
    SlideTo(options, "music", 0.1f);
    Click(options->FindChildByName("customcursor"));
    CloseBy(options, "menu");
    ASSERT_EQ(Manager()->FindWindowById(WINDOW_ID_OPTIONS), nullptr);
    EXPECT_EQ(korvtest::ReadFile(ResolvePath(mProfile)), profile);
    EXPECT_EQ(korvtest::ReadFile(ResolvePath(mSettingsFile)), settings);
}

// The full-screen box switches the window and follows it, both ways.
TEST_F(OptionsDialogTest, TheFullScreenBoxSwitchesTheWindow) {
    TFlyWindow* options = Open();
    ASSERT_NE(options, nullptr);
    auto* box = dynamic_cast<TMyButton*>(options->FindChildByName("fullscreen"));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->mId, 2);
    const bool before = TSettings::Instance()->IsFullscreen();
    EXPECT_EQ(box->mChecked, before);
    for (bool want : {!before, before}) {
        Click(box);
        Steps(2);
        EXPECT_EQ(TSettings::Instance()->IsFullscreen(), want);
        EXPECT_EQ((SDL_GetWindowFlags(gMainWindow) & SDL_WINDOW_FULLSCREEN) != 0, want);
        EXPECT_EQ(box->mChecked, want);
    }
}

// A desktop's display server: the pointer keeps its place on the screen
// while the window changes place and size around it, and no motion says so.
// The dummy video driver cannot tell where the pointer is; this can.
class StillPointerDisplay final : public TGameShellHooks {
public:
    PointerPlace QueryPointer(int& x, int& y) override {
        return PlaceInWindow(mScreenX, mScreenY, x, y);
    }
    // The pointer goes to a design-space place of the window as it is now.
    void MoveTo(int x, int y) {
        int left = 0;
        int top = 0;
        SDL_GetWindowPosition(gMainWindow, &left, &top);
        mScreenX = left + korvtest::TAppDriver::WindowX(x);
        mScreenY = top + korvtest::TAppDriver::WindowY(y);
    }

    int mScreenX = 0;
    int mScreenY = 0;
};

class StillPointerTest : public PlayerScreensTest {
protected:
    void SetUp() override {
        PlayerScreensTest::SetUp();
        SetShellHooks(&mDisplay);
    }
    void TearDown() override {
        PlayerScreensTest::TearDown();
        SetShellHooks(nullptr);
    }
    // The level playing for a new player, full screen, nothing over the board.
    void PlayTheFirstLevel() {
        StartNewPlayerToMap(2);
        ASSERT_FALSE(HasFatalFailure());
        Steps(120);
        DismissTip();
        ASSERT_TRUE(OpenFirstLevel());
        WaitForLevelTips();
        DismissTip();
        Steps(60);
        DismissTip();
        ASSERT_TRUE(TSettings::Instance()->IsFullscreen());
    }
    // A player's click: the pointer goes there on the screen too.
    void PointerClick(TMyWindow* control) {
        ASSERT_NE(control, nullptr);
        int x = 0;
        int y = 0;
        CentreOf(control, x, y);
        mDisplay.MoveTo(x, y);
        Click(x, y);
    }
    // Where the display server has the pointer, in design units.
    bool RealPointer(int& x, int& y) {
        int windowX = 0;
        int windowY = 0;
        if (mDisplay.QueryPointer(windowX, windowY) != TShellHooks::PointerPlace::Inside) {
            ADD_FAILURE() << "the pointer is outside the window";
            return false;
        }
        x = static_cast<int>(static_cast<float>(windowX) / mScaleX - static_cast<float>(mOffsetX));
        y = static_cast<int>(static_cast<float>(windowY) / mScaleY - static_cast<float>(mOffsetY));
        return true;
    }

    StillPointerDisplay mDisplay;
};

// The full-screen box changes the window under a pointer that stays where
// it is, from the game menu and the main menu, off and on again: the game
// shows its pointer where it really is, not where SDL kept it in the old
// window, one OK closes the options, and the settings file keeps the choice.
TEST_F(StillPointerTest, TheFullScreenBoxLeavesThePointerWhereItReallyIs) {
    PlayTheFirstLevel();
    ASSERT_FALSE(HasFatalFailure());
    const ClickOn click = [this](TMyWindow* control) { PointerClick(control); };
    const StepsUntil until = [this](const std::function<bool()>& condition) {
        return StepUntil(condition);
    };
    FullScreenBoxRoundTrip(click, until, [this](bool, int& x, int& y) {
        Steps(3);
        return RealPointer(x, y);
    });
}

// The window shrinks away from under a still pointer: the game stops
// drawing its pointer there and clicks land nowhere old, until the pointer
// comes back into the window.
TEST_F(StillPointerTest, APointerTheWindowLeftBehindIsNotDrawn) {
    PlayTheFirstLevel();
    ASSERT_FALSE(HasFatalFailure());
    const ClickOn click = [this](TMyWindow* control) { PointerClick(control); };
    const StepsUntil until = [this](const std::function<bool()>& condition) {
        return StepUntil(condition);
    };
    OpenOptions(OptionsFrom::GameMenu, click, until);
    ASSERT_FALSE(HasFatalFailure());
    TFlyWindow* options = ShownDialog(WINDOW_ID_OPTIONS);
    TMyWindow* box = options->FindChildByName("fullscreen");
    PointerClick(box);
    ASSERT_FALSE(HasFatalFailure());
    // The pointer rests in the screen's far corner, which the smaller
    // window does not cover.
    SDL_DisplayMode desktop{};
    ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0);
    mDisplay.mScreenX = desktop.w - 2;
    mDisplay.mScreenY = desktop.h - 2;
    Steps(3);
    ASSERT_FALSE(TSettings::Instance()->IsFullscreen());
    int x = 0;
    int y = 0;
    ASSERT_EQ(mDisplay.QueryPointer(x, y), TShellHooks::PointerPlace::Outside)
        << "the window still covers the corner";

    TGameCursors* cursor = TGameCursors::Get();
    EXPECT_FALSE(cursor->mInside) << "the pointer is drawn where it no longer is";
    const std::vector<uint32_t> shown = ReadFrame();
    const bool wasInside = cursor->mInside;
    cursor->mInside = false;
    EXPECT_TRUE(shown == ReadFrame()) << "a pointer is drawn in the window";
    cursor->mInside = wasInside;

    // Back in the window, it is drawn where it is, and OK closes the options.
    PointerClick(options->FindChildByName("ok"));
    EXPECT_TRUE(cursor->mInside);
    EXPECT_TRUE(
        StepUntil([]() { return Manager()->FindWindowById(WINDOW_ID_OPTIONS) == nullptr; }, 120));
}

} // namespace
