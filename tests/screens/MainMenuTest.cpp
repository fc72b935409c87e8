/*
 * Drives the main menu through its flows. These are the first start with no players and a fresh
 * player's way through difficulty and the new-game notice to the map. They also cover a started
 * campaign going straight on, a forced choice when no player is current, the exit confirmation and
 * the not-you line. The fixture clears the menu's per-run flags before each test and shows a new
 * menu as a screen. It can also peek at SDL's event queue for a quit request.
 */
#include "game/screens/MainMenu.h"

#include "engine/gui/Button.h"
#include "engine/gui/MessageBox.h"
#include "game/screens/MapWindow.h"
#include "game/screens/SelectDifficultyModeWindow.h"
#include "game/screens/SelectUserWindow.h"
#include "tests/screens/ScreenTestSupport.h"

namespace {

using screentest::ScreenTest;

class MainMenuTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // Without this, the greeting counts would depend on tests run earlier in the same process.
        TMainMenu::ResetRunFlags();
    }
    TMainMenu* ShowMenu() {
        auto* menu = new TMainMenu();
        Manager()->ShowScreen(menu, false, 0);
        Pump();
        return menu;
    }
    static bool QuitQueued() {
        SDL_PumpEvents();
        // The pump moves pending events into the queue. SDL_PeepEvents with a null array and
        // SDL_PEEKEVENT then counts the waiting SDL_QUIT events without removing them.
        return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_QUIT, SDL_QUIT) > 0;
    }
};

TEST_F(MainMenuTest, FirstStartAsksForANameOnceAndGreetsOncePerRun) {
    TMainMenu* menu = ShowMenu();
    Pump(3);
    EXPECT_EQ(CountPopups(WINDOW_ID_USER_NAME), 1);
    EXPECT_EQ(mSound.Count("sound gamename"), 1);
    EXPECT_EQ(mSound.Count("music mainmenu"), 1);
    Settle();
    // Cancelling the name dialog leaves zero players, as checked below.
    Click(Dialog(WINDOW_ID_USER_NAME)->FindChildById(2)); // cancel
    Settle();
    Pump(20);
    EXPECT_EQ(CountPopups(WINDOW_ID_USER_NAME), 0);
    EXPECT_EQ(TSettings::Instance()->GetUserCount(), 0);
    (void)menu;

    // A new menu in the same run asks again but does not greet again.
    Manager()->ShowScreen(new TMainMenu(), true, 1);
    Settle();
    // A second menu in the same run, shown with a transition, does not greet again; with still no
    // players, the name dialog returns.
    EXPECT_EQ(mSound.Count("sound gamename"), 1);
    EXPECT_EQ(CountPopups(WINDOW_ID_USER_NAME), 1);
}

TEST_F(MainMenuTest, AFreshPlayerGoesThroughDifficultyAndTheNoticeToTheMap) {
    AddPlayers({"Anna"});
    TMainMenu* menu = ShowMenu();
    Pump(3);
    EXPECT_EQ(CountPopups(WINDOW_ID_USER_NAME), 0);
    Click(menu->FindChildByName("main_play"));
    // Play resets the board once before the difficulty dialog opens.
    EXPECT_EQ(mBoard.mResets, 1);
    ASSERT_NE(Dialog(WINDOW_ID_DIFFICULTY), nullptr);
    Settle();
    // -1 is the difficulty layout's apply button.
    Click(Dialog(WINDOW_ID_DIFFICULTY)->FindChildById(-1));
    Settle();
    EXPECT_TRUE(TUserInfo::Instance()->HasPair("NewGame", "true"));
    ASSERT_NE(Dialog(TMainMenu::kNewGameNoticeId), nullptr);
    // The notice's ok leads on to the map screen.
    Click(Dialog(TMainMenu::kNewGameNoticeId)->FindChildById(1));
    Settle();
    ASSERT_FALSE(Manager()->GetScreens().empty());
    EXPECT_EQ(Manager()->GetScreens().back()->mId, WINDOW_ID_MAP);
}

TEST_F(MainMenuTest, AStartedCampaignPlaysOnToTheMap) {
    AddPlayers({"Anna"});
    // A started, saved campaign makes play skip the difficulty dialog.
    TUserInfo::Instance()->GetCurrentProgress().mStarted = true;
    TSettings::Instance()->SaveCurrentUser();
    TMainMenu* menu = ShowMenu();
    Click(menu->FindChildByName("main_play"));
    Settle();
    EXPECT_EQ(Dialog(WINDOW_ID_DIFFICULTY), nullptr);
    EXPECT_EQ(Manager()->GetScreens().back()->mId, WINDOW_ID_MAP);
}

TEST_F(MainMenuTest, PlayersWithoutACurrentOneAreAskedToChoose) {
    // Deleting the current player leaves the others without a current one.
    AddPlayers({"Anna", "Ben", "Cleo"});
    // Index 2 is Cleo, the last player added and the current one.
    TSettings::Instance()->DeleteUser(2);
    ASSERT_EQ(TSettings::Instance()->GetCurrentUserIndex(), -1);
    TMainMenu* menu = ShowMenu();
    Click(menu->FindChildByName("main_play"));
    EXPECT_NE(Dialog(WINDOW_ID_SELECT_USER), nullptr);
    EXPECT_EQ(Dialog(WINDOW_ID_DIFFICULTY), nullptr);
}

TEST_F(MainMenuTest, ExitAsksFirstAndOkEndsTheProgram) {
    AddPlayers({"Anna"});
    TMainMenu* menu = ShowMenu();
    // Clears any quit request left in the queue so QuitQueued sees only this test's; the flush at
    // the end keeps it from later tests.
    SDL_FlushEvent(SDL_QUIT);
    Click(menu->FindChildByName("main_exit"));
    ASSERT_NE(Dialog(TMainMenu::kExitConfirmId), nullptr);
    Settle();
    // The menu's own buttons do nothing while the box is open.
    menu->OnButtonClick(-1, nullptr, 0,
                        dynamic_cast<TMyButton*>(menu->FindChildByName("main_play")));
    // The direct call bypasses pointer routing, so the menu itself must ignore its own button
    // while the box is open.
    EXPECT_EQ(Dialog(WINDOW_ID_DIFFICULTY), nullptr);
    EXPECT_FALSE(QuitQueued());
    Click(Dialog(TMainMenu::kExitConfirmId)->FindChildById(2)); // cancel
    Settle();
    EXPECT_FALSE(QuitQueued());
    Click(menu->FindChildByName("main_exit"));
    Settle();
    // 1 is the box's ok, which must queue SDL_QUIT.
    Click(Dialog(TMainMenu::kExitConfirmId)->FindChildById(1));
    Settle();
    EXPECT_TRUE(QuitQueued());
    SDL_FlushEvent(SDL_QUIT);
}

TEST_F(MainMenuTest, TheNotYouLineOpensThePlayerList) {
    AddPlayers({"Anna", "Ben"});
    TMainMenu* menu = ShowMenu();
    Click(menu->FindChildByName("notyoulbl"));
    auto* select = dynamic_cast<TSelectUserWindow*>(Dialog(WINDOW_ID_SELECT_USER));
    ASSERT_NE(select, nullptr);
    Settle();
    // The list opens with index 1 marked.
    EXPECT_EQ(select->GetMarkedIndex(), 1);
    Click(select->GetSlot(0));
    EXPECT_TRUE(select->IsChoiceChanged());
    // Id 3 is ok; only then does the chosen player become current.
    Click(select->FindChildById(3));
    Settle();
    EXPECT_EQ(TSettings::Instance()->GetCurrentUserIndex(), 0);
}

} // namespace
