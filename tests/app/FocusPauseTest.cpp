// Focus loss and regain on a running level, through the real start-up, frame
// loop and window manager: the dialogs that froze the board keep it frozen
// through the blip, and the pause window ends by a click on the game's window
// or by Space and Escape, whether or not a window manager gives the focus back.
// A stroke whose button was let go outside the game is over when the player
// comes back.
#include "app/ShellHooks.h"
#include "engine/gui/TutorialWindow.h"
#include "tests/app/FocusPauseSupport.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <tuple>
#include <vector>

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
// the pause paints nothing and the next click paints, also after a key.
enum class End { ClickAlone, GainThenClick, Space, Escape };
struct EndCase {
    End end;
    const char* name;
};

void PrintTo(const EndCase& c, std::ostream* os) {
    *os << c.name;
}

class FocusPauseEndTest : public korvtest::FocusPauseFixture,
                          public testing::WithParamInterface<EndCase> {};

TEST_P(FocusPauseEndTest, TheFocusPauseEndsByAClickSpaceOrEscape) {
    PlayTheLighthouse();
    ASSERT_FALSE(HasFatalFailure());
    TBoardMahjong* board = Board();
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
    switch (GetParam().end) {
    case End::ClickAlone:
        ClickCell(cell);
        break;
    case End::GainThenClick:
        ClickToReturn(cell->mX + cell->mW / 2, cell->mY + cell->mH / 2, Return::FocusThenPress);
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

    // The first click after the pause paints, also after a key ended it.
    ClickCell(cell);
    EXPECT_NE(cell->mColor, before) << "the next click did not paint";
    // The focus that the game asked for arrives late: it takes no click,
    // and the next click paints at once.
    Focus(SDL_WINDOWEVENT_FOCUS_GAINED);
    DismissTip();
    MosaicItem_t* next = CellToPaint();
    ASSERT_NE(next, nullptr);
    const int nextBefore = next->mColor;
    ClickCell(next);
    EXPECT_NE(next->mColor, nextBefore) << "a late focus gain ate a click";
    EXPECT_EQ(layout->mMistakes, mistakes);
}

INSTANTIATE_TEST_SUITE_P(Ways, FocusPauseEndTest,
                         testing::Values(EndCase{End::ClickAlone, "ClickAlone"},
                                         EndCase{End::GainThenClick, "GainThenClick"},
                                         EndCase{End::Space, "Space"},
                                         EndCase{End::Escape, "Escape"}),
                         [](const testing::TestParamInfo<EndCase>& row) {
                             return std::string(row.param.name);
                         });

// The player comes back by the keyboard (a window manager's Alt+Tab: the
// game sees the focus come back and no key) and clicks a cell without moving
// the pointer. A press read with the gain is the one a window manager
// passes on and paints nothing; a press read a moment later is the player's
// own and paints. The game knows only when it read them (the driver stamps
// what it queues between two steps alike, as SDL stamps what one pump
// reads): a press made well after the gain but read by one slow frame with
// it is taken for the focusing one.
struct KeyboardReturnCase {
    const char* name;
    uint32_t pressAfterMs; // when the player pressed, after the focus came back
    bool oneFrame;         // one frame reads the gain and the press
    bool paints;
};

void PrintTo(const KeyboardReturnCase& c, std::ostream* os) {
    *os << c.name;
}

class KeyboardReturnTest : public korvtest::FocusPauseFixture,
                           public testing::WithParamInterface<KeyboardReturnCase> {};

TEST_P(KeyboardReturnTest, AClickAMomentAfterTheFocusCameBackPaints) {
    const KeyboardReturnCase& c = GetParam();
    PlayTheLighthouse();
    ASSERT_FALSE(HasFatalFailure());
    Steps(60);
    DismissTip();
    MosaicItem_t* cell = CellToPaint();
    ASSERT_NE(cell, nullptr);
    const int before = cell->mColor;
    const int x = cell->mX + cell->mW / 2;
    const int y = cell->mY + cell->mH / 2;
    // The pointer rests on the cell while the player looks elsewhere.
    MoveTo(x, y);
    Focus(SDL_WINDOWEVENT_FOCUS_LOST);
    Steps(30);
    ASSERT_NE(Manager()->FindWindowById(WINDOW_ID_PAUSE), nullptr);

    SDL_Event gain{};
    gain.type = SDL_WINDOWEVENT;
    gain.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    if (c.oneFrame) {
        // Nothing ran while the player clicked: one slow frame reads the
        // gain and the press, and they carry that read's stamp.
        mNow += c.pressAfterMs;
        Push(gain);
    } else {
        Push(gain);
        const uint32_t until = mNow + c.pressAfterMs;
        while (mNow + 16 <= until) {
            Step();
        }
        mNow = until;
    }
    PushButton(x, y, true);
    PushButton(x, y, false);
    Step();
    Steps(10);
    EXPECT_EQ(Manager()->FindWindowById(WINDOW_ID_PAUSE), nullptr) << "the pause window stays";
    if (c.paints) {
        EXPECT_NE(cell->mColor, before) << "the player's click was taken for the focusing one";
    } else {
        EXPECT_EQ(cell->mColor, before) << "the click passed on with the focus painted";
    }
    EXPECT_EQ(Board()->GetLayout()->mMistakes, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Delays, KeyboardReturnTest,
    testing::Values(KeyboardReturnCase{"PressWithTheGain", 0, false, false},
                    KeyboardReturnCase{"Press200MsLater", 200, false, true},
                    KeyboardReturnCase{"Press450MsLater", 450, false, true},
                    KeyboardReturnCase{"PressWithTheGainReadLateByOneFrame", 0, true, false},
                    KeyboardReturnCase{"Press300MsLaterReadByOneSlowFrame", 300, true, false}),
    [](const testing::TestParamInfo<KeyboardReturnCase>& row) {
        return std::string(row.param.name);
    });

// Whatever lies under the pause box, the click that brings the player back
// acts on nothing: Start Over and Map on the game menu, the board's Hint
// button, the help page's Close; with the press alone (no window manager) and
// with the focus given back first and the press passed on (a window manager).
// The dialog and the level stay as they were, no hint is spent, and the next
// click acts: the button it lands on, then the first click on a cell paints.
// Each row starts from a fresh level, so one fault shows once.
enum class Under { StartOver, Map, Hint, HelpClose };
struct UnderCase {
    Under under;
    korvtest::FocusPauseFixture::Return how;
    const char* name;
};

void PrintTo(const UnderCase& c, std::ostream* os) {
    *os << c.name;
}

class FocusClickUnderTest : public korvtest::FocusPauseFixture,
                            public testing::WithParamInterface<UnderCase> {};

TEST_P(FocusClickUnderTest, TheClickThatEndsTheFocusPauseActsOnNothing) {
    const UnderCase& c = GetParam();
    PlayTheLighthouse();
    ASSERT_FALSE(HasFatalFailure());
    TBoardMahjong* board = Board();
    Steps(60);
    DismissTip();
    // What lies under the pause box.
    int32_t dialog = 0;
    TMyWindow* target = nullptr;
    if (c.under == Under::Hint) {
        TStandartRegenerateButton* hint = board->mHud.mHintButton;
        ASSERT_NE(hint, nullptr);
        hint->SetCharged();
        target = hint;
    } else {
        Click(board->mHud.mMenuButton);
        ASSERT_TRUE(StepUntil([]() { return ShownDialog(WINDOW_ID_GAME_MENU) != nullptr; }));
        dialog = WINDOW_ID_GAME_MENU;
        if (c.under == Under::HelpClose) {
            Click(ChildWithId(ShownDialog(WINDOW_ID_GAME_MENU), 2));
            ASSERT_TRUE(StepUntil([]() { return ShownDialog(WINDOW_ID_HELP) != nullptr; }));
            dialog = WINDOW_ID_HELP;
            target = ChildWithId(ShownDialog(WINDOW_ID_HELP), 2);
        } else {
            target =
                ChildWithId(ShownDialog(WINDOW_ID_GAME_MENU), c.under == Under::StartOver ? 5 : 9);
        }
    }
    ASSERT_NE(target, nullptr);
    const TLevelInfoMosaic* level = board->mLevel;
    const std::vector<int> cells = CellColours();
    const int32_t hints = board->mHintsUsed;
    const float used = board->mTimeUsed;

    Focus(SDL_WINDOWEVENT_FOCUS_LOST);
    Steps(30);
    ASSERT_NE(Manager()->FindWindowById(WINDOW_ID_PAUSE), nullptr);
    ClickToReturn(target, c.how);
    Steps(60);
    EXPECT_EQ(Manager()->FindWindowById(WINDOW_ID_PAUSE), nullptr) << "the pause window stays";
    ASSERT_TRUE(ScreenShown(WINDOW_ID_ROOM)) << "the board's screen was left";
    ASSERT_EQ(board->mLevel, level);
    ASSERT_EQ(board->mState, BOARD_PLAYING) << "the level started over";
    EXPECT_GE(board->mTimeUsed, used) << "the level started over";
    EXPECT_EQ(CellColours(), cells);
    EXPECT_EQ(board->mHintsUsed, hints) << "a hint was spent";
    if (dialog != 0) {
        ASSERT_NE(ShownDialog(dialog), nullptr) << "the dialog under the box closed";
    }

    // The next click acts on what it lands on.
    if (c.under == Under::Hint) {
        Click(target);
        EXPECT_EQ(board->mHintsUsed, hints + 1) << "the next click on Hint did nothing";
    } else if (c.under == Under::HelpClose) {
        Click(ChildWithId(ShownDialog(WINDOW_ID_HELP), 2));
        EXPECT_TRUE(
            StepUntil([]() { return Manager()->FindWindowById(WINDOW_ID_HELP) == nullptr; }, 300))
            << "the next click on Close did nothing";
    }
    if (TFlyWindow* menu = ShownDialog(WINDOW_ID_GAME_MENU)) {
        Click(ChildWithId(menu, 4)); // Continue
    }
    ASSERT_TRUE(
        StepUntil([]() { return Manager()->FindWindowById(WINDOW_ID_GAME_MENU) == nullptr; }, 300));
    Steps(30);
    DismissTip();
    MosaicItem_t* cell = CellToPaint();
    ASSERT_NE(cell, nullptr);
    const int before = cell->mColor;
    ClickCell(cell);
    EXPECT_NE(cell->mColor, before) << "the first click on a cell did not paint";
}

using Return = korvtest::FocusPauseFixture::Return;
INSTANTIATE_TEST_SUITE_P(
    Dialogs, FocusClickUnderTest,
    testing::Values(UnderCase{Under::StartOver, Return::PressAlone, "StartOverPressAlone"},
                    UnderCase{Under::StartOver, Return::FocusThenPress, "StartOverFocusFirst"},
                    UnderCase{Under::Map, Return::PressAlone, "MapPressAlone"},
                    UnderCase{Under::Map, Return::FocusThenPress, "MapFocusFirst"},
                    UnderCase{Under::Hint, Return::PressAlone, "HintPressAlone"},
                    UnderCase{Under::Hint, Return::FocusThenPress, "HintFocusFirst"},
                    UnderCase{Under::HelpClose, Return::PressAlone, "HelpClosePressAlone"},
                    UnderCase{Under::HelpClose, Return::FocusThenPress, "HelpCloseFocusFirst"}),
    [](const testing::TestParamInfo<UnderCase>& row) { return std::string(row.param.name); });

// A stroke over three cells whose button is let go over another window once
// the game has lost the focus, so no release reaches it. SDL's record keeps
// the button held: later motions report it held, and its next press is
// dropped, only the release arriving; the display server, asked, says it is
// up, and reports each press on the game's window, as X11 does. The player
// comes back by a click on the window (without a window manager the press
// alone; with one the focus first, then the press), or the system gives the
// focus back; each click is read in one frame or over two. The press is over
// by then: the lost stroke is never painted, no mistake counts, no numbers
// show while the pointer moves over the row, the click back ends the pause and
// works nothing else, and the first click on a cell after the return paints
// that cell alone.
enum class Back { ByAClickAlone, ByAClickAfterTheFocus, ByTheSystem };

struct LostReleaseCase {
    Back back;
    bool oneFrameClicks;
};

const char* const kBackNames[] = {"BackByAClickOnTheWindow", "BackByAClickAfterTheFocus",
                                  "BackByTheSystem"};

std::string Name(const LostReleaseCase& row) {
    return std::string(kBackNames[static_cast<int>(row.back)]) +
           (row.oneFrameClicks ? "ClicksReadInOneFrame" : "ClicksReadOverTwoFrames");
}

void PrintTo(const LostReleaseCase& row, std::ostream* os) {
    *os << Name(row);
}

// A desktop's display server: it tells which buttons the driver's hand
// holds, whatever SDL's record says; or, where the video driver cannot ask
// it, nothing.
class HandDisplay final : public TGameShellHooks {
public:
    explicit HandDisplay(const korvtest::TAppDriver& driver) : mDriver(driver) {}
    bool QueryHeldButtons(uint32_t& held) override {
        held = WindowButtons(mDriver.HandHolds());
        return mAnswers;
    }
    void TakeInputFocus() override {
        ++mFocusRequests;
        TGameShellHooks::TakeInputFocus();
    }
    bool mAnswers = true;
    int mFocusRequests = 0;

private:
    const korvtest::TAppDriver& mDriver;
};

class StrokeCutByAFocusLossTest : public korvtest::FocusPauseFixture {
protected:
    void SetUp() override {
        FocusPauseFixture::SetUp();
        SetShellHooks(&mDisplay);
        // A display server that can be asked reports each press on the
        // game's window too, as X11 does.
        ReportWindowPresses(true);
    }
    void TearDown() override {
        FocusPauseFixture::TearDown();
        SetShellHooks(nullptr);
    }
    // The Lighthouse playing with nothing over the board, a stroke held over
    // three cells of the current colour, and the focus lost.
    void HoldAStrokeAndLoseTheFocus() {
        PlayTheLighthouse();
        ASSERT_FALSE(HasFatalFailure());
        ChooseAStroke();
        ASSERT_FALSE(HasFatalFailure());
        MoveTo(CentreX(mCells[0]), CentreY(mCells[0]));
        PushButton(CentreX(mCells[0]), CentreY(mCells[0]), true);
        Step();
        MoveTo(CentreX(mCells[1]), CentreY(mCells[1]));
        MoveTo(CentreX(mCells[2]), CentreY(mCells[2]));
        ASSERT_EQ(layouttest::NumbersShown(*mLayout), 3) << "the held stroke shows no numbers";
        Focus(SDL_WINDOWEVENT_FOCUS_LOST);
        Steps(30);
        ASSERT_NE(Manager()->FindWindowById(WINDOW_ID_PAUSE), nullptr);
    }
    HandDisplay mDisplay{*this};
};

class LostReleaseTest : public StrokeCutByAFocusLossTest,
                        public testing::WithParamInterface<LostReleaseCase> {};

TEST_P(LostReleaseTest, TheCutStrokeNeverComesBack) {
    const LostReleaseCase row = GetParam();
    HoldAStrokeAndLoseTheFocus();
    ASSERT_FALSE(HasFatalFailure());
    LetGoUnseen();
    Steps(10);
    EXPECT_EQ(layouttest::NumbersShown(*mLayout), 0) << "the lost stroke's numbers stay up";
    EXPECT_FALSE(Board()->mHasPress) << "the board kept the press";

    // The way back: the pointer over the window, the focus given back by a
    // window manager or by the system, the click's press and release.
    const bool clicked = row.back != Back::ByTheSystem;
    if (clicked) {
        MoveTo(kBesideTheBoardX, kBesideTheBoardY);
    }
    if (row.back != Back::ByAClickAlone) {
        Focus(SDL_WINDOWEVENT_FOCUS_GAINED);
    }
    if (clicked) {
        PushButton(kBesideTheBoardX, kBesideTheBoardY, true);
        if (!row.oneFrameClicks) {
            Step();
        }
        PushButton(kBesideTheBoardX, kBesideTheBoardY, false);
        Step();
    }
    Steps(2);
    ASSERT_EQ(Manager()->FindWindowById(WINDOW_ID_PAUSE), nullptr) << "the pause did not end";
    EXPECT_EQ(layouttest::Marks(*mLayout), mBefore) << "the way back worked a cell";
    ExpectNoMistakeAndNoPress(*mLayout);

    for (const MosaicItem_t* cell : mCells) {
        MoveTo(CentreX(cell), CentreY(cell));
        EXPECT_EQ(layouttest::NumbersShown(*mLayout), 0)
            << "a move with no button held shows the lost stroke";
    }
    Steps(10);
    EXPECT_EQ(layouttest::Marks(*mLayout), mBefore) << "the lost stroke was applied";
    ExpectNoMistakeAndNoPress(*mLayout);

    // The first click on a cell after the return paints that cell alone.
    ExpectAClickPaintsOnlyItsCell(*mLayout, nullptr, [this, &row](const MosaicItem_t* cell) {
        if (row.oneFrameClicks) {
            ClickInOneFrame(CentreX(cell), CentreY(cell));
        } else {
            ClickCell(cell);
        }
    });
    Steps(10);
    ExpectNoMistakeAndNoPress(*mLayout);
    ExpectAClickPaintsOnlyItsCell(*mLayout);
}

std::vector<LostReleaseCase> EveryWayBack() {
    std::vector<LostReleaseCase> rows;
    for (Back back : {Back::ByAClickAlone, Back::ByAClickAfterTheFocus, Back::ByTheSystem}) {
        for (const bool oneFrame : {true, false}) {
            rows.push_back({back, oneFrame});
        }
    }
    return rows;
}

INSTANTIATE_TEST_SUITE_P(FocusLoss, LostReleaseTest, testing::ValuesIn(EveryWayBack()),
                         [](const testing::TestParamInfo<LostReleaseCase>& row) {
                             return Name(row.param);
                         });

// After the lost release the player clicks twice elsewhere (in another
// program, or on the desktop while the game is hidden), holding each click a
// moment with frames running: the display server reports the button down,
// but no press comes on the game's window. The game stays as it was: paused,
// its clocks still, asking for no focus, the board untouched. Back by the
// system, the player's first stroke, pressed on a cell and moved to the next
// before a frame reads either, paints both cells as any stroke does; the
// next click paints its cell alone.
TEST_F(StrokeCutByAFocusLossTest, ClicksElsewhereLeaveTheGamePaused) {
    HoldAStrokeAndLoseTheFocus();
    ASSERT_FALSE(HasFatalFailure());
    LetGoUnseen();
    Steps(10);
    ASSERT_FALSE(Board()->mHasPress);
    const Clocks before = Read();
    for (int click = 0; click < 2; ++click) {
        PressUnseen();
        Steps(6);
        LetGoUnseen();
        Steps(30);
    }
    EXPECT_NE(Manager()->FindWindowById(WINDOW_ID_PAUSE), nullptr)
        << "a click elsewhere ended the pause";
    const Clocks after = Read();
    EXPECT_EQ(after.used, before.used) << "time used ran while the game was paused";
    EXPECT_EQ(after.countdown, before.countdown) << "the countdown ran while the game was paused";
    EXPECT_EQ(after.label, before.label);
    EXPECT_EQ(mDisplay.mFocusRequests, 0) << "a click elsewhere took the focus";
    EXPECT_EQ(layouttest::Marks(*mLayout), mBefore) << "a click elsewhere worked a cell";
    ExpectNoMistakeAndNoPress(*mLayout);

    Focus(SDL_WINDOWEVENT_FOCUS_GAINED);
    Steps(10);
    ASSERT_EQ(Manager()->FindWindowById(WINDOW_ID_PAUSE), nullptr);
    const int number = mLayout->GetColorRecord(mLayout->mCurrentColor)->mColor;
    MoveTo(CentreX(mCells[0]), CentreY(mCells[0]));
    PushButton(CentreX(mCells[0]), CentreY(mCells[0]), true);
    PushMotion(CentreX(mCells[1]), CentreY(mCells[1]));
    Step();
    PushButton(CentreX(mCells[1]), CentreY(mCells[1]), false);
    Step();
    Steps(10);
    EXPECT_EQ(mCells[0]->mRecorded.mColor, number) << "the stroke lost the cell it was pressed on";
    EXPECT_EQ(mCells[1]->mRecorded.mColor, number);
    EXPECT_EQ(layouttest::CellsChanged(mBefore, layouttest::Marks(*mLayout)), 2);
    ExpectNoMistakeAndNoPress(*mLayout);
    ExpectAClickPaintsOnlyItsCell(*mLayout);
}

// The stroke's release does reach the game: during the pause (the pointer
// back over the window), or once the game is back with the button still
// held. It paints what the stroke covered, whether or not the display
// server can be asked.
class StrokeEndedInTheGameTest : public StrokeCutByAFocusLossTest,
                                 public testing::WithParamInterface<std::tuple<bool, bool>> {};

TEST_P(StrokeEndedInTheGameTest, TheReleasePaintsTheStroke) {
    const auto [duringThePause, displayAsked] = GetParam();
    mDisplay.mAnswers = displayAsked;
    ReportWindowPresses(displayAsked);
    HoldAStrokeAndLoseTheFocus();
    ASSERT_FALSE(HasFatalFailure());
    const MosaicItem_t* last = mCells.back();
    if (!duringThePause) {
        Focus(SDL_WINDOWEVENT_FOCUS_GAINED);
        Steps(10);
        ASSERT_EQ(Manager()->FindWindowById(WINDOW_ID_PAUSE), nullptr);
        EXPECT_TRUE(Board()->mHasPress) << "the stroke still held was called off";
    }
    PushButton(CentreX(last), CentreY(last), false);
    Step();
    const auto hintTipUp = []() {
        const TMyTutorialWindow* tip = TMyTutorialWindow::Peek();
        return tip && tip->mVisible && tip->mAlpha > 0.0f && tip->GetCurrentKey() == "TipHint";
    };
    if (duringThePause) {
        // The stroke brings the first move's tip, which nobody reads while
        // the game is paused: it waits for the player.
        Steps(30);
        EXPECT_FALSE(hintTipUp()) << "a tip came up while the game was paused";
        Focus(SDL_WINDOWEVENT_FOCUS_GAINED);
    }
    EXPECT_TRUE(StepUntil(hintTipUp, 60)) << "the tip due did not come";
    Steps(10);
    for (const MosaicItem_t* cell : mCells) {
        EXPECT_EQ(cell->mRecorded.mColor, cell->mSolution) << "the stroke did not paint";
    }
    EXPECT_EQ(layouttest::CellsChanged(mBefore, layouttest::Marks(*mLayout)), 3);
    ExpectNoMistakeAndNoPress(*mLayout);
    ExpectAClickPaintsOnlyItsCell(*mLayout);
}

INSTANTIATE_TEST_SUITE_P(FocusLoss, StrokeEndedInTheGameTest,
                         testing::Combine(testing::Bool(), testing::Bool()),
                         [](const testing::TestParamInfo<std::tuple<bool, bool>>& row) {
                             return std::string(std::get<0>(row.param) ? "DuringThePause"
                                                                       : "AfterTheReturn") +
                                    (std::get<1>(row.param) ? "TheDisplayAsked" : "NoDisplayToAsk");
                         });

// A stroke held through the focus loss works nothing more under the pause
// box: a right drag carried over cells of the current colour fills none and
// counts no mistake, and a left stroke's line stays as it was when the focus
// went; let go over the game, during the pause or after the return, each
// does what it did before the loss. The first click after paints its cell.
struct ThroughThePauseCase {
    korvtest::AppDriverTest::HeldStroke stroke;
    bool letGoPaused;
};

std::string Name(const ThroughThePauseCase& row) {
    return std::string(row.stroke == korvtest::AppDriverTest::HeldStroke::RightDrag ? "RightDrag"
                                                                                    : "LeftLine") +
           (row.letGoPaused ? "LetGoDuringThePause" : "LetGoAfterTheReturn");
}

void PrintTo(const ThroughThePauseCase& row, std::ostream* os) {
    *os << Name(row);
}

std::vector<ThroughThePauseCase> EveryHeldStroke() {
    std::vector<ThroughThePauseCase> rows;
    for (const auto stroke : {korvtest::AppDriverTest::HeldStroke::RightDrag,
                              korvtest::AppDriverTest::HeldStroke::LeftLine}) {
        for (const bool letGoPaused : {true, false}) {
            rows.push_back({stroke, letGoPaused});
        }
    }
    return rows;
}

class StrokeThroughThePauseTest : public korvtest::FocusPauseFixture,
                                  public testing::WithParamInterface<ThroughThePauseCase> {};

TEST_P(StrokeThroughThePauseTest, MovesUnderThePauseBoxWorkNoCell) {
    PlayTheLighthouse();
    ASSERT_FALSE(HasFatalFailure());
    Steps(60);
    DismissTip();
    StrokeThroughThePause(*Board()->GetLayout(), GetParam().stroke, GetParam().letGoPaused);
    ASSERT_FALSE(HasFatalFailure());
    DismissTip();
    ExpectAClickPaintsOnlyItsCell(*Board()->GetLayout());
}

INSTANTIATE_TEST_SUITE_P(FocusLoss, StrokeThroughThePauseTest, testing::ValuesIn(EveryHeldStroke()),
                         [](const testing::TestParamInfo<ThroughThePauseCase>& row) {
                             return Name(row.param);
                         });

} // namespace
