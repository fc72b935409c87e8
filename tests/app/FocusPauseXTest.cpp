// The focus pause on a real X display (a private Xvfb), with and without a
// window manager: the focus really moves to another window, and the pause is
// ended by the real pointer (xdotool) clicking the game's window. Without a
// window manager nothing but the game itself can take the focus back.
#include "app/ShellHooks.h"
#include "engine/core/Logger.h"
#include "game/screens/Settings.h"
#include "tests/app/XDisplaySupport.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

class FocusPauseXTest : public korvtest::XDisplayFixture, public testing::WithParamInterface<bool> {
protected:
    bool WithWindowManager() const override { return GetParam(); }
};

// The focus goes to another window, and the player clicks a cell of the
// game: the pause ends, the game holds the keyboard again, the click paints
// nothing, and the next click paints.
TEST_P(FocusPauseXTest, AClickOnTheGameWindowEndsTheFocusPause) {
    korvtest::LogCapture log;
    // The game holds the focus, then another window takes it.
    PlayWithTheFocus();
    ASSERT_FALSE(HasFatalFailure());
    TBoardMahjong* board = Board();
    ASSERT_EQ(Manager()->FindWindowById(WINDOW_ID_PAUSE), nullptr);
    ASSERT_TRUE(FocusTo(mOther));
    ASSERT_TRUE(StepUntilReal([]() {
        return Manager()->FindWindowById(WINDOW_ID_PAUSE) != nullptr;
    })) << "no focus loss seen";
    Steps(30);
    const float used = board->mTimeUsed;

    MosaicItem_t* cell = CellToPaint();
    ASSERT_NE(cell, nullptr);
    const int before = cell->mColor;
    PointerClick(cell->mX + cell->mW / 2, cell->mY + cell->mH / 2);
    EXPECT_TRUE(StepUntilReal([]() {
        return Manager()->FindWindowById(WINDOW_ID_PAUSE) == nullptr;
    })) << "the click left the pause window";
    EXPECT_TRUE(StepUntilReal([]() { return SDL_GetKeyboardFocus() == gMainWindow; }))
        << "the game did not get the focus back";
    Steps(30);
    EXPECT_GT(board->mTimeUsed, used) << "the level stays frozen";
    EXPECT_EQ(cell->mColor, before) << "the click that ended the pause painted";

    PointerClick(cell->mX + cell->mW / 2, cell->mY + cell->mH / 2);
    EXPECT_TRUE(StepUntilReal([cell, before]() { return cell->mColor != before; }, 5.0))
        << "the next click did not paint";
    EXPECT_EQ(board->GetLayout()->mMistakes, 0);
    EXPECT_TRUE(log.Contains("Got Focus"));
}

// The player looks at another window and comes back by the keyboard (with
// openbox its Alt+Tab, whose keys the game never sees; without a window
// manager the focus set on the game's window), then clicks the cell under
// the resting pointer a moment later: the pause is over, and the click is
// the player's own, so the cell paints.
TEST_P(FocusPauseXTest, AClickAMomentAfterAKeyboardReturnPaints) {
    PlayWithTheFocus();
    ASSERT_FALSE(HasFatalFailure());
    MosaicItem_t* cell = CellToPaint();
    ASSERT_NE(cell, nullptr);
    const int before = cell->mColor;
    const std::string rest = "xdotool mousemove --window " + std::to_string(GameWindow()) + " " +
                             std::to_string(WindowX(cell->mX + cell->mW / 2)) + " " +
                             std::to_string(WindowY(cell->mY + cell->mH / 2));
    ASSERT_EQ(std::system(rest.c_str()), 0) << rest;
    Steps(10);

    ASSERT_TRUE(FocusTo(mOther));
    ASSERT_TRUE(StepUntilReal([]() {
        return Manager()->FindWindowById(WINDOW_ID_PAUSE) != nullptr;
    })) << "no focus loss seen";
    Steps(30);
    if (GetParam()) {
        ASSERT_EQ(std::system("xdotool key alt+Tab"), 0);
    } else {
        ASSERT_TRUE(FocusTo(GameWindow()));
    }
    ASSERT_TRUE(StepUntilReal([]() {
        return mHasFocus != 0 && Manager()->FindWindowById(WINDOW_ID_PAUSE) == nullptr;
    })) << "the keyboard return did not reach the game";
    // The player clicks 300 ms after the focus came back, while no frame runs.
    SDL_Delay(300);
    ASSERT_EQ(std::system("xdotool click 1"), 0);
    EXPECT_TRUE(StepUntilReal([cell, before]() { return cell->mColor != before; }, 5.0))
        << "the click after the keyboard return was taken for the focusing one";
    EXPECT_EQ(Board()->GetLayout()->mMistakes, 0);
}

// The game menu is open when the focus goes; the player clicks the pause box
// where Start Over lies under it: the pause ends and the click acts on
// nothing, so the menu and the level stay as they were; the next clicks act.
TEST_P(FocusPauseXTest, AClickOnThePauseBoxOverTheGameMenuLeavesTheLevelAsItWas) {
    PlayWithTheFocus();
    ASSERT_FALSE(HasFatalFailure());
    TBoardMahjong* board = Board();

    // A painted cell that starting over would wipe, then the game menu.
    MosaicItem_t* painted = CellToPaint();
    ASSERT_NE(painted, nullptr);
    PointerClick(painted->mX + painted->mW / 2, painted->mY + painted->mH / 2);
    ASSERT_TRUE(StepUntilReal([painted]() { return painted->mColor > 0; }, 5.0));
    PointerClickOn(board->mHud.mMenuButton);
    ASSERT_TRUE(StepUntilReal([]() { return ShownDialog(WINDOW_ID_GAME_MENU) != nullptr; }));
    TMyWindow* startOver = ChildWithId(ShownDialog(WINDOW_ID_GAME_MENU), 5);
    ASSERT_NE(startOver, nullptr);
    const std::vector<int> cells = CellColours();
    const float used = board->mTimeUsed;

    ASSERT_TRUE(FocusTo(mOther));
    ASSERT_TRUE(StepUntilReal([]() {
        return Manager()->FindWindowById(WINDOW_ID_PAUSE) != nullptr;
    })) << "no focus loss seen";
    Steps(30);
    PointerClickOn(startOver);
    EXPECT_TRUE(StepUntilReal([]() {
        return Manager()->FindWindowById(WINDOW_ID_PAUSE) == nullptr;
    })) << "the click left the pause window";
    EXPECT_TRUE(StepUntilReal([]() { return SDL_GetKeyboardFocus() == gMainWindow; }));
    Steps(60);
    EXPECT_NE(ShownDialog(WINDOW_ID_GAME_MENU), nullptr) << "the game menu closed";
    EXPECT_EQ(board->mState, BOARD_PLAYING) << "the level started over";
    EXPECT_GE(board->mTimeUsed, used);
    EXPECT_EQ(CellColours(), cells) << "the painting was lost";

    // Continue, then a cell: both clicks act.
    TMyWindow* resume = ChildWithId(ShownDialog(WINDOW_ID_GAME_MENU), 4);
    PointerClickOn(resume);
    ASSERT_TRUE(
        StepUntilReal([]() { return Manager()->FindWindowById(WINDOW_ID_GAME_MENU) == nullptr; }));
    Steps(30);
    MosaicItem_t* cell = CellToPaint();
    ASSERT_NE(cell, nullptr);
    const int before = cell->mColor;
    PointerClick(cell->mX + cell->mW / 2, cell->mY + cell->mH / 2);
    EXPECT_TRUE(StepUntilReal([cell, before]() { return cell->mColor != before; }, 5.0))
        << "the first click on a cell after Continue did not paint";
}

// The full-screen box of the options, worked with the real pointer, from the
// game menu and from the main menu, off and on again: the window changes size
// and place under a pointer that stays where it is. The game shows the
// pointer where it really is (leaving full screen, the place SDL kept for it
// lies on the options' OK, which the game showed hovered while the player's
// click landed beside it); one click on OK closes the options, and the
// settings file keeps the choice.
TEST_P(FocusPauseXTest, TheFullScreenBoxLeavesThePointerWhereItReallyIs) {
    PlayWithTheFocus();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(TSettings::Instance()->IsFullscreen());

    const ClickOn click = [this](TMyWindow* control) { PointerClickOn(control); };
    const StepsUntil until = [this](const std::function<bool()>& condition) {
        return StepUntilReal(condition);
    };
    FullScreenBoxRoundTrip(click, until, [this](bool fullscreen, int& x, int& y) {
        const int width = fullscreen ? 1366 : 800;
        const int height = fullscreen ? 768 : 600;
        if (!StepUntilReal([&]() { return WindowSettled(width, height); })) {
            ADD_FAILURE() << "the window did not become " << width << "x" << height;
            return false;
        }
        Steps(10);
        const RealPointerState pointer = QueryRealPointer();
        x = pointer.x;
        y = pointer.y;
        return true;
    });
}

// The game asks for the focus while its window is off the screen (unmapped,
// or minimized by openbox): SDL refuses without a reason of its own, and the
// log says so, not whatever error SDL kept from before.
TEST_P(FocusPauseXTest, ARefusedFocusLogsNoOlderError) {
    ASSERT_TRUE(StartUp());
    ASSERT_NE(GameWindow(), None);
    ASSERT_TRUE(StepUntilReal([this]() { return Viewable(GameWindow()); }));
    if (GetParam()) {
        ASSERT_TRUE(Xdotool("windowminimize " + std::to_string(GameWindow())));
    } else {
        XUnmapWindow(mX, GameWindow());
        XSync(mX, False);
    }
    ASSERT_TRUE(StepUntilReal([this]() { return !Viewable(GameWindow()); }));
    korvtest::LogCapture log;
    SDL_SetError("%s", "cannot read fonts/stale.png");
    ShellHooks().TakeInputFocus();
    EXPECT_TRUE(log.Contains("Input focus not taken: "));
    EXPECT_FALSE(log.Contains("stale.png")) << "an older error was logged as the reason";
}

INSTANTIATE_TEST_SUITE_P(WindowManager, FocusPauseXTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& param) {
                             return param.param ? std::string("Openbox") : std::string("None");
                         });

} // namespace
