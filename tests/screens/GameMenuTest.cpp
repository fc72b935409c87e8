/*
 * Tests the game menu in two parts: the pure layout arithmetic of ArrangeMenuButtons, and
 * TGameMenuWindow opened as a popup with a game type set first. The window tests press children by
 * id, then Settle so that fly-outs and dialogs finish. They read the outcome from what is visible,
 * from the open dialogs and from the results the Listener records.
 */
#include "game/screens/GameMenuWindow.h"

#include "engine/gui/Button.h"
#include "tests/screens/ScreenTestSupport.h"

namespace {

using screentest::ScreenTest;

TEST(MenuArrangementTest, ButtonsAreSpreadInTheBox) {
    std::vector<TMenuBox> seven(7, TMenuBox{0, 0, 180, 40});
    ArrangeMenuButtons(TMenuBox{100, 50, 300, 400}, seven);
    // The eight gaps share (400 - 7*40) = 120, giving 15 each. So the first button sits at 50 + 15
    // = 65 and each next one is 40 + 15 = 55 lower.
    const int ys[] = {65, 120, 175, 230, 285, 340, 395};
    for (size_t i = 0; i < seven.size(); ++i) {
        EXPECT_EQ(seven[i].y, ys[i]) << i;
        // Too wide to stand side by side: centred on the first one's width.
        EXPECT_EQ(seven[i].x, 100 + (300 - 180) / 2) << i;
    }
    std::vector<TMenuBox> two{{0, 0, 100, 40}, {0, 0, 60, 40}};
    ArrangeMenuButtons(TMenuBox{0, 0, 400, 100}, two);
    // Side by side, the spare width 400 - 160 = 240 splits into three gaps of 80. So the first
    // button is at 80 and the second at 80 + 100 + 80 = 260.
    EXPECT_EQ(two[0].x, 80);
    EXPECT_EQ(two[1].x, 260);
    EXPECT_EQ(two[0].y, 6);
    // A box lower than the buttons: no gap, and y stops advancing at the bottom.
    std::vector<TMenuBox> tall{{0, 0, 10, 60}, {0, 0, 10, 60}};
    ArrangeMenuButtons(TMenuBox{0, 0, 100, 50}, tall);
    EXPECT_EQ(tall[0].y, 0);
    EXPECT_EQ(tall[1].y, 0);
    // An empty list only has to return without touching anything.
    std::vector<TMenuBox> none;
    ArrangeMenuButtons(TMenuBox{0, 0, 10, 10}, none);
}

class GameMenuTest : public ScreenTest {
protected:
    // The game type goes in before the window is built, because the tests below show that the type
    // decides whether the tileset browser appears.
    TGameMenuWindow* Open(int gameType, const std::string& layout = "ui/gamemenu.xml") {
        mBoard.mGameType = gameType;
        auto* menu = new TGameMenuWindow(layout, &mListener);
        Manager()->AddPopup(menu);
        Settle();
        return menu;
    }
    class Listener final : public TFlyWindowListener {
    public:
        void OnFlyOutDone(TFlyWindow* window, int32_t id, int32_t result) override {
            mResults.push_back({id, result});
            // Overwritten on each fly-out, so it reflects only the last window that closed.
            mQuitConfirmed = dynamic_cast<TGameMenuWindow*>(window) &&
                             static_cast<TGameMenuWindow*>(window)->IsQuitConfirmed();
        }
        std::vector<std::pair<int, int>> mResults;
        bool mQuitConfirmed = false;
    } mListener;
};

TEST_F(GameMenuTest, TheTilesetBrowserStepsWithinItsListAndTakesEffectOnAStep) {
    TGameMenuWindow* menu = Open(0); // two tilesets that may change
    ASSERT_TRUE(menu->IsBrowserShown());
    EXPECT_TRUE(menu->FindChildByName("tilescaption")->mVisible);
    TMyWindow* prev = menu->FindChildById(6);
    TMyWindow* next = menu->FindChildById(7);
    EXPECT_TRUE(prev->mVisible);
    EXPECT_TRUE(prev->mDisabled);
    EXPECT_FALSE(next->mDisabled);
    // Stepping before the first tileset leaves the index at 0.
    menu->StepTileset(-1);
    EXPECT_EQ(menu->GetTilesetIndex(), 0);
    EXPECT_TRUE(prev->mDisabled);
    Click(next);
    EXPECT_EQ(menu->GetTilesetIndex(), 1);
    EXPECT_TRUE(next->mDisabled);
    // The chosen tileset is checked only after a Pump. At that point the host has also counted a
    // tileset change.
    Pump();
    ASSERT_NE(GetCurrentTileset(), nullptr);
    EXPECT_EQ(GetCurrentTileset()->mName, "night");
    EXPECT_GE(mBoard.mTilesetChanges, 1);
    // Stepping past the last tileset leaves the index at 1.
    menu->StepTileset(1);
    EXPECT_EQ(menu->GetTilesetIndex(), 1);
}

TEST_F(GameMenuTest, OneTilesetOrAFixedRuleHidesTheBrowser) {
    for (int type : {4, 6, 99}) {
        TGameMenuWindow* menu = Open(type);
        EXPECT_FALSE(menu->IsBrowserShown()) << type;
        EXPECT_FALSE(menu->FindChildById(6)->mVisible) << type;
        EXPECT_FALSE(menu->FindChildById(7)->mVisible) << type;
        EXPECT_FALSE(menu->FindChildByName("tilescaption")->mVisible) << type;
        // Button 4 closes the menu, and Settle lets it finish before the next type opens its own
        // menu.
        Click(menu->FindChildById(4));
        Settle();
    }
}

TEST_F(GameMenuTest, ClosingButtonsReportTheirIdAndQuitAsksFirst) {
    TGameMenuWindow* menu = Open(1);
    // Button 3 hides the menu and raises the quit dialog. In that dialog, 2 brings the menu back
    // with nothing reported, while 1 reports (game menu, 3) with the quit confirmed.
    Click(menu->FindChildById(3));
    EXPECT_FALSE(menu->mVisible);
    Settle();
    ASSERT_NE(Dialog(WINDOW_ID_QUIT_GAME), nullptr);
    Click(Dialog(WINDOW_ID_QUIT_GAME)->FindChildById(2));
    Settle();
    EXPECT_TRUE(menu->mVisible);
    EXPECT_FALSE(menu->IsQuitConfirmed());
    EXPECT_TRUE(mListener.mResults.empty());
    Click(menu->FindChildById(3));
    Settle();
    Click(Dialog(WINDOW_ID_QUIT_GAME)->FindChildById(1));
    Settle();
    ASSERT_EQ(mListener.mResults.size(), 1u);
    EXPECT_EQ(mListener.mResults[0], std::make_pair(int(WINDOW_ID_GAME_MENU), 3));
    EXPECT_TRUE(mListener.mQuitConfirmed);

    // Buttons 4, 5 and 9 close the menu at once, each reporting its own id as the result.
    for (int id : {4, 5, 9}) {
        mListener.mResults.clear();
        TGameMenuWindow* again = Open(1);
        Click(again->FindChildById(id));
        Settle();
        ASSERT_EQ(mListener.mResults.size(), 1u) << id;
        EXPECT_EQ(mListener.mResults[0].second, id);
    }
}

TEST_F(GameMenuTest, SubDialogsHideTheMenuExceptDifficulty) {
    TGameMenuWindow* menu = Open(1);
    // Difficulty opens over a still-visible menu, and its button -2 closes it. Help (2) hides the
    // menu until its own button 2 is pressed.
    Click(menu->FindChildById(8));
    EXPECT_TRUE(menu->mVisible);
    Settle();
    ASSERT_NE(Dialog(WINDOW_ID_DIFFICULTY), nullptr);
    Click(Dialog(WINDOW_ID_DIFFICULTY)->FindChildById(-2));
    Settle();
    Click(menu->FindChildById(2));
    EXPECT_FALSE(menu->mVisible);
    Settle();
    ASSERT_NE(Dialog(WINDOW_ID_HELP), nullptr);
    Click(Dialog(WINDOW_ID_HELP)->FindChildById(2));
    Settle();
    EXPECT_TRUE(menu->mVisible);
    Click(menu->FindChildById(1));
    Settle();
    ASSERT_NE(Dialog(WINDOW_ID_OPTIONS), nullptr);
}

TEST_F(GameMenuTest, ALayoutWithoutBoxOrPreviewKeepsItsPlaces) {
    // This layout has a next button (id 7) but no box or preview. The buttons keep their written
    // places and the browser stays hidden.
    korvtest::TempDir dir;
    dir.Write("assets/ui/menu.xml", R"(<layout>
      <object name="window" type="flywindow" w="400" h="300" stay="-1"/>
      <object name="gamemenu_continue" type="button" id="4" x="10" y="20" w="100" h="30"/>
      <object name="next" type="button" id="7" x="10" y="80" w="30" h="30"/>
    </layout>)");
    SetAssetsRoot(dir.Path() + "/assets/");
    TGameMenuWindow* menu = Open(0, "ui/menu.xml");
    EXPECT_EQ(menu->FindChildById(4)->mX, 10);
    EXPECT_EQ(menu->FindChildById(4)->mY, 20);
    EXPECT_FALSE(menu->IsBrowserShown());
    Pump();
    menu->Draw();
    // The demo assets root is restored so that later tests load the usual layouts.
    SetAssetsRoot(korvtest::DemoAssetsRoot());
}

} // namespace
