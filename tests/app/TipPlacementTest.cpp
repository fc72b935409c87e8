// Where the tips stand and when they come, in the whole game driven by
// pointer input: each tip's arrow points into the control its text names and
// its box leaves that control in sight; the next-city tip comes where the
// next-city arrow leads on.
#include "engine/gui/Button.h"
#include "engine/gui/MyImage.h"
#include "engine/gui/TutorialWindow.h"
#include "game/mosaic/BoardMahjong.h"
#include "game/mosaic/MosaicLayout.h"
#include "game/screens/MainMenu.h"
#include "game/screens/MapWindow.h"
#include "game/screens/UserInfo.h"
#include "tests/app/AppDriverSupport.h"
#include "tests/support/TestSupport.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// A rectangle in design units, right and bottom edges excluded.
struct Area {
    double x0 = 0.0;
    double y0 = 0.0;
    double x1 = 0.0;
    double y1 = 0.0;
    bool Contains(double x, double y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
    bool Meets(const Area& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

std::ostream& operator<<(std::ostream& out, const Area& a) {
    return out << "[" << a.x0 << "," << a.y0 << " - " << a.x1 << "," << a.y1 << ")";
}

Area AreaOf(TMyWindow* window) {
    int32_t x = 0;
    int32_t y = 0;
    window->GetAbsolutePosition(x, y);
    return {static_cast<double>(x), static_cast<double>(y), static_cast<double>(x + window->mWidth),
            static_cast<double>(y + window->mHeight)};
}

Area AreaOf(const TMapRect& r) {
    return {static_cast<double>(r.x), static_cast<double>(r.y), static_cast<double>(r.x + r.w),
            static_cast<double>(r.y + r.h)};
}

class TipPlacementTest : public korvtest::AppDriverTest {
protected:
    static bool TipAtRest(const std::string& key) {
        TMyTutorialWindow* tip = TMyTutorialWindow::Peek();
        return tip && tip->mVisible && tip->GetState() == FLY_STATE_SHOWN &&
               tip->GetCurrentKey() == key && tip->mAlpha == 1.0f;
    }

    // The tip is shown as the game shows it, or as its caller does for a
    // tip whose moment is not at hand.
    void Show(const std::string& key, int32_t target) {
        TMyTutorialWindow::ShowTutorial(key, true, target);
        ASSERT_TRUE(StepUntil([&key]() { return TipAtRest(key); }, 300)) << key;
    }

    // The point of an arrow of the shown tip at the low and the high end of
    // its pulse: the picture's farthest opaque pixel along its own x axis
    // (the arrow pictures point that way), turned and scaled about its pivot.
    // Each point comes with the direction the arrow points in.
    static std::vector<std::pair<double, double>> PointsOf(const TTutorialArrow& arrow,
                                                           double* dirX, double* dirY) {
        SDL_Surface* loaded = IMG_Load(
            (korvtest::DemoAssetsRoot() + "/" + arrow.mSprite.GetImageName() + ".png").c_str());
        EXPECT_NE(loaded, nullptr) << arrow.mSprite.GetImageName();
        if (!loaded) {
            return {};
        }
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(loaded);
        int tipX = -1;
        double sumY = 0.0;
        int rows = 0;
        for (int x = argb->w - 1; x >= 0 && tipX < 0; --x) {
            for (int y = 0; y < argb->h; ++y) {
                const uint32_t texel =
                    static_cast<const uint32_t*>(argb->pixels)[y * argb->pitch / 4 + x];
                if ((texel >> 24) > 128) {
                    tipX = x;
                    sumY += y;
                    ++rows;
                }
            }
        }
        SDL_FreeSurface(argb);
        EXPECT_GT(rows, 0);
        if (rows == 0) {
            return {};
        }
        const double a = arrow.mAngle * 3.14159265358979 / 180.0;
        *dirX = std::cos(a);
        *dirY = std::sin(a);
        const double px = arrow.mX + arrow.mCx;
        const double py = arrow.mY + arrow.mCy;
        const double dx = tipX + 1.0 - arrow.mCx;
        const double dy = sumY / rows + 0.5 - arrow.mCy;
        std::vector<std::pair<double, double>> points;
        for (const float s : {arrow.mScaleLow, arrow.mScaleHigh}) {
            points.emplace_back(px + s * (dx * std::cos(a) - dy * std::sin(a)),
                                py + s * (dx * std::sin(a) + dy * std::cos(a)));
        }
        return points;
    }

    // The shown tip: its arrows' points lie in the target or enter it within
    // a few units ahead, and its box leaves every named control clear.
    void ExpectTipPlaced(const std::string& key, const Area* target,
                         const std::vector<Area>& keepClear) {
        SCOPED_TRACE(key);
        TMyTutorialWindow* tip = TMyTutorialWindow::Peek();
        ASSERT_TRUE(TipAtRest(key));
        const Area box = AreaOf(tip);
        for (const Area& control : keepClear) {
            EXPECT_FALSE(box.Meets(control)) << "the box " << box << " covers " << control;
        }
        const auto& arrows = tip->GetArrows();
        if (!target) {
            EXPECT_TRUE(arrows.empty());
            return;
        }
        ASSERT_FALSE(arrows.empty());
        for (const auto& arrow : arrows) {
            double dirX = 0.0;
            double dirY = 0.0;
            for (const auto& [x, y] : PointsOf(*arrow, &dirX, &dirY)) {
                bool enters = false;
                for (double t = 0.0; t <= 8.0 && !enters; t += 0.5) {
                    enters = target->Contains(x + t * dirX, y + t * dirY);
                }
                EXPECT_TRUE(enters) << "the arrow's point " << x << "," << y << " heading " << dirX
                                    << "," << dirY << " misses " << *target;
            }
        }
    }

    std::vector<Area> MarkerAreas(TMapWindow* map) {
        std::vector<Area> areas;
        for (const auto& marker : map->GetMarkers()) {
            areas.push_back(AreaOf(marker->mRect));
        }
        return areas;
    }
};

// Each tip with the control its text names: the board's on the first level,
// the map's on the first city.
TEST_F(TipPlacementTest, EveryTipPointsAtTheControlItNamesAndLeavesItInSight) {
    StartNewPlayerToMap(2);
    ASSERT_FALSE(HasFatalFailure());
    auto* map = dynamic_cast<TMapWindow*>(TopScreen());
    ASSERT_NE(map, nullptr);
    ASSERT_FALSE(map->GetMarkers().empty());
    ASSERT_TRUE(StepUntil([]() { return TipAtRest("TipMapClickToPlay"); }, 300));
    const std::vector<Area> markers = MarkerAreas(map);
    const Area firstLevel = markers.front();
    ExpectTipPlaced("TipMapClickToPlay", &firstLevel, markers);
    HideTip();

    const Area next = AreaOf(map->FindChildByName("nextcity"));
    const Area prev = AreaOf(map->FindChildByName("prevcity"));
    const Area caption = AreaOf(map->FindChildByName("citycaption"));
    std::vector<Area> cityControls = markers;
    cityControls.insert(cityControls.end(), {next, prev, caption});
    // The locked arrow's own tip, by its click.
    Click(map->FindChildByName("nextcity"));
    ASSERT_TRUE(StepUntil([]() { return TipAtRest("TipMapLockedCities"); }, 300));
    ExpectTipPlaced("TipMapLockedCities", nullptr, cityControls);
    HideTip();
    Show("TipMapClickToNextStage", WINDOW_ID_MAP);
    ExpectTipPlaced("TipMapClickToNextStage", &next, cityControls);
    HideTip();

    ASSERT_TRUE(OpenFirstLevel());
    ASSERT_TRUE(
        StepUntil([]() { return TBoardMahjong::Instance()->mState == BOARD_PLAYING; }, 2000));
    ClearTheBoard();
    TBoardHud& hud = TBoardMahjong::Instance()->mHud;
    std::vector<Area> colours;
    for (TMyImage* image : hud.mColourImages) {
        colours.push_back(AreaOf(image));
    }
    ASSERT_FALSE(colours.empty());
    const struct {
        const char* key;
        TMyWindow* control; // the arrow's target, and kept clear
        std::vector<Area> alsoClear;
    } boardTips[] = {
        {"TipHint", hud.mHintButton, {}},
        {"TipChangeColor", hud.mColourImages.front(), colours},
        {"TipChangeTileset", hud.mTileArrow, {}},
        {"TipLabirythmModeSkip", hud.mSkipMazeButton, {}},
        {"TipSecretSkip", hud.mSkipSecretButton, {}},
    };
    for (const auto& row : boardTips) {
        ASSERT_NE(row.control, nullptr) << row.key;
        Show(row.key, -1);
        const Area target = AreaOf(row.control);
        std::vector<Area> clear = row.alsoClear;
        clear.push_back(target);
        ExpectTipPlaced(row.key, &target, clear);
        HideTip();
    }
}

// The whole first city played, and the map opened on the second city as it
// is after the first city's last level: the second city is the last, its
// next-city arrow leads nowhere, so the tip asking for a click on it stays
// away. Back on the first city by the other arrow the tip comes, pointing at
// the next-city arrow, and a click on that arrow through the tip travels on.
TEST_F(TipPlacementTest, TheNextCityTipComesWhereTheNextCityArrowLeadsOn) {
    korvtest::LogCapture log;
    StartNewPlayerToMap(2);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(StepUntil([]() { return TipAtRest("TipMapClickToPlay"); }, 300));
    DismissTip();
    TUserInfo* user = TUserInfo::Instance();
    TCampaignProgress& progress = user->GetCurrentProgress();
    auto* map = dynamic_cast<TMapWindow*>(TopScreen());
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->GetCityCount(), 2);
    const int levels = static_cast<int>(map->GetMarkers().size());
    ASSERT_GT(levels, 0);
    for (int level = 0; level < levels; ++level) {
        TLevelResult* result = user->ResultFor(0, level);
        ASSERT_NE(result, nullptr);
        result->mBestScore = 500;
        result->mBestStars = 2;
    }
    // As the board leaves a city's last level: the record on the next city
    // and a new map.
    progress.mCity = 1;
    Manager()->ShowScreen(new TMapWindow(), true, 1);
    ASSERT_TRUE(
        StepUntil([map]() { return ScreenShown(WINDOW_ID_MAP) && TopScreen() != map; }, 2000));
    map = dynamic_cast<TMapWindow*>(TopScreen());
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->GetDisplayedCity(), 1);

    Steps(300); // twice the tip's delay
    EXPECT_FALSE(log.Contains("show tutorial TipMapClickToNextStage"))
        << "asked for a click on an arrow that leads nowhere";
    EXPECT_FALSE(TipAtRest("TipMapClickToNextStage"));

    Click(map->FindChildByName("prevcity"));
    ASSERT_EQ(map->GetDisplayedCity(), 0);
    ASSERT_TRUE(StepUntil([]() { return TipAtRest("TipMapClickToNextStage"); }, 300));
    const Area next = AreaOf(map->FindChildByName("nextcity"));
    ExpectTipPlaced("TipMapClickToNextStage", &next, {next});
    Click(map->FindChildByName("nextcity"));
    Steps(10);
    EXPECT_EQ(map->GetDisplayedCity(), 1);
    EXPECT_TRUE(user->HasPair("IHelpShown", "TipMapClickToNextStage"));
}

} // namespace
