// Each city as a player reaches it: every level opened from the map with a
// click on its marker, painted by its picture (secret boards and the
// labyrinth's ball included) to the level-complete window, and its result
// kept in the profile; quitting on the way keeps what was won.
#include "app/FrameLoop.h"
#include "app/GameApp.h"
#include "app/Startup.h"
#include "engine/core/File.h"
#include "engine/core/Logger.h"
#include "engine/core/ScreenMetrics.h"
#include "engine/core/Ticks.h"
#include "engine/graphics/Renderer.h"
#include "engine/gui/FlyWindow.h"
#include "engine/gui/GameCursors.h"
#include "engine/gui/GuiHost.h"
#include "engine/gui/MessageBox.h"
#include "engine/gui/MyImage.h"
#include "engine/gui/SimpleTextImage.h"
#include "engine/gui/TutorialWindow.h"
#include "engine/gui/UIInfoHolder.h"
#include "engine/gui/UIWindowRecords.h"
#include "engine/gui/WindowManager.h"
#include "engine/media/SoundManager.h"
#include "engine/rooms/RoomsHost.h"
#include "engine/scene/LabyrinthObject.h"
#include "engine/scene/SceneHost.h"
#include "game/mosaic/BoardHost.h"
#include "game/mosaic/BoardMahjong.h"
#include "game/mosaic/LevelInfo.h"
#include "game/mosaic/MosaicItem.h"
#include "game/mosaic/MosaicLayout.h"
#include "game/mosaic/MosaicLayoutLabyrinth.h"
#include "game/mosaic/StageInfo.h"
#include "game/mosaic/Tileset.h"
#include "game/screens/GameHost.h"
#include "game/screens/HelpWindow.h"
#include "game/screens/MainMenu.h"
#include "game/screens/MapWindow.h"
#include "game/screens/Settings.h"
#include "game/screens/UserInfo.h"
#include "tests/app/PlayThroughSupport.h"
#include "tests/mosaic/LayoutTestSupport.h"
#include "tests/support/Contrast.h"
#include "tests/support/TestSupport.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

using korvtest::CampaignPlayThrough;

// A level solved and the window closed during its banner: the menu button
// does nothing meanwhile, and the next start finds the result kept.
TEST_F(CampaignPlayThrough, QuittingDuringTheBannerKeepsTheResult) {
    StartAsNewPlayer("Lea");
    OpenFromMap(0, 1, 1);
    TBoardMahjong* board = TBoardMahjong::Instance();
    MosaicLayout_t* layout = board->GetLayout();
    for (int round = 0; round < 3 && !layout->mSolved; ++round) {
        Paint(layout);
    }
    ASSERT_TRUE(board->mLevelDone);
    ASSERT_EQ(Manager()->FindWindowById(WINDOW_ID_LEVEL_COMPLETE), nullptr) << "the banner runs";
    Click(board->mHud.mMenuButton);
    Steps(20);
    EXPECT_EQ(Manager()->FindWindowById(WINDOW_ID_GAME_MENU), nullptr);
    CloseTheWindowAndStartAgain();
    ASSERT_FALSE(HasFatalFailure());
    const TLevelResult* result = TUserInfo::Instance()->ResultFor(0, 0, 1);
    ASSERT_NE(result, nullptr);
    EXPECT_GT(result->mBestStars, 0);
    EXPECT_EQ(result->mBestScore, 100);
}

// The first level's help page read and the window closed at once: the next
// start knows the page was shown, kept by the save at shutdown.
TEST_F(CampaignPlayThrough, QuittingKeepsThePlayersProfile) {
    StartAsNewPlayer("Ola");
    OpenFromMap(0, 0, 0);
    WaitForLevelTips();
    ASSERT_NE(ShownDialog(WINDOW_ID_HELP), nullptr);
    ASSERT_TRUE(TUserInfo::Instance()->GetCurrentProgress().mHelpShown[0]);
    DismissTip();
    CloseTheWindowAndStartAgain();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(TUserInfo::Instance()->GetCurrentProgress().mHelpShown[0])
        << "the page is not shown again";
}

TEST_F(CampaignPlayThrough, TheSecondCitysLevelsArePlayedToTheirEnd) {
    korvtest::LogCapture log;
    StartAsNewPlayer("Mira");
    TBoardMahjong* board = TBoardMahjong::Instance();
    // The mystery lands: the orchard and the barn owl.
    const struct {
        int level;
        int layType;
        const char* name;
    } before[] = {{0, 7, "orchard"}, {1, 10, "barn"}};
    for (const auto& level : before) {
        SCOPED_TRACE(level.name);
        PlayPaintedLevel(1, level.level, level.layType, level.name);
        ASSERT_NE(dynamic_cast<MosaicLayoutMysteryLand_t*>(board->GetLayout()), nullptr);
        if (HasFatalFailure()) {
            return;
        }
        BackToTheMap();
    }

    // The mill's labyrinth, with the tips that teach it.
    log.Clear();
    OpenFromMap(1, 2, 6);
    auto* labyrinth = dynamic_cast<MosaicLayoutLabyrinth_t*>(board->GetLayout());
    ASSERT_NE(labyrinth, nullptr);
    Shot("labyrinth");
    PaintInOneRound("labyrinth");
    ASSERT_TRUE(labyrinth->mSolved);
    EXPECT_FALSE(board->mLevelDone) << "the maze is still to walk";
    Steps(30);
    Shot("labyrinth_maze");
    WalkTheBall(*labyrinth->GetMaze());
    ExpectCompleted(1, 2, "labyrinth");
    ExpectTipsShown(log, {"TipLabirythmMode", "TipLabirythmModeMove", "TipLabirythmModeSkip"});
    BackToTheMap();

    // The old well.
    PlayPaintedLevel(1, 3, 11, "well");
    ASSERT_NE(dynamic_cast<MosaicLayoutMysteryLand_t*>(board->GetLayout()), nullptr);
}

// The whole first city by the map: the next city's arrow is locked at first;
// a loss by mistakes and its restart on the net shed; the hint on the anchor;
// "next" on the city's last level opens the map at the second city, whose
// arrow now moves, and its first level opens from its marker. Each level
// teaches what it brings first: the colours and the hint on the first board,
// the tile looks on the next, the secret boards and their chained cells on
// the tide pool, and the mixed colours on the gull, whose help page brings
// their tip once it is closed.
TEST_F(CampaignPlayThrough, TheFirstCitysLevelsArePlayedToTheirEnd) {
    korvtest::LogCapture log;
    StartAsNewPlayer("Tove");
    ExpectTipsShown(log, {"TipMapClickToPlay"});
    auto* map = dynamic_cast<TMapWindow*>(TopScreen());
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->GetDisplayedCity(), 0);
    Click(map->FindChildByName("nextcity"));
    ASSERT_TRUE(StepUntil([]() { return ShownDialog(WINDOW_ID_TUTORIAL) != nullptr; }, 120));
    EXPECT_EQ(TMyTutorialWindow::Peek()->GetCurrentKey(), "TipMapLockedCities");
    EXPECT_EQ(map->GetDisplayedCity(), 0) << "locked until the city is played";
    Shot("map_locked");
    DismissTip();
    log.Clear();

    TBoardMahjong* board = TBoardMahjong::Instance();
    const struct {
        int level;
        int layType;
        const char* name;
        std::vector<std::string> tips;
    } levels[] = {{0, 0, "lighthouse", {"TipChangeColor", "TipHint"}},
                  {1, 1, "anchor", {"TipChangeTileset"}},
                  {2,
                   5,
                   "tidepool",
                   {"TipChainCell", "TipLogicMode", "TipClickToCloseBoard", "TipSecretSkip"}},
                  {3, 4, "netshed", {}},
                  {4, 8, "gull", {"TipMixColorsMode"}}};
    for (const auto& level : levels) {
        SCOPED_TRACE(level.name);
        if (level.level == 2) {
            FollowTheFirstSecretsTips(0, level.level, level.layType);
            if (HasFatalFailure()) {
                return;
            }
        }
        OpenFromMap(0, level.level, level.layType);
        if (level.level == 1) {
            // The hint: its spark flies to a cell of the picture.
            DismissTip();
            ASSERT_NE(board->mHud.mHintButton, nullptr);
            Click(board->mHud.mHintButton);
            EXPECT_EQ(board->mHintsUsed, 1);
            EXPECT_FALSE(board->GetLayout()->mHintCells.empty());
            Steps(40);
            Shot("hint");
        }
        if (level.level == 3) {
            // The first few-mistakes board opens its own page, titled as the
            // caption the card and the HUD show.
            const std::wstring title = HelpPageShown("netshed_help");
            EXPECT_EQ(title, L"Few Mistakes");
            ASSERT_NE(board->mHud.mGameTypeLabel, nullptr);
            EXPECT_EQ(board->mHud.mGameTypeLabel->GetText(), title);
            CloseHelpPage();
            ASSERT_FALSE(HasFatalFailure());
            // Lost by mistakes, and the message's OK plays it again.
            DismissTip();
            MosaicLayout_t* layout = board->GetLayout();
            const int current = layout->GetColorRecord(layout->mCurrentColor)->mColor;
            for (auto& row : layout->mItems) {
                for (auto& item : row) {
                    if (board->mState != BOARD_PLAYING) {
                        break;
                    }
                    if (item->mActive && item->mSolution != current && item->mColor == 0) {
                        DismissTip();
                        ClickCell(item.get());
                    }
                }
            }
            ASSERT_EQ(board->mState, BOARD_LOST);
            ASSERT_TRUE(
                StepUntil([]() { return ShownDialog(WINDOW_ID_BOARD_MESSAGE) != nullptr; }, 600));
            Shot("netshed_lost");
            Click(ShownDialog(WINDOW_ID_BOARD_MESSAGE)->FindChildByName("ok"));
            ASSERT_TRUE(StepUntil([board]() { return board->mState == BOARD_PLAYING; }, 2000));
            ASSERT_EQ(board->GetLayout()->mMistakes, 0);
            ASSERT_TRUE(StepUntil([layout]() { return layout->mAppearState == 2; }, 1200));
        }
        if (level.layType == 8) {
            // The first mixed-colour board opens its own page; closing it
            // brings the mixed colours' tip.
            EXPECT_EQ(HelpPageShown("gull_help"), L"Mixed Colours");
            EXPECT_FALSE(log.Contains("show tutorial TipMixColorsMode")) << "not before it closes";
            CloseHelpPage();
            ASSERT_FALSE(HasFatalFailure());
            EXPECT_TRUE(log.Contains("show tutorial TipMixColorsMode"));
        }
        PaintInOneRound(level.name);
        SolveSecrets();
        ExpectCompleted(0, level.level, level.name);
        if (HasFatalFailure()) {
            return;
        }
        ExpectTipsShown(log, level.tips);
        if (level.level < 4) {
            BackToTheMap();
        }
    }
    // The city's last level: "next" opens the map at the second city.
    EXPECT_EQ(board->mAdvance, 0);
    Click(ChildWithId(ShownDialog(WINDOW_ID_LEVEL_COMPLETE), 3));
    ASSERT_TRUE(StepUntil([]() { return ScreenShown(WINDOW_ID_MAP); }, 2000));
    map = dynamic_cast<TMapWindow*>(TopScreen());
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->GetDisplayedCity(), 1);
    Steps(30);
    Shot("map_second_city");
    GoToCity(0);
    GoToCity(1);
    OpenFromMap(1, 0, 7);
    Shot("second_city_by_map");
}

// The second campaign, chosen on the map, played in expert mode: the timer
// runs while each level is painted, and every result is kept.
TEST_F(CampaignPlayThrough, TheSecondCampaignInExpertModeWithTheTimer) {
    StartAsNewPlayer("Sami", 3);
    ASSERT_EQ(TUserInfo::Instance()->mDifficultyMode, TUserInfo::kModeExpert);
    ASSERT_TRUE(TUserInfo::Instance()->GetRireraVettings().mUseTimer);
    auto* map = dynamic_cast<TMapWindow*>(TopScreen());
    ASSERT_NE(map, nullptr);
    Click(map->FindChildByName("usual"));
    Steps(10);
    ASSERT_EQ(TUserInfo::Instance()->mCampaign, 1);
    ASSERT_EQ(map->GetMarkers().size(), 3u);
    Shot("winter_map");
    TBoardMahjong* board = TBoardMahjong::Instance();
    const struct {
        int level;
        int layType;
        const char* name;
    } levels[] = {{0, 5, "snowfox"}, {1, 0, "sled"}, {2, 1, "lantern"}};
    for (const auto& level : levels) {
        SCOPED_TRACE(level.name);
        OpenFromMap(0, level.level, level.layType);
        ASSERT_NE(board->mHud.mTimerLabel, nullptr);
        EXPECT_TRUE(board->mHud.mTimerLabel->mVisible);
        const float countdown = board->mCountdown.mValue;
        PaintInOneRound(level.name);
        if (!board->mLevelDone) {
            EXPECT_LT(board->mCountdown.mValue, countdown) << "the timer runs";
        }
        SolveSecrets();
        ExpectCompleted(0, level.level, level.name);
        const TLevelResult* result = TUserInfo::Instance()->ResultFor(1, 0, level.level);
        ASSERT_NE(result, nullptr);
        EXPECT_GT(result->mBestStars, 0);
        if (HasFatalFailure()) {
            return;
        }
        BackToTheMap();
        map = dynamic_cast<TMapWindow*>(TopScreen());
        ASSERT_NE(map, nullptr);
        ASSERT_EQ(TUserInfo::Instance()->mCampaign, 1) << "the map stays on the campaign";
    }
}

// An expert's countdown stops when the level ends: the label shows the time
// left at the last stroke, and the countdown keeps it, through the "Level
// complete!" banner and under the level-complete window, while the time the
// level took is kept with its result.
TEST_F(CampaignPlayThrough, TheCountdownStopsWhenTheLevelEnds) {
    StartAsNewPlayer("Pia", 3);
    ASSERT_TRUE(TUserInfo::Instance()->GetRireraVettings().mUseTimer);
    OpenFromMap(0, 0, 0);
    TBoardMahjong* board = TBoardMahjong::Instance();
    MosaicLayout_t* layout = board->GetLayout();
    TSimpleTextImage* label = board->mHud.mTimerLabel;
    ASSERT_NE(label, nullptr);
    // Painted up to the last cell, which is then painted alone.
    MosaicItem_t* last = nullptr;
    for (auto& row : layout->mItems) {
        for (auto& item : row) {
            if (item->mActive && item->mSolution > 0) {
                last = item.get();
            }
        }
    }
    ASSERT_NE(last, nullptr);
    const int lastColour = last->mSolution;
    auto cellsLeft = [layout]() {
        int left = 0;
        for (auto& row : layout->mItems) {
            for (auto& item : row) {
                left += item->mActive && item->mColor != item->mSolution ? 1 : 0;
            }
        }
        return left;
    };
    // A click that a tip or a help page took is made again in the next round.
    for (int round = 0; round < 3 && cellsLeft() > 1; ++round) {
        Paint(layout, last);
    }
    ASSERT_EQ(cellsLeft(), 1);
    ASSERT_FALSE(layout->mSolved);
    ASSERT_FALSE(board->mLevelDone);
    for (int k = 0; k < layout->GetColorCount(); ++k) {
        if (layout->GetColorRecord(k)->mColor == lastColour && layout->mCurrentColor != k) {
            Click(board->mHud.mColourImages[static_cast<size_t>(k)]);
        }
    }
    DismissTip();
    // The label as the stroke ends the level.
    MoveTo(last->mX + last->mW / 2, last->mY + last->mH / 2);
    PushButton(last->mX + last->mW / 2, last->mY + last->mH / 2, true);
    Step();
    PushButton(last->mX + last->mW / 2, last->mY + last->mH / 2, false);
    Step();
    ASSERT_TRUE(board->mLevelDone);
    const std::wstring atTheEnd = label->GetText();
    const float countdown = board->mCountdown.mValue;
    ASSERT_FALSE(atTheEnd.empty());
    const float timeUsed = board->mTimeUsed;

    int frames = 0;
    for (; frames < 600 && !ShownDialog(WINDOW_ID_LEVEL_COMPLETE); ++frames) {
        Step();
        ASSERT_EQ(label->GetText(), atTheEnd) << "frame " << frames << " of the banner";
        ASSERT_EQ(board->mCountdown.mValue, countdown) << "frame " << frames << " of the banner";
    }
    ASSERT_NE(ShownDialog(WINDOW_ID_LEVEL_COMPLETE), nullptr);
    EXPECT_GT(frames, 60) << "the banner shows a while";
    Steps(120);
    EXPECT_EQ(label->GetText(), atTheEnd) << "under the level-complete window";
    EXPECT_TRUE(label->mVisible);
    EXPECT_EQ(board->mCountdown.mValue, countdown);
    const TLevelResult* result = TUserInfo::Instance()->ResultFor(0, 0, 0);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->mTime, static_cast<int32_t>(timeUsed));
}

} // namespace
