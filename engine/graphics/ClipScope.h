#pragma once

#include "engine/graphics/DrawObject.h"

#include <SDL.h>

// Sets a clip rectangle for one scope and puts back whatever clip was in force
// before, so an enclosing clip (a room's, the board's) survives a nested one.
// A null renderer does nothing.
class TClipScope final {
public:
    TClipScope(SDL_Renderer* renderer, const TRect& rect) : mRenderer(renderer) {
        if (mRenderer == nullptr) {
            return;
        }
        mHadClip = SDL_RenderIsClipEnabled(mRenderer) == SDL_TRUE;
        if (mHadClip) {
            SDL_RenderGetClipRect(mRenderer, &mOldRect);
        }
        const SDL_Rect clip{rect.x, rect.y, rect.w, rect.h};
        SDL_RenderSetClipRect(mRenderer, &clip);
    }
    ~TClipScope() {
        if (mRenderer != nullptr) {
            SDL_RenderSetClipRect(mRenderer, mHadClip ? &mOldRect : nullptr);
        }
    }
    TClipScope(const TClipScope&) = delete;
    TClipScope& operator=(const TClipScope&) = delete;

private:
    SDL_Renderer* mRenderer = nullptr;
    bool mHadClip = false;
    SDL_Rect mOldRect{0, 0, 0, 0};
};
