// A press held with the real pointer (xdotool) through the focus loss, on a
// real X display (a private Xvfb), with and without a window manager: the
// pointer goes on moving under the pause box and the button is let go there,
// over the game's window, whose focus is elsewhere.
#include "tests/app/XDisplaySupport.h"

#include <SDL.h>
#include <gtest/gtest.h>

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
                         [](const testing::TestParamInfo<std::tuple<HeldStroke, bool>>& row) {
                             return testing::PrintToString(std::get<0>(row.param)) +
                                    (std::get<1>(row.param) ? "_Openbox" : "_NoWindowManager");
                         });

} // namespace
