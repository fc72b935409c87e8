#pragma once

#include "tests/support/TestSupport.h"

#include <cstdint>
#include <functional>
#include <string>

struct SDL_Renderer;
struct SDL_Surface;

namespace korvtest {

// A software renderer drawing into a surface, adopted as the program's
// renderer for the object's lifetime. No window is involved.
class SoftwareCanvas final {
public:
    SoftwareCanvas(int width = 64, int height = 64);
    ~SoftwareCanvas();
    SoftwareCanvas(const SoftwareCanvas&) = delete;
    SoftwareCanvas& operator=(const SoftwareCanvas&) = delete;

    void Clear(uint32_t argb = 0xFF000000u);
    // The pixel as 0xAARRGGBB after every pending draw is done.
    uint32_t At(int x, int y);
    // Pixels in [x0, x1) x [y0, y1) equal to the colour.
    int Count(uint32_t argb, int x0, int y0, int x1, int y1);
    int CountAll(uint32_t argb);
    SDL_Renderer* Renderer() const { return mRenderer; }

private:
    SDL_Surface* mSurface = nullptr;
    SDL_Renderer* mRenderer = nullptr;
};

// A temporary "assets/" folder made the assets root while the object lives.
class FixtureAssets final {
public:
    FixtureAssets();
    ~FixtureAssets();
    FixtureAssets(const FixtureAssets&) = delete;
    FixtureAssets& operator=(const FixtureAssets&) = delete;

    // The folder, ending with "assets/".
    const std::string& Root() const { return mRoot; }
    // Writes an ARGB image made by the function (x, y) -> 0xAARRGGBB.
    void Png(const std::string& relative, int w, int h,
             const std::function<uint32_t(int, int)>& pixel) const;
    void SolidPng(const std::string& relative, int w, int h, uint32_t argb) const;
    // A 24-bit image without alpha.
    void RgbPng(const std::string& relative, int w, int h, uint32_t rgb) const;
    void SolidJpg(const std::string& relative, int w, int h, uint32_t rgb) const;
    // An 8-bit palette image: each pixel takes the palette index the function gives.
    void PalettePng(const std::string& relative, int w, int h, const uint32_t* paletteArgb,
                    int colors, const std::function<int(int, int)>& index) const;
    std::string Write(const std::string& relative, const std::string& content) const;

private:
    TempDir mDir;
    std::string mRoot;
};

} // namespace korvtest
