// Every control of a new player's first level under the colour tip, pressed
// through the tip or on the tip's own box before the focus goes and let go
// under the pause box, on it or beside it: nothing acts, and the tip stays
// up unread (ControlSweepSupport.h).
#include "tests/app/ControlSweepSupport.h"

#include <gtest/gtest.h>

namespace {

using korvtest::ControlSweepTest;

// A new player's first level, its help page closed by its button:
// "TipChangeColor" comes and is left up.
TEST_F(ControlSweepTest, NothingPressedThroughTheColourTipActsUnderThePauseBox) {
    SweepScreen(
        "level under the colour tip",
        [this]() {
            StartNewPlayerToMap(2, "Liv");
            ASSERT_FALSE(HasFatalFailure());
            Steps(120);
            DismissTip();
            ASSERT_TRUE(OpenFirstLevel());
            ASSERT_TRUE(StepUntil(
                []() { return TBoardMahjong::Instance()->mState == BOARD_PLAYING; }, 2000));
            MosaicLayout_t* layout = TBoardMahjong::Instance()->GetLayout();
            ASSERT_TRUE(StepUntil([layout]() { return layout->mAppearState == 2; }, 1200));
            WaitForLevelTips();
            ASSERT_NE(ShownDialog(WINDOW_ID_HELP), nullptr);
            Click(ChildWithId(ShownDialog(WINDOW_ID_HELP), 2));
            ASSERT_TRUE(StepUntil([]() { return TipShown("TipChangeColor"); }, 300));
        },
        10);
}

} // namespace
