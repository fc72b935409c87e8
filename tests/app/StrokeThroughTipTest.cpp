// A stroke painted while a tip is up, in the whole game driven by pointer
// input: the tip hands the press and the release on to the board, and the
// board hears the stroke once. Two strokes of two or more right cells within
// five seconds bring the bonus-time pop-up; one stroke never does. A stroke
// let go off the board paints what it covered, tip or no tip, also on the
// tip's own box, and the control it ends over is not worked. A stroke whose
// release the board never hears leaves no press behind: a press the board
// did not take works no cell. A chord while a stroke is held ends the
// stroke unapplied and is a right click of its own. A right stroke let go
// off the cells marks the cell it began on as well as those it passed.
#include "engine/gui/MyImage.h"
#include "engine/gui/TutorialWindow.h"
#include "engine/gui/WindowTypes.h"
#include "game/mosaic/BoardMahjong.h"
#include "game/mosaic/MosaicItem.h"
#include "game/mosaic/MosaicLayout.h"
#include "game/screens/MapWindow.h"
#include "game/screens/UserInfo.h"
#include "tests/app/AppDriverSupport.h"
#include "tests/mosaic/LayoutTestSupport.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

using layouttest::CellsChanged;
using layouttest::Marks;
using layouttest::NumbersShown;

class StrokeThroughTipTest : public korvtest::AppDriverTest {
protected:
    // A new player on the first level (OpenTheFirstLevelUnderTheColourTip),
    // "TipChangeColor" left up or read and gone.
    void OpenTheFirstLevelWithTheColourTip(bool tipUp) {
        OpenTheFirstLevelUnderTheColourTip();
        ASSERT_FALSE(HasFatalFailure());
        if (!tipUp) {
            DismissTip();
            ASSERT_TRUE(StepUntil([]() { return ShownTip() == nullptr; }, 120));
        }
    }
    // After a right release: no numbers and no press left, the level still
    // playing, "TipChangeColor" (if it was up) read by the release and gone,
    // and the next click paints only its own cell.
    void ExpectTheRightReleaseDone(bool tipUp) {
        TBoardMahjong* board = TBoardMahjong::Instance();
        EXPECT_EQ(layouttest::NumbersShown(*mLayout), 0) << "stroke numbers stayed on the cells";
        EXPECT_FALSE(board->mHasPress) << "the board kept a press";
        EXPECT_EQ(board->mState, BOARD_PLAYING);
        if (tipUp) {
            EXPECT_TRUE(TUserInfo::Instance()->HasPair("IHelpShown", "TipChangeColor"))
                << "the right release did not read the tip";
            ASSERT_TRUE(StepUntil([]() { return ShownTip() == nullptr; }, 120));
        }
        ExpectAClickPaintsOnlyItsCell(*mLayout);
    }
    // A new player on the first level, its help page closed by its button:
    // "TipChangeColor" comes and is left up.
    void OpenTheFirstLevelUnderTheColourTip() {
        StartNewPlayerToMap(2, "Liv");
        Steps(120);
        DismissTip();
        auto* map = dynamic_cast<TMapWindow*>(TopScreen());
        ASSERT_NE(map, nullptr);
        const TMapRect marker = map->GetMarkers()[0]->mRect;
        Click(marker.x + marker.w / 2, marker.y + marker.h / 2);
        ASSERT_TRUE(StepUntil([]() { return ScreenShown(WINDOW_ID_ROOM); }));
        TBoardMahjong* board = TBoardMahjong::Instance();
        ASSERT_TRUE(StepUntil([board]() { return board->mState == BOARD_PLAYING; }, 2000));
        mLayout = board->GetLayout();
        MosaicLayout_t* layout = mLayout;
        ASSERT_TRUE(StepUntil([layout]() { return layout->mAppearState == 2; }, 1200));
        WaitForLevelTips();
        ASSERT_NE(ShownDialog(WINDOW_ID_HELP), nullptr);
        Click(ChildWithId(ShownDialog(WINDOW_ID_HELP), 2));
        ASSERT_TRUE(StepUntil(
            []() {
                TMyTutorialWindow* tip = TMyTutorialWindow::Peek();
                return tip && tip->mVisible && tip->mAlpha == 1.0f &&
                       tip->GetCurrentKey() == "TipChangeColor";
            },
            300));
    }
    // A stroke from one cell to its neighbour in the row.
    void Stroke(const MosaicItem_t* from, const MosaicItem_t* to) {
        MoveTo(CentreX(from), CentreY(from));
        PushButton(CentreX(from), CentreY(from), true);
        Step();
        MoveTo(CentreX(to), CentreY(to));
        PushButton(CentreX(to), CentreY(to), false);
        Step();
    }
    // The first pair of neighbours in a row, both of the colour, unpainted
    // and on no tip's box.
    static std::pair<MosaicItem_t*, MosaicItem_t*> NeighboursOf(MosaicLayout_t* layout,
                                                                int number) {
        const std::vector<MosaicItem_t*> pair = CellsInARow(*layout, number, 2);
        if (pair.empty()) {
            return {nullptr, nullptr};
        }
        return {pair[0], pair[1]};
    }

    // The tip is up and at rest.
    static TMyTutorialWindow* ShownTip() {
        TMyTutorialWindow* tip = TMyTutorialWindow::Peek();
        return tip && tip->mVisible && tip->mAlpha == 1.0f ? tip : nullptr;
    }
    // A point on the tip's box that lies on no cell of the board.
    bool PointOnTheBox(int& x, int& y) const {
        TMyTutorialWindow* tip = ShownTip();
        if (!tip) {
            return false;
        }
        for (int py = tip->GetY() + 4; py < tip->GetY() + tip->mHeight - 4; py += 6) {
            for (int px = tip->GetX() + 4; px < tip->GetX() + tip->mWidth - 4; px += 6) {
                if (!mLayout->FindCellAt(px, py)) {
                    x = px;
                    y = py;
                    return true;
                }
            }
        }
        return false;
    }
    MosaicLayout_t* mLayout = nullptr;
};

TEST_F(StrokeThroughTipTest, AStrokeUnderATipCountsOnceForTheTimeBonus) {
    OpenTheFirstLevelUnderTheColourTip();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(TUserInfo::Instance()->GetRireraVettings().mShowBonusTime);
    TBoardMahjong* board = TBoardMahjong::Instance();
    MosaicLayout_t* layout = mLayout;

    const int number = layout->GetColorRecord(layout->mCurrentColor)->mColor;
    auto [a, b] = NeighboursOf(layout, number);
    ASSERT_NE(a, nullptr);
    Stroke(a, b);
    EXPECT_EQ(a->mColor, number);
    EXPECT_EQ(b->mColor, number);
    EXPECT_EQ(board->mEffects.mComboCount, 1);
    EXPECT_TRUE(board->mEffects.mBonusTime == nullptr) << "one stroke brought the time bonus";

    // A second such stroke at once: now the bonus comes.
    auto [c, d] = NeighboursOf(layout, number);
    ASSERT_NE(c, nullptr);
    Stroke(c, d);
    EXPECT_TRUE(board->mEffects.mBonusTime != nullptr);
}

// A stroke over two cells of the current colour, carried on past the board
// and let go there: beside it on nothing, over a colour button, over Hint or
// over the menu button, or, with the tip up, on the tip's own box beside the
// cells. With the colour tip up or put away first, the two cells are
// painted, no stroke numbers stay, and the control under the release is not
// worked: the colour stays, no hint is used, the menu stays shut. A release
// on the box reads the tip all the same.
enum class LetGo { Beside, Colour, Hint, Menu, TipBox };

struct OvershootCase {
    bool tipUp;
    LetGo at;
};

const char* const kLetGoNames[] = {"Beside", "OverAColour", "OverHint", "OverTheMenuButton",
                                   "OnTheTipsBox"};

std::string Name(const OvershootCase& row) {
    return std::string(row.tipUp ? "TipUp" : "NoTip") + kLetGoNames[static_cast<int>(row.at)];
}

void PrintTo(const OvershootCase& row, std::ostream* os) {
    *os << Name(row);
}

class StrokeOffTheBoardTest : public StrokeThroughTipTest,
                              public testing::WithParamInterface<OvershootCase> {};

TEST_P(StrokeOffTheBoardTest, AStrokeLetGoOffTheBoardPaintsWhatItCovered) {
    const OvershootCase row = GetParam();
    OpenTheFirstLevelUnderTheColourTip();
    ASSERT_FALSE(HasFatalFailure());
    TBoardMahjong* board = TBoardMahjong::Instance();
    if (!row.tipUp) {
        DismissTip();
        ASSERT_TRUE(StepUntil(
            []() {
                TMyTutorialWindow* tip = TMyTutorialWindow::Peek();
                return !tip || !tip->mVisible || tip->mAlpha == 0.0f;
            },
            120));
    }
    ASSERT_GE(mLayout->GetColorCount(), 2);
    const int colour = mLayout->mCurrentColor;
    const int number = mLayout->GetColorRecord(colour)->mColor;
    auto [a, b] = NeighboursOf(mLayout, number);
    ASSERT_NE(a, nullptr);

    int x = kBesideTheBoardX;
    int y = kBesideTheBoardY;
    TMyWindow* over = nullptr;
    switch (row.at) {
    case LetGo::Beside:
        break;
    case LetGo::Colour:
        over = board->mHud.mColourImages.at(colour == 0 ? 1 : 0);
        break;
    case LetGo::Hint:
        over = board->mHud.mHintButton;
        break;
    case LetGo::Menu:
        over = board->mHud.mMenuButton;
        break;
    case LetGo::TipBox:
        ASSERT_TRUE(PointOnTheBox(x, y)) << "the tip's box lies all over cells";
        break;
    }
    if (over) {
        CentreOf(over, x, y);
    }
    int windowX = -1;
    int windowY = -1;
    TMyWindow* under = Manager()->FindWindowAt(x, y, windowX, windowY);
    if (row.tipUp) {
        TMyTutorialWindow* tip = ShownTip();
        ASSERT_NE(tip, nullptr);
        ASSERT_EQ(under, tip) << "the release would not go through the tip";
        ASSERT_EQ(OnTheTipsBox(x, y), row.at == LetGo::TipBox)
            << "the release would fall on the tip's own box, or beside it";
        ASSERT_FALSE(OnTheTipsBox(CentreX(a), CentreY(a)) || OnTheTipsBox(CentreX(b), CentreY(b)))
            << "the stroke would begin on the tip's box";
    } else {
        ASSERT_EQ(under, over ? over : static_cast<TMyWindow*>(board->mHud.mHost));
    }
    const int32_t hints = board->mHintsUsed;

    const int ax = CentreX(a);
    const int ay = CentreY(a);
    MoveTo(ax, ay);
    PushButton(ax, ay, true);
    Step();
    MoveTo(CentreX(b), CentreY(b));
    MoveTo(x, y);
    PushButton(x, y, false);
    Step();
    Steps(30);

    EXPECT_EQ(a->mColor, number) << "the stroke painted nothing";
    EXPECT_EQ(b->mColor, number) << "the stroke stopped short";
    EXPECT_EQ(NumbersShown(*mLayout), 0) << "the stroke's numbers stayed on the cells";
    EXPECT_FALSE(board->mHasPress) << "the board kept the stroke's press";
    if (row.tipUp) {
        EXPECT_TRUE(TUserInfo::Instance()->HasPair("IHelpShown", "TipChangeColor"))
            << "the release did not read the tip";
    }
    EXPECT_EQ(mLayout->mMistakes, 0);
    EXPECT_EQ(mLayout->mCurrentColor, colour) << "the colour under the release was picked";
    EXPECT_EQ(board->mHintsUsed, hints) << "the release over Hint gave a hint";
    EXPECT_EQ(ShownDialog(WINDOW_ID_GAME_MENU), nullptr) << "the release opened the menu";
    EXPECT_EQ(Manager()->FindWindowById(WINDOW_ID_GAME_MENU), nullptr);
    EXPECT_EQ(board->mState, BOARD_PLAYING);
}

std::vector<OvershootCase> EveryOvershoot() {
    std::vector<OvershootCase> rows;
    for (const bool tipUp : {true, false}) {
        for (LetGo at : {LetGo::Beside, LetGo::Colour, LetGo::Hint, LetGo::Menu}) {
            rows.push_back({tipUp, at});
        }
    }
    rows.push_back({true, LetGo::TipBox});
    return rows;
}

INSTANTIATE_TEST_SUITE_P(Overshoot, StrokeOffTheBoardTest, testing::ValuesIn(EveryOvershoot()),
                         [](const testing::TestParamInfo<OvershootCase>& row) {
                             return Name(row.param);
                         });

// A stroke the board took whose release did not end it: let go on the tip's
// own box (the tip up), or broken off by a chord, the right button pressed
// on the tile-look preview while the left is held, whose left release the
// window manager drops (no tip). Let go on the box, the stroke paints what
// it covered; broken off, it ends unapplied. Either way it leaves no press
// and no numbers behind, and what the player does next works the cells only
// when the board took its press: a right drag from the preview over two
// unpainted cells of the colour marks nothing and counts no mistake; a left
// drag from a colour button along the stroke's row shows no stroke and
// paints nothing; a plain stroke paints its two cells.
enum class EndedBy { TipBox, Chord };
enum class Then { RightDragFromThePreview, LeftDragFromAColour, PlainStroke };

struct AfterTheStrokeCase {
    EndedBy ended;
    Then then;
};

const char* const kEndedNames[] = {"LetGoOnTheTipsBox", "BrokenOffByAChord"};
const char* const kThenNames[] = {"ThenARightDragFromThePreview", "ThenALeftDragFromAColour",
                                  "ThenAPlainStroke"};

std::string Name(const AfterTheStrokeCase& row) {
    return std::string(kEndedNames[static_cast<int>(row.ended)]) +
           kThenNames[static_cast<int>(row.then)];
}

void PrintTo(const AfterTheStrokeCase& row, std::ostream* os) {
    *os << Name(row);
}

class AfterAStrokeTheBoardDidNotEndTest : public StrokeThroughTipTest,
                                          public testing::WithParamInterface<AfterTheStrokeCase> {
protected:
    // A drag with a button held from a point off the board over two cells
    // and let go on the second; the stroke numbers the cells show while the
    // button is still held are counted in `shownWhileHeld`.
    void DragOver(int fromX, int fromY, Uint8 button, const MosaicItem_t* first,
                  const MosaicItem_t* second, int& shownWhileHeld) {
        MoveTo(fromX, fromY);
        PushButton(fromX, fromY, true, button);
        Step();
        MoveTo(CentreX(first), CentreY(first));
        MoveTo(CentreX(second), CentreY(second));
        shownWhileHeld = NumbersShown(*mLayout);
        PushButton(CentreX(second), CentreY(second), false, button);
        Step();
    }
};

TEST_P(AfterAStrokeTheBoardDidNotEndTest, APressTheBoardDidNotTakeWorksNoCell) {
    const AfterTheStrokeCase row = GetParam();
    OpenTheFirstLevelUnderTheColourTip();
    ASSERT_FALSE(HasFatalFailure());
    TBoardMahjong* board = TBoardMahjong::Instance();
    TMyImage* preview = board->mHud.mShapeImage;
    ASSERT_NE(preview, nullptr);
    int previewX = 0;
    int previewY = 0;
    CentreOf(preview, previewX, previewY);
    if (row.ended == EndedBy::Chord) {
        DismissTip();
        ASSERT_TRUE(StepUntil([]() { return ShownTip() == nullptr; }, 120));
    }
    int windowX = -1;
    int windowY = -1;
    ASSERT_EQ(Manager()->FindWindowAt(previewX, previewY, windowX, windowY),
              row.ended == EndedBy::Chord ? static_cast<TMyWindow*>(preview) : ShownTip())
        << "the preview does not take its own presses";
    const int colour = mLayout->mCurrentColor;
    const int number = mLayout->GetColorRecord(colour)->mColor;
    auto [a, b] = NeighboursOf(mLayout, number);
    ASSERT_NE(a, nullptr);

    MoveTo(CentreX(a), CentreY(a));
    PushButton(CentreX(a), CentreY(a), true);
    Step();
    MoveTo(CentreX(b), CentreY(b));
    ASSERT_EQ(NumbersShown(*mLayout), 2) << "the held stroke shows no numbers";
    if (row.ended == EndedBy::TipBox) {
        TMyTutorialWindow* tip = ShownTip();
        ASSERT_NE(tip, nullptr);
        ASSERT_FALSE(OnTheTipsBox(CentreX(a), CentreY(a)) || OnTheTipsBox(CentreX(b), CentreY(b)))
            << "the stroke would begin on the tip's box";
        int x = 0;
        int y = 0;
        ASSERT_TRUE(PointOnTheBox(x, y)) << "the tip's box lies all over cells";
        MoveTo(x, y);
        PushButton(x, y, false);
        Step();
        EXPECT_EQ(a->mColor, number) << "the stroke let go on the box painted nothing";
        EXPECT_EQ(b->mColor, number) << "the stroke let go on the box stopped short";
        EXPECT_EQ(NumbersShown(*mLayout), 0) << "the stroke's numbers stayed on the cells";
        EXPECT_FALSE(board->mHasPress) << "the board kept the stroke's press";
        EXPECT_TRUE(TUserInfo::Instance()->HasPair("IHelpShown", "TipChangeColor"));
        ASSERT_TRUE(StepUntil([]() { return ShownTip() == nullptr; }, 120));
    } else {
        // On to the preview with the left button held, the right pressed
        // there, and both let go: the window manager hands the left release
        // to no one.
        MoveTo(previewX, previewY);
        PushButton(previewX, previewY, true, SDL_BUTTON_RIGHT);
        Step();
        PushButton(previewX, previewY, false);
        Step();
        PushButton(previewX, previewY, false, SDL_BUTTON_RIGHT);
        Step();
        EXPECT_EQ(a->mColor, 0) << "a stroke broken off was applied";
        EXPECT_EQ(b->mColor, 0) << "a stroke broken off was applied";
    }
    const std::vector<int> before = Marks(*mLayout);
    const int mistakesShown = board->mMistakesShown;

    int shownWhileHeld = 0;
    switch (row.then) {
    case Then::RightDragFromThePreview: {
        auto [c, d] = NeighboursOf(mLayout, number);
        ASSERT_NE(c, nullptr);
        DragOver(previewX, previewY, SDL_BUTTON_RIGHT, c, d, shownWhileHeld);
        Steps(10);
        EXPECT_EQ(Marks(*mLayout), before) << "a right drag from the preview marked cells";
        break;
    }
    case Then::LeftDragFromAColour: {
        TMyImage* other = board->mHud.mColourImages.at(colour == 0 ? 1 : 0);
        int x = 0;
        int y = 0;
        CentreOf(other, x, y);
        DragOver(x, y, SDL_BUTTON_LEFT, a, b, shownWhileHeld);
        Steps(10);
        EXPECT_EQ(shownWhileHeld, 0) << "a drag from a colour button showed a stroke";
        EXPECT_EQ(Marks(*mLayout), before) << "a drag from a colour button painted cells";
        break;
    }
    case Then::PlainStroke: {
        auto [c, d] = NeighboursOf(mLayout, number);
        ASSERT_NE(c, nullptr);
        MoveTo(CentreX(c), CentreY(c));
        DragOver(CentreX(c), CentreY(c), SDL_BUTTON_LEFT, c, d, shownWhileHeld);
        EXPECT_EQ(shownWhileHeld, 2);
        EXPECT_EQ(c->mColor, number) << "a plain stroke after it painted nothing";
        EXPECT_EQ(d->mColor, number) << "a plain stroke after it stopped short";
        break;
    }
    }
    EXPECT_EQ(NumbersShown(*mLayout), 0) << "stroke numbers stayed on the cells";
    EXPECT_FALSE(board->mHasPress);
    EXPECT_EQ(mLayout->mMistakes, 0);
    EXPECT_EQ(board->mMistakesShown, mistakesShown) << "a mistake was shown";
    EXPECT_EQ(board->mState, BOARD_PLAYING);
}

std::vector<AfterTheStrokeCase> EveryEndAndNextPress() {
    std::vector<AfterTheStrokeCase> rows;
    for (EndedBy ended : {EndedBy::TipBox, EndedBy::Chord}) {
        for (Then then :
             {Then::RightDragFromThePreview, Then::LeftDragFromAColour, Then::PlainStroke}) {
            rows.push_back({ended, then});
        }
    }
    return rows;
}

INSTANTIATE_TEST_SUITE_P(StrokeNotEnded, AfterAStrokeTheBoardDidNotEndTest,
                         testing::ValuesIn(EveryEndAndNextPress()),
                         [](const testing::TestParamInfo<AfterTheStrokeCase>& row) {
                             return Name(row.param);
                         });

// A left stroke over two cells of the current colour, and while it is held
// a chord: the right button pressed and let go beside the board (on no cell
// and no control), on the stroke's last cell, or on an empty cell of another
// colour, the right let go before or after the left, under "TipChangeColor"
// or no tip. The right press ends the stroke unapplied and is a right click
// of its own: beside the board it works nothing; on a cell it works that
// cell as a right click does (the stroke's cell, of the current colour, is
// filled in with one mistake; the other colour's cell is marked). No numbers
// or press stay, and the next click paints only its own cell.
enum class ChordAt { Beside, StrokesLastCell, OtherColourCell };

struct ChordCase {
    ChordAt at;
    bool rightLetGoFirst;
    bool tipUp;
};

const char* const kChordAtNames[] = {"BesideTheBoard", "OnTheStrokesLastCell",
                                     "OnACellOfAnotherColour"};

std::string Name(const ChordCase& row) {
    return std::string(kChordAtNames[static_cast<int>(row.at)]) +
           (row.rightLetGoFirst ? "RightLetGoFirst" : "LeftLetGoFirst") +
           (row.tipUp ? "TipUp" : "NoTip");
}

void PrintTo(const ChordCase& row, std::ostream* os) {
    *os << Name(row);
}

class ChordDuringAStrokeTest : public StrokeThroughTipTest,
                               public testing::WithParamInterface<ChordCase> {
protected:
    // A free cell of another colour than `number`, off the cells given.
    MosaicItem_t* OtherColourCell(int number, const MosaicItem_t* a, const MosaicItem_t* b) const {
        return FreeCell(*mLayout, [&](const MosaicItem_t* cell) {
            return cell->mSolution > 0 && cell->mSolution != number && cell != a && cell != b;
        });
    }
};

TEST_P(ChordDuringAStrokeTest, TheChordEndsTheStrokeAndIsARightClickOfItsOwn) {
    const ChordCase row = GetParam();
    OpenTheFirstLevelWithTheColourTip(row.tipUp);
    ASSERT_FALSE(HasFatalFailure());
    TBoardMahjong* board = TBoardMahjong::Instance();
    const int number = mLayout->GetColorRecord(mLayout->mCurrentColor)->mColor;
    auto [a, b] = NeighboursOf(mLayout, number);
    ASSERT_NE(a, nullptr);
    MosaicItem_t* worked = nullptr; // the cell the right click works, if any
    int x = kBesideTheBoardX;
    int y = kBesideTheBoardY;
    switch (row.at) {
    case ChordAt::Beside:
        break;
    case ChordAt::StrokesLastCell:
        worked = b;
        break;
    case ChordAt::OtherColourCell:
        worked = OtherColourCell(number, a, b);
        ASSERT_NE(worked, nullptr);
        break;
    }
    if (worked) {
        x = CentreX(worked);
        y = CentreY(worked);
    }
    int lx = -1;
    int ly = -1;
    TMyWindow* under = Manager()->FindWindowAt(x, y, lx, ly);
    ASSERT_EQ(under, row.tipUp ? static_cast<TMyWindow*>(ShownTip())
                               : static_cast<TMyWindow*>(board->mHud.mHost))
        << "the chord's point lies on a control";
    ASSERT_FALSE(OnTheTipsBox(x, y));
    ASSERT_EQ(mLayout->FindCellAt(x, y), worked);
    std::vector<int> expected = Marks(*mLayout);
    const int mistakes = mLayout->mMistakes;
    const int shown = board->mMistakesShown;
    const int lit = LitMistakeIcons();

    MoveTo(CentreX(a), CentreY(a));
    PushButton(CentreX(a), CentreY(a), true);
    Step();
    MoveTo(CentreX(b), CentreY(b));
    ASSERT_EQ(NumbersShown(*mLayout), 2) << "the held stroke shows no numbers";
    MoveTo(x, y);
    PushButton(x, y, true, SDL_BUTTON_RIGHT);
    Step();
    EXPECT_EQ(NumbersShown(*mLayout), 0) << "the chord left the stroke's numbers up";
    for (const bool right : {row.rightLetGoFirst, !row.rightLetGoFirst}) {
        PushButton(x, y, false, right ? SDL_BUTTON_RIGHT : SDL_BUTTON_LEFT);
        Step();
    }
    Steps(10);

    const bool mistake = row.at == ChordAt::StrokesLastCell;
    if (worked) {
        // As a right click on that cell: filled in with the colour (a
        // mistake) where the colour belongs, else marked.
        EXPECT_EQ(worked->mRecorded.mColor, mistake ? number : -1);
        EXPECT_EQ(worked->mColor, mistake ? number : -1);
    }
    EXPECT_EQ(a->mRecorded.mColor, 0) << "the stroke broken off was applied";
    EXPECT_EQ(CellsChanged(expected, Marks(*mLayout)), worked ? 1 : 0)
        << "the chord worked other cells than the one under it";
    EXPECT_EQ(mLayout->mMistakes, mistakes + (mistake ? 1 : 0));
    EXPECT_EQ(board->mMistakesShown, shown + (mistake ? 1 : 0));
    EXPECT_EQ(LitMistakeIcons(), lit + (mistake ? 1 : 0));
    ExpectTheRightReleaseDone(row.tipUp);
}

std::vector<ChordCase> EveryChord() {
    std::vector<ChordCase> rows;
    for (ChordAt at : {ChordAt::Beside, ChordAt::StrokesLastCell, ChordAt::OtherColourCell}) {
        for (const bool rightFirst : {true, false}) {
            for (const bool tipUp : {true, false}) {
                rows.push_back({at, rightFirst, tipUp});
            }
        }
    }
    return rows;
}

INSTANTIATE_TEST_SUITE_P(Chord, ChordDuringAStrokeTest, testing::ValuesIn(EveryChord()),
                         [](const testing::TestParamInfo<ChordCase>& row) {
                             return Name(row.param);
                         });

// A right stroke flicked along a row: pressed on an empty cell of another
// colour than the current one, its first motion already on the next cell in
// the row (of another colour too), and let go off the cells, beside the
// board or on the panel behind the HUD's colour pictures (on no control
// either way), under "TipChangeColor" or no tip. The drag marks the cell it
// passed, and the release the cell the stroke began on, as a right click on
// it does. No other cell is worked, no mistake counts, no numbers or press
// stay, and the next click paints only its own cell.
enum class FlickLetGo { Beside, HudPanel };

struct FlickCase {
    FlickLetGo at;
    bool tipUp;
};

std::string Name(const FlickCase& row) {
    return std::string(row.at == FlickLetGo::Beside ? "LetGoBesideTheBoard"
                                                    : "LetGoOnTheHudsPanel") +
           (row.tipUp ? "TipUp" : "NoTip");
}

void PrintTo(const FlickCase& row, std::ostream* os) {
    *os << Name(row);
}

class RightFlickOffTheCellsTest : public StrokeThroughTipTest,
                                  public testing::WithParamInterface<FlickCase> {
protected:
    struct Flick {
        int colour = -1; // the colour to pick, by its index
        MosaicItem_t* from = nullptr;
        MosaicItem_t* to = nullptr;
    };
    // A colour and two empty neighbours in a row that holds it, both of
    // other colours and off the tip's box. Cells without colour are left
    // out: a right press marks such a cell at once, while one of a colour
    // waits for the release.
    Flick FindAFlick() const {
        const auto fits = [](const MosaicItem_t* cell) {
            return cell->mActive && cell->mSolution > 0 && cell->mRecorded.mColor == 0 &&
                   !OnTheTipsBox(CentreX(cell), CentreY(cell));
        };
        for (int k = 0; k < mLayout->GetColorCount(); ++k) {
            const int number = mLayout->GetColorRecord(k)->mColor;
            for (auto& row : mLayout->mItems) {
                bool holds = false;
                for (auto& item : row) {
                    holds = holds || (item->mActive && item->mSolution == number);
                }
                for (size_t i = 1; holds && i < row.size(); ++i) {
                    MosaicItem_t* from = row[i - 1].get();
                    MosaicItem_t* to = row[i].get();
                    if (fits(from) && fits(to) && from->mSolution != number &&
                        to->mSolution != number) {
                        return {k, from, to};
                    }
                }
            }
        }
        return {};
    }
    // What the screens hold under the point, below any pop-up such as a tip.
    static TMyWindow* ScreenWindowAt(int x, int y) {
        const std::vector<TMyWindow*>& screens = Manager()->GetScreens();
        for (auto it = screens.rbegin(); it != screens.rend(); ++it) {
            bool found = false;
            int32_t lx = -1;
            int32_t ly = -1;
            if (TMyWindow* hit = (*it)->FindWindowAt(x, y, found, lx, ly)) {
                return hit;
            }
        }
        return nullptr;
    }
    // A point on the panel behind the HUD's colour pictures that lies on no
    // control, on no cell and off the tip's box.
    bool PointOnTheHudPanel(int& x, int& y) const {
        TBoardMahjong* board = TBoardMahjong::Instance();
        const TMyImage* panel = board->mHud.mImageBack;
        if (!panel || !panel->mVisible) {
            return false;
        }
        int32_t left = 0;
        int32_t top = 0;
        panel->GetAbsolutePosition(left, top);
        for (int py = top + 4; py < top + panel->mHeight - 4; py += 6) {
            for (int px = left + 4; px < left + panel->mWidth - 4; px += 6) {
                if (ScreenWindowAt(px, py) == board->mHud.mHost && !OnTheTipsBox(px, py) &&
                    !mLayout->FindCellAt(px, py)) {
                    x = px;
                    y = py;
                    return true;
                }
            }
        }
        return false;
    }
};

TEST_P(RightFlickOffTheCellsTest, MarksTheCellItBeganOnAndTheCellItPassed) {
    const FlickCase row = GetParam();
    OpenTheFirstLevelWithTheColourTip(row.tipUp);
    ASSERT_FALSE(HasFatalFailure());
    TBoardMahjong* board = TBoardMahjong::Instance();
    const Flick flick = FindAFlick();
    ASSERT_NE(flick.from, nullptr) << "no row holds two empty neighbours of other colours";
    MosaicItem_t* a = flick.from;
    MosaicItem_t* b = flick.to;
    if (mLayout->mCurrentColor != flick.colour) {
        // Picked at the colour button's press: a release would read the tip
        // and put it away.
        TMyMouseEvent press{};
        press.buttons = SDL_BUTTON_LMASK;
        board->mHud.mColourImages.at(static_cast<size_t>(flick.colour))->OnMouseDown(&press);
        Step();
        ASSERT_EQ(mLayout->mCurrentColor, flick.colour);
        ASSERT_EQ(ShownTip() != nullptr, row.tipUp);
    }
    ASSERT_EQ(a->mColor, 0) << "the cell the stroke begins on is shown worked";
    ASSERT_EQ(b->mColor, 0) << "the cell the stroke passes is shown worked";
    int x = kBesideTheBoardX;
    int y = kBesideTheBoardY;
    if (row.at == FlickLetGo::HudPanel) {
        ASSERT_TRUE(PointOnTheHudPanel(x, y)) << "the HUD's panel is all controls and cells";
    }
    int lx = -1;
    int ly = -1;
    ASSERT_EQ(Manager()->FindWindowAt(x, y, lx, ly),
              row.tipUp ? static_cast<TMyWindow*>(ShownTip())
                        : static_cast<TMyWindow*>(board->mHud.mHost));
    ASSERT_EQ(ScreenWindowAt(x, y), board->mHud.mHost) << "the release's point lies on a control";
    ASSERT_FALSE(OnTheTipsBox(x, y));
    ASSERT_EQ(mLayout->FindCellAt(x, y), nullptr);
    const std::vector<int> before = Marks(*mLayout);
    const int mistakes = mLayout->mMistakes;
    const int shown = board->mMistakesShown;
    const int lit = LitMistakeIcons();

    MoveTo(CentreX(a), CentreY(a));
    PushButton(CentreX(a), CentreY(a), true, SDL_BUTTON_RIGHT);
    Step();
    MoveTo(CentreX(b), CentreY(b));
    MoveTo(x, y);
    PushButton(x, y, false, SDL_BUTTON_RIGHT);
    Step();
    Steps(10);

    EXPECT_EQ(a->mRecorded.mColor, -1) << "the cell the stroke began on was not marked";
    EXPECT_EQ(a->mColor, -1) << "the cell the stroke began on shows no mark";
    EXPECT_EQ(b->mRecorded.mColor, -1) << "the cell the drag passed was not marked";
    EXPECT_EQ(b->mColor, -1) << "the cell the drag passed shows no mark";
    EXPECT_EQ(CellsChanged(before, Marks(*mLayout)), 2)
        << "the stroke did not work just its two cells";
    EXPECT_EQ(mLayout->mMistakes, mistakes);
    EXPECT_EQ(board->mMistakesShown, shown) << "a mistake was shown";
    EXPECT_EQ(LitMistakeIcons(), lit) << "a mistake icon was lit";
    ExpectTheRightReleaseDone(row.tipUp);
}

std::vector<FlickCase> EveryFlick() {
    std::vector<FlickCase> rows;
    for (FlickLetGo at : {FlickLetGo::Beside, FlickLetGo::HudPanel}) {
        for (const bool tipUp : {true, false}) {
            rows.push_back({at, tipUp});
        }
    }
    return rows;
}

INSTANTIATE_TEST_SUITE_P(RightFlick, RightFlickOffTheCellsTest, testing::ValuesIn(EveryFlick()),
                         [](const testing::TestParamInfo<FlickCase>& row) {
                             return Name(row.param);
                         });

} // namespace
