// A returning player's road through the main menu and the player list, in
// the whole game driven by pointer input: who is current after the list
// closes, and the name the menu shows.
#include "app/FrameLoop.h"
#include "app/GameApp.h"
#include "app/ShellHooks.h"
#include "app/Startup.h"
#include "engine/graphics/Renderer.h"
#include "engine/gui/SimpleTextImage.h"
#include "engine/gui/WindowManager.h"
#include "game/screens/MainMenu.h"
#include "game/screens/PauseWindow.h"
#include "game/screens/SelectUserWindow.h"
#include "game/screens/Settings.h"
#include "game/screens/UserInfo.h"
#include "tests/app/AppDriverSupport.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

class PlayerScreensTest : public korvtest::AppDriverTest {
protected:
    // The settings file a earlier run left: these players, the last current.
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
    static std::vector<uint32_t> ReadFrame() {
        SDL_Renderer* renderer = TRenderer::Get();
        int w = 0;
        int h = 0;
        SDL_GetRendererOutputSize(renderer, &w, &h);
        SDL_RenderClear(renderer);
        DrawFrame();
        std::vector<uint32_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(h));
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4);
        return pixels;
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
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    ASSERT_TRUE(StepUntil([]() { return gQuit != 0; }, 60));
    ShutdownApp();

    TMainMenu::ResetRunFlags();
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

} // namespace
