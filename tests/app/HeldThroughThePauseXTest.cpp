// A press held with the real pointer (xdotool) through the focus loss, on a
// real X display (a private Xvfb), with and without a window manager: the
// pointer goes on moving under the pause box and the button is let go there,
// over the game's window, whose focus is elsewhere. Whatever the press was
// on, a stroke or a control, also one the colour tip handed on, nothing under
// the pause box is worked.
#include "engine/gui/Button.h"
#include "engine/gui/TutorialWindow.h"
#include "game/screens/UserInfo.h"
#include "tests/app/XDisplaySupport.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace {

// A stroke held with the real pointer through the focus loss and carried on
// over cells of the current colour under the pause box on its way out. A
// right drag pressed on an empty cell of another colour fills nothing and
// counts no mistake, before and after the player is back (by the system),
// and let go beside the board then marks that cell alone. A left stroke over
// two cells, carried over a third and let go over the game during the
// pause, paints the first two alone. The next click paints its cell alone.
using HeldStroke = korvtest::AppDriverTest::HeldStroke;

// A row's name: what is held, then whether openbox runs.
template <typename Held>
std::string RowName(const testing::TestParamInfo<std::tuple<Held, bool>>& row) {
    return testing::PrintToString(std::get<0>(row.param)) +
           (std::get<1>(row.param) ? "_Openbox" : "_NoWindowManager");
}

class StrokeThroughThePauseXTest
    : public korvtest::XDisplayFixture,
      public testing::WithParamInterface<std::tuple<HeldStroke, bool>> {
protected:
    bool WithWindowManager() const override { return std::get<1>(GetParam()); }
};

TEST_P(StrokeThroughThePauseXTest, MovesUnderThePauseBoxWorkNoCell) {
    const HeldStroke stroke = std::get<0>(GetParam());
    const bool right = stroke == HeldStroke::RightDrag;
    PlayWithTheFocus();
    ASSERT_FALSE(HasFatalFailure());
    ChooseAStroke();
    ASSERT_FALSE(HasFatalFailure());
    const PausedStroke plan = PlanThroughThePause(*mLayout, stroke);
    ASSERT_NE(plan.first, nullptr) << "no empty cell of another colour";

    PointerMove(CentreX(plan.first), CentreY(plan.first));
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(Xdotool(right ? "mousedown 3" : "mousedown 1"));
    ASSERT_TRUE(StepUntilReal([]() { return Board()->mHasPress; })) << "the press did not come";
    if (!right) {
        PointerMove(CentreX(plan.covered), CentreY(plan.covered));
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(StepUntilReal(
            [this, &plan]() { return layouttest::NumbersShown(*mLayout) == plan.numbers; }));
    }
    ASSERT_TRUE(FocusTo(mOther));
    ASSERT_TRUE(StepUntilReal(PauseShown)) << "no focus loss seen";
    Steps(30);
    for (const MosaicItem_t* cell : plan.crossed) {
        PointerMove(CentreX(cell), CentreY(cell));
        ASSERT_FALSE(HasFatalFailure());
    }
    Steps(10);
    ExpectNothingCrossedWorked(*mLayout, plan.crossed, 0, plan.numbers, "during the pause");

    if (right) {
        ComeBackByTheSystem();
        ASSERT_FALSE(HasFatalFailure());
        Steps(10);
        ExpectNothingCrossedWorked(*mLayout, plan.crossed, 0, plan.numbers, "after the return");
        ASSERT_TRUE(Xdotool(MoveOnTheGame(kBesideTheBoardX, kBesideTheBoardY) + " mouseup 3"));
    } else {
        // Over the game's window, whose focus is elsewhere.
        ASSERT_TRUE(Xdotool("mouseup 1"));
    }
    ASSERT_TRUE(StepUntilReal([]() { return !Board()->mHasPress; }, 5.0))
        << "the release did not reach the game";
    Steps(10);
    if (!right) {
        EXPECT_TRUE(PauseShown()) << "the release ended the pause";
        ComeBackByTheSystem();
        ASSERT_FALSE(HasFatalFailure());
        Steps(10);
    }
    ExpectOnlyTheCoveredWorked(*mLayout, plan, mBefore, 0);
    ExpectNoMistakeAndNoPress(*mLayout);
    HideTip();
    ExpectAClickPaintsOnlyItsCell(*mLayout, nullptr,
                                  [this](const MosaicItem_t* cell) { PointerClickCell(cell); });
}

INSTANTIATE_TEST_SUITE_P(WindowManager, StrokeThroughThePauseXTest,
                         // Xlib's own Bool macro hides testing::Bool here.
                         testing::Combine(testing::Values(HeldStroke::RightDrag,
                                                          HeldStroke::LeftLine),
                                          testing::Values(false, true)),
                         RowName<HeldStroke>);

// A HUD control pressed with the real pointer before the focus went, carried
// off it under the pause box and let go beside the board: the game's windows
// last saw the pointer on the control, but the release fires nothing (no hint
// spent, no game menu opened), and the pause stays up. Back by the system,
// the control is not lit with the pointer beside the board, and the next
// click on it acts.
enum class HeldControl { Hint, Menu };

void PrintTo(HeldControl control, std::ostream* os) {
    *os << (control == HeldControl::Hint ? "Hint" : "Menu");
}

class HeldControlXTest : public korvtest::XDisplayFixture,
                         public testing::WithParamInterface<std::tuple<HeldControl, bool>> {
protected:
    bool WithWindowManager() const override { return std::get<1>(GetParam()); }
};

TEST_P(HeldControlXTest, LetGoBesideTheBoardDuringThePauseItFiresNothing) {
    const HeldControl held = std::get<0>(GetParam());
    PlayWithTheFocus();
    ASSERT_FALSE(HasFatalFailure());
    TBoardMahjong* board = Board();
    // A painted cell first: the level has play for a hint.
    MosaicItem_t* painted = CellToPaint();
    ASSERT_NE(painted, nullptr);
    PointerClickCell(painted);
    ASSERT_GT(painted->mRecorded.mColor, 0) << "the first cell was not painted";
    HideTip();
    TStandartRegenerateButton* hint = board->mHud.mHintButton;
    ASSERT_NE(hint, nullptr);
    ASSERT_EQ(hint->GetCharge(), 1.0f) << "the hint button is not charged";
    TMyButton* control = held == HeldControl::Hint ? hint : board->mHud.mMenuButton;
    ASSERT_NE(control, nullptr);
    int x = 0;
    int y = 0;
    CentreOf(control, x, y);
    int lx = 0;
    int ly = 0;
    ASSERT_EQ(Manager()->FindWindowAt(x, y, lx, ly), control) << "the control is covered";
    const int32_t hints = board->mHintsUsed;
    const std::vector<int> cells = CellColours();

    PressThenLetGoBesideUnderThePause(
        x, y, [control]() { return Manager()->GetPressed() == control && control->mPressed; },
        "the game did not take the press on the control");
    ASSERT_FALSE(HasFatalFailure());
    const auto expectNothingFired = [&](const char* when) {
        EXPECT_EQ(board->mHintsUsed, hints) << "a hint was spent, " << when;
        EXPECT_EQ(hint->GetCharge(), 1.0f) << "the hint button recharges, " << when;
        EXPECT_EQ(ShownDialog(WINDOW_ID_GAME_MENU), nullptr) << "the game menu opened, " << when;
        EXPECT_EQ(board->mState, BOARD_PLAYING) << when;
        EXPECT_EQ(CellColours(), cells) << "a cell was worked, " << when;
    };
    expectNothingFired("let go during the pause");
    EXPECT_TRUE(PauseShown()) << "the release ended the pause";

    ComeBackByTheSystem();
    ASSERT_FALSE(HasFatalFailure());
    Steps(10);
    expectNothingFired("after the return");
    EXPECT_FALSE(control->mPressed) << "the control kept the press";
    EXPECT_FALSE(control->mHover) << "the control stays lit with the pointer beside the board";

    // The next click on the control acts: the pointer is seen on it first,
    // so the press is no focusing click.
    HideTip();
    PointerMove(x, y);
    ASSERT_FALSE(HasFatalFailure());
    // An open game menu would take the click, or pass for one it opened.
    ASSERT_EQ(ShownDialog(WINDOW_ID_GAME_MENU), nullptr);
    const int32_t spent = board->mHintsUsed;
    ASSERT_TRUE(Xdotool("click 1"));
    if (held == HeldControl::Hint) {
        EXPECT_TRUE(StepUntilReal([board, spent]() { return board->mHintsUsed == spent + 1; }, 5.0))
            << "the next click on Hint spent no hint";
    } else {
        EXPECT_TRUE(
            StepUntilReal([]() { return ShownDialog(WINDOW_ID_GAME_MENU) != nullptr; }, 5.0))
            << "the next click on Menu opened no game menu";
    }
}

INSTANTIATE_TEST_SUITE_P(WindowManager, HeldControlXTest,
                         testing::Combine(testing::Values(HeldControl::Hint, HeldControl::Menu),
                                          testing::Values(false, true)),
                         RowName<HeldControl>);

// Hint pressed with the real pointer beside the colour tip's box, which hands
// the press on to it, the focus given to another window and the button let
// go beside the board under the pause box: no hint is spent, and the tip
// stays up unread, also once the player is back by the system.
class HandedOnHintXTest : public korvtest::XDisplayFixture,
                          public testing::WithParamInterface<bool> {
protected:
    bool WithWindowManager() const override { return GetParam(); }

    static bool ColourTipUp() {
        const TMyTutorialWindow* tip = TMyTutorialWindow::Peek();
        return tip && tip->mVisible && tip->mAlpha == 1.0f && tip->GetState() == FLY_STATE_SHOWN &&
               tip->GetCurrentKey() == "TipChangeColor" &&
               !TUserInfo::Instance()->HasPair("IHelpShown", "TipChangeColor");
    }
};

TEST_P(HandedOnHintXTest, LetGoBesideTheBoardDuringThePauseItSpendsNoHint) {
    StartAtTheLighthouse();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(StepUntil([]() { return ShownDialog(WINDOW_ID_HELP) != nullptr; }, 300));
    Click(ChildWithId(ShownDialog(WINDOW_ID_HELP), 2));
    ASSERT_TRUE(StepUntil([]() { return ColourTipUp(); }, 300)) << "the colour tip did not come";
    ASSERT_NE(GameWindow(), None);
    ASSERT_TRUE(FocusTo(GameWindow()));
    ASSERT_TRUE(StepUntilReal([]() { return SDL_GetKeyboardFocus() == gMainWindow; }));
    TBoardMahjong* board = Board();
    TStandartRegenerateButton* hint = board->mHud.mHintButton;
    ASSERT_NE(hint, nullptr);
    ASSERT_EQ(hint->GetCharge(), 1.0f) << "the hint button is not charged";
    int x = 0;
    int y = 0;
    CentreOf(hint, x, y);
    ASSERT_FALSE(OnTheTipsBox(x, y));
    TMyWindow* tip = TMyTutorialWindow::Peek();
    int lx = 0;
    int ly = 0;
    ASSERT_EQ(Manager()->FindWindowAt(x, y, lx, ly), tip)
        << "the press would not go through the tip";
    const int32_t hints = board->mHintsUsed;
    const std::vector<int> cells = CellColours();

    PressThenLetGoBesideUnderThePause(
        x, y, [tip, hint]() { return Manager()->GetPressed() == tip && hint->mPressed; },
        "the tip did not hand the press on to Hint");
    ASSERT_FALSE(HasFatalFailure());
    const auto expectNothingDone = [&](const char* when) {
        EXPECT_EQ(board->mHintsUsed, hints) << "a hint was spent, " << when;
        EXPECT_EQ(hint->GetCharge(), 1.0f) << "the hint button recharges, " << when;
        EXPECT_EQ(CellColours(), cells) << "a cell was worked, " << when;
        EXPECT_TRUE(ColourTipUp()) << "the tip was read or closed, " << when;
    };
    expectNothingDone("let go during the pause");
    EXPECT_TRUE(PauseShown()) << "the release ended the pause";

    ComeBackByTheSystem();
    ASSERT_FALSE(HasFatalFailure());
    Steps(10);
    expectNothingDone("after the return");
    EXPECT_FALSE(hint->mPressed) << "Hint kept the press";
}

INSTANTIATE_TEST_SUITE_P(WindowManager, HandedOnHintXTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& row) {
                             return std::string(row.param ? "Openbox" : "NoWindowManager");
                         });

} // namespace
