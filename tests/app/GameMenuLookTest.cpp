// The game menu over a running board as the player sees it: the tile-look
// browser and its caption show only where the board allows another look.
#include "app/FrameLoop.h"
#include "engine/gui/Button.h"
#include "game/mosaic/BoardMahjong.h"
#include "game/mosaic/LevelInfo.h"
#include "game/screens/MapWindow.h"
#include "tests/app/AppDriverSupport.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

class GameMenuLookTest : public korvtest::AppDriverTest {
protected:
    // The level of that city and place opened from the map, its help page
    // and tips answered.
    void OpenFromMap(int city, int level) {
        auto* map = dynamic_cast<TMapWindow*>(TopScreen());
        ASSERT_NE(map, nullptr);
        if (map->GetDisplayedCity() != city) {
            map->ShowCity(city); // a player whose campaign has reached it
            Steps(10);
        }
        DismissTip();
        const TMapRect marker = map->GetMarkers().at(static_cast<size_t>(level))->mRect;
        Click(marker.x + marker.w / 2, marker.y + marker.h / 2);
        ASSERT_TRUE(StepUntil([]() { return ScreenShown(WINDOW_ID_ROOM); }));
        ASSERT_TRUE(
            StepUntil([]() { return TBoardMahjong::Instance()->mState == BOARD_PLAYING; }, 2000));
        WaitForLevelTips();
        DismissTip();
        Steps(60);
        DismissTip();
    }

    // Dark text pixels in a design rectangle of a frame drawn now (the menu's
    // paper is light, its caption ink dark brown).
    int InkIn(int left, int top, int width, int height) {
        int w = 0;
        const std::vector<uint32_t> pixels = ReadFrame(&w);
        const int h = w > 0 ? static_cast<int>(pixels.size()) / w : 0;
        int ink = 0;
        for (int y = WindowY(top); y < WindowY(top + height) && y < h; ++y) {
            for (int x = WindowX(left); x < WindowX(left + width) && x < w; ++x) {
                const uint32_t p = pixels[static_cast<size_t>(y) * static_cast<size_t>(w) +
                                          static_cast<size_t>(x)];
                const int luma =
                    static_cast<int>(((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF));
                ink += luma < 3 * 130 ? 1 : 0;
            }
        }
        return ink;
    }
};

// On the first level of the first city (two looks to choose from) the menu
// shows the caption "Tile look" over the browser; on the mystery land that
// opens the second city (one look, fixed) neither the browser nor its
// caption is shown, and no ink is drawn where the caption stood.
TEST_F(GameMenuLookTest, TheTileLookCaptionShowsOnlyWithTheBrowser) {
    StartNewPlayerToMap(2);
    ASSERT_FALSE(HasFatalFailure());
    Steps(120);
    DismissTip();
    const struct {
        int city;
        int level;
        int layType;
        bool browser;
    } cases[] = {{0, 0, 0, true}, {1, 0, 7, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE("city " + std::to_string(c.city) + " level " + std::to_string(c.level));
        OpenFromMap(c.city, c.level);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_EQ(TBoardMahjong::Instance()->mLayType, c.layType);
        Click(TBoardMahjong::Instance()->mHud.mMenuButton);
        ASSERT_TRUE(StepUntil([]() { return ShownDialog(WINDOW_ID_GAME_MENU) != nullptr; }));
        Steps(10);
        TFlyWindow* menu = ShownDialog(WINDOW_ID_GAME_MENU);
        TMyWindow* caption = menu->FindChildByName("tilescaption");
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(caption->mVisible, c.browser);
        for (int arrow : {6, 7}) {
            EXPECT_EQ(ChildWithId(menu, arrow)->mVisible, c.browser) << arrow;
        }
        int32_t x = 0;
        int32_t y = 0;
        caption->GetAbsolutePosition(x, y);
        const int ink = InkIn(x, y, caption->mWidth, caption->mHeight);
        if (c.browser) {
            EXPECT_GT(ink, 20) << "the caption is drawn";
        } else {
            EXPECT_EQ(ink, 0) << "a caption over nothing";
        }
        // Back to the map for the next level.
        Click(ChildWithId(menu, 9));
        ASSERT_TRUE(StepUntil([]() { return ScreenShown(WINDOW_ID_MAP); }));
        Steps(30);
    }
}

} // namespace
