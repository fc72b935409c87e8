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
// The fixture of the programs that lose a stroke's release: the stroke held,
// the release lost, and the ways back.
#pragma once

#include "tests/app/XDisplaySupport.h"

#include <SDL.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

namespace korvtest {

// Where the button is let go: on another window that took the focus, or
// while the game's window is away (minimized under openbox, unmapped
// without a window manager).
enum class Away { OnAnotherWindow, WhileHidden };
// How the player is back: a click on the game's window beside the board, or
// the system (openbox's activation, the focus set on the window without one).
enum class Back { ByAClickBesideTheBoard, ByTheSystem };

struct LostReleaseXCase {
    Away away;
    Back back;
    bool windowManager;
};

inline std::string Name(const LostReleaseXCase& row) {
    std::string name = row.away == Away::OnAnotherWindow ? "LetGoOnAnotherWindow"
                       : row.windowManager               ? "LetGoWhileMinimized"
                                                         : "LetGoWhileUnmapped";
    name += row.back == Back::ByAClickBesideTheBoard ? "_BackByAClickBesideTheBoard"
                                                     : "_BackByTheSystem";
    return name + (row.windowManager ? "_Openbox" : "_NoWindowManager");
}

inline void PrintTo(const LostReleaseXCase& row, std::ostream* os) {
    *os << Name(row);
}

class LostReleaseXTest : public XDisplayFixture,
                         public testing::WithParamInterface<LostReleaseXCase> {
protected:
    bool WithWindowManager() const override { return GetParam().windowManager; }

    // The level playing with nothing over the board, and the real pointer
    // holding a stroke over three cells of the current colour.
    void HoldAStroke() {
        PlayWithTheFocus();
        ASSERT_FALSE(HasFatalFailure());
        ChooseAStroke();
        ASSERT_FALSE(HasFatalFailure());
        PointerMove(CentreX(mCells[0]), CentreY(mCells[0]));
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(Xdotool("mousedown 1"));
        ASSERT_TRUE(StepUntilReal([]() { return Board()->mHasPress; })) << "the press did not come";
        for (const size_t held : {size_t{2}, size_t{3}}) {
            const MosaicItem_t* cell = mCells[held - 1];
            PointerMove(CentreX(cell), CentreY(cell));
            ASSERT_FALSE(HasFatalFailure());
            ASSERT_TRUE(StepUntilReal([this, held]() {
                return layouttest::NumbersShown(*mLayout) == static_cast<int>(held);
            })) << "the stroke did not reach cell "
                << held;
        }
    }

    // The button is let go where the game does not see it, and the X server
    // says so.
    void LetGoAway(Away away) {
        if (away == Away::OnAnotherWindow) {
            XSelectInput(mX, mOther, ButtonReleaseMask);
            ASSERT_TRUE(FocusTo(mOther));
            ASSERT_TRUE(StepUntilReal(PauseShown)) << "no focus loss seen";
            // SDL lets its pointer capture go as it reports the loss; the
            // request leaves with a later read of its queue.
            Steps(30);
            // Without a window manager the game's full-screen window lies over
            // the other one; openbox takes the game out of the full-screen
            // layer once it has lost the focus, and raises the other window
            // when asked.
            XRaiseWindow(mX, mOther);
            XSync(mX, False);
            ASSERT_TRUE(Xdotool("mousemove --window " + std::to_string(mOther) + " 100 100"));
            ASSERT_TRUE(korvtest::WaitReal(
                [this]() { return QueryRealPointer().under == TopLevelOf(mOther); }, 10.0))
                << "the other window is not under the pointer";
            ASSERT_TRUE(Xdotool("mouseup 1"));
            XEvent release;
            ASSERT_TRUE(korvtest::WaitReal(
                [this, &release]() {
                    return XCheckTypedWindowEvent(mX, mOther, ButtonRelease, &release) != 0;
                },
                10.0))
                << "the release did not reach the other window";
        } else {
            if (WithWindowManager()) {
                ASSERT_TRUE(Xdotool("windowminimize " + std::to_string(GameWindow())));
            } else {
                XUnmapWindow(mX, GameWindow());
                XSync(mX, False);
            }
            ASSERT_TRUE(StepUntilReal([this]() { return PauseShown() && !Viewable(GameWindow()); }))
                << "the window did not go away with the focus";
            Steps(30);
            ASSERT_TRUE(Xdotool("mouseup 1"));
        }
        ASSERT_TRUE(korvtest::WaitReal([this]() { return QueryRealPointer().buttons == 0; }, 10.0))
            << "the X server still holds a button";
        Steps(30);
    }

    // The player comes back to the game.
    void ComeBack(Away away, Back back) {
        const std::string activate = "windowactivate " + std::to_string(GameWindow());
        if (back == Back::ByTheSystem) {
            ComeBackByTheSystem();
            return;
        }
        if (away == Away::WhileHidden) {
            // The window must be back on the screen to be clicked. A player
            // restores a minimized window from a task bar or by Alt+Tab,
            // which openbox does by activating it, the focus with it; without
            // a window manager the game's window is mapped again and the
            // focus stays where it went.
            if (WithWindowManager()) {
                ASSERT_TRUE(Xdotool(activate));
            } else {
                XMapWindow(mX, GameWindow());
                XSync(mX, False);
            }
            ASSERT_TRUE(korvtest::WaitReal([this]() { return Viewable(GameWindow()); }, 10.0));
            ASSERT_TRUE(StepUntilReal([]() {
                return (SDL_GetWindowFlags(gMainWindow) &
                        (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) == 0;
            })) << "the game did not see its window back";
        }
        PointerClick(kBesideTheBoardX, kBesideTheBoardY);
        EXPECT_TRUE(StepUntilReal([]() { return !PauseShown(); }, 5.0))
            << "the click on the window left the pause up";
    }

    // The player's first stroke after the return, pressed on the first of
    // the lost stroke's cells and moved to the second before a frame reads
    // either (the X server has both before the next frame runs): it paints
    // both cells and nothing else, as any stroke does. A tip the way back
    // brought (a click back read as the player's own is a move) is put away
    // first: a stroke on it would read it.
    void ExpectAQuickStrokePaintsBothCells() {
        HideTip();
        const int number = mLayout->GetColorRecord(mLayout->mCurrentColor)->mColor;
        MosaicItem_t* first = mCells[0];
        MosaicItem_t* second = mCells[1];
        PointerMove(CentreX(first), CentreY(first));
        ASSERT_FALSE(HasFatalFailure());
        const std::vector<int> before = layouttest::Marks(*mLayout);
        ASSERT_TRUE(Xdotool("mousedown 1 " + MoveOnTheGame(CentreX(second), CentreY(second))));
        ASSERT_TRUE(korvtest::WaitReal(
            [this, second]() {
                const RealPointerState pointer = QueryRealPointer();
                return (pointer.buttons & Button1Mask) != 0 &&
                       std::abs(pointer.x - CentreX(second)) <= 1 &&
                       std::abs(pointer.y - CentreY(second)) <= 1;
            },
            10.0))
            << "the X server did not take the press and the move";
        Step();
        ASSERT_TRUE(Xdotool("mouseup 1"));
        StepUntilReal([second, number]() { return second->mRecorded.mColor == number; }, 5.0);
        Steps(10);
        EXPECT_EQ(first->mRecorded.mColor, number) << "the stroke lost the cell it was pressed on";
        EXPECT_EQ(second->mRecorded.mColor, number) << "the stroke did not paint";
        EXPECT_EQ(layouttest::CellsChanged(before, layouttest::Marks(*mLayout)), 2);
        ExpectNoMistakeAndNoPress(*mLayout);
    }
};

// Every way away and back, with and without a window manager.
inline std::vector<LostReleaseXCase> EveryWayAwayAndBack() {
    std::vector<LostReleaseXCase> rows;
    for (const bool windowManager : {false, true}) {
        for (const Away away : {Away::OnAnotherWindow, Away::WhileHidden}) {
            for (const Back back : {Back::ByAClickBesideTheBoard, Back::ByTheSystem}) {
                rows.push_back({away, back, windowManager});
            }
        }
    }
    return rows;
}

// Every way away; the player comes back by the system.
inline std::vector<LostReleaseXCase> EveryWayAway() {
    std::vector<LostReleaseXCase> rows = EveryWayAwayAndBack();
    std::erase_if(rows, [](const LostReleaseXCase& row) { return row.back != Back::ByTheSystem; });
    return rows;
}

} // namespace korvtest
