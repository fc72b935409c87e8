#include "engine/graphics/AlphaStaticImage.h"

#include "engine/graphics/Renderer.h"

#include <SDL.h>

void AlphaStaticImage::FadeTo(float from, float to, float duration) {
    mFade.Start(true, from, to, duration);
    mAlpha = from;
}

void AlphaStaticImage::SetAlpha(float value) {
    mFade.SetValue(value);
    mAlpha = value;
}

bool AlphaStaticImage::Update(float dt) {
    if (mFade.mDone) {
        return true;
    }
    if (mFade.mRunning) {
        mFade.Update(dt);
    }
    mAlpha = mFade.mCurrent;
    return mFade.mDone;
}

void TClippingImage::DrawClipped() {
    SDL_Renderer* renderer = TRenderer::Get();
    if (!renderer ||
        (mClipRect.x == 0 && mClipRect.y == 0 && mClipRect.w == 0 && mClipRect.h == 0)) {
        Draw(1.0f);
        return;
    }
    const SDL_Rect clip{mClipRect.x, mClipRect.y, mClipRect.w, mClipRect.h};
    SDL_RenderSetClipRect(renderer, &clip);
    Draw(1.0f);
    SDL_RenderSetClipRect(renderer, nullptr);
}
