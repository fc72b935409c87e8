#include "engine/graphics/Renderer.h"

#include "engine/core/Logger.h"
#include "engine/core/ScreenMetrics.h"
#include "engine/graphics/Texture.h"

#include <SDL.h>

#include <cstring>

namespace {

TRenderer* gRenderer = nullptr;
uint32_t gTargetsGeneration = 0;

Uint8 ChannelByte(float value) {
    return static_cast<Uint8>(static_cast<int>(value * 255.0f) & 0xFF);
}

} // namespace

TRenderer::TRenderer(SDL_Renderer* renderer) : mRenderer(renderer) {
    ++gTargetsGeneration;
    SDL_RendererInfo info;
    if (renderer && SDL_GetRendererInfo(renderer, &info) == 0) {
        mIsDirect3D = info.name && std::strcmp(info.name, "direct3d") == 0;
        // A software renderer may report vsync without any wait behind it
        // (the dummy driver); the frame loop then yields on its own.
        mVsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0 &&
                 (info.flags & SDL_RENDERER_SOFTWARE) == 0;
    }
    mVsyncJudge.SetReported(mVsync);
    SDL_DisplayMode mode;
    if (SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0) {
        mVsyncJudge.SetIntervalMs(1000.0 / mode.refresh_rate);
    }
}

void TVsyncJudge::AddPresent(double milliseconds) {
    // A short memory: a display that stops waiting is noticed within a few frames.
    mAverageMs = mSamples == 0 ? milliseconds : mAverageMs * 0.9 + milliseconds * 0.1;
    if (mSamples < kWarmUp) {
        ++mSamples;
    }
}

bool TVsyncJudge::Trusted() const {
    if (!mReported) {
        return false;
    }
    // Believed until enough presents were seen to judge.
    return mSamples < kWarmUp || mAverageMs >= mIntervalMs * 0.5;
}

TRenderer::~TRenderer() {
    // Every SDL texture belongs to this renderer and must go first.
    TTexture::ReleaseAllSdlTextures();
    if (mCanvas) {
        SDL_DestroyTexture(mCanvas);
    }
    if (mRenderer) {
        SDL_DestroyRenderer(mRenderer);
    }
}

bool TRenderer::Recreate(SDL_Window* window) {
    Destroy();
    SDL_Renderer* renderer = SDL_CreateRenderer(
        window, -1,
        SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
    if (!renderer) {
        LogLine("Accelerated renderer not available: %s", SDL_GetError());
        renderer =
            SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
        if (!renderer) {
            LogLine("Software renderer not available: %s", SDL_GetError());
            return false;
        }
    }
    gRenderer = new TRenderer(renderer);
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) == 0) {
        LogLine("Renderer: %s%s", info.name ? info.name : "?", gRenderer->mVsync ? " (vsync)" : "");
    }
    return true;
}

void TRenderer::Adopt(SDL_Renderer* renderer) {
    Destroy();
    if (renderer) {
        gRenderer = new TRenderer(renderer);
    }
}

void TRenderer::Destroy() {
    delete gRenderer;
    gRenderer = nullptr;
}

TRenderer* TRenderer::Instance() {
    return gRenderer;
}

SDL_Renderer* TRenderer::Get() {
    return gRenderer ? gRenderer->mRenderer : nullptr;
}

uint32_t TRenderer::TargetsGeneration() {
    return gTargetsGeneration;
}

void TRenderer::NoteTargetsReset() {
    ++gTargetsGeneration;
}

bool TRenderer::IsDirect3D() {
    return gRenderer && gRenderer->mIsDirect3D;
}

bool TRenderer::HasVsync() {
    return gRenderer && gRenderer->mVsyncJudge.Trusted();
}

void TRenderer::Present() {
    if (!gRenderer || !gRenderer->mRenderer) {
        return;
    }
    const Uint64 start = SDL_GetPerformanceCounter();
    SDL_RenderPresent(gRenderer->mRenderer);
    const Uint64 spent = SDL_GetPerformanceCounter() - start;
    const bool wasTrusted = gRenderer->mVsyncJudge.Trusted();
    gRenderer->mVsyncJudge.AddPresent(static_cast<double>(spent) * 1000.0 /
                                      static_cast<double>(SDL_GetPerformanceFrequency()));
    if (wasTrusted != gRenderer->mVsyncJudge.Trusted()) {
        LogLine("Vsync %s", wasTrusted ? "does not wait: pacing frames" : "waits again");
    }
}

bool TRenderer::BeginCanvas(uint8_t r, uint8_t g, uint8_t b) {
    TRenderer* self = gRenderer;
    if (!self || !self->mRenderer || mDesignWidth <= 0 || mDesignHeight <= 0) {
        return false;
    }
    if (self->mCanvas &&
        (self->mCanvasWidth != mDesignWidth || self->mCanvasHeight != mDesignHeight)) {
        SDL_DestroyTexture(self->mCanvas);
        self->mCanvas = nullptr;
        self->mCanvasFailed = false;
    }
    if (!self->mCanvas && !self->mCanvasFailed) {
        // SDL's software renderer stretches in one pass only between surfaces
        // of one format; otherwise it converts through two temporary copies
        // of the frame. The canvas takes the window's format there when that
        // has no alpha (nothing reads the canvas's own alpha).
        Uint32 format = SDL_PIXELFORMAT_ARGB8888;
        SDL_RendererInfo info{};
        SDL_Window* window = SDL_RenderGetWindow(self->mRenderer);
        if (window && SDL_GetRendererInfo(self->mRenderer, &info) == 0 &&
            (info.flags & SDL_RENDERER_SOFTWARE) != 0 &&
            SDL_GetWindowPixelFormat(window) == SDL_PIXELFORMAT_RGB888) {
            format = SDL_PIXELFORMAT_RGB888;
        }
        // Made under the scale-quality hint, which now filters this one copy.
        self->mCanvas = SDL_CreateTexture(self->mRenderer, format, SDL_TEXTUREACCESS_TARGET,
                                          mDesignWidth, mDesignHeight);
        if (!self->mCanvas) {
            LogLine("No canvas of %dx%d, drawing to the window: %s", mDesignWidth, mDesignHeight,
                    SDL_GetError());
            self->mCanvasFailed = true;
            return false;
        }
        self->mCanvasWidth = mDesignWidth;
        self->mCanvasHeight = mDesignHeight;
        // Copied over the window as it stands: nothing behind it shows through.
        SDL_SetTextureBlendMode(self->mCanvas, SDL_BLENDMODE_NONE);
    }
    if (!self->mCanvas || SDL_SetRenderTarget(self->mRenderer, self->mCanvas) != 0) {
        return false;
    }
    self->mCanvasActive = true;
    SDL_RenderSetScale(self->mRenderer, 1.0f, 1.0f);
    SDL_RenderSetViewport(self->mRenderer, nullptr);
    SDL_RenderSetClipRect(self->mRenderer, nullptr);
    SDL_SetRenderDrawColor(self->mRenderer, r, g, b, 255);
    SDL_RenderClear(self->mRenderer);
    return true;
}

void TRenderer::EndCanvas() {
    TRenderer* self = gRenderer;
    if (!self || !self->mCanvasActive) {
        return;
    }
    self->mCanvasActive = false;
    SDL_SetRenderTarget(self->mRenderer, nullptr);
    SDL_RenderSetScale(self->mRenderer, 1.0f, 1.0f);
    SDL_RenderSetViewport(self->mRenderer, nullptr);
    SDL_RenderSetClipRect(self->mRenderer, nullptr);
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(self->mRenderer, &width, &height);
    // The pointer maps through the same rectangle: the whole output is the
    // design space scaled by mScaleX and mScaleY.
    const SDL_Rect dest{0, 0, width, height};
    SDL_RenderCopy(self->mRenderer, self->mCanvas, nullptr, &dest);
    SDL_RenderSetScale(self->mRenderer, mScaleX, mScaleY);
}

bool TRenderer::CanvasActive() {
    return gRenderer && gRenderer->mCanvasActive;
}

float TRenderer::DrawScaleX() {
    return CanvasActive() ? 1.0f : mScaleX;
}

float TRenderer::DrawScaleY() {
    return CanvasActive() ? 1.0f : mScaleY;
}

void TRenderer::FillRect(const TRect& rect, const TColorF& color) {
    SDL_Renderer* renderer = Get();
    if (!renderer) {
        return;
    }
    Uint8 r = 0, g = 0, b = 0, a = 0;
    SDL_GetRenderDrawColor(renderer, &r, &g, &b, &a);
    SDL_SetRenderDrawColor(renderer, ChannelByte(color.r), ChannelByte(color.g),
                           ChannelByte(color.b), ChannelByte(color.a));
    const SDL_Rect sdlRect{rect.x, rect.y, rect.w, rect.h};
    SDL_RenderFillRect(renderer, &sdlRect);
    SDL_SetRenderDrawColor(renderer, r, g, b, a);
}

void TRenderer::DrawRectFrame(int x, int y, int w, int h, const TColorF& color) {
    if (x >= 0 && y >= 0) {
        FillRect(TRect{x, y, w, 1}, color);
    }
    if (x >= 0 && y + h - 1 >= 0) {
        FillRect(TRect{x, y + h - 1, w, 1}, color);
    }
    if (x >= 0 && y >= 0) {
        FillRect(TRect{x, y, 1, h}, color);
    }
    if (x + w - 1 >= 0 && y >= 0) {
        FillRect(TRect{x + w - 1, y, 1, h}, color);
    }
}

void TRenderer::SetRenderViewportAndScale(float x, float y, float sx, float sy) {
    SDL_Renderer* renderer = Get();
    if (!renderer) {
        return;
    }
    gRenderer->mViewportX = static_cast<int>(x);
    gRenderer->mViewportY = static_cast<int>(y);
    // SDL keeps the viewport in pixels, converted with the scale current when it
    // is set: setting it under the screen scale keeps the origin in design units
    // even when a scope is already open.
    SDL_RenderSetScale(renderer, DrawScaleX(), DrawScaleY());
    SDL_Rect viewport;
    SDL_RenderGetViewport(renderer, &viewport);
    viewport.x = gRenderer->mViewportX;
    viewport.y = gRenderer->mViewportY;
    SDL_RenderSetViewport(renderer, &viewport);
    SDL_RenderSetScale(renderer, DrawScaleX() * sx, DrawScaleY() * sy);
}

void TRenderer::ResetRenderViewportAndScale() {
    SDL_Renderer* renderer = Get();
    if (!renderer) {
        return;
    }
    SDL_RenderSetScale(renderer, DrawScaleX(), DrawScaleY());
    SDL_RenderSetViewport(renderer, nullptr);
    gRenderer->mViewportX = 0;
    gRenderer->mViewportY = 0;
}

RenderViewportScope::RenderViewportScope(float x, float y, float sx, float sy) {
    TRenderer::SetRenderViewportAndScale(x, y, sx, sy);
}

RenderViewportScope::~RenderViewportScope() {
    TRenderer::ResetRenderViewportAndScale();
}
