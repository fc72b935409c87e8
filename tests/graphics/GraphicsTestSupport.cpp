/*
 * Sets up graphics tests with two fixtures that live for one test scope. SoftwareCanvas starts the
 * SDL video subsystem, creates an ARGB8888 surface and a software renderer that draws into it, and
 * hands that renderer to TRenderer. It reads pixels back only after flushing pending draws.
 * FixtureAssets makes an "assets/" folder inside a TempDir and sets it as the engine's asset root.
 * It writes generated PNG and JPG images and raw files there, and points the root back to
 * DemoAssetsRoot when destroyed.
 */
#include "tests/graphics/GraphicsTestSupport.h"

#include "engine/core/File.h"
#include "engine/graphics/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>

namespace korvtest {

namespace {

// Starts only the video subsystem, and only if it is not already running, so a second canvas
// reuses it; nothing here shuts it down.
void EnsureVideo() {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        SDL_InitSubSystem(SDL_INIT_VIDEO);
    }
}

// A 32-bit ARGB8888 surface, so a pixel read as uint32_t compares directly with the 0xAARRGGBB
// constants the tests use.
SDL_Surface* MakeArgb(int w, int h) {
    return SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
}

void PutArgb(SDL_Surface* s, int x, int y, uint32_t argb) {
    // Rows are pitch bytes apart, and pitch can be more than w*4, so the byte offset is taken
    // before indexing 32-bit pixels; x and y are not range-checked.
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
    row[x] = argb;
}

// Creates any missing parent folders, so a path like "fonts/x.png" can be written into a fresh
// root, and returns the full path.
std::string MakeParent(const std::string& root, const std::string& relative) {
    const std::filesystem::path full = std::filesystem::path(root) / relative;
    std::filesystem::create_directories(full.parent_path());
    return full.string();
}

} // namespace

// Order matters: video must be up before the surface and renderer exist, and the renderer must
// exist before it is adopted and cleared to the default opaque black.
SoftwareCanvas::SoftwareCanvas(int width, int height) {
    EnsureVideo();
    mSurface = MakeArgb(width, height);
    mRenderer = SDL_CreateSoftwareRenderer(mSurface);
    TRenderer::Adopt(mRenderer);
    Clear();
}

SoftwareCanvas::~SoftwareCanvas() {
    // TRenderer::Destroy runs before the surface is freed, because the renderer draws into that
    // surface.
    TRenderer::Destroy();
    SDL_FreeSurface(mSurface);
}

void SoftwareCanvas::Clear(uint32_t argb) {
    // The blend mode set here stays in effect for later draws on this renderer.
    SDL_SetRenderDrawBlendMode(mRenderer, SDL_BLENDMODE_NONE);
    // Splits 0xAARRGGBB into draw colour parts, e.g. 0xFF102030 gives r=0x10, g=0x20, b=0x30,
    // a=0xFF.
    SDL_SetRenderDrawColor(mRenderer, (argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF,
                           (argb >> 24) & 0xFF);
    SDL_RenderClear(mRenderer);
}

uint32_t SoftwareCanvas::At(int x, int y) {
    // Without the flush, batched draw commands might not have reached the surface yet, and the
    // read would miss them.
    SDL_RenderFlush(mRenderer);
    // Outside the canvas the result is 0, so counting colour 0 over an area that reaches past the
    // edge also counts those outside positions.
    if (x < 0 || y < 0 || x >= mSurface->w || y >= mSurface->h) {
        return 0;
    }
    const auto* row = reinterpret_cast<const uint32_t*>(
        static_cast<const uint8_t*>(mSurface->pixels) + y * mSurface->pitch);
    return row[x];
}

// Counts over the half-open area; if x1 <= x0 or y1 <= y0 the result is 0. Each At call flushes
// again.
int SoftwareCanvas::Count(uint32_t argb, int x0, int y0, int x1, int y1) {
    int count = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            count += At(x, y) == argb ? 1 : 0;
        }
    }
    return count;
}

int SoftwareCanvas::CountAll(uint32_t argb) {
    return Count(argb, 0, 0, mSurface->w, mSurface->h);
}

// mRoot is built from mDir, which works because mDir is declared first and so is constructed
// first.
FixtureAssets::FixtureAssets() : mRoot(mDir.Path() + "/assets/") {
    std::filesystem::create_directories(mRoot);
    SetAssetsRoot(mRoot);
}

FixtureAssets::~FixtureAssets() {
    // Sets DemoAssetsRoot rather than whatever root was active before this object was made.
    SetAssetsRoot(DemoAssetsRoot());
}

void FixtureAssets::Png(const std::string& relative, int w, int h,
                        const std::function<uint32_t(int, int)>& pixel) const {
    // pixel(x, y) is called once per pixel, row by row. The result of IMG_SavePNG is not checked.
    SDL_Surface* s = MakeArgb(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            PutArgb(s, x, y, pixel(x, y));
        }
    }
    IMG_SavePNG(s, MakeParent(mRoot, relative).c_str());
    SDL_FreeSurface(s);
}

void FixtureAssets::SolidPng(const std::string& relative, int w, int h, uint32_t argb) const {
    Png(relative, w, h, [argb](int, int) { return argb; });
}

void FixtureAssets::RgbPng(const std::string& relative, int w, int h, uint32_t rgb) const {
    // A 24-bit surface, so the saved PNG has no alpha channel; the top byte of rgb is ignored.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
    SDL_FillRect(s, nullptr,
                 SDL_MapRGB(s->format, (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF));
    IMG_SavePNG(s, MakeParent(mRoot, relative).c_str());
    SDL_FreeSurface(s);
}

void FixtureAssets::SolidJpg(const std::string& relative, int w, int h, uint32_t rgb) const {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
    SDL_FillRect(s, nullptr,
                 SDL_MapRGB(s->format, (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF));
    // JPEG is lossy even at quality 100, so colours read back may differ a little from rgb.
    IMG_SaveJPG(s, MakeParent(mRoot, relative).c_str(), 100);
    SDL_FreeSurface(s);
}

void FixtureAssets::PalettePng(const std::string& relative, int w, int h,
                               const uint32_t* paletteArgb, int colors,
                               const std::function<int(int, int)>& index) const {
    // colors must be at most 256 to fit the palette array; palette entries from colors onwards are
    // left unset.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 8, SDL_PIXELFORMAT_INDEX8);
    SDL_Color palette[256];
    for (int i = 0; i < colors; ++i) {
        const uint32_t c = paletteArgb[i];
        // Each palette entry keeps the alpha from the top byte of its 0xAARRGGBB value.
        palette[i] =
            SDL_Color{static_cast<Uint8>((c >> 16) & 0xFF), static_cast<Uint8>((c >> 8) & 0xFF),
                      static_cast<Uint8>(c & 0xFF), static_cast<Uint8>((c >> 24) & 0xFF)};
    }
    SDL_SetPaletteColors(s->format->palette, palette, 0, colors);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Pixels are one byte each at y * pitch + x; the index is cut to its low 8 bits.
            static_cast<uint8_t*>(s->pixels)[y * s->pitch + x] = static_cast<uint8_t>(index(x, y));
        }
    }
    IMG_SavePNG(s, MakeParent(mRoot, relative).c_str());
    SDL_FreeSurface(s);
}

std::string FixtureAssets::Write(const std::string& relative, const std::string& content) const {
    // Writes through mDir under "assets/", so the file lands under Root(); the return value is
    // whatever mDir.Write returns.
    return mDir.Write("assets/" + relative, content);
}

} // namespace korvtest
