// The fixtures of the scripted play-through: the whole game driven like a
// player, the real start-up and frame loop in this process, a clock that
// moves only when the test steps, and nothing but synthetic SDL input
// (pointer moves and presses at the places of widgets and cells, typed
// text). PlayThroughTest holds the screenshots; CampaignPlayThrough plays
// the campaign's levels from the map as a new player.
#pragma once

#include "app/FrameLoop.h"
#include "engine/core/File.h"
#include "engine/graphics/Renderer.h"
#include "engine/gui/FlyWindow.h"
#include "engine/gui/TutorialWindow.h"
#include "engine/media/AlSoundInfo.h"
#include "engine/media/PlayList.h"
#include "engine/media/SoundManager.h"
#include "engine/scene/LabyrinthObject.h"
#include "game/mosaic/BoardMahjong.h"
#include "game/mosaic/LevelInfo.h"
#include "game/mosaic/MosaicItem.h"
#include "game/mosaic/MosaicLayout.h"
#include "game/mosaic/StageInfo.h"
#include "game/screens/HelpWindow.h"
#include "game/screens/MapWindow.h"
#include "game/screens/UserInfo.h"
#include "tests/app/AppDriverSupport.h"
#include "tests/media/FakeAudioEngine.h"
#include "tests/scene/MazeRouteSupport.h"
#include "tests/support/TestSupport.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace korvtest {

// The whole game driven like a player, the fixture of the play-through tests:
// screenshots of each step go to "playthrough/" beside the test program.
class PlayThroughTest : public korvtest::AppDriverTest {
protected:
    void Shot(const std::string& name) {
        SDL_Renderer* renderer = TRenderer::Get();
        ASSERT_NE(renderer, nullptr);
        int w = 0;
        int h = 0;
        SDL_GetRendererOutputSize(renderer, &w, &h);
        SDL_RenderClear(renderer);
        DrawFrame();
        SDL_Surface* surface =
            SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(surface, nullptr);
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, surface->pixels,
                             surface->pitch);
        char* base = SDL_GetBasePath();
        const std::filesystem::path folder =
            std::filesystem::path(base ? base : ".") / "playthrough";
        SDL_free(base);
        std::filesystem::create_directories(folder);
        char number[16];
        std::snprintf(number, sizeof(number), "%02d_", ++mShots);
        IMG_SavePNG(surface, (folder / (std::string(number) + name + ".png")).c_str());
        SDL_FreeSurface(surface);
    }

    // Paints every cell of the running level by its picture: each colour's
    // button, then each cell of that colour.
    void SolveLevelByItsPicture() {
        TBoardMahjong* board = TBoardMahjong::Instance();
        MosaicLayout_t* layout = board->GetLayout();
        ASSERT_NE(layout, nullptr);
        const int colours = layout->GetColorCount();
        ASSERT_GT(colours, 0);
        ASSERT_LE(colours, static_cast<int>(board->mHud.mColourImages.size()));
        // The cells take no strokes until they have appeared.
        ASSERT_TRUE(StepUntil([layout]() { return layout->mAppearState == 2; }, 1200));
        WaitForLevelTips();
        Shot("help_page");
        // Every tip is answered first: a colour pick must take.
        const std::function<void()> answerTip = [this]() { DismissTip(); };
        PaintByPicture(layout, answerTip, nullptr, true);
        for (auto& row : layout->mItems) {
            for (auto& item : row) {
                if (item->mActive) {
                    EXPECT_EQ(item->mColor, item->mSolution) << item->mColumn << "," << item->mRow;
                }
            }
        }
        EXPECT_EQ(layout->mMistakes, 0);
    }

    int mShots = 0;
};

// Each city as a player reaches it: every level opened from the map with a
// click on its marker, painted by its picture (secret boards and the
// labyrinth's ball included) to the level-complete window, and its result
// kept in the profile.
class CampaignPlayThrough : public PlayThroughTest {
protected:
    // Splashes, name and difficulty as a new player gives them, up to the map.
    // difficulty: the difficulty window's tick (1 casual, 2 normal, 3 expert).
    // The sound manager plays on a recording engine, so what the player hears
    // is known.
    void StartAsNewPlayer(const char* name, int difficulty = 2) {
        TSoundManager::CreateWith(&mAudio, false);
        StartNewPlayerToMap(difficulty, name);
        ASSERT_FALSE(HasFatalFailure());
        Steps(120);
        DismissTip();
    }

    // From the map: the city's page, then a click on the level's marker, up
    // to the level being played with its cells shown.
    void OpenFromMap(int city, int level, int layType) {
        auto* map = dynamic_cast<TMapWindow*>(TopScreen());
        ASSERT_NE(map, nullptr);
        if (map->GetDisplayedCity() != city) {
            // A player whose campaign has reached that city.
            map->ShowCity(city);
            Steps(10);
        }
        DismissTip();
        ASSERT_LT(level, static_cast<int>(map->GetMarkers().size()));
        const TMapRect marker = map->GetMarkers()[static_cast<size_t>(level)]->mRect;
        Click(marker.x + marker.w / 2, marker.y + marker.h / 2);
        ASSERT_TRUE(StepUntil([]() { return ScreenShown(WINDOW_ID_ROOM); }));
        ASSERT_TRUE(
            StepUntil([]() { return TBoardMahjong::Instance()->mState == BOARD_PLAYING; }, 2000));
        const TCampaignProgress& progress = TUserInfo::Instance()->GetCurrentProgress();
        ASSERT_EQ(progress.mCity, city);
        ASSERT_EQ(progress.mLevel, level);
        ASSERT_EQ(TBoardMahjong::Instance()->mLayType, layType);
        MosaicLayout_t* layout = TBoardMahjong::Instance()->GetLayout();
        ASSERT_NE(layout, nullptr);
        ASSERT_TRUE(StepUntil([layout]() { return layout->mAppearState == 2; }, 1200));
        Steps(30);
    }

    // The level-complete window, its picture, and the result in the profile.
    void ExpectCompleted(int city, int level, const std::string& name) {
        ASSERT_TRUE(
            StepUntil([]() { return ShownDialog(WINDOW_ID_LEVEL_COMPLETE) != nullptr; }, 600));
        Steps(60);
        Shot(name + "_complete");
        EXPECT_EQ(TBoardMahjong::Instance()->GetLayout()->mMistakes, 0) << name;
        const TLevelResult* result = TUserInfo::Instance()->ResultFor(city, level);
        ASSERT_NE(result, nullptr) << name;
        EXPECT_GT(result->mBestScore, 0) << name;
        EXPECT_GT(result->mBestStars, 0) << name;
        // The solved level sounds its city's own sound, from the city's list.
        const TBoardMahjong* board = TBoardMahjong::Instance();
        ASSERT_FALSE(board->mLevel->mSound.empty()) << name;
        SharedPtr<TSoundPlayList> list =
            TSoundManager::Get()->FindSoundPlayList(board->mStage->mSoundList);
        ASSERT_TRUE(list) << name;
        SharedPtr<TAlSoundInfo> sound = list->FindSound(board->mLevel->mSound);
        ASSERT_TRUE(sound) << name << ": " << board->mLevel->mSound;
        EXPECT_TRUE(FileExists(sound->mFilePath.substr(7))) << sound->mFilePath;
        const std::string played = ResolveSoundPath(sound->mFilePath);
        EXPECT_NE(std::find(mAudio.mPlayLog.begin(), mAudio.mPlayLog.end(), played),
                  mAudio.mPlayLog.end())
            << name << ": " << played;
    }

    // Level complete, main menu, play: the map again.
    void BackToTheMap() {
        Click(ChildWithId(ShownDialog(WINDOW_ID_LEVEL_COMPLETE), 2));
        ASSERT_TRUE(StepUntil([]() { return ScreenShown(WINDOW_ID_MAIN_MENU); }, 2000));
        Steps(10);
        Click(TopScreen()->FindChildByName("main_play"));
        ASSERT_TRUE(StepUntil([]() { return ScreenShown(WINDOW_ID_MAP); }, 2000));
        Steps(10);
        DismissTip();
    }

    // A painted level: the whole board, then its secret boards.
    void PlayPaintedLevel(int city, int level, int layType, const std::string& name) {
        OpenFromMap(city, level, layType);
        Shot(name);
        PaintInOneRound(name);
        SolveSecrets();
        ExpectCompleted(city, level, name);
    }

    // The help page a level's kind opens the first time is waited for and
    // closed, then the board is painted once: a click lost under a dialog
    // would leave a cell unpainted.
    void PaintInOneRound(const std::string& name) {
        // The board adds the page at once; it shows after its delay.
        if (Manager()->FindWindowById(WINDOW_ID_HELP)) {
            ASSERT_TRUE(StepUntil([]() { return ShownDialog(WINDOW_ID_HELP) != nullptr; }, 300));
            Steps(30);
            Shot(name + "_help");
        }
        DismissTip();
        MosaicLayout_t* layout = TBoardMahjong::Instance()->GetLayout();
        Paint(layout);
        Shot(name + "_painted");
        int missed = 0;
        for (auto& row : layout->mItems) {
            for (auto& item : row) {
                missed += item->mActive && item->mColor != item->mSolution ? 1 : 0;
            }
        }
        EXPECT_EQ(missed, 0) << name << ": cells left after one round";
    }

    // The window's close button, then the program started again on the same
    // user folder.
    void CloseTheWindowAndStartAgain() {
        CloseTheWindow();
        ASSERT_TRUE(StartUp());
    }

    // The map's arrows, clicked until that city shows.
    void GoToCity(int city) {
        auto* map = dynamic_cast<TMapWindow*>(TopScreen());
        ASSERT_NE(map, nullptr);
        while (map->GetDisplayedCity() != city) {
            const int before = map->GetDisplayedCity();
            DismissTip();
            Click(map->FindChildByName(city > before ? "nextcity" : "prevcity"));
            Steps(10);
            ASSERT_NE(map->GetDisplayedCity(), before) << "the arrow moved the map";
        }
    }

    // Paints every open cell of a board or sub-board, colour by colour. A tip
    // hands its click on to the board below, and a click outside an open
    // secret board closes it: over a secret board the cells' own clicks
    // dismiss the tips. A cell given as left is not painted.
    void Paint(MosaicLayout_t* layout, const MosaicItem_t* left = nullptr) {
        std::function<void()> answerTip;
        if (!layout->mIsSecret) {
            answerTip = [this]() { DismissTip(); };
        }
        PaintByPicture(layout, answerTip, left);
    }

    // Opens each closed secret cell of the board, paints its sub-board and
    // waits for it to close.
    void SolveSecrets() {
        MosaicLayout_t* layout = TBoardMahjong::Instance()->GetLayout();
        for (auto& row : layout->mItems) {
            for (auto& item : row) {
                if (item->mSecretState != 1) {
                    continue;
                }
                DismissTip();
                ClickCell(item.get());
                MosaicLayout_t* secret = layout->mOpenSecret;
                ASSERT_NE(secret, nullptr);
                Steps(30);
                Shot("mystery_secret");
                for (int round = 0; round < 3 && !secret->mSolved; ++round) {
                    Paint(secret);
                }
                ASSERT_TRUE(StepUntil([layout]() { return !layout->mOpenSecret; }, 300));
                EXPECT_EQ(item->mSecretState, 2) << item->mColumn << "," << item->mRow;
            }
        }
    }

    korvtest::FakeAudioEngine mAudio;

    // The first cell of the running board that hides a secret board,
    // painted with its colour's button: its chain shows, and a second click
    // opens it. Null when the board has none.
    MosaicItem_t* PaintFirstChainedCell() {
        MosaicLayout_t* layout = TBoardMahjong::Instance()->GetLayout();
        for (auto& row : layout->mItems) {
            for (auto& item : row) {
                if (item->mSecretState != 1) {
                    continue;
                }
                MosaicItem_t* cell = item.get();
                for (int k = 0; k < layout->GetColorCount(); ++k) {
                    if (layout->GetColorRecord(k)->mColor == cell->mSolution &&
                        layout->mCurrentColor != k) {
                        Click(
                            TBoardMahjong::Instance()->mHud.mColourImages[static_cast<size_t>(k)]);
                    }
                }
                ClickCell(cell);
                return cell;
            }
        }
        return nullptr;
    }

    // The player's first secret board as its tips lead: opened, the logic
    // tip read, closed by the click beside it that the next tip asks for,
    // and opened again, which brings the tip on skipping it. The level is
    // left for the map, to be played from its start.
    void FollowTheFirstSecretsTips(int city, int level, int layType) {
        OpenFromMap(city, level, layType);
        MosaicLayout_t* layout = TBoardMahjong::Instance()->GetLayout();
        DismissTip();
        auto tipShown = [](const char* key) {
            TMyTutorialWindow* tip = TMyTutorialWindow::Peek();
            return tip && tip->mVisible && tip->mAlpha == 1.0f &&
                   tip->GetState() == FLY_STATE_SHOWN && tip->GetCurrentKey() == key;
        };
        // The chained cell is painted first, which brings its own tip, and
        // then opened.
        MosaicItem_t* cell = PaintFirstChainedCell();
        ASSERT_NE(cell, nullptr);
        ASSERT_EQ(cell->mColor, cell->mSolution);
        ASSERT_TRUE(StepUntil([&]() { return tipShown("TipChainCell"); }, 300));
        DismissTip();
        ClickCell(cell);
        ASSERT_NE(layout->mOpenSecret, nullptr);
        ASSERT_TRUE(StepUntil([&]() { return tipShown("TipLogicMode"); }, 300));
        Click(TMyTutorialWindow::Peek());
        ASSERT_TRUE(StepUntil([&]() { return tipShown("TipClickToCloseBoard"); }, 300));
        Click(kBesideTheBoardX, kBesideTheBoardY); // away from the box
        ASSERT_TRUE(StepUntil([layout]() { return !layout->mOpenSecret; }, 300));
        EXPECT_EQ(cell->mSecretState, 1);
        ClickCell(cell);
        ASSERT_NE(layout->mOpenSecret, nullptr);
        ASSERT_TRUE(StepUntil([&]() { return tipShown("TipSecretSkip"); }, 300));
        Shot("tip_secret_skip");
        Click(TMyTutorialWindow::Peek());
        Steps(30);
        LeaveForTheMap();
    }

    // The help page a level opens by itself, shot: its title.
    std::wstring HelpPageShown(const char* shot) {
        EXPECT_TRUE(StepUntil([]() { return ShownDialog(WINDOW_ID_HELP) != nullptr; }, 300));
        Steps(30);
        Shot(shot);
        auto* help = dynamic_cast<THelpWindow*>(ShownDialog(WINDOW_ID_HELP));
        if (!help) {
            return L"";
        }
        const TDocumentPage* page = help->GetDocument().GetPage(help->GetDocument().GetIndex());
        return page && !page->texts.empty() ? page->texts[0].text : L"";
    }
    // Its Close button, and the page gone.
    void CloseHelpPage() {
        ASSERT_NE(ShownDialog(WINDOW_ID_HELP), nullptr);
        Click(ChildWithId(ShownDialog(WINDOW_ID_HELP), 2));
        ASSERT_TRUE(StepUntil([]() { return !Manager()->FindWindowById(WINDOW_ID_HELP); }, 300));
    }

    // The game menu's way back to the map, in the middle of a level.
    void LeaveForTheMap() {
        Click(TBoardMahjong::Instance()->mHud.mMenuButton);
        ASSERT_TRUE(StepUntil([]() { return ShownDialog(WINDOW_ID_GAME_MENU) != nullptr; }));
        Click(ChildWithId(ShownDialog(WINDOW_ID_GAME_MENU), 9));
        ASSERT_TRUE(StepUntil([]() { return ScreenShown(WINDOW_ID_MAP); }, 2000));
        Steps(10);
        DismissTip();
    }

    // Every tip of the list was shown since the log was last cleared; the
    // log is cleared for the next level.
    static void ExpectTipsShown(korvtest::LogCapture& log, const std::vector<std::string>& keys) {
        for (const std::string& key : keys) {
            EXPECT_TRUE(log.Contains("show tutorial " + key)) << key;
        }
        log.Clear();
    }

    // Rolls the ball along the shortest chain of straight moves to the end.
    void WalkTheBall(TLabyrinthObject& maze) {
        const auto route = korvtest::MazeRoute(maze);
        ASSERT_FALSE(route.empty());
        for (const auto& [row, col] : route) {
            const TLabyrinthObject::Cell* cell = maze.GetCell(row, col);
            ASSERT_NE(cell, nullptr);
            DismissTip();
            Click(cell->x + cell->width / 2, cell->y + cell->height / 2);
            ASSERT_TRUE(StepUntil([&maze]() { return !maze.IsMoving(); }, 300));
        }
    }
};

} // namespace korvtest
