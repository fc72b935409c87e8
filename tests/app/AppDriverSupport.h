// A fixture that runs the whole program in this process and drives it like a
// player: the real start-up and frame loop, a clock that moves only when the
// test steps, and synthetic SDL input at design-space positions.
#pragma once

#include "app/FrameLoop.h"
#include "app/GameApp.h"
#include "app/Startup.h"
#include "engine/core/Logger.h"
#include "engine/core/ScreenMetrics.h"
#include "engine/core/Ticks.h"
#include "engine/graphics/Renderer.h"
#include "engine/gui/FlyWindow.h"
#include "engine/gui/TutorialWindow.h"
#include "engine/gui/WindowManager.h"
#include "game/screens/MainMenu.h"
#include "tests/support/TestSupport.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <vector>

namespace korvtest {

class AppDriverTest : public testing::Test {
protected:
    void SetUp() override {
        mSavedFolder = std::filesystem::current_path();
        // A fresh user folder: no settings, no profiles, and no log a test
        // before left open in it.
        TLogger::Destroy();
        for (const auto& entry : std::filesystem::directory_iterator(TestUserFolder())) {
            std::filesystem::remove_all(entry.path());
        }
        SetTickSource([this]() { return mNow; });
        TMainMenu::ResetRunFlags();
    }
    void TearDown() override {
        if (gMainWindow || TLogger::Get()) {
            ShutdownApp();
        }
        SetTickSource({});
        SetAssetsRoot(DemoAssetsRoot());
        std::filesystem::current_path(mSavedFolder);
    }

    void Step() {
        mNow += 16;
        RunFrame();
    }
    // Steps until the condition holds; false after the frame limit.
    bool StepUntil(const std::function<bool()>& condition, int maxFrames = 1200) {
        for (int i = 0; i < maxFrames && !gQuit; ++i) {
            if (condition()) {
                return true;
            }
            Step();
        }
        return condition();
    }
    void Steps(int frames) {
        for (int i = 0; i < frames && !gQuit; ++i) {
            Step();
        }
    }

    static void Push(SDL_Event& event) { ASSERT_EQ(SDL_PushEvent(&event), 1); }
    // The window's close button: the program runs down as it does for a player.
    void CloseTheWindow() {
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        Push(quit);
        ASSERT_TRUE(StepUntil([]() { return gQuit != 0; }, 60));
        ShutdownApp();
        TMainMenu::ResetRunFlags();
    }
    // A frame drawn now, as the window's ARGB pixels, row by row.
    static std::vector<uint32_t> ReadFrame(int* width = nullptr) {
        SDL_Renderer* renderer = TRenderer::Get();
        EXPECT_NE(renderer, nullptr);
        if (!renderer) {
            return {};
        }
        int w = 0;
        int h = 0;
        SDL_GetRendererOutputSize(renderer, &w, &h);
        SDL_RenderClear(renderer);
        DrawFrame();
        std::vector<uint32_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(h));
        EXPECT_EQ(SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                                       w * 4),
                  0);
        if (width) {
            *width = w;
        }
        return pixels;
    }
    // Design units to the window's own units, the inverse of the frame loop's mapping.
    static int WindowX(int x) { return static_cast<int>((x + mOffsetX) * mScaleX + 0.5f); }
    static int WindowY(int y) { return static_cast<int>((y + mOffsetY) * mScaleY + 0.5f); }

    void MoveTo(int x, int y) {
        SDL_Event move{};
        move.type = SDL_MOUSEMOTION;
        move.motion.x = WindowX(x);
        move.motion.y = WindowY(y);
        Push(move);
        Step();
    }
    void Click(int x, int y) {
        MoveTo(x, y);
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event press{};
            press.type = type;
            press.button.button = SDL_BUTTON_LEFT;
            press.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            press.button.x = WindowX(x);
            press.button.y = WindowY(y);
            Push(press);
            Step();
        }
    }
    void Click(TMyWindow* window) {
        ASSERT_NE(window, nullptr);
        int32_t x = 0;
        int32_t y = 0;
        window->GetAbsolutePosition(x, y);
        Click(x + window->mWidth / 2, y + window->mHeight / 2);
    }
    void Key(SDL_Keycode key) {
        for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event event{};
            event.type = type;
            event.key.keysym.sym = key;
            Push(event);
        }
        Step();
    }
    void Type(const char* text) {
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        std::snprintf(event.text.text, sizeof(event.text.text), "%s", text);
        Push(event);
        Step();
    }

    static TMyWindowManager* Manager() { return TMyWindowManager::Get(); }
    static TMyWindow* TopScreen() {
        const auto& screens = Manager()->GetScreens();
        return screens.empty() ? nullptr : screens.back();
    }
    // The screen of that id is on top and no screen change is running.
    static bool ScreenShown(int32_t id) {
        TMyWindow* top = TopScreen();
        return top && top->mId == id && !Manager()->GetCurrentFader() &&
               !Manager()->GetPendingScreen();
    }
    static TFlyWindow* ShownDialog(int32_t id) {
        auto* dialog = dynamic_cast<TFlyWindow*>(Manager()->FindWindowById(id));
        return dialog && dialog->GetState() == FLY_STATE_SHOWN && dialog->mVisible ? dialog
                                                                                   : nullptr;
    }
    static TMyWindow* ChildWithId(TMyWindow* window, int32_t id) {
        return window ? window->FindChildById(id) : nullptr;
    }
    // The splashes, each skipped with a click, up to the main menu; false
    // when it is not shown within the frame limit.
    bool SkipSplashesToMainMenu() {
        return StepUntil(
            [this]() {
                if (!ScreenShown(WINDOW_ID_MAIN_MENU)) {
                    if (mNow % 480 == 0) {
                        Click(683, 384);
                    }
                    return false;
                }
                return true;
            },
            3000);
    }
    // From the first start's name window: the offered name, the normal
    // difficulty and the notice, up to the map; false when it is not shown.
    bool NewPlayerToMap() {
        Click(ChildWithId(ShownDialog(WINDOW_ID_USER_NAME), 1));
        if (!StepUntil([]() { return ShownDialog(WINDOW_ID_DIFFICULTY) != nullptr; })) {
            return false;
        }
        Click(ChildWithId(ShownDialog(WINDOW_ID_DIFFICULTY), 2));
        Click(ChildWithId(ShownDialog(WINDOW_ID_DIFFICULTY), -1));
        if (!StepUntil([]() { return ShownDialog(TMainMenu::kNewGameNoticeId) != nullptr; })) {
            return false;
        }
        Click(ChildWithId(ShownDialog(TMainMenu::kNewGameNoticeId), 1));
        return StepUntil([]() { return ScreenShown(WINDOW_ID_MAP); });
    }
    // The level's help page and first tip come a moment after a board starts.
    void WaitForLevelTips() {
        StepUntil(
            []() {
                TMyTutorialWindow* tip = TMyTutorialWindow::Peek();
                return ShownDialog(WINDOW_ID_HELP) ||
                       (tip && tip->mVisible && tip->GetState() == FLY_STATE_SHOWN);
            },
            240);
    }
    // A tip waiting for a click is answered with a click, and the help page
    // the board opens on a first level is closed, as a player would.
    void DismissTip() {
        if (TFlyWindow* help = ShownDialog(WINDOW_ID_HELP)) {
            Click(ChildWithId(help, 2));
            StepUntil([]() { return Manager()->FindWindowById(WINDOW_ID_HELP) == nullptr; }, 300);
        }
        TMyTutorialWindow* tip = TMyTutorialWindow::Peek();
        if (tip && tip->mVisible && tip->mAlpha > 0.0f && tip->GetState() == FLY_STATE_SHOWN) {
            Click(tip);
            StepUntil([tip]() { return !tip->mVisible || tip->mAlpha == 0.0f; }, 200);
        }
    }

    uint32_t mNow = 100000;
    std::filesystem::path mSavedFolder;
};

} // namespace korvtest
