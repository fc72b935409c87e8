#include "fuzz/support/FuzzRenderer.h"

#include "engine/graphics/Renderer.h"

#include <SDL.h>

namespace korvfuzz {

namespace {

// The size of the design screen: emitters and windows place things on it.
constexpr int kWidth = 1366;
constexpr int kHeight = 768;

SDL_Surface* gSurface = nullptr;

} // namespace

void UseSoftwareRenderer() {
    if (gSurface) {
        return;
    }
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        SDL_InitSubSystem(SDL_INIT_VIDEO);
    }
    gSurface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    if (gSurface) {
        TRenderer::Adopt(SDL_CreateSoftwareRenderer(gSurface));
    }
}

void FlushFrame() {
    if (SDL_Renderer* renderer = TRenderer::Get()) {
        SDL_RenderFlush(renderer);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
    }
}

} // namespace korvfuzz
