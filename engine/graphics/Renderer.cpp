#include "engine/graphics/Renderer.h"

#include "engine/core/Logger.h"
#include "engine/core/ScreenMetrics.h"
#include "engine/graphics/Texture.h"

#include <SDL.h>

#include <cstring>

namespace {

TRenderer* gRenderer = nullptr;

Uint8 ChannelByte(float value) {
    return static_cast<Uint8>(static_cast<int>(value * 255.0f) & 0xFF);
}

} // namespace

TRenderer::TRenderer(SDL_Renderer* renderer) : mRenderer(renderer) {
    SDL_RendererInfo info;
    if (renderer && SDL_GetRendererInfo(renderer, &info) == 0) {
        mIsDirect3D = info.name && std::strcmp(info.name, "direct3d") == 0;
        // A software renderer may report vsync without any wait behind it
        // (the dummy driver); the frame loop then yields on its own.
        mVsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0 &&
                 (info.flags & SDL_RENDERER_SOFTWARE) == 0;
    }
}

TRenderer::~TRenderer() {
    // Every SDL texture belongs to this renderer and must go first.
    TTexture::ReleaseAllSdlTextures();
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

bool TRenderer::IsDirect3D() {
    return gRenderer && gRenderer->mIsDirect3D;
}

bool TRenderer::HasVsync() {
    return gRenderer && gRenderer->mVsync;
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
    SDL_RenderSetScale(renderer, mScaleX, mScaleY);
    SDL_Rect viewport;
    SDL_RenderGetViewport(renderer, &viewport);
    viewport.x = gRenderer->mViewportX;
    viewport.y = gRenderer->mViewportY;
    SDL_RenderSetViewport(renderer, &viewport);
    SDL_RenderSetScale(renderer, mScaleX * sx, mScaleY * sy);
}

void TRenderer::ResetRenderViewportAndScale() {
    SDL_Renderer* renderer = Get();
    if (!renderer) {
        return;
    }
    SDL_RenderSetScale(renderer, mScaleX, mScaleY);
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
