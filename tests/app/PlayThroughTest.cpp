// The whole game driven like a player: the real start-up and frame loop in
// this process, a clock that moves only when the test steps, and nothing but
// synthetic SDL input (pointer moves and presses at the places of widgets and
// cells, typed text). Screenshots of each step go to "playthrough/" beside
// the test program.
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
#include "engine/gui/MyImage.h"
#include "engine/gui/SimpleTextImage.h"
#include "engine/gui/TutorialWindow.h"
#include "engine/gui/WindowManager.h"
#include "engine/scene/LabyrinthObject.h"
#include "game/mosaic/BoardMahjong.h"
#include "game/mosaic/MosaicItem.h"
#include "game/mosaic/MosaicLayout.h"
#include "game/mosaic/MosaicLayoutLabyrinth.h"
#include "game/screens/MainMenu.h"
#include "game/screens/MapWindow.h"
#include "game/screens/Settings.h"
#include "game/screens/UserInfo.h"
#include "tests/app/AppDriverSupport.h"
#include "tests/scene/MazeRouteSupport.h"
#include "tests/support/TestSupport.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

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
        const fs::path folder = fs::path(base ? base : ".") / "playthrough";
        SDL_free(base);
        fs::create_directories(folder);
        char number[8];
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
        ASSERT_LE(colours, static_cast<int>(board->mColourImages.size()));
        // The cells take no strokes until they have appeared.
        ASSERT_TRUE(StepUntil([layout]() { return layout->mAppearState == 2; }, 1200));
        WaitForLevelTips();
        Shot("help_page");
        for (int k = 0; k < colours; ++k) {
            const int number = layout->GetColorRecord(k)->mColor;
            DismissTip();
            if (layout->mCurrentColor != k) {
                Click(board->mColourImages[static_cast<size_t>(k)]);
            }
            ASSERT_EQ(layout->mCurrentColor, k);
            for (auto& row : layout->mItems) {
                for (auto& item : row) {
                    if (item->mActive && item->mSolution == number && item->mColor != number) {
                        DismissTip();
                        Click(item->mX + item->mW / 2, item->mY + item->mH / 2);
                        EXPECT_EQ(item->mColor, number) << item->mColumn << "," << item->mRow;
                    }
                }
            }
        }
        EXPECT_EQ(layout->mMistakes, 0);
    }

    int mShots = 0;
};

TEST_F(PlayThroughTest, FromTheFirstStartThroughALevelAndBackAgain) {
    korvtest::LogCapture log;
    ASSERT_TRUE(StartUp());
    Shot("logos");
    // The splashes, each skipped with a click, lead to the main menu.
    ASSERT_TRUE(SkipSplashesToMainMenu());
    // First start: the name window opens by itself.
    ASSERT_TRUE(StepUntil([]() { return ShownDialog(WINDOW_ID_USER_NAME) != nullptr; }));
    Shot("name");
    Key(SDLK_END);
    for (int i = 0; i < 12; ++i) {
        Key(SDLK_BACKSPACE);
    }
    Type("Anna");
    Type("_");        // refused by the name filter
    Type("\xD0\x96"); // Cyrillic capital zhe, accepted
    Click(ChildWithId(ShownDialog(WINDOW_ID_USER_NAME), 1));

    ASSERT_TRUE(StepUntil([]() { return ShownDialog(WINDOW_ID_DIFFICULTY) != nullptr; }));
    ASSERT_EQ(TSettings::Instance()->GetUserCount(), 1);
    EXPECT_EQ(TSettings::Instance()->GetUserName(0), "Anna\xD0\x96");
    Shot("difficulty");
    Click(ChildWithId(ShownDialog(WINDOW_ID_DIFFICULTY), 2));  // normal
    Click(ChildWithId(ShownDialog(WINDOW_ID_DIFFICULTY), -1)); // apply
    ASSERT_TRUE(StepUntil([]() { return ShownDialog(TMainMenu::kNewGameNoticeId) != nullptr; }));
    EXPECT_EQ(TUserInfo::Instance()->mDifficultyMode, TUserInfo::kModeNormal);
    Steps(20);
    Shot("new_game_notice");
    Click(ChildWithId(ShownDialog(TMainMenu::kNewGameNoticeId), 1));

    ASSERT_TRUE(StepUntil([]() { return ScreenShown(WINDOW_ID_MAP); }));
    Steps(120); // the first map tip appears after 1.5 s
    Shot("map");
    DismissTip();
    auto* map = dynamic_cast<TMapWindow*>(TopScreen());
    ASSERT_NE(map, nullptr);
    ASSERT_FALSE(map->GetMarkers().empty());
    const TMapRect first = map->GetMarkers()[0]->mRect;
    Click(first.x + first.w / 2, first.y + first.h / 2);

    // The board: the title card comes and goes, then the level is played.
    ASSERT_TRUE(StepUntil([]() { return ScreenShown(WINDOW_ID_ROOM); }));
    ASSERT_TRUE(
        StepUntil([]() { return TBoardMahjong::Instance()->mState == BOARD_PLAYING; }, 2000));
    Steps(30);
    Shot("level");
    SolveLevelByItsPicture();
    ASSERT_TRUE(StepUntil([]() { return ShownDialog(WINDOW_ID_LEVEL_COMPLETE) != nullptr; }, 300));
    Steps(60);
    Shot("level_complete");
    const TLevelResult* result = TUserInfo::Instance()->ResultFor(0, 0, 0);
    ASSERT_NE(result, nullptr);
    EXPECT_GT(result->mBestScore, 0);
    EXPECT_GT(result->mBestStars, 0);
    Click(ChildWithId(ShownDialog(WINDOW_ID_LEVEL_COMPLETE), 3)); // next level
    ASSERT_TRUE(StepUntil(
        []() {
            return TBoardMahjong::Instance()->mState == BOARD_PLAYING &&
                   TUserInfo::Instance()->GetCurrentProgress().mLevel == 1;
        },
        3000));
    Shot("next_level");

    // The game menu, and from it the main menu.
    DismissTip();
    Click(TBoardMahjong::Instance()->mMenuButton);
    ASSERT_TRUE(StepUntil([]() { return ShownDialog(WINDOW_ID_GAME_MENU) != nullptr; }));
    Shot("game_menu");
    Click(ChildWithId(ShownDialog(WINDOW_ID_GAME_MENU), 3));
    ASSERT_TRUE(StepUntil([]() { return ShownDialog(WINDOW_ID_QUIT_GAME) != nullptr; }));
    Click(ChildWithId(ShownDialog(WINDOW_ID_QUIT_GAME), 1));
    ASSERT_TRUE(StepUntil([]() { return ScreenShown(WINDOW_ID_MAIN_MENU); }));
    Steps(30);
    Shot("main_menu");

    // Quit through the exit confirmation.
    Click(TopScreen()->FindChildByName("main_exit"));
    ASSERT_TRUE(StepUntil([]() { return ShownDialog(TMainMenu::kExitConfirmId) != nullptr; }));
    Click(ChildWithId(ShownDialog(TMainMenu::kExitConfirmId), 1));
    ASSERT_TRUE(StepUntil([]() { return gQuit != 0; }, 300));
    ShutdownApp();

    for (const char* line : {"run logos window", "add mainmenu", "mainmenu start constructor",
                             "map: open city 0 level 0"}) {
        EXPECT_TRUE(log.Contains(line)) << line;
    }
    const std::string folder = korvtest::TestUserFolder();
    EXPECT_TRUE(fs::is_regular_file(folder + "/settings.dat"));
    EXPECT_TRUE(fs::is_regular_file(folder + "/log.txt"));

    // A second run of the same folder: no name window, and play goes straight
    // to the map with the first level's stars.
    TMainMenu::ResetRunFlags();
    ASSERT_TRUE(StartUp());
    ASSERT_EQ(TSettings::Instance()->GetUserCount(), 1);
    EXPECT_EQ(TSettings::Instance()->GetUserName(0), "Anna\xD0\x96");
    const int id = dynamic_cast<TMySettings*>(TSettings::Instance())->GetUsers()[0].mId;
    EXPECT_TRUE(fs::is_regular_file(folder + "/user" + std::to_string(id)));
    EXPECT_EQ(TUserInfo::Instance()->mDifficultyMode, TUserInfo::kModeNormal);
    ASSERT_TRUE(SkipSplashesToMainMenu());
    Steps(60);
    EXPECT_EQ(Manager()->FindWindowById(WINDOW_ID_USER_NAME), nullptr);
    Click(TopScreen()->FindChildByName("main_play"));
    ASSERT_TRUE(StepUntil([]() { return ScreenShown(WINDOW_ID_MAP); }));
    map = dynamic_cast<TMapWindow*>(TopScreen());
    ASSERT_NE(map, nullptr);
    EXPECT_GT(map->GetMarkers()[0]->mStars, 0);
    EXPECT_EQ(map->GetRingIndex(), 1);
    Shot("map_again");
}

} // namespace

namespace {

// The window may not get the size it asked for: drawing and the pointer
// follow the size it really has.
TEST_F(PlayThroughTest, PictureAndPointerFollowTheWindowsRealSize) {
    ASSERT_TRUE(StartUp());
    Step();
    SDL_SetWindowFullscreen(gMainWindow, 0);
    for (const auto& size : {std::pair{683, 384}, std::pair{1366, 768}, std::pair{1000, 500}}) {
        SDL_SetWindowSize(gMainWindow, size.first, size.second);
        SDL_Event resized{};
        resized.type = SDL_WINDOWEVENT;
        resized.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
        resized.window.data1 = size.first;
        resized.window.data2 = size.second;
        Push(resized);
        Step();
        int w = 0;
        int h = 0;
        SDL_GetRendererOutputSize(TRenderer::Get(), &w, &h);
        EXPECT_EQ(w, size.first);
        EXPECT_FLOAT_EQ(mScaleX, static_cast<float>(w) / 1366.0f) << size.first;
        EXPECT_FLOAT_EQ(mScaleY, static_cast<float>(h) / 768.0f) << size.first;
        // The window's centre is the design space's centre.
        SDL_Event move{};
        move.type = SDL_MOUSEMOTION;
        move.motion.x = w / 2;
        move.motion.y = h / 2;
        Push(move);
        Step();
        EXPECT_NEAR(TGameCursors::Get()->mX, 683, 2) << size.first;
        EXPECT_NEAR(TGameCursors::Get()->mY, 384, 2) << size.first;
    }
}

// Focus lost twice opens one pause window; focus regained removes it.
TEST_F(PlayThroughTest, OnePauseWindowWhateverTheFocusLosses) {
    ASSERT_TRUE(StartUp());
    Step();
    auto focus = [this](Uint8 what) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = what;
        Push(event);
        Step();
    };
    focus(SDL_WINDOWEVENT_FOCUS_LOST);
    focus(SDL_WINDOWEVENT_FOCUS_LOST);
    int pauses = 0;
    for (TMyWindow* window : Manager()->GetPopups()) {
        pauses += window->mId == WINDOW_ID_PAUSE ? 1 : 0;
    }
    EXPECT_EQ(pauses, 1);
    Shot("pause");
    focus(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_EQ(Manager()->FindWindowById(WINDOW_ID_PAUSE), nullptr);
}

} // namespace

namespace {

// Each city as a player reaches it: every level opened from the map with a
// click on its marker, painted by its picture (secret boards and the
// labyrinth's ball included) to the level-complete window, and its result
// kept in the profile.
class CampaignPlayThrough : public PlayThroughTest {
protected:
    // Splashes, name and difficulty as a new player gives them, up to the map.
    // difficulty: the difficulty window's tick (1 casual, 2 normal, 3 expert).
    void StartAsNewPlayer(const char* name, int difficulty = 2) {
        ASSERT_TRUE(StartUp());
        ASSERT_TRUE(SkipSplashesToMainMenu());
        ASSERT_TRUE(StepUntil([]() { return ShownDialog(WINDOW_ID_USER_NAME) != nullptr; }));
        Type(name);
        Click(ChildWithId(ShownDialog(WINDOW_ID_USER_NAME), 1));
        ASSERT_TRUE(StepUntil([]() { return ShownDialog(WINDOW_ID_DIFFICULTY) != nullptr; }));
        Click(ChildWithId(ShownDialog(WINDOW_ID_DIFFICULTY), difficulty));
        Click(ChildWithId(ShownDialog(WINDOW_ID_DIFFICULTY), -1));
        ASSERT_TRUE(
            StepUntil([]() { return ShownDialog(TMainMenu::kNewGameNoticeId) != nullptr; }));
        Click(ChildWithId(ShownDialog(TMainMenu::kNewGameNoticeId), 1));
        ASSERT_TRUE(StepUntil([]() { return ScreenShown(WINDOW_ID_MAP); }));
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
    // dismiss the tips.
    void Paint(MosaicLayout_t* layout) {
        TBoardMahjong* board = TBoardMahjong::Instance();
        const bool tipsByClick = !layout->mIsSecret;
        for (int k = 0; k < layout->GetColorCount(); ++k) {
            const int number = layout->GetColorRecord(k)->mColor;
            if (tipsByClick) {
                DismissTip();
            }
            if (layout->mCurrentColor != k) {
                Click(board->mColourImages[static_cast<size_t>(k)]);
            }
            for (auto& row : layout->mItems) {
                for (auto& item : row) {
                    if (item->mActive && item->mSolution == number && item->mColor != number) {
                        if (tipsByClick) {
                            DismissTip();
                        }
                        Click(item->mX + item->mW / 2, item->mY + item->mH / 2);
                    }
                }
            }
        }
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
                Click(item->mX + item->mW / 2, item->mY + item->mH / 2);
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
    Click(board->mMenuButton);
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
    StartAsNewPlayer("Mira");
    OpenFromMap(1, 0, 6);
    TBoardMahjong* board = TBoardMahjong::Instance();
    auto* labyrinth = dynamic_cast<MosaicLayoutLabyrinth_t*>(board->GetLayout());
    ASSERT_NE(labyrinth, nullptr);
    Shot("labyrinth");
    PaintInOneRound("labyrinth");
    ASSERT_TRUE(labyrinth->mSolved);
    EXPECT_FALSE(board->mLevelDone) << "the maze is still to walk";
    Steps(30);
    Shot("labyrinth_maze");
    WalkTheBall(*labyrinth->GetMaze());
    ExpectCompleted(1, 0, "labyrinth");
    BackToTheMap();

    // The mystery lands: the orchard, the barn owl and the old well.
    const struct {
        int level;
        int layType;
        const char* name;
    } levels[] = {{1, 7, "orchard"}, {2, 10, "barn"}, {3, 11, "well"}};
    for (const auto& level : levels) {
        SCOPED_TRACE(level.name);
        PlayPaintedLevel(1, level.level, level.layType, level.name);
        ASSERT_NE(dynamic_cast<MosaicLayoutMysteryLand_t*>(board->GetLayout()), nullptr);
        if (HasFatalFailure()) {
            return;
        }
        BackToTheMap();
    }
}

// The whole first city by the map: the next city's arrow is locked at first;
// a loss by mistakes and its restart on the net shed; the hint on the anchor;
// "next" on the city's last level opens the map at the second city, whose
// arrow now moves, and its first level opens from its marker.
TEST_F(CampaignPlayThrough, TheFirstCitysLevelsArePlayedToTheirEnd) {
    StartAsNewPlayer("Tove");
    auto* map = dynamic_cast<TMapWindow*>(TopScreen());
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->GetDisplayedCity(), 0);
    Click(map->FindChildByName("nextcity"));
    ASSERT_TRUE(StepUntil([]() { return ShownDialog(WINDOW_ID_TUTORIAL) != nullptr; }, 120));
    EXPECT_EQ(TMyTutorialWindow::Peek()->GetCurrentKey(), "TipMapLockedCities");
    EXPECT_EQ(map->GetDisplayedCity(), 0) << "locked until the city is played";
    Shot("map_locked");
    DismissTip();

    TBoardMahjong* board = TBoardMahjong::Instance();
    const struct {
        int level;
        int layType;
        const char* name;
    } levels[] = {{0, 0, "lighthouse"},
                  {1, 1, "anchor"},
                  {2, 5, "gull"},
                  {3, 4, "netshed"},
                  {4, 8, "tidepool"}};
    for (const auto& level : levels) {
        SCOPED_TRACE(level.name);
        OpenFromMap(0, level.level, level.layType);
        if (level.level == 1) {
            // The hint: its spark flies to a cell of the picture.
            DismissTip();
            ASSERT_NE(board->mHintButton, nullptr);
            Click(board->mHintButton);
            EXPECT_EQ(board->mHintsUsed, 1);
            EXPECT_FALSE(board->GetLayout()->mHintCells.empty());
            Steps(40);
            Shot("hint");
        }
        if (level.level == 3) {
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
                        Click(item->mX + item->mW / 2, item->mY + item->mH / 2);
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
        PaintInOneRound(level.name);
        SolveSecrets();
        ExpectCompleted(0, level.level, level.name);
        if (HasFatalFailure()) {
            return;
        }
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
    OpenFromMap(1, 0, 6);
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
    } levels[] = {{0, 0, "sled"}, {1, 1, "lantern"}, {2, 5, "snowfox"}};
    for (const auto& level : levels) {
        SCOPED_TRACE(level.name);
        OpenFromMap(0, level.level, level.layType);
        ASSERT_NE(board->mTimerLabel, nullptr);
        EXPECT_TRUE(board->mTimerLabel->mVisible);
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

} // namespace
