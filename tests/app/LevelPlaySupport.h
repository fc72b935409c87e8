// A level played in the whole game as a player plays it: opened from the
// map, its cells clicked with a colour picked from the HUD, its secret boards
// opened from their chained cells, and the tips told apart as they stand.
#pragma once

#include "engine/gui/MyImage.h"
#include "engine/gui/TutorialWindow.h"
#include "engine/gui/WindowTypes.h"
#include "game/mosaic/BoardMahjong.h"
#include "game/mosaic/MosaicItem.h"
#include "game/mosaic/MosaicLayout.h"
#include "game/screens/MapWindow.h"
#include "tests/app/AppDriverSupport.h"

#include <gtest/gtest.h>

namespace korvtest {

class LevelPlayTest : public AppDriverTest {
protected:
    static TBoardMahjong* Board() { return TBoardMahjong::Instance(); }

    // From the map, a click on the level's marker, up to its cells shown
    // and its help page closed.
    void OpenLevel(int level, int layType) {
        auto* map = dynamic_cast<TMapWindow*>(TopScreen());
        ASSERT_NE(map, nullptr);
        DismissTip();
        ASSERT_LT(level, static_cast<int>(map->GetMarkers().size()));
        const TMapRect marker = map->GetMarkers()[static_cast<size_t>(level)]->mRect;
        Click(marker.x + marker.w / 2, marker.y + marker.h / 2);
        ASSERT_TRUE(StepUntil([]() { return ScreenShown(WINDOW_ID_ROOM); }));
        ASSERT_TRUE(StepUntil([]() { return Board()->mState == BOARD_PLAYING; }, 2000));
        ASSERT_EQ(Board()->mLayType, layType);
        MosaicLayout_t* layout = Board()->GetLayout();
        ASSERT_TRUE(StepUntil([layout]() { return layout->mAppearState == 2; }, 1200));
        WaitForLevelTips();
        DismissTip();
        DismissTip();
    }

    // The colour button of a colour number on the shown board, clicked
    // unless it is the current colour.
    void PickColour(MosaicLayout_t* layout, int number) {
        for (int k = 0; k < layout->GetColorCount(); ++k) {
            if (layout->GetColorRecord(k)->mColor == number && layout->mCurrentColor != k) {
                Click(Board()->mHud.mColourImages[static_cast<size_t>(k)]);
            }
        }
    }

    // The main board's cell chained to its secret k while that is closed, or null.
    static MosaicItem_t* SecretCell(int k) {
        for (auto& row : Board()->GetLayout()->mItems) {
            for (auto& item : row) {
                if (item->mSecretState == 1 && item->mSecretIndex == k) {
                    return item.get();
                }
            }
        }
        return nullptr;
    }

    // The chained cell of the main board's secret k, painted and opened. A
    // tip the painting brought is read on its own box first: its box may lie
    // over the cell and take the click that opens.
    MosaicLayout_t* OpenSecret(int k) {
        MosaicLayout_t* layout = Board()->GetLayout();
        MosaicItem_t* item = SecretCell(k);
        if (!item) {
            return nullptr;
        }
        PickColour(layout, item->mSolution);
        for (int click = 0; click < 2 && !layout->mOpenSecret; ++click) {
            if (click > 0) {
                DismissTip();
            }
            ClickCell(item);
        }
        Steps(40); // the flight into the pocket
        return layout->mOpenSecret;
    }

    // The tip of that key is up, at rest where it reads.
    static bool TipShown(const char* key) {
        TMyTutorialWindow* tip = TMyTutorialWindow::Peek();
        return tip && tip->mVisible && tip->mAlpha == 1.0f && tip->GetState() == FLY_STATE_SHOWN &&
               tip->GetCurrentKey() == key;
    }
    // No tip is up.
    static bool TipGone() {
        TMyTutorialWindow* tip = TMyTutorialWindow::Peek();
        return !tip || !tip->mVisible || tip->mAlpha == 0.0f ||
               !Manager()->FindWindowById(WINDOW_ID_TUTORIAL);
    }
};

} // namespace korvtest
