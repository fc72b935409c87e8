// What the cheaper frames leave out must never show: each frame the game
// draws is compared, pixel for pixel, with the same frame drawn the plain way
// (cleared in a colour nothing uses, through a canvas, everything redrawn).
#include "tests/app/AppDriverSupport.h"

#include "app/ShellHooks.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/Texture.h"
#include "game/mosaic/BoardMahjong.h"
#include "game/screens/MapWindow.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using Pixels = std::vector<uint32_t>;

class FramePictureTest : public korvtest::AppDriverTest {
protected:
    // The window's pixels after the frame the game draws now (no update).
    static Pixels GameFrame() {
        DrawFrame();
        return ReadWindow();
    }

    // The same frame drawn the plain way: the canvas cleared in magenta,
    // which nothing draws, everything drawn into it and copied over the
    // window.
    static Pixels PlainFrame() {
        TRenderer::SetDirectAtDesignSize(false);
        Manager()->SetReuseStill(false);
        const bool canvas = TRenderer::BeginCanvas(255, 0, 255, true);
        EXPECT_TRUE(canvas);
        SDL_RenderSetScale(TRenderer::Get(), TRenderer::DrawScaleX(), TRenderer::DrawScaleY());
        ShellHooks().DrawWindows();
        ShellHooks().DrawCursor();
        if (canvas) {
            TRenderer::EndCanvas();
        }
        Manager()->SetReuseStill(true);
        TRenderer::SetDirectAtDesignSize(true);
        return ReadWindow();
    }

    static Pixels ReadWindow() {
        SDL_Renderer* renderer = TRenderer::Get();
        int w = 0;
        int h = 0;
        SDL_GetRendererOutputSize(renderer, &w, &h);
        Pixels pixels(static_cast<size_t>(w) * static_cast<size_t>(h));
        EXPECT_EQ(
            SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4),
            0);
        for (uint32_t& pixel : pixels) {
            pixel |= 0xFF000000u; // a window's own alpha means nothing
        }
        return pixels;
    }

    static size_t Differing(const Pixels& a, const Pixels& b) {
        EXPECT_EQ(a.size(), b.size());
        size_t count = 0;
        for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
            count += a[i] != b[i] ? 1 : 0;
        }
        return count;
    }

    // The window at the design size, as many players run it: no canvas copy.
    static void WindowAtDesignSize() {
        SDL_SetWindowFullscreen(gMainWindow, 0);
        SDL_SetWindowSize(gMainWindow, 1366, 768);
        SDL_PumpEvents();
        SyncScreenTransform();
    }

    static bool Loaded(const std::string& part) {
        const std::vector<std::string> files = TTexture::LoadedFiles();
        return std::any_of(files.begin(), files.end(), [&part](const std::string& file) {
            return file.find(part) != std::string::npos;
        });
    }

    void ToMainMenu() {
        ASSERT_TRUE(StartUp());
        ASSERT_TRUE(SkipSplashesToMainMenu());
        ASSERT_TRUE(StepUntil([]() { return ShownDialog(WINDOW_ID_USER_NAME) != nullptr; }));
        Steps(40);
    }

    void LoseFocus() {
        SDL_Event lost{};
        lost.type = SDL_WINDOWEVENT;
        lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
        Push(lost);
        ASSERT_TRUE(StepUntil([]() {
            TMyWindow* pause = Manager()->FindWindowById(WINDOW_ID_PAUSE);
            return pause && pause->mAlpha >= 1.0f;
        }));
        Steps(10);
    }
};

TEST_F(FramePictureTest, MainMenuHoldsNoPictureItsSkyHidesAndNeedsNoClear) {
    ToMainMenu();
    // The menu's own picture lies wholly under the opaque sky: not drawn and
    // not kept; the frame is not cleared under the sky.
    EXPECT_FALSE(Loaded("screens/mainmenu"));
    EXPECT_TRUE(Manager()->ScreenCovered());
    const Pixels game = GameFrame();
    EXPECT_EQ(Differing(game, PlainFrame()), 0u);

    // At the design size the frame goes straight onto the window.
    WindowAtDesignSize();
    Steps(2);
    EXPECT_FALSE(TRenderer::BeginCanvas(0, 0, 0, false));
    EXPECT_EQ(Differing(GameFrame(), PlainFrame()), 0u);
}

TEST_F(FramePictureTest, MapAndBoardFramesAreWholeAtEitherSize) {
    ToMainMenu();
    ASSERT_TRUE(NewPlayerToMap());
    Steps(60);
    EXPECT_EQ(Differing(GameFrame(), PlainFrame()), 0u);
    WindowAtDesignSize();
    Steps(2);
    EXPECT_EQ(Differing(GameFrame(), PlainFrame()), 0u);

    auto* map = dynamic_cast<TMapWindow*>(TopScreen());
    ASSERT_NE(map, nullptr);
    ASSERT_FALSE(map->GetMarkers().empty());
    ASSERT_TRUE(OpenFirstLevel());
    // While the board appears, and once it plays.
    for (int i = 0; i < 6; ++i) {
        Steps(10);
        EXPECT_EQ(Differing(GameFrame(), PlainFrame()), 0u) << i;
    }
    ASSERT_TRUE(StepUntil([]() { return TBoardMahjong::Instance()->mState == BOARD_PLAYING; }));
    EXPECT_EQ(Differing(GameFrame(), PlainFrame()), 0u);
}

TEST_F(FramePictureTest, PausedScreenIsDrawnOnceUnderItsOverlay) {
    ToMainMenu();
    LoseFocus();
    const int builds = TRenderer::StillBuilds();
    Steps(60);
    // The animated menu under the pause overlay is not drawn again...
    EXPECT_EQ(TRenderer::StillBuilds(), builds);
    EXPECT_GE(builds, 1);
    // ...and the frame is what drawing everything would give.
    EXPECT_EQ(Differing(GameFrame(), PlainFrame()), 0u);

    // Back in focus the menu moves again and is drawn every frame.
    SDL_Event gained{};
    gained.type = SDL_WINDOWEVENT;
    gained.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    Push(gained);
    Steps(30);
    EXPECT_EQ(Manager()->FindWindowById(WINDOW_ID_PAUSE), nullptr);
    EXPECT_EQ(Differing(GameFrame(), PlainFrame()), 0u);
    const int after = TRenderer::StillBuilds();
    LoseFocus();
    EXPECT_EQ(TRenderer::StillBuilds(), after + 1);
}

} // namespace
