// A press the colour tip hands on to the level beside its box, held when the
// focus goes: Hint or the HUD's Menu let go under the pause box, on the
// control or carried off it, fires nothing, and the tip stays up unread;
// held through the return, the control and the tip act as with no pause. A
// stroke handed on to the board and let go under the box paints what it
// covered when the focus went, and leaves the tip unread too.
#include "engine/gui/Button.h"
#include "engine/gui/TutorialWindow.h"
#include "tests/app/FocusPauseSupport.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace {

constexpr const char* kColourTip = "TipChangeColor";

enum class Control { Hint, Menu };
// Where and when the control is let go: during the pause (on it or carried
// off it) or after the return.
enum class Way {
    OffDuringThePause,
    OnDuringThePause,
    OffAfterTheReturn,
    OnAfterTheReturn,
    OffAndBackUnderThePause
};

const char* Name(Control control) {
    return control == Control::Hint ? "Hint" : "Menu";
}

const char* Name(Way way) {
    switch (way) {
    case Way::OffDuringThePause:
        return "CarriedOffAndLetGoDuringThePause";
    case Way::OnDuringThePause:
        return "LetGoOnItDuringThePause";
    case Way::OffAfterTheReturn:
        return "HeldThroughTheReturnThenCarriedOff";
    case Way::OnAfterTheReturn:
        return "HeldThroughTheReturnThenLetGoOnIt";
    case Way::OffAndBackUnderThePause:
        return "CarriedOffAndBackUnderThePauseThenLetGoOnIt";
    }
    return "?";
}

void PrintTo(Control control, std::ostream* os) {
    *os << Name(control);
}
void PrintTo(Way way, std::ostream* os) {
    *os << Name(way);
}

using Row = std::tuple<Control, Way>;

class TipThroughThePauseTest : public korvtest::FocusPauseFixture {
protected:
    // A new expert player on The Lighthouse, its help page closed by its
    // button: the colour tip comes and is left up, at rest.
    void OpenTheLevelUnderTheColourTip() {
        StartAtTheLighthouse();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(StepUntil([]() { return ShownDialog(WINDOW_ID_HELP) != nullptr; }, 300));
        Click(ChildWithId(ShownDialog(WINDOW_ID_HELP), 2));
        ASSERT_TRUE(StepUntil([]() { return ColourTipUp(); }, 300))
            << "the colour tip did not come";
    }

    // The colour tip is up, at rest, and the player has not read it.
    static bool ColourTipUp() {
        const TMyTutorialWindow* tip = TMyTutorialWindow::Peek();
        return tip && tip->mVisible && tip->mAlpha == 1.0f && tip->GetState() == FLY_STATE_SHOWN &&
               tip->GetCurrentKey() == kColourTip && !Read();
    }
    static bool Read() { return TUserInfo::Instance()->HasPair("IHelpShown", kColourTip); }
    static bool GameMenuOpen() {
        return ShownDialog(WINDOW_ID_GAME_MENU) != nullptr ||
               Manager()->FindWindowById(WINDOW_ID_GAME_MENU) != nullptr;
    }

    // The point lies beside the tip's box, and a press there goes to the tip.
    void ExpectHandedOnByTheTip(int x, int y) {
        ASSERT_FALSE(OnTheTipsBox(x, y)) << "the point lies on the tip's box";
        int lx = 0;
        int ly = 0;
        ASSERT_EQ(Manager()->FindWindowAt(x, y, lx, ly),
                  static_cast<TMyWindow*>(TMyTutorialWindow::Peek()))
            << "the press would not go through the tip";
    }

    // The button pressed at (x, y) and the focus lost with it held.
    void PressAndLoseTheFocus(int x, int y) {
        MoveTo(x, y);
        PushButton(x, y, true);
        Step();
        ASSERT_EQ(Manager()->GetPressed(), static_cast<TMyWindow*>(TMyTutorialWindow::Peek()))
            << "the press did not go to the tip";
        Focus(SDL_WINDOWEVENT_FOCUS_LOST);
        Steps(10);
        ASSERT_NE(Manager()->FindWindowById(WINDOW_ID_PAUSE), nullptr);
    }
};

class HandedOnControlTest : public TipThroughThePauseTest,
                            public testing::WithParamInterface<Row> {};

TEST_P(HandedOnControlTest, FiresOnlyWhenLetGoOverItAfterTheReturn) {
    const auto [control, way] = GetParam();
    OpenTheLevelUnderTheColourTip();
    ASSERT_FALSE(HasFatalFailure());
    TBoardMahjong* board = Board();
    TMyButton* button =
        control == Control::Hint ? board->mHud.mHintButton : board->mHud.mMenuButton;
    ASSERT_NE(button, nullptr);
    int x = 0;
    int y = 0;
    CentreOf(button, x, y);
    ExpectHandedOnByTheTip(x, y);
    ASSERT_FALSE(HasFatalFailure());
    const int32_t hints = board->mHintsUsed;
    const std::vector<int> cells = CellColours();
    ASSERT_FALSE(GameMenuOpen());

    PressAndLoseTheFocus(x, y);
    ASSERT_FALSE(HasFatalFailure());
    const bool offIt = way == Way::OffDuringThePause || way == Way::OffAfterTheReturn;
    const int letGoX = offIt ? kBesideTheBoardX : x;
    const int letGoY = offIt ? kBesideTheBoardY : y;
    const auto expectNothingFired = [&](const char* when) {
        EXPECT_EQ(board->mHintsUsed, hints) << "a hint was spent, " << when;
        EXPECT_FALSE(GameMenuOpen()) << "the game menu opened, " << when;
        EXPECT_EQ(CellColours(), cells) << "a cell was worked, " << when;
    };
    const bool duringThePause = way == Way::OffDuringThePause || way == Way::OnDuringThePause;
    if (duringThePause) {
        MoveTo(letGoX, letGoY);
        PushButton(letGoX, letGoY, false);
        Step();
        Steps(30);
        expectNothingFired("let go under the pause box");
        EXPECT_TRUE(ColourTipUp()) << "the release read or closed the tip under the pause box";
        EXPECT_NE(Manager()->FindWindowById(WINDOW_ID_PAUSE), nullptr) << "the pause ended";
        Focus(SDL_WINDOWEVENT_FOCUS_GAINED);
        Steps(240);
        expectNothingFired("after the return");
        EXPECT_TRUE(ColourTipUp()) << "the tip went after the return";
        EXPECT_FALSE(button->mPressed) << "the control kept the press";
    } else {
        if (way == Way::OffAndBackUnderThePause) {
            // As a drag off a button and back: its press is gone.
            MoveTo(kBesideTheBoardX, kBesideTheBoardY);
            MoveTo(x, y);
        }
        Focus(SDL_WINDOWEVENT_FOCUS_GAINED);
        Steps(10);
        ASSERT_EQ(Manager()->FindWindowById(WINDOW_ID_PAUSE), nullptr);
        ASSERT_TRUE(ColourTipUp());
        MoveTo(letGoX, letGoY);
        PushButton(letGoX, letGoY, false);
        Step();
        // Long enough for the menu to fly in.
        Steps(240);
        if (way == Way::OnAfterTheReturn) {
            EXPECT_EQ(board->mHintsUsed, hints + (control == Control::Hint ? 1 : 0));
            EXPECT_EQ(GameMenuOpen(), control == Control::Menu);
            EXPECT_EQ(CellColours(), cells);
        } else {
            expectNothingFired("carried off after the return");
        }
        // As with no pause, the release read the tip.
        EXPECT_TRUE(Read()) << "the release after the return did not read the tip";
        return;
    }

    // Then the tip behaves as with a normal click: a click on the control
    // acts on it once and reads the tip.
    Click(button);
    Steps(240);
    EXPECT_EQ(board->mHintsUsed, hints + (control == Control::Hint ? 1 : 0));
    EXPECT_EQ(GameMenuOpen(), control == Control::Menu);
    EXPECT_TRUE(Read()) << "the click after the return did not read the tip";
}

std::vector<Row> EveryControlAndWay() {
    std::vector<Row> rows;
    for (const Control control : {Control::Hint, Control::Menu}) {
        for (const Way way : {Way::OffDuringThePause, Way::OnDuringThePause, Way::OffAfterTheReturn,
                              Way::OnAfterTheReturn, Way::OffAndBackUnderThePause}) {
            rows.emplace_back(control, way);
        }
    }
    return rows;
}

INSTANTIATE_TEST_SUITE_P(FocusLoss, HandedOnControlTest, testing::ValuesIn(EveryControlAndWay()),
                         [](const testing::TestParamInfo<Row>& row) {
                             return std::string(Name(std::get<0>(row.param))) + "_" +
                                    Name(std::get<1>(row.param));
                         });

// A stroke over two cells handed on to the board by the tip, the focus lost
// with it held, carried off under the pause box and let go there: the two
// cells are painted, nothing else, and the tip stays up unread.
TEST_F(TipThroughThePauseTest, AStrokeLetGoUnderThePauseBoxPaintsWhatItCoveredAndLeavesTheTip) {
    OpenTheLevelUnderTheColourTip();
    ASSERT_FALSE(HasFatalFailure());
    MosaicLayout_t* layout = Board()->GetLayout();
    const int number = layout->GetColorRecord(layout->mCurrentColor)->mColor;
    const std::vector<MosaicItem_t*> cells = CellsInARow(*layout, number, 2);
    ASSERT_EQ(cells.size(), 2u);
    for (const MosaicItem_t* cell : cells) {
        ExpectHandedOnByTheTip(CentreX(cell), CentreY(cell));
        ASSERT_FALSE(HasFatalFailure());
    }
    const std::vector<int> before = layouttest::Marks(*layout);

    MoveTo(CentreX(cells[0]), CentreY(cells[0]));
    PushButton(CentreX(cells[0]), CentreY(cells[0]), true);
    Step();
    MoveTo(CentreX(cells[1]), CentreY(cells[1]));
    Step();
    ASSERT_TRUE(Board()->mHasPress) << "the tip did not hand the stroke on";
    Focus(SDL_WINDOWEVENT_FOCUS_LOST);
    Steps(10);
    MoveTo(kBesideTheBoardX, kBesideTheBoardY);
    PushButton(kBesideTheBoardX, kBesideTheBoardY, false);
    Step();
    Steps(30);
    EXPECT_EQ(cells[0]->mRecorded.mColor, number) << "the stroke painted nothing";
    EXPECT_EQ(cells[1]->mRecorded.mColor, number) << "the stroke stopped short";
    EXPECT_EQ(layouttest::CellsChanged(before, layouttest::Marks(*layout)), 2);
    ExpectNoMistakeAndNoPress(*layout);
    EXPECT_TRUE(ColourTipUp()) << "the release read or closed the tip under the pause box";

    Focus(SDL_WINDOWEVENT_FOCUS_GAINED);
    Steps(30);
    EXPECT_TRUE(ColourTipUp()) << "the tip went after the return";
}

} // namespace
