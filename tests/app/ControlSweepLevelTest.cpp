// Every control of the game menu, the quit question, the options opened over
// a running level and the picture complete window, pressed before the focus
// goes and let go under the pause box, on it or beside it: nothing acts
// (ControlSweepSupport.h).
#include "tests/app/ControlSweepSupport.h"

#include <gtest/gtest.h>

namespace {

using korvtest::ControlSweepTest;

TEST_F(ControlSweepTest, NothingOnTheGameMenuActsUnderThePauseBox) {
    SweepScreen(
        "game menu",
        [this]() {
            PlayTheLighthouse();
            ASSERT_FALSE(HasFatalFailure());
            OpenDialog(TBoardMahjong::Instance()->mHud.mMenuButton, WINDOW_ID_GAME_MENU);
        },
        6);
}

TEST_F(ControlSweepTest, NothingOnTheQuitQuestionActsUnderThePauseBox) {
    SweepScreen(
        "quit question",
        [this]() {
            PlayTheLighthouse();
            ASSERT_FALSE(HasFatalFailure());
            OpenDialog(TBoardMahjong::Instance()->mHud.mMenuButton, WINDOW_ID_GAME_MENU);
            ASSERT_FALSE(HasFatalFailure());
            OpenDialog(ChildWithId(ShownDialog(WINDOW_ID_GAME_MENU), 3), WINDOW_ID_QUIT_GAME);
        },
        2);
}

TEST_F(ControlSweepTest, NothingOnTheOptionsOverTheLevelActsUnderThePauseBox) {
    SweepScreen(
        "options over the level",
        [this]() {
            PlayTheLighthouse();
            ASSERT_FALSE(HasFatalFailure());
            OpenDialog(TBoardMahjong::Instance()->mHud.mMenuButton, WINDOW_ID_GAME_MENU);
            ASSERT_FALSE(HasFatalFailure());
            OpenDialog(ChildWithId(ShownDialog(WINDOW_ID_GAME_MENU), 1), WINDOW_ID_OPTIONS);
        },
        4);
}

// The Lighthouse painted to its last cell in no time, and that cell clicked.
TEST_F(ControlSweepTest, NothingOnThePictureCompleteWindowActsUnderThePauseBox) {
    SweepScreen(
        "picture complete",
        [this]() {
            PlayTheLighthouse();
            ASSERT_FALSE(HasFatalFailure());
            MosaicLayout_t* layout = TBoardMahjong::Instance()->GetLayout();
            MosaicItem_t* last = nullptr;
            for (auto& row : layout->mItems) {
                for (auto& cell : row) {
                    if (cell->mActive && !last) {
                        last = cell.get();
                    }
                }
            }
            ASSERT_NE(last, nullptr);
            layouttest::PaintPicture(*layout, last);
            PickColour(layout, last->mSolution);
            ClickCell(last);
            ASSERT_TRUE(
                StepUntil([]() { return ShownDialog(WINDOW_ID_LEVEL_COMPLETE) != nullptr; }, 900));
        },
        3);
}

} // namespace
