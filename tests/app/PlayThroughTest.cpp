// The whole game driven like a player from its first start: through a level
// and back, the window's real size, the focus pause, quitting, and what the
// HUD draws over every backdrop. Screenshots of each step go to
// "playthrough/" beside the test program.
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

namespace fs = std::filesystem;
using korvtest::PlayThroughTest;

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
        MoveTo(kPointerRestX, kPointerRestY);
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
