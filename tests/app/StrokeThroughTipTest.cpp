// A stroke painted while a tip is up, in the whole game driven by pointer
// input: the tip hands the press and the release on to the board, and the
// board hears the stroke once. Two strokes of two or more right cells within
// five seconds bring the bonus-time pop-up; one stroke never does.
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

#include <utility>

namespace {

class StrokeThroughTipTest : public korvtest::AppDriverTest {
protected:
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
};

TEST_F(StrokeThroughTipTest, AStrokeUnderATipCountsOnceForTheTimeBonus) {
    StartNewPlayerToMap(2, "Liv");
    Steps(120);
    DismissTip();
    ASSERT_TRUE(TUserInfo::Instance()->GetRireraVettings().mShowBonusTime);
    auto* map = dynamic_cast<TMapWindow*>(TopScreen());
    ASSERT_NE(map, nullptr);
    const TMapRect marker = map->GetMarkers()[0]->mRect;
    Click(marker.x + marker.w / 2, marker.y + marker.h / 2);
    ASSERT_TRUE(StepUntil([]() { return ScreenShown(WINDOW_ID_ROOM); }));
    TBoardMahjong* board = TBoardMahjong::Instance();
    ASSERT_TRUE(StepUntil([board]() { return board->mState == BOARD_PLAYING; }, 2000));
    MosaicLayout_t* layout = board->GetLayout();
    ASSERT_TRUE(StepUntil([layout]() { return layout->mAppearState == 2; }, 1200));
    // The first help page closed brings the colour tip, which is left up.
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

} // namespace
