// A press under SDL's pointer grab, made on another program's window lying
// over the game's, on a real X display (a private Xvfb), with and without a
// window manager: a program of its own beside the lost releases that lead
// to it, so that each stays well inside its time limit.
#include "tests/app/LostReleaseXSupport.h"

#include <SDL.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using korvtest::Away;
using korvtest::Back;
using korvtest::LostReleaseXCase;
using korvtest::LostReleaseXTest;

// After the lost release the player is back by the system and right-clicks
// the game beside the board. SDL still counts the left button held, so it
// takes its pointer grab for the right click and keeps it after the right
// release: every press on the screen is then reported on the game's window.
// Another program's window (a pop-up of its own) comes up over a cell, the
// game keeping the focus, and the player left-clicks it. The server reports
// the press on the game's window, inside its bounds, and SDL drops it as a
// press of a button it counts held: it was made on the other window, and
// works nothing in the game. The pop-up gone, a click on the cell paints it
// alone.
class AClickUnderSdlsGrabXTest : public LostReleaseXTest {
protected:
    // The X server's pointer is grabbed by a client (SDL's grab for the game).
    bool PointerGrabbed() {
        const int answer = XGrabPointer(mX, DefaultRootWindow(mX), False, ButtonPressMask,
                                        GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
        if (answer == GrabSuccess) {
            XUngrabPointer(mX, CurrentTime);
        }
        XSync(mX, False);
        return answer == AlreadyGrabbed;
    }

    // The top level under a place of the screen.
    Window TopLevelAt(int rootX, int rootY) {
        int x = 0;
        int y = 0;
        Window child = None;
        const Window root = DefaultRootWindow(mX);
        XTranslateCoordinates(mX, root, root, rootX, rootY, &x, &y, &child);
        return child;
    }
};

TEST_P(AClickUnderSdlsGrabXTest, WorksNothingInTheGame) {
    const LostReleaseXCase row = GetParam();
    HoldAStroke();
    ASSERT_FALSE(HasFatalFailure());
    LetGoAway(row.away);
    ASSERT_FALSE(HasFatalFailure());
    ComeBack(row.away, Back::ByTheSystem);
    ASSERT_FALSE(HasFatalFailure());
    Steps(30);
    ASSERT_EQ(layouttest::Marks(*mLayout), mBefore);
    // The tip the return brings would take the click below.
    HideTip();

    ASSERT_TRUE(Xdotool(MoveOnTheGame(kBesideTheBoardX, kBesideTheBoardY) + " click 3"));
    ASSERT_TRUE(korvtest::WaitReal([this]() { return QueryRealPointer().buttons == 0; }, 10.0));
    ASSERT_TRUE(StepUntilReal([this]() { return PointerGrabbed(); }, 5.0))
        << "SDL let its grab go: the press below would reach the other window";

    // The other program's pop-up over the first cell of the lost stroke.
    const MosaicItem_t* cell = mCells[0];
    int rootX = 0;
    int rootY = 0;
    Window child = None;
    XTranslateCoordinates(mX, GameWindow(), DefaultRootWindow(mX), WindowX(CentreX(cell)),
                          WindowY(CentreY(cell)), &rootX, &rootY, &child);
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    attributes.background_pixel = 0xFFFFFF;
    const Window popUp = XCreateWindow(mX, DefaultRootWindow(mX), rootX - 50, rootY - 50, 100, 100,
                                       0, CopyFromParent, InputOutput, CopyFromParent,
                                       CWOverrideRedirect | CWBackPixel, &attributes);
    XMapRaised(mX, popUp);
    XSync(mX, False);
    ASSERT_TRUE(korvtest::WaitReal([&]() { return TopLevelAt(rootX, rootY) == popUp; }, 10.0))
        << "the pop-up is not on top over the cell";
    ASSERT_TRUE(PointerGrabbed());
    HideTip();
    const TMyTutorialWindow* tip = TMyTutorialWindow::Peek();
    ASSERT_FALSE(tip && tip->mVisible) << "a tip lies over the board";

    const int32_t hints = Board()->mHintsUsed;
    PointerClick(CentreX(cell), CentreY(cell));
    ASSERT_TRUE(korvtest::WaitReal([this]() { return QueryRealPointer().buttons == 0; }, 10.0));
    StepUntilReal([this]() { return layouttest::Marks(*mLayout) != mBefore; }, 5.0);
    Steps(30);
    EXPECT_EQ(layouttest::Marks(*mLayout), mBefore) << "the click on the pop-up worked a cell";
    EXPECT_EQ(Board()->mHintsUsed, hints);
    ExpectNoMistakeAndNoPress(*mLayout);
    EXPECT_FALSE(PauseShown());

    XDestroyWindow(mX, popUp);
    XSync(mX, False);
    ASSERT_TRUE(korvtest::WaitReal([&]() { return TopLevelAt(rootX, rootY) != popUp; }, 10.0));
    Steps(10);
    ExpectAClickPaintsOnlyItsCell(*mLayout, nullptr,
                                  [this](const MosaicItem_t* next) { PointerClickCell(next); });
}

// The release lost on another window, with and without a window manager.
std::vector<LostReleaseXCase> LostOnAnotherWindow() {
    std::vector<LostReleaseXCase> rows = korvtest::EveryWayAway();
    std::erase_if(rows,
                  [](const LostReleaseXCase& row) { return row.away != Away::OnAnotherWindow; });
    return rows;
}

INSTANTIATE_TEST_SUITE_P(AClickUnderSdlsGrab, AClickUnderSdlsGrabXTest,
                         testing::ValuesIn(LostOnAnotherWindow()),
                         [](const testing::TestParamInfo<LostReleaseXCase>& row) {
                             return Name(row.param);
                         });

} // namespace
