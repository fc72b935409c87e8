#pragma once

#include <cstdint>
#include <vector>

// Program-wide screen metrics: how the design space maps onto the window and
// the screen. The settings' display update is their main writer; drawing code
// and the frame loop read them.
extern int mDesignWidth;      // 1280 until start-up sets 1366
extern int mDesignHeight;     // 768
extern int mWidthBeforeStart; // desktop size in pixels
extern int mHeightBeforeStart;
extern int mRealResolutionWidth; // full-screen size; the window's first size
extern int mRealResolutionHeight;
extern int mWindowedResolutionWidth;
extern int mWindowedResolutionHeight;
extern float mScaleX; // window pixels per design unit
extern float mScaleY;
extern int mOffsetX; // design units subtracted from a converted pointer position
extern int mOffsetY;
extern int mPortraitMode;              // 1 when the desktop is taller than wide
extern unsigned int mLargestModeWidth; // largest sides seen in any mode list; never lowered
extern unsigned int mLargestModeHeight;

struct TDisplayMode {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t format = 0;
    float aspect = 1.0f; // longer side / shorter side

    TDisplayMode() = default;
    TDisplayMode(uint32_t w, uint32_t h, uint32_t pixelFormat);
    uint32_t Area() const { return width * height; }
};

// Display modes ordered by area, largest first; never two of the same area.
using TDisplayModeSet = std::vector<TDisplayMode>;

// Inserts the mode in area order; false (and the set unchanged) when a mode of
// the same area is already there, so the first one listed wins.
bool AddDisplayMode(TDisplayModeSet& modes, const TDisplayMode& mode);
void ClearDisplayModes(TDisplayModeSet& modes);

// Reads the display modes from SDL and refreshes the largest-mode values, the
// portrait flag, a provisional real size and the windowed size.
void InitScreenResolution();
// The same from a given mode list (the SDL-free part, for tests).
void InitScreenResolution(const TDisplayModeSet& modes);

// Picks the windowed size from the modes: about the design aspect first, then
// exactly 4:3, strictly smaller than the desktop; 800 x 600 when nothing fits.
void ChooseWindowedResolution(const TDisplayModeSet& modes);

// The real size while the main window is full screen, else the windowed size.
int GetScreenWidth();
int GetScreenHeight();
