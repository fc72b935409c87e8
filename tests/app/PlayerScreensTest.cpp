// A returning player's road through the main menu, the player list and the
// options, in the whole game driven by pointer input: who is current after
// the list closes, the name the menu shows, what the options keep on disk,
// and the pause window that focus loss opens.
#include "app/FrameLoop.h"
#include "app/GameApp.h"
#include "app/ShellHooks.h"
#include "app/Startup.h"
#include "engine/core/File.h"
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
    // The settings file an earlier run left: these players, the last current.
    static void WritePlayers(std::initializer_list<const char*> names) {
        TSettings* settings = TSettings::CreateInstance("mysettings");
        for (const char* name : names) {
            settings->AddUser(name);
        }
        TSettings::Destroy();
        TUserInfo::Instance()->Reset();
    }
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

// One OK closes the options after the full-screen box, whichever way it went
// and wherever they were opened (the game menu over a board, the main menu),
// and the settings file keeps the choice.
TEST_F(PlayerScreensTest, OneOkClosesTheOptionsAfterTheFullScreenBoxAndTheFileKeepsIt) {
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

    const struct {
        const char* place;
        OptionsFrom from;
    } places[] = {{"game menu", OptionsFrom::GameMenu}, {"main menu", OptionsFrom::MainMenu}};
    const ClickOn click = [this](TMyWindow* control) { Click(control); };
    const StepsUntil until = [this](const std::function<bool()>& condition) {
        return StepUntil(condition);
    };
    for (const auto& place : places) {
        for (const bool fullscreen : {false, true}) {
            SCOPED_TRACE(std::string(place.place) + (fullscreen ? ", on" : ", off"));
            OpenOptions(place.from, click, until);
            ASSERT_FALSE(HasFatalFailure());
            TFlyWindow* options = ShownDialog(WINDOW_ID_OPTIONS);
            Click(options->FindChildByName("fullscreen"));
            Steps(2);
            EXPECT_EQ((SDL_GetWindowFlags(gMainWindow) & SDL_WINDOW_FULLSCREEN) != 0, fullscreen);
            Click(options->FindChildByName("ok"));
            ASSERT_TRUE(StepUntil(
                []() { return Manager()->FindWindowById(WINDOW_ID_OPTIONS) == nullptr; }, 120))
                << "one OK did not close the options";
            TMySettings stored;
            ASSERT_TRUE(stored.LoadSettings());
            EXPECT_EQ(stored.IsFullscreen(), fullscreen);
        }
    }
}

} // namespace
