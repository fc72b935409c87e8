// A stroke painted while a tip is up, in the whole game driven by pointer
// input: the tip hands the press and the release on to the board, and the
// board hears the stroke once. Two strokes of two or more right cells within
// five seconds bring the bonus-time pop-up; one stroke never does. A stroke
// let go off the board paints what it covered, tip or no tip, and the control
// it ends over is not worked.
#include "engine/gui/TutorialWindow.h"
#include "engine/gui/WindowTypes.h"
#include "game/mosaic/BoardMahjong.h"
#include "game/mosaic/MosaicItem.h"
#include "game/mosaic/MosaicLayout.h"
#include "game/screens/MapWindow.h"
#include "game/screens/UserInfo.h"
#include "tests/app/AppDriverSupport.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

class StrokeThroughTipTest : public korvtest::AppDriverTest {
protected:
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
        MoveTo(from->mX + from->mW / 2, from->mY + from->mH / 2);
        PushButton(from->mX + from->mW / 2, from->mY + from->mH / 2, true);
        Step();
        MoveTo(to->mX + to->mW / 2, to->mY + to->mH / 2);
        PushButton(to->mX + to->mW / 2, to->mY + to->mH / 2, false);
        Step();
    }
    // The first pair of neighbours in a row, both of the colour and unpainted.
    static std::pair<MosaicItem_t*, MosaicItem_t*> NeighboursOf(MosaicLayout_t* layout,
                                                                int number) {
        for (auto& row : layout->mItems) {
            for (size_t i = 0; i + 1 < row.size(); ++i) {
                MosaicItem_t* a = row[i].get();
                MosaicItem_t* b = row[i + 1].get();
                if (a->mActive && b->mActive && a->mSolution == number && b->mSolution == number &&
                    a->mColor == 0 && b->mColor == 0) {
                    return {a, b};
                }
            }
        }
        return {nullptr, nullptr};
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
// over the menu button. With the colour tip up or put away first, the two
// cells are painted, and the control under the release is not worked: the
// colour stays, no hint is used, the menu stays shut.
enum class LetGo { Beside, Colour, Hint, Menu };

struct OvershootCase {
    bool tipUp;
    LetGo at;
};

const char* const kLetGoNames[] = {"Beside", "OverAColour", "OverHint", "OverTheMenuButton"};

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

    int x = 1300; // beside the board, on no control
    int y = 400;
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
    }
    if (over) {
        CentreOf(over, x, y);
    }
    int windowX = -1;
    int windowY = -1;
    TMyWindow* under = Manager()->FindWindowAt(x, y, windowX, windowY);
    if (row.tipUp) {
        TMyTutorialWindow* tip = TMyTutorialWindow::Peek();
        ASSERT_TRUE(tip && tip->mVisible && tip->mAlpha == 1.0f);
        ASSERT_EQ(under, tip) << "the release would not go through the tip";
        ASSERT_FALSE(tip->GetX() <= x && x < tip->GetX() + tip->mWidth && tip->GetY() <= y &&
                     y < tip->GetY() + tip->mHeight)
            << "the release would fall on the tip's own box";
    } else {
        ASSERT_EQ(under, over ? over : static_cast<TMyWindow*>(board->mHud.mHost));
    }
    const int32_t hints = board->mHintsUsed;

    const int ax = a->mX + a->mW / 2;
    const int ay = a->mY + a->mH / 2;
    MoveTo(ax, ay);
    PushButton(ax, ay, true);
    Step();
    MoveTo(b->mX + b->mW / 2, b->mY + b->mH / 2);
    MoveTo(x, y);
    PushButton(x, y, false);
    Step();
    Steps(30);

    EXPECT_EQ(a->mColor, number) << "the stroke painted nothing";
    EXPECT_EQ(b->mColor, number) << "the stroke stopped short";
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
    return rows;
}

INSTANTIATE_TEST_SUITE_P(Overshoot, StrokeOffTheBoardTest, testing::ValuesIn(EveryOvershoot()),
                         [](const testing::TestParamInfo<OvershootCase>& row) {
                             return Name(row.param);
                         });

} // namespace
