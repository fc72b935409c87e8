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
#include "engine/gui/GuiHost.h"
#include "engine/gui/GameCursors.h"
#include "engine/gui/MessageBox.h"
#include "engine/gui/MyImage.h"
#include "engine/gui/SimpleTextImage.h"
#include "engine/gui/TutorialWindow.h"
#include "engine/gui/UIInfoHolder.h"
#include "engine/gui/UIWindowRecords.h"
#include "engine/gui/WindowManager.h"
#include "engine/media/AlSoundInfo.h"
#include "engine/media/PlayList.h"
#include "engine/media/SoundManager.h"
#include "engine/rooms/RoomsHost.h"
#include "engine/scene/SceneHost.h"
#include "engine/scene/LabyrinthObject.h"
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
#include "tests/app/AppDriverSupport.h"
#include "tests/media/FakeAudioEngine.h"
#include "tests/mosaic/LayoutTestSupport.h"
#include "tests/scene/MazeRouteSupport.h"
#include "tests/support/Contrast.h"
#include "tests/support/TestSupport.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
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
        for (int k = 0; k < colours; ++k) {
            const int number = layout->GetColorRecord(k)->mColor;
            DismissTip();
            if (layout->mCurrentColor != k) {
                Click(board->mHud.mColourImages[static_cast<size_t>(k)]);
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
    Click(TBoardMahjong::Instance()->mHud.mMenuButton);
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

// Quitting from a running level leaves nothing of the game behind: no window
// manager, board or tutorial made again while the rest ran down, and no host
// still installed over the objects that are gone.
TEST_F(PlayThroughTest, QuittingFromALevelLeavesNothingBehind) {
    ASSERT_TRUE(StartUp());
    ASSERT_TRUE(SkipSplashesToMainMenu());
    ASSERT_TRUE(NewPlayerToMap());
    ASSERT_TRUE(OpenFirstLevel());
    ASSERT_TRUE(StepUntil([]() { return TBoardMahjong::Instance()->mState == BOARD_PLAYING; }));
    CloseTheWindow();
    EXPECT_EQ(TMyWindowManager::Peek(), nullptr);
    EXPECT_EQ(TBoardMahjong::Peek(), nullptr);
    EXPECT_EQ(TMyTutorialWindow::Peek(), nullptr);
    EXPECT_EQ(TGuiHost::Installed(), nullptr);
    EXPECT_EQ(TSceneHost::Installed(), nullptr);
    EXPECT_EQ(TRoomsHost::Installed(), nullptr);
    EXPECT_EQ(TGameHost::Installed(), nullptr);
    EXPECT_EQ(TBoardHost::Installed(), nullptr);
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
                Click(board->mHud.mColourImages[static_cast<size_t>(k)]);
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

    korvtest::FakeAudioEngine mAudio;

    // The player's first secret board as its tips lead: opened, the logic
    // tip read, closed by the click beside it that the next tip asks for,
    // and opened again, which brings the tip on skipping it. The level is
    // left for the map, to be played from its start.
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
                Click(cell->mX + cell->mW / 2, cell->mY + cell->mH / 2);
                return cell;
            }
        }
        return nullptr;
    }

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
        Click(cell->mX + cell->mW / 2, cell->mY + cell->mH / 2);
        ASSERT_NE(layout->mOpenSecret, nullptr);
        ASSERT_TRUE(StepUntil([&]() { return tipShown("TipLogicMode"); }, 300));
        Click(TMyTutorialWindow::Peek());
        ASSERT_TRUE(StepUntil([&]() { return tipShown("TipClickToCloseBoard"); }, 300));
        Click(1300, 400); // beside the board, away from the box
        ASSERT_TRUE(StepUntil([layout]() { return !layout->mOpenSecret; }, 300));
        EXPECT_EQ(cell->mSecretState, 1);
        Click(cell->mX + cell->mW / 2, cell->mY + cell->mH / 2);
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
    ExpectTipsShown(log,
                    {"TipLabirythmMode", "TipLabirythmModeMove", "TipLabirythmModeSkip"});
    BackToTheMap();

    // The old well.
    PlayPaintedLevel(1, 3, 11, "well");
    ASSERT_NE(dynamic_cast<MosaicLayoutMysteryLand_t*>(board->GetLayout()), nullptr);
}

} // namespace

namespace {

// The tips a new player meets, as the screen shows them: each tip's box is
// drawn, not only its arrows.
class NewPlayerPlayThrough : public CampaignPlayThrough {
protected:
    // A frame as drawn, read back whole; its pixels asked for at design-space points.
    struct Frame {
        int w = 0;
        int h = 0;
        std::vector<Uint32> pixels;
        SDL_Color At(int x, int y) const {
            const int wx = std::clamp(WindowX(x), 0, w - 1);
            const int wy = std::clamp(WindowY(y), 0, h - 1);
            const Uint32 pixel = pixels[static_cast<size_t>(wy) * static_cast<size_t>(w) +
                                        static_cast<size_t>(wx)];
            return ColourOf(pixel);
        }
    };
    static Frame GrabFrame() {
        Frame frame;
        SDL_Renderer* renderer = TRenderer::Get();
        SDL_GetRendererOutputSize(renderer, &frame.w, &frame.h);
        SDL_RenderClear(renderer);
        DrawFrame();
        frame.pixels.resize(static_cast<size_t>(frame.w) * static_cast<size_t>(frame.h));
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, frame.pixels.data(),
                             frame.w * 4);
        return frame;
    }
    static SDL_Color PixelAt(int x, int y) { return GrabFrame().At(x, y); }
    // A picture file of the demo assets as ARGB pixels; the caller frees it.
    static SDL_Surface* LoadPicture(const std::string& file) {
        SDL_Surface* loaded = IMG_Load((korvtest::DemoAssetsRoot() + "/" + file).c_str());
        if (!loaded) {
            return nullptr;
        }
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(loaded);
        return argb;
    }
    static bool Near(SDL_Color a, SDL_Color b, int within = 24) {
        return std::abs(a.r - b.r) < within && std::abs(a.g - b.g) < within &&
               std::abs(a.b - b.b) < within;
    }
    static SDL_Color ColourOf(Uint32 argb) {
        return SDL_Color{static_cast<Uint8>(argb >> 16), static_cast<Uint8>(argb >> 8),
                         static_cast<Uint8>(argb), 255};
    }

    // A level opened from the map, its help page and first tip closed.
    void OpenPastItsTips(int city, int level, int layType) {
        OpenFromMap(city, level, layType);
        WaitForLevelTips();
        DismissTip();
        DismissTip();
    }
    // A colour as "r,g,b" for a failure message.
    static std::string Rgb(SDL_Color c) {
        return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
    }
    static TMyWindow* ChildNamed(TMyWindow* window, const char* name) {
        return window ? window->FindChildByName(name) : nullptr;
    }
    // The texel at the middle of a picture file of the demo assets.
    static SDL_Color MiddleTexel(const std::string& file) {
        SDL_Surface* argb = LoadPicture(file);
        EXPECT_NE(argb, nullptr) << file;
        if (!argb) {
            return SDL_Color{};
        }
        const Uint32 texel = static_cast<const Uint32*>(
            argb->pixels)[(argb->h / 2) * argb->pitch / 4 + argb->w / 2];
        SDL_FreeSurface(argb);
        return ColourOf(texel);
    }
    // The same colour, perhaps dimmed: the shares of red, green and blue match.
    static bool SameShade(SDL_Color a, SDL_Color b) {
        const float sa = static_cast<float>(a.r + a.g + a.b) + 1.0f;
        const float sb = static_cast<float>(b.r + b.g + b.b) + 1.0f;
        return std::abs(a.r / sa - b.r / sb) < 0.04f && std::abs(a.g / sa - b.g / sb) < 0.04f &&
               std::abs(a.b / sa - b.b / sb) < 0.04f;
    }
    // The middle of a window or cell on screen shows the middle of that
    // picture (dimmed or not, when only the shade counts).
    void ExpectDrawnAs(int x, int y, const std::string& file, const std::string& what,
                       bool shadeOnly = false) {
        const SDL_Color want = MiddleTexel(file);
        const SDL_Color drawn = PixelAt(x, y);
        EXPECT_TRUE(shadeOnly ? SameShade(drawn, want) : Near(drawn, want))
            << what << ": drawn " << Rgb(drawn) << " want " << Rgb(want) << " of " << file;
    }

    // Each colour button of the layout beside the board shows its tile
    // look's "btnN" picture (folder: the look's, ending in "/").
    void ExpectColourButtonsDrawnFrom(MosaicLayout_t* layout, const std::string& folder,
                                      const std::string& when) {
        TBoardMahjong* board = TBoardMahjong::Instance();
        for (int k = 0; k < layout->GetColorCount(); ++k) {
            TMyImage* ball = board->mHud.mColourImages[static_cast<size_t>(k)];
            int32_t x = 0;
            int32_t y = 0;
            ball->GetAbsolutePosition(x, y);
            ExpectDrawnAs(x + ball->mWidth / 2, y + ball->mHeight / 2,
                          folder + "btn" + std::to_string(layout->GetColorRecord(k)->mColor) +
                              ".png",
                          when + " colour button " + std::to_string(k), true);
        }
    }

    // Waits for the tip of that key to come to rest and checks that its box
    // is on screen where it stands: the paper of the box beside its text.
    void ExpectTipBoxDrawn(const std::string& key) {
        const bool shown = StepUntil(
            [&key]() {
                TMyTutorialWindow* tip = TMyTutorialWindow::Peek();
                return tip && tip->mVisible && tip->GetState() == FLY_STATE_SHOWN &&
                       tip->GetCurrentKey() == key && tip->mAlpha == 1.0f;
            },
            300);
        ASSERT_TRUE(shown) << key;
        Shot("tip_" + key);
        TMyTutorialWindow* tip = TMyTutorialWindow::Peek();
        SDL_Surface* argb = LoadPicture("textures/gui/tutorial.png");
        ASSERT_NE(argb, nullptr);
        // The box rests centred on the step's place.
        const auto* step = InterfaceLayout.FindObjectAs<TUITutorial>(key);
        ASSERT_NE(step, nullptr) << key;
        const int x = step->mX - tip->mWidth / 2;
        const int y = step->mY - tip->mHeight / 2;
        // The margins left and right of the texts, half way down.
        for (const int px : {14, tip->mWidth - 14}) {
            const int py = tip->mHeight / 2;
            const Uint32 texel =
                static_cast<const Uint32*>(argb->pixels)[py * argb->pitch / 4 + px];
            const SDL_Color want = ColourOf(texel);
            const SDL_Color drawn = PixelAt(x + px, y + py);
            EXPECT_TRUE(Near(drawn, want))
                << key << " at " << px << "," << py << ": drawn " << Rgb(drawn) << " want "
                << Rgb(want);
        }
        SDL_FreeSurface(argb);
    }

    // The game menu, opened by its button in the middle of a level.
    void OpenGameMenu() {
        Click(TBoardMahjong::Instance()->mHud.mMenuButton);
        ASSERT_TRUE(StepUntil([]() { return ShownDialog(WINDOW_ID_GAME_MENU) != nullptr; }));
    }
    // The open game menu's way back to the level, and the board's cells shown again.
    void BackToTheLevel(MosaicLayout_t* layout) {
        Click(ChildWithId(ShownDialog(WINDOW_ID_GAME_MENU), 4));
        ASSERT_TRUE(
            StepUntil([]() { return Manager()->FindWindowById(WINDOW_ID_GAME_MENU) == nullptr; }));
        ASSERT_TRUE(StepUntil([layout]() { return layout->mAppearState == 2; }, 600));
        Steps(30);
    }
    // In the middle of a level, the display to full screen and back, each way
    // by the box in the options of the game menu.
    void FullScreenAndBack(MosaicLayout_t* layout) {
        for (int toggle = 0; toggle < 2; ++toggle) {
            OpenGameMenu();
            ASSERT_FALSE(HasFatalFailure());
            Click(ChildWithId(ShownDialog(WINDOW_ID_GAME_MENU), 1));
            ASSERT_TRUE(StepUntil([]() { return ShownDialog(WINDOW_ID_OPTIONS) != nullptr; }));
            Click(ChildNamed(ShownDialog(WINDOW_ID_OPTIONS), "fullscreen"));
            Steps(10);
            Click(ChildNamed(ShownDialog(WINDOW_ID_OPTIONS), "ok"));
            ASSERT_TRUE(StepUntil([]() { return ShownDialog(WINDOW_ID_GAME_MENU) != nullptr; }));
            BackToTheLevel(layout);
            ASSERT_FALSE(HasFatalFailure());
        }
    }
};

// The tips a new player meets one after the other, each with its box drawn:
// the colour tip when the first help page closes and the hint tip after the
// first stroke; on the map the tip of a locked city; in the second campaign
// the Roman numbers tip when its first help page closes.
TEST_F(NewPlayerPlayThrough, EveryTipInTurnDrawsItsBox) {
    StartAsNewPlayer("Tia");
    OpenFromMap(0, 0, 0);
    WaitForLevelTips();
    TFlyWindow* help = ShownDialog(WINDOW_ID_HELP);
    ASSERT_NE(help, nullptr);
    Click(ChildWithId(help, 2));
    ExpectTipBoxDrawn("TipChangeColor");
    DismissTip();
    MosaicLayout_t* layout = TBoardMahjong::Instance()->GetLayout();
    const int number = layout->GetColorRecord(layout->mCurrentColor)->mColor;
    MosaicItem_t* first = nullptr;
    for (auto& row : layout->mItems) {
        for (auto& item : row) {
            if (!first && item->mActive && item->mSolution == number) {
                first = item.get();
            }
        }
    }
    ASSERT_NE(first, nullptr);
    Click(first->mX + first->mW / 2, first->mY + first->mH / 2);
    ExpectTipBoxDrawn("TipHint");
    for (int round = 0; round < 3 && !layout->mSolved; ++round) {
        Paint(layout);
    }
    ExpectCompleted(0, 0, "lighthouse");
    BackToTheMap();

    // The next city while this one's levels are still to play.
    auto* map = dynamic_cast<TMapWindow*>(TopScreen());
    ASSERT_NE(map, nullptr);
    Click(ChildWithId(map, 21));
    ExpectTipBoxDrawn("TipMapLockedCities");
    DismissTip();

    // The winter campaign opens on its Roman numbers.
    Click(ChildWithId(map, 101));
    ASSERT_EQ(TUserInfo::Instance()->mCampaign, 1);
    Steps(10);
    DismissTip();
    OpenFromMap(0, 0, 5);
    WaitForLevelTips();
    help = ShownDialog(WINDOW_ID_HELP);
    ASSERT_NE(help, nullptr);
    Click(ChildWithId(help, 2));
    ExpectTipBoxDrawn("TipRomeMode");
}

} // namespace

namespace {

// A tile look chosen in the game menu in the middle of a level dresses the
// whole board at once: every cell, painted or not, those of the rows and
// columns outside the picture too, the colour buttons, the preview of the
// tile group and the panel's group pictures; a stroke made in the new look
// paints the colour of the button chosen, in that look. On the first board
// of the first city, a night board and a daylight one, there and back, and
// still after full screen and back; the clue bands stay as they were drawn.
TEST_F(NewPlayerPlayThrough, ATileLookChosenMidLevelDressesTheWholeBoard) {
    StartAsNewPlayer("Kai");
    TBoardMahjong* board = TBoardMahjong::Instance();

    // The mean colour of a design-space rectangle as drawn, and of the same
    // rectangle of a picture file (both inset, so edges and scaling matter little).
    auto drawnMean = [](const Frame& frame, int x, int y, int w, int h) {
        long sum[3] = {0, 0, 0};
        long n = 0;
        for (int py = y; py < y + h; ++py) {
            for (int px = x; px < x + w; ++px) {
                const SDL_Color c = frame.At(px, py);
                sum[0] += c.r;
                sum[1] += c.g;
                sum[2] += c.b;
                ++n;
            }
        }
        n = std::max(n, 1L);
        return SDL_Color{static_cast<Uint8>(sum[0] / n), static_cast<Uint8>(sum[1] / n),
                         static_cast<Uint8>(sum[2] / n), 255};
    };
    auto fileMean = [](const std::string& file, int inset) {
        SDL_Surface* argb = LoadPicture(file);
        EXPECT_NE(argb, nullptr) << file;
        if (!argb) {
            return SDL_Color{};
        }
        long sum[3] = {0, 0, 0};
        long n = 0;
        for (int y = inset; y < argb->h - inset; ++y) {
            for (int x = inset; x < argb->w - inset; ++x) {
                const SDL_Color c =
                    ColourOf(static_cast<const Uint32*>(argb->pixels)[y * argb->pitch / 4 + x]);
                sum[0] += c.r;
                sum[1] += c.g;
                sum[2] += c.b;
                ++n;
            }
        }
        SDL_FreeSurface(argb);
        n = std::max(n, 1L);
        return SDL_Color{static_cast<Uint8>(sum[0] / n), static_cast<Uint8>(sum[1] / n),
                         static_cast<Uint8>(sum[2] / n), 255};
    };
    const char* groupNames[] = {"groupsq", "groupci", "grouphx"};
    const char* shapeNames[] = {"sq", "ci", "hx"};

    // The clue bands left of and above the board, pixel by pixel.
    auto clueBands = [](const Frame& frame, MosaicLayout_t* layout) {
        std::vector<Uint32> pixels;
        const TRect area = layout->mClueArea;
        for (int y = area.y; y < area.y + area.h; ++y) {
            for (int x = area.x; x < area.x + area.w; ++x) {
                // The cells, and a rim the scaled picture blends with them.
                if (x >= layout->mStartX - 2 && y >= layout->mStartY - 2) {
                    continue;
                }
                const SDL_Color c = frame.At(x, y);
                pixels.push_back((Uint32{c.r} << 16) | (Uint32{c.g} << 8) | c.b);
            }
        }
        return pixels;
    };
    // The pointer off the board (no cell is hovered) and the shadow of a
    // closed dialog gone: the clue bands as drawn.
    auto bandsNow = [&](MosaicLayout_t* layout) {
        MoveTo(1300, 740);
        Steps(60);
        return clueBands(GrabFrame(), layout);
    };
    // The backdrop shows through the frame's paper under the bands: its
    // cross-fade to the level's picture, ten seconds from the start of play,
    // is over before the bands are compared.
    auto backdropStill = [board]() {
        TBoardBackground& back = board->mEffects.mBackground;
        return !back.IsSwitchRequested() && back.mBack0.IsFinished() && back.mBack1.IsFinished();
    };

    auto expectLook = [&](MosaicLayout_t* layout, const std::string& tileset,
                          const std::vector<Uint32>& bands, const std::string& when) {
        ASSERT_NE(layout->mTileset, nullptr) << when;
        EXPECT_EQ(layout->mTileset->mName, tileset) << when;
        MoveTo(1300, 740); // the pointer off the board: no cell is hovered
        Steps(60);         // and the shadow of a closed dialog gone
        Shot(when);
        const Frame frame = GrabFrame();
        const std::string folder = "textures/tilesets/" + tileset + "/";
        const int group = layout->mTileGroup;
        ASSERT_GE(group, 0);
        ASSERT_LT(group, 3);
        int wrong = 0;
        for (auto& row : layout->mItems) {
            for (auto& item : row) {
                std::string file;
                if (item->mColor == 0) {
                    file = "empty";
                } else if (item->mColor == -1) {
                    file = "none";
                } else if (item->mColor == -2) {
                    file = "cross";
                } else {
                    file = shapeNames[group] + std::to_string(item->mColor);
                }
                SDL_Color want;
                SDL_Color drawn;
                bool same = false;
                if (item->mColor > 0) {
                    // A painted cell may be dimmed and carry the star of a
                    // reward found in it: its middle shows its tile's shade.
                    want = MiddleTexel(folder + file + ".png");
                    drawn = frame.At(item->mX + item->mW / 2, item->mY + item->mH / 2);
                    same = SameShade(drawn, want);
                } else {
                    const int inset = 4;
                    want = fileMean(folder + file + ".png", inset);
                    drawn = drawnMean(frame, item->mX + inset, item->mY + inset,
                                      item->mW - 2 * inset, item->mH - 2 * inset);
                    same = Near(drawn, want, 16);
                }
                if (!same) {
                    ++wrong;
                    ADD_FAILURE() << when << ": cell " << item->mColumn << "," << item->mRow
                                  << (item->mActive ? "" : " (outside the picture)") << " drawn "
                                  << Rgb(drawn) << " want " << Rgb(want) << " of " << folder
                                  << file;
                }
                if (wrong > 6) {
                    return;
                }
            }
        }
        ExpectColourButtonsDrawnFrom(layout, folder, when);
        TMyImage* preview = board->mHud.mShapeImage;
        ASSERT_NE(preview, nullptr);
        ASSERT_TRUE(preview->mVisible) << when;
        int32_t px = 0;
        int32_t py = 0;
        preview->GetAbsolutePosition(px, py);
        const SDL_Color wantPreview = fileMean(folder + groupNames[group] + ".png", 6);
        const SDL_Color drawnPreview =
            drawnMean(frame, px + 6, py + 6, preview->mWidth - 12, preview->mHeight - 12);
        EXPECT_TRUE(Near(drawnPreview, wantPreview, 16))
            << when << ": preview drawn " << Rgb(drawnPreview) << " want " << Rgb(wantPreview)
            << " of " << folder << groupNames[group];
        // The bands lie half see-through on the frame, so the backdrop's own
        // movement shows a little; a band, line or number missing shows a lot.
        const std::vector<Uint32> now = clueBands(frame, layout);
        ASSERT_EQ(now.size(), bands.size());
        int changed = 0;
        for (size_t i = 0; i < now.size(); ++i) {
            for (int shift : {0, 8, 16}) {
                const int a = static_cast<int>((now[i] >> shift) & 255);
                const int b = static_cast<int>((bands[i] >> shift) & 255);
                if (std::abs(a - b) > 24) {
                    ++changed;
                    break;
                }
            }
        }
        EXPECT_EQ(changed, 0) << when << ": pixels of the clue bands changed";

        // The panel of tile groups, opened by its arrow, shows each group in the look.
        Click(board->mHud.mTileArrow);
        ASSERT_TRUE(StepUntil([board]() { return board->mHud.mTilePanel.GetAlpha() == 1.0f; }, 120))
            << when;
        const Frame panel = GrabFrame();
        for (TMyImage* item : board->mHud.mTileGroupImages) {
            ASSERT_GE(item->mId, 0);
            ASSERT_LT(item->mId, 3);
            int32_t ix = 0;
            int32_t iy = 0;
            item->GetAbsolutePosition(ix, iy);
            const SDL_Color want =
                fileMean(folder + groupNames[static_cast<size_t>(item->mId)] + ".png", 6);
            const SDL_Color drawn =
                drawnMean(panel, ix + 6, iy + 6, item->mWidth - 12, item->mHeight - 12);
            EXPECT_TRUE(Near(drawn, want, 16)) << when << ": panel group " << item->mId << " drawn "
                                               << Rgb(drawn) << " want " << Rgb(want);
        }
        MoveTo(1300, 740);
        ASSERT_TRUE(StepUntil([board]() { return board->mHud.mTilePanel.GetAlpha() == 0.0f; }, 600))
            << when;
    };

    // The game menu's tile arrow: 6 the look before, 7 the look after.
    auto chooseLook = [&](MosaicLayout_t* layout, int arrow) {
        OpenGameMenu();
        ASSERT_FALSE(HasFatalFailure());
        Click(ChildWithId(ShownDialog(WINDOW_ID_GAME_MENU), arrow));
        Steps(2);
        BackToTheLevel(layout);
    };
    // A stroke on a cell of the colour of that index, its button chosen
    // first; the cell is then painted with that colour.
    auto stroke = [&](MosaicLayout_t* layout, int colour) -> MosaicItem_t* {
        const int number = layout->GetColorRecord(colour)->mColor;
        if (layout->mCurrentColor != colour) {
            Click(board->mHud.mColourImages[static_cast<size_t>(colour)]);
        }
        EXPECT_EQ(layout->mCurrentColor, colour);
        MosaicItem_t* cell = layouttest::CellToPaint(*layout, number);
        EXPECT_NE(cell, nullptr) << "no cell left of colour " << number;
        if (cell) {
            Click(cell->mX + cell->mW / 2, cell->mY + cell->mH / 2);
            EXPECT_EQ(cell->mColor, number) << cell->mColumn << "," << cell->mRow;
        }
        DismissTip(); // the tip a first stroke brings
        return cell;
    };

    const struct {
        int campaign;
        int level;
        int layType;
        const char* name;
        const char* own;
        const char* other;
        int toOther; // the menu's arrow from the own look to the other
    } cases[] = {{0, 0, 0, "lighthouse", "meadow", "night", 7},
                 {1, 2, 1, "lantern", "night", "meadow", 6},
                 {1, 1, 0, "sled", "meadow", "night", 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (TUserInfo::Instance()->mCampaign != c.campaign) {
            auto* map = dynamic_cast<TMapWindow*>(TopScreen());
            ASSERT_NE(map, nullptr);
            Click(ChildWithId(map, 100 + c.campaign));
            ASSERT_EQ(TUserInfo::Instance()->mCampaign, c.campaign);
            Steps(10);
            DismissTip();
        }
        OpenPastItsTips(0, c.level, c.layType);
        DismissTip();
        MosaicLayout_t* layout = board->GetLayout();
        ASSERT_NE(layout, nullptr);
        ASSERT_TRUE(StepUntil(backdropStill, 900));
        const std::string name = c.name;
        // A cell painted in the board's own look before the look changes.
        ASSERT_NE(stroke(layout, layout->mCurrentColor), nullptr);
        std::vector<Uint32> bands = bandsNow(layout);
        expectLook(layout, c.own, bands, name + "_own_look");
        chooseLook(layout, c.toOther);
        expectLook(layout, c.other, bands, name + "_other_look");
        // A stroke of another colour in the new look.
        ASSERT_NE(stroke(layout, layout->mCurrentColor == 0 ? 1 : 0), nullptr);
        bands = bandsNow(layout);
        expectLook(layout, c.other, bands, name + "_second_stroke");
        FullScreenAndBack(layout);
        expectLook(layout, c.other, bands, name + "_after_full_screen");
        chooseLook(layout, c.toOther == 6 ? 7 : 6);
        expectLook(layout, c.own, bands, name + "_own_look_again");
        if (HasFatalFailure()) {
            return;
        }
        LeaveForTheMap();
    }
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
                  {2, 5, "tidepool",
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

} // namespace

namespace {

// The tile-group preview beside the colours shows the group the cells take:
// squares at first, then circles and hexagons as the player picks them.
TEST_F(NewPlayerPlayThrough, TheTileGroupPreviewShowsTheChosenGroup) {
    StartAsNewPlayer("Ada");
    OpenPastItsTips(0, 0, 0);
    TBoardMahjong* board = TBoardMahjong::Instance();
    ASSERT_NE(board->mHud.mShapeImage, nullptr);
    ASSERT_NE(board->mHud.mTileArrow, nullptr);
    ASSERT_GE(board->mHud.mTileGroupImages.size(), 3u);
    // The preview's area as drawn, the pointer away from it.
    auto previewArea = [this, board]() {
        MoveTo(1300, 740);
        int32_t x = 0;
        int32_t y = 0;
        board->mHud.mShapeImage->GetAbsolutePosition(x, y);
        const Frame frame = GrabFrame();
        std::vector<Uint32> area;
        for (int dy = 0; dy < board->mHud.mShapeImage->mHeight; dy += 2) {
            for (int dx = 0; dx < board->mHud.mShapeImage->mWidth; dx += 2) {
                const SDL_Color c = frame.At(x + dx, y + dy);
                area.push_back(static_cast<Uint32>(c.r << 16 | c.g << 8 | c.b));
            }
        }
        return area;
    };
    auto differences = [](const std::vector<Uint32>& a, const std::vector<Uint32>& b) {
        size_t n = 0;
        for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
            n += a[i] != b[i] ? 1 : 0;
        }
        return n;
    };
    std::vector<std::vector<Uint32>> shown;
    for (size_t group : {1, 2, 0}) {
        Click(board->mHud.mTileArrow);
        DismissTip();
        Steps(30);
        Click(board->mHud.mTileGroupImages[group]);
        EXPECT_EQ(board->GetLayout()->mTileGroup, static_cast<int>(group));
        Steps(120); // the panel fades away
        Shot("tile_group_" + std::to_string(group));
        shown.push_back(previewArea());
    }
    // Circles, hexagons and squares each show a picture of their own.
    const size_t some = shown[0].size() / 20;
    EXPECT_GT(differences(shown[0], shown[2]), some) << "circles drawn as squares";
    EXPECT_GT(differences(shown[1], shown[2]), some) << "hexagons drawn as squares";
    EXPECT_GT(differences(shown[1], shown[0]), some) << "hexagons drawn as circles";
}

} // namespace

namespace {

// The pointer's picture follows what lies under it: a dialog closed under
// the pointer leaves the arrow over the empty menu, not the hand of the
// button it closed with.
TEST_F(NewPlayerPlayThrough, TheHandGoesWithTheDialogClosedUnderThePointer) {
    StartAsNewPlayer("Eli");
    auto* map = dynamic_cast<TMapWindow*>(TopScreen());
    ASSERT_NE(map, nullptr);
    Click(ChildWithId(map, 1)); // the main menu
    ASSERT_TRUE(StepUntil([]() { return ScreenShown(WINDOW_ID_MAIN_MENU); }, 2000));
    Steps(30);
    Click(TopScreen()->FindChildByName("main_exit"));
    ASSERT_TRUE(StepUntil([]() { return ShownDialog(TMainMenu::kExitConfirmId) != nullptr; }));
    TMyWindow* cancel = ChildWithId(ShownDialog(TMainMenu::kExitConfirmId), 2);
    ASSERT_NE(cancel, nullptr);
    int32_t x = 0;
    int32_t y = 0;
    cancel->GetAbsolutePosition(x, y);
    x += cancel->mWidth / 2;
    y += cancel->mHeight / 2;
    MoveTo(x, y);
    ASSERT_NE(TGameCursors::Get()->mCurrent, nullptr);
    EXPECT_NE(TGameCursors::Get()->mCurrent->mName, "default");
    Click(x, y);
    ASSERT_TRUE(StepUntil(
        []() { return Manager()->FindWindowById(TMainMenu::kExitConfirmId) == nullptr; }, 300));
    Steps(5);
    int32_t lx = 0;
    int32_t ly = 0;
    TMyWindow* under = Manager()->FindWindowAt(x, y, lx, ly);
    ASSERT_EQ(under, TopScreen()) << "a widget lies under the closed dialog's button";
    ASSERT_NE(TGameCursors::Get()->mCurrent, nullptr);
    EXPECT_EQ(TGameCursors::Get()->mCurrent->mName, "default");
}

// A disabled button shows no hand: it cannot be clicked.
TEST_F(NewPlayerPlayThrough, ADisabledButtonShowsNoHand) {
    StartAsNewPlayer("Uma");
    auto* map = dynamic_cast<TMapWindow*>(TopScreen());
    ASSERT_NE(map, nullptr);
    auto* previous = dynamic_cast<TMyButton*>(ChildWithId(map, 20)); // no city before the first
    ASSERT_NE(previous, nullptr);
    ASSERT_TRUE(previous->mDisabled);
    MoveTo(700, 700);
    int32_t x = 0;
    int32_t y = 0;
    previous->GetAbsolutePosition(x, y);
    MoveTo(x + previous->mWidth / 2, y + previous->mHeight / 2);
    ASSERT_NE(TGameCursors::Get()->mCurrent, nullptr);
    EXPECT_EQ(TGameCursors::Get()->mCurrent->mName, "default");
}

} // namespace

namespace {

// The display changes under a pointer that does not move: the drawn pointer
// stays on it, at the design place the new display gives it.
TEST_F(PlayThroughTest, TheDrawnPointerStaysOnAStillPointerWhenTheDisplayChanges) {
    ASSERT_TRUE(StartUp());
    Step();
    SDL_SetWindowFullscreen(gMainWindow, 0);
    SDL_SetWindowSize(gMainWindow, 1366, 768);
    SDL_Event resized{};
    resized.type = SDL_WINDOWEVENT;
    resized.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    Push(resized);
    Step();
    MoveTo(400, 300);
    const int windowX = WindowX(400);
    const int windowY = WindowY(300);
    EXPECT_NEAR(TGameCursors::Get()->mX, 400, 2);
    SDL_SetWindowSize(gMainWindow, 683, 384);
    Push(resized);
    Step();
    ASSERT_FLOAT_EQ(mScaleX, 0.5f);
    EXPECT_NEAR(TGameCursors::Get()->mX, windowX / mScaleX, 2);
    EXPECT_NEAR(TGameCursors::Get()->mY, windowY / mScaleY, 2);
}

} // namespace

namespace {

// A new player's name that another player has already is refused with a
// message that says so, and nobody is added.
TEST_F(NewPlayerPlayThrough, ATakenNameIsRefusedAsTaken) {
    StartAsNewPlayer("Ivo");
    Click(ChildWithId(TopScreen(), 1)); // the map's way to the main menu
    ASSERT_TRUE(StepUntil([]() { return ScreenShown(WINDOW_ID_MAIN_MENU); }, 2000));
    Steps(30);
    Click(TopScreen()->FindChildByName("main_profiles"));
    ASSERT_TRUE(StepUntil([]() { return ShownDialog(WINDOW_ID_SELECT_USER) != nullptr; }));
    Click(ChildWithId(ShownDialog(WINDOW_ID_SELECT_USER), 1)); // create
    ASSERT_TRUE(StepUntil([]() { return ShownDialog(WINDOW_ID_USER_NAME) != nullptr; }));
    Key(SDLK_END);
    for (int i = 0; i < 12; ++i) {
        Key(SDLK_BACKSPACE);
    }
    // The first player's name, "Player" and the typed "Ivo", in other letters' case.
    ASSERT_EQ(TSettings::Instance()->GetUserName(0), "PlayerIvo");
    Type("playerivo");
    Click(ChildWithId(ShownDialog(WINDOW_ID_USER_NAME), 1));
    TFlyWindow* refusal = nullptr;
    ASSERT_TRUE(StepUntil(
        [&refusal]() {
            for (TMyWindow* window : Manager()->GetPopups()) {
                auto* box = dynamic_cast<TMessageBoxOkWindow*>(window);
                if (box && box->GetState() == FLY_STATE_SHOWN) {
                    refusal = box;
                    return true;
                }
            }
            return false;
        },
        300));
    Shot("name_taken");
    auto* message = dynamic_cast<TSimpleTextImage*>(refusal->FindChildByName("mess"));
    ASSERT_NE(message, nullptr);
    EXPECT_NE(message->GetText().find(L"taken"), std::wstring::npos);
    EXPECT_EQ(TSettings::Instance()->GetUserCount(), 1);
}

} // namespace

namespace {

// A level captioned "Three Colours" is painted with three colours.
TEST_F(NewPlayerPlayThrough, EveryThreeColourLevelHasThreeColours) {
    StartAsNewPlayer("Noa");
    const struct {
        int city;
        int level;
        int layType;
    } levels[] = {{0, 1, 1}, {1, 1, 10}, {1, 3, 11}};
    for (const auto& level : levels) {
        OpenFromMap(level.city, level.level, level.layType);
        ASSERT_EQ(TBoardMahjong::GetGameTypeCaption(level.layType), "GameThreeColor");
        EXPECT_EQ(TBoardMahjong::Instance()->GetLayout()->GetColorCount(), 3)
            << level.city << "," << level.level;
        LeaveForTheMap();
    }
}

} // namespace

namespace {

// Two strokes of several right cells each within five seconds bring the
// bonus-time burst: its count is drawn over the HUD it flies out of, not
// hidden behind the tile-group preview.
TEST_F(NewPlayerPlayThrough, TheBonusTimeBurstIsDrawnOverTheHud) {
    StartAsNewPlayer("Oto");
    OpenPastItsTips(0, 0, 0);
    TBoardMahjong* board = TBoardMahjong::Instance();
    MosaicLayout_t* layout = board->GetLayout();
    // Pairs of side-by-side cells of the current colour still unpainted.
    std::vector<std::pair<MosaicItem_t*, MosaicItem_t*>> pairs;
    const int number = layout->GetColorRecord(layout->mCurrentColor)->mColor;
    for (auto& row : layout->mItems) {
        for (size_t c = 0; c + 1 < row.size(); c += 2) {
            MosaicItem_t* a = row[c].get();
            MosaicItem_t* b = row[c + 1].get();
            if (a->mActive && b->mActive && a->mSolution == number && b->mSolution == number) {
                pairs.emplace_back(a, b);
            }
        }
    }
    ASSERT_GE(pairs.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        MosaicItem_t* a = pairs[i].first;
        MosaicItem_t* b = pairs[i].second;
        MoveTo(a->mX + a->mW / 2, a->mY + a->mH / 2);
        SDL_Event press{};
        press.type = SDL_MOUSEBUTTONDOWN;
        press.button.button = SDL_BUTTON_LEFT;
        press.button.state = SDL_PRESSED;
        press.button.x = WindowX(a->mX + a->mW / 2);
        press.button.y = WindowY(a->mY + a->mH / 2);
        Push(press);
        Step();
        SDL_Event drag{};
        drag.type = SDL_MOUSEMOTION;
        drag.motion.state = SDL_BUTTON_LMASK;
        drag.motion.x = WindowX(b->mX + b->mW / 2);
        drag.motion.y = WindowY(b->mY + b->mH / 2);
        Push(drag);
        Step();
        SDL_Event release = press;
        release.type = SDL_MOUSEBUTTONUP;
        release.button.state = SDL_RELEASED;
        release.button.x = drag.motion.x;
        release.button.y = drag.motion.y;
        Push(release);
        Step();
        EXPECT_EQ(b->mColor, number);
        DismissTip();
    }
    ASSERT_TRUE(StepUntil([board]() { return board->mEffects.mBonusTime != nullptr; }, 60));
    Steps(40); // the burst arrives at its place
    MoveTo(1300, 740);
    Shot("bonus_time");
    // The burst's badge covers the preview's middle tile (red), its count
    // written in blue over it.
    const Frame frame = GrabFrame();
    int32_t px = 0;
    int32_t py = 0;
    board->mHud.mShapeImage->GetAbsolutePosition(px, py);
    const int w = board->mHud.mShapeImage->mWidth;
    const int h = board->mHud.mShapeImage->mHeight;
    int blue = 0;
    int red = 0;
    for (int y = py + h / 3; y < py + 2 * h / 3; ++y) {
        for (int x = px + w / 3; x < px + 2 * w / 3; ++x) {
            const SDL_Color c = frame.At(x, y);
            blue += c.b > 150 && c.r < 90 && c.g < 90 ? 1 : 0;
            red += c.r > 150 && c.g < 90 && c.b < 90 ? 1 : 0;
        }
    }
    EXPECT_GT(blue, 20);
    EXPECT_LT(red, (w / 3) * (h / 3) / 10);
}

// The expert's countdown stands on the bare backdrop right of the frame: on
// the pale harbour sky, the pale fields and the night, its drawn pixels
// stand out from it by a WCAG contrast of 4.5 or more.
TEST_F(PlayThroughTest, TheCountdownStandsOutFromEveryBackdrop) {
    StartNewPlayerToMap(3); // expert: the countdown runs
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(OpenFirstLevel());
    TBoardMahjong* board = TBoardMahjong::Instance();
    for (const int level : {0, 1, 4}) {
        SCOPED_TRACE(level);
        if (level != 0) {
            board->StartLevel(0, level);
        }
        ASSERT_TRUE(StepUntil([board]() { return board->mState == BOARD_PLAYING; }, 2000));
        ClearTheBoard();
        Steps(120); // the backdrop's cross-fade is over
        MoveTo(1300, 740);
        int width = 0;
        const std::vector<uint32_t> frame = ReadFrame(&width);
        ASSERT_GT(width, 0);
        const int height = static_cast<int>(frame.size()) / width;
        TSimpleTextImage* countdown = board->mHud.mTimerLabel;
        ASSERT_NE(countdown, nullptr);
        ASSERT_TRUE(countdown->mVisible);
        ASSERT_FALSE(countdown->GetText().empty());
        // The label's rectangle in the window's pixels.
        int32_t left = 0;
        int32_t top = 0;
        countdown->GetAbsolutePosition(left, top);
        const int x0 = std::clamp(WindowX(left), 0, width - 1);
        const int x1 = std::clamp(WindowX(left + countdown->mWidth), 0, width);
        const int y0 = std::clamp(WindowY(top), 0, height - 1);
        const int y1 = std::clamp(WindowY(top + countdown->mHeight), 0, height);
        auto at = [&](int x, int y) { return frame[static_cast<size_t>(y * width + x)]; };
        // The label's text is centred: its left end is the backdrop.
        const uint32_t backdrop = at(x0 + 2, (y0 + y1) / 2);
        int standingOut = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                standingOut += korvtest::ContrastRatio(at(x, y), backdrop) >= 4.5 ? 1 : 0;
            }
        }
        EXPECT_GE(standingOut, 30)
            << "pixels of the countdown that stand out from " << std::hex << backdrop;
    }
}

} // namespace

namespace {

// A finished level's picture on the map is painted in the colours of the
// tiles the player painted it with.
TEST_F(NewPlayerPlayThrough, TheMapShowsAFinishedPictureInItsTileColours) {
    StartAsNewPlayer("Ola");
    PlayPaintedLevel(0, 0, 0, "lighthouse");
    MosaicLayout_t* layout = TBoardMahjong::Instance()->GetLayout();
    ASSERT_NE(layout->mTileset, nullptr);
    const std::string tileset = layout->mTileset->mName;
    struct Cell {
        int row;
        int column;
        int colour;
    };
    std::vector<Cell> cells;
    int rows = 0;
    int columns = 0;
    for (auto& row : layout->mItems) {
        for (auto& item : row) {
            rows = std::max(rows, item->mRow + 1);
            columns = std::max(columns, item->mColumn + 1);
            if (item->mSolution > 0) {
                cells.push_back({item->mRow, item->mColumn, item->mSolution});
            }
        }
    }
    ASSERT_FALSE(cells.empty());
    BackToTheMap();
    auto* map = dynamic_cast<TMapWindow*>(TopScreen());
    ASSERT_NE(map, nullptr);
    TLevelMarker* marker = map->GetMarkers()[0].get();
    ASSERT_GT(marker->mStars, 0);
    MoveTo(1300, 740);
    Shot("map_finished_picture");
    const Frame frame = GrabFrame();
    StaticImage preview = marker->GetPreview();
    const int w = preview.GetWidth();
    const int h = preview.GetHeight();
    const int left = static_cast<int>(preview.mX) - w / 2;
    const int top = static_cast<int>(preview.mY) - h / 2;
    // One square per cell inside a one-pixel rim.
    const int cell = std::min((w - 2) / columns, (h - 2) / rows);
    ASSERT_GT(cell, 2);
    for (const Cell& c : cells) {
        const std::string tile =
            "textures/tilesets/" + tileset + "/sq" + std::to_string(c.colour) + ".png";
        const SDL_Color want = MiddleTexel(tile);
        const SDL_Color drawn =
            frame.At(left + 1 + c.column * cell + cell / 2, top + 1 + c.row * cell + cell / 2);
        EXPECT_TRUE(SameShade(drawn, want))
            << "cell " << c.row << "," << c.column << " colour " << c.colour << ": drawn "
            << Rgb(drawn) << " tile " << Rgb(want);
    }
}

} // namespace

namespace {

// A chained cell shows its chain plainly whatever its colour, and the secret
// board opened from it lies on opaque paper: nothing of the main board shows
// through it.
TEST_F(NewPlayerPlayThrough, ASecretBoardLiesOnOpaquePaper) {
    StartAsNewPlayer("Ria");
    OpenPastItsTips(0, 2, 5);
    MosaicLayout_t* layout = TBoardMahjong::Instance()->GetLayout();
    MosaicItem_t* cell = PaintFirstChainedCell();
    ASSERT_NE(cell, nullptr);
    ASSERT_EQ(cell->mColor, cell->mSolution);
    DismissTip();
    MoveTo(1300, 740);
    Steps(10);
    Shot("chained_cell");
    {
        const Frame frame = GrabFrame();
        int dark = 0;
        // Inside the tile's own edge.
        for (int y = cell->mY + 6; y < cell->mY + cell->mH - 6; ++y) {
            for (int x = cell->mX + 6; x < cell->mX + cell->mW - 6; ++x) {
                const SDL_Color c = frame.At(x, y);
                dark += c.r + c.g + c.b < 240 ? 1 : 0;
            }
        }
        EXPECT_GT(dark, cell->mW * cell->mH / 40) << "the chain's rim";
    }

    Click(cell->mX + cell->mW / 2, cell->mY + cell->mH / 2);
    ASSERT_NE(layout->mOpenSecret, nullptr);
    Steps(90); // the board zooms into its pocket
    MosaicLayout_t* secret = layout->mOpenSecret;
    ASSERT_NE(secret, nullptr);
    Shot("secret_board");
    SDL_Surface* paper = LoadPicture("textures/frames/pocketback.png");
    ASSERT_NE(paper, nullptr);
    const Uint32 texel = static_cast<const Uint32*>(paper->pixels)[paper->pitch / 4 * 4 + 4];
    SDL_FreeSurface(paper);
    EXPECT_EQ(texel >> 24, 255u) << "the pocket's paper is opaque";
    // The corner above the row clues and left of the column clues: paper only.
    const SDL_Color want = ColourOf(texel);
    const Frame frame = GrabFrame();
    MosaicItem_t* first = secret->mItems[0][0].get();
    const SDL_Color drawn = frame.At(first->mX - 30, first->mY - 30);
    EXPECT_TRUE(Near(drawn, want, 8)) << "drawn " << Rgb(drawn) << " paper " << Rgb(want);
}

} // namespace

namespace {

// Before anything is painted, the separator gaps of the mill's board show
// the frame's paper as on any board, not the scenery behind the cells.
TEST_F(NewPlayerPlayThrough, TheMillsSeparatorGapsShowNoScenery) {
    StartAsNewPlayer("Kai");
    OpenPastItsTips(1, 2, 6);
    MosaicLayout_t* layout = TBoardMahjong::Instance()->GetLayout();
    MoveTo(1300, 740);
    Steps(120); // the help page's shadow fades away
    Shot("mill_unpainted");
    // The frame's paper, light and nearly grey where the scenery is sky,
    // wheat and grass.
    auto paperLike = [](SDL_Color c) {
        const int high = std::max({c.r, c.g, c.b});
        const int low = std::min({c.r, c.g, c.b});
        return high - low < 30 && c.r + c.g + c.b > 450;
    };
    const Frame frame = GrabFrame();
    int gaps = 0;
    for (size_t c = 0; c + 1 < layout->mItems[0].size(); ++c) {
        MosaicItem_t* left = layout->mItems[0][c].get();
        MosaicItem_t* right = layout->mItems[0][c + 1].get();
        if (right->mX <= left->mX + left->mW) {
            continue;
        }
        ++gaps;
        for (auto& row : layout->mItems) {
            MosaicItem_t* cell = row[c].get();
            const SDL_Color drawn = frame.At(cell->mX + cell->mW, cell->mY + cell->mH / 2);
            EXPECT_TRUE(paperLike(drawn))
                << "gap after column " << c << " row " << cell->mRow << ": drawn " << Rgb(drawn);
        }
    }
    EXPECT_GT(gaps, 0);
}

} // namespace
