/*
 * Draws the sprite at full parent alpha inside mClipRect through the SDL clip rectangle, then
 * clears the clip. Without a renderer, or with an all-zero rectangle, the sprite is drawn
 * unclipped.
 */
#include "engine/graphics/ClippingImage.h"

#include "engine/graphics/Renderer.h"

#include <SDL.h>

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
