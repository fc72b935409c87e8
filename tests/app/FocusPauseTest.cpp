// Focus loss and regain on a running level, through the real start-up, frame
// loop and window manager: the dialogs that froze the board keep it frozen
// through the blip, and the pause window ends by a click on the game's window
// or by Space and Escape, whether or not a window manager gives the focus back.
#include "tests/app/FocusPauseSupport.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

class FocusPauseTest : public korvtest::FocusPauseFixture {};

// The help page and then the game menu, each open through a focus loss and
// regain: time used and the countdown stand still while it is open and run
// again once it has closed, and time runs out when it should.
TEST_F(FocusPauseTest, ADialogKeepsTheLevelFrozenThroughAFocusLossAndRegain) {
    StartAtTheLighthouse();
    ASSERT_FALSE(HasFatalFailure());
    TBoardMahjong* board = Board();

    // The first level's help page comes by itself.
    ASSERT_TRUE(StepUntil([]() { return ShownDialog(WINDOW_ID_HELP) != nullptr; }, 300));
    ExpectFrozenThroughABlip(WINDOW_ID_HELP);
    Clocks before = Read();
    Click(ChildWithId(ShownDialog(WINDOW_ID_HELP), 2));
    ASSERT_TRUE(
        StepUntil([]() { return Manager()->FindWindowById(WINDOW_ID_HELP) == nullptr; }, 300));
    Steps(120);
    EXPECT_GT(board->mTimeUsed, before.used + 1.0f) << "time used runs after the help page";
    EXPECT_LT(board->mCountdown.mValue, before.countdown - 1.0f) << "the countdown runs again";
    EXPECT_NE(Read().label, before.label);

    // The game menu, with little time left on the countdown.
    DismissTip();
    Click(board->mHud.mMenuButton);
    ASSERT_TRUE(StepUntil([]() { return ShownDialog(WINDOW_ID_GAME_MENU) != nullptr; }));
    board->mCountdown.mValue = 1.0f;
    ExpectFrozenThroughABlip(WINDOW_ID_GAME_MENU);
    EXPECT_FALSE(board->mTimeOver);
    before = Read();
    Click(ChildWithId(ShownDialog(WINDOW_ID_GAME_MENU), 4)); // continue
    ASSERT_TRUE(
        StepUntil([]() { return Manager()->FindWindowById(WINDOW_ID_GAME_MENU) == nullptr; }, 300));
    // The second left runs out within three seconds of play.
    ASSERT_TRUE(StepUntil([board]() { return board->mTimeOver; }, 190))
        << "the countdown stayed at " << board->mCountdown.mValue;
    EXPECT_GT(board->mTimeUsed, before.used + 0.9f);
    EXPECT_TRUE(StepUntil([]() { return ShownDialog(kBoardMessageId) != nullptr; }, 300))
        << "the time-over message";
}

// Ways a player ends the focus pause from the game's own window. Without a
// window manager the click comes first and nothing else gives the focus
// back; with one the focus comes back and the manager passes the click on.
// Either way the pause window goes, the level runs on, the click that ended
// the pause paints nothing and the next click paints.
TEST_F(FocusPauseTest, TheFocusPauseEndsByAClickSpaceOrEscape) {
    StartAtTheLighthouse();
    ASSERT_FALSE(HasFatalFailure());
    TBoardMahjong* board = Board();
    ASSERT_TRUE(StepUntil([]() { return ShownDialog(WINDOW_ID_HELP) != nullptr; }, 300));
    DismissTip();
    Steps(30);
    DismissTip();

    enum class End { ClickAlone, GainThenClick, Space, Escape };
    const struct {
        End end;
        const char* what;
    } cases[] = {
        {End::ClickAlone, "a click, no window manager"},
        {End::GainThenClick, "focus given back, then the click"},
        {End::Space, "Space"},
        {End::Escape, "Escape"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // No tip may take the clicks below from the board.
        Steps(60);
        DismissTip();
        MosaicLayout_t* layout = board->GetLayout();
        MosaicItem_t* cell = CellToPaint();
        ASSERT_NE(cell, nullptr);
        const int before = cell->mColor;
        const int mistakes = layout->mMistakes;

        Focus(SDL_WINDOWEVENT_FOCUS_LOST);
        Steps(30);
        ASSERT_NE(Manager()->FindWindowById(WINDOW_ID_PAUSE), nullptr);
        const float used = board->mTimeUsed;
        switch (c.end) {
        case End::ClickAlone:
            ClickCell(cell);
            break;
        case End::GainThenClick:
            Focus(SDL_WINDOWEVENT_FOCUS_GAINED);
            ClickCell(cell);
            break;
        case End::Space:
            Key(SDLK_SPACE);
            break;
        case End::Escape:
            Key(SDLK_ESCAPE);
            break;
        }
        Steps(30);
        EXPECT_EQ(Manager()->FindWindowById(WINDOW_ID_PAUSE), nullptr) << "the pause window stays";
        EXPECT_GT(board->mTimeUsed, used + 0.2f) << "the level stays frozen";
        EXPECT_EQ(cell->mColor, before) << "the click that ended the pause painted";
        EXPECT_EQ(layout->mMistakes, mistakes);

        if (c.end == End::Space || c.end == End::Escape) {
            // The first click after a regain is the board's to ignore.
            ClickCell(cell);
        }
        ClickCell(cell);
        EXPECT_NE(cell->mColor, before) << "the next click did not paint";
        // The focus that the game asked for arrives late: it brings no second
        // press skip, and the next click paints at once.
        Focus(SDL_WINDOWEVENT_FOCUS_GAINED);
        DismissTip();
        MosaicItem_t* next = CellToPaint();
        ASSERT_NE(next, nullptr);
        const int nextBefore = next->mColor;
        ClickCell(next);
        EXPECT_NE(next->mColor, nextBefore) << "a late focus gain ate a click";
        EXPECT_EQ(layout->mMistakes, mistakes);
        if (HasFatalFailure() || board->mLevelDone) {
            return;
        }
    }
}

} // namespace
