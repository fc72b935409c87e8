// A stroke whose release the game never receives, on a real X display (a
// private Xvfb), with and without a window manager. The real pointer holds a
// stroke over three cells; the focus goes to another window and the button
// is let go there, or the game's window is minimized (openbox) or unmapped
// (no window manager) and the button let go while it is away. SDL drops its
// pointer capture with the focus, so the release goes elsewhere, and SDL
// goes on counting the button held. The player comes back by a click on the
// game's window beside the board, or the system gives the focus back. Either
// way the pause is over, the lost stroke is never painted, no mistake counts,
// and the first click on a cell paints that cell alone.
#include "tests/app/LostReleaseXSupport.h"

#include <SDL.h>
#include <X11/Xlib.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using korvtest::Away;
using korvtest::Back;
using korvtest::LostReleaseXCase;
using korvtest::LostReleaseXTest;

TEST_P(LostReleaseXTest, TheCutStrokeNeverComesBack) {
    const LostReleaseXCase row = GetParam();
    HoldAStroke();
    ASSERT_FALSE(HasFatalFailure());
    LetGoAway(row.away);
    ASSERT_FALSE(HasFatalFailure());
    ComeBack(row.away, row.back);
    ASSERT_FALSE(HasFatalFailure());
    Steps(30);
    EXPECT_EQ(layouttest::Marks(*mLayout), mBefore) << "the lost stroke was applied";
    ExpectNoMistakeAndNoPress(*mLayout);
    ExpectAQuickStrokePaintsBothCells();
    ASSERT_FALSE(HasFatalFailure());
    ExpectAClickPaintsOnlyItsCell(*mLayout, nullptr,
                                  [this](const MosaicItem_t* cell) { PointerClickCell(cell); });
}

INSTANTIATE_TEST_SUITE_P(LostRelease, LostReleaseXTest,
                         testing::ValuesIn(korvtest::EveryWayAwayAndBack()),
                         [](const testing::TestParamInfo<LostReleaseXCase>& row) {
                             return Name(row.param);
                         });

// After the lost release, the player clicks twice elsewhere: in the other
// program, or on the desktop while the game's window is away, holding each
// click a moment with frames running. No press comes on the game's window:
// the game stays paused, its clocks still, the X focus where the player put
// it, a hidden window hidden, the board untouched. Back by the system, the
// first click on a cell paints that cell alone.
class ClicksElsewhereXTest : public LostReleaseXTest {};

TEST_P(ClicksElsewhereXTest, TheGameStaysAsItWas) {
    const LostReleaseXCase row = GetParam();
    HoldAStroke();
    ASSERT_FALSE(HasFatalFailure());
    LetGoAway(row.away);
    ASSERT_FALSE(HasFatalFailure());
    const bool hidden = row.away == Away::WhileHidden;
    ASSERT_EQ(Viewable(GameWindow()), !hidden);
    Window focus = None;
    int revert = 0;
    XGetInputFocus(mX, &focus, &revert);
    const Clocks before = Read();
    korvtest::LogCapture log;
    for (int click = 0; click < 2; ++click) {
        ASSERT_TRUE(Xdotool("mousedown 1"));
        ASSERT_TRUE(korvtest::WaitReal([this]() { return QueryRealPointer().buttons != 0; }, 10.0));
        Steps(6);
        ASSERT_TRUE(Xdotool("mouseup 1"));
        ASSERT_TRUE(korvtest::WaitReal([this]() { return QueryRealPointer().buttons == 0; }, 10.0));
        Steps(30);
    }
    EXPECT_TRUE(PauseShown()) << "a click elsewhere ended the pause";
    const Clocks after = Read();
    EXPECT_EQ(after.used, before.used) << "time used ran while the game was paused";
    EXPECT_EQ(after.countdown, before.countdown) << "the countdown ran while the game was paused";
    Window focusAfter = None;
    XGetInputFocus(mX, &focusAfter, &revert);
    // Where the player put it: openbox may move it on a click on the
    // desktop, but never to the game.
    EXPECT_NE(focusAfter, GameWindow()) << "a click elsewhere gave the game the X focus";
    if (!WithWindowManager()) {
        EXPECT_EQ(focusAfter, focus) << "a click elsewhere moved the X focus";
    }
    EXPECT_FALSE(log.Contains("Pause ended by the player"));
    EXPECT_EQ(Viewable(GameWindow()), !hidden) << "a click elsewhere showed the game";
    EXPECT_EQ(layouttest::Marks(*mLayout), mBefore) << "a click elsewhere worked a cell";
    ExpectNoMistakeAndNoPress(*mLayout);

    ComeBack(row.away, Back::ByTheSystem);
    ASSERT_FALSE(HasFatalFailure());
    Steps(30);
    EXPECT_EQ(layouttest::Marks(*mLayout), mBefore);
    ExpectAClickPaintsOnlyItsCell(*mLayout, nullptr,
                                  [this](const MosaicItem_t* cell) { PointerClickCell(cell); });
}

INSTANTIATE_TEST_SUITE_P(ClicksElsewhere, ClicksElsewhereXTest,
                         testing::ValuesIn(korvtest::EveryWayAway()),
                         [](const testing::TestParamInfo<LostReleaseXCase>& row) {
                             return Name(row.param);
                         });

} // namespace
