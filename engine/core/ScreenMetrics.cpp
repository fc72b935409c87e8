/*
 * Works out the game's screen sizes from the display modes the app reports. The file-scope values
 * hold the design size, the desktop size before start, the fullscreen and windowed resolutions and
 * the largest mode. InitScreenResolution fills them once the modes are known, and GetScreenWidth
 * and GetScreenHeight then pick the fullscreen or windowed pair by the window's current flags.
 */
#include "engine/core/ScreenMetrics.h"

#include "engine/core/AppInfo.h"
#include "engine/core/Logger.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <utility>

int mDesignWidth = 1280;
int mDesignHeight = 768;
int mWidthBeforeStart = 0;
int mHeightBeforeStart = 0;
int mRealResolutionWidth = 1280;
int mRealResolutionHeight = 768;
int mWindowedResolutionWidth = 1280;
int mWindowedResolutionHeight = 768;
float mScaleX = 1.0f;
float mScaleY = 1.0f;
int mOffsetX = 0;
int mOffsetY = 0;
int mPortraitMode = 0;
unsigned int mLargestModeWidth = 1280;
unsigned int mLargestModeHeight = 768;

// Aspect is the longer side over the shorter, so orientation does not matter: 1920x1080 and
// 1080x1920 both give about 1.78, and a zero side gives 1.
TDisplayMode::TDisplayMode(uint32_t w, uint32_t h, uint32_t pixelFormat)
    : width(w), height(h), format(pixelFormat) {
    uint32_t longer = std::max(w, h);
    uint32_t shorter = std::min(w, h);
    aspect = shorter == 0 ? 1.0f : static_cast<float>(longer) / static_cast<float>(shorter);
}

// Keeps the set sorted by falling area; a mode whose area equals one already held is refused, so
// 1600x900 added after 1440x1000 (both 1,440,000) returns false.
bool AddDisplayMode(TDisplayModeSet& modes, const TDisplayMode& mode) {
    auto at = std::find_if(modes.begin(), modes.end(),
                           [&](const TDisplayMode& m) { return m.Area() <= mode.Area(); });
    if (at != modes.end() && at->Area() == mode.Area()) {
        return false;
    }
    modes.insert(at, mode);
    return true;
}

void ClearDisplayModes(TDisplayModeSet& modes) {
    modes.clear();
}

namespace {

// Also no larger than the design size; a negative desktop size counts as 0, so then no mode fits.
bool FitsWindowed(const TDisplayMode& mode) {
    // Strictly smaller than the desktop so the window never covers it whole.
    return mode.width < static_cast<uint32_t>(std::max(mWidthBeforeStart, 0)) &&
           mode.height < static_cast<uint32_t>(std::max(mHeightBeforeStart, 0)) &&
           mode.width <= static_cast<uint32_t>(std::max(mDesignWidth, 0)) &&
           mode.height <= static_cast<uint32_t>(std::max(mDesignHeight, 0));
}

} // namespace

void ChooseWindowedResolution(const TDisplayModeSet& modes) {
    const float design = static_cast<float>(mDesignWidth) / static_cast<float>(mDesignHeight);
    const TDisplayMode* chosen = nullptr;
    for (const TDisplayMode& mode : modes) {
        // Modes are sorted by falling area, so the first match is the largest fitting mode within
        // 0.1 of the design aspect: a 1280x768 design gives 1.667, so 1366x768 (1.779) is passed
        // over.
        if (std::fabs(mode.aspect - design) <= 0.1f && FitsWindowed(mode)) {
            chosen = &mode;
            break;
        }
    }
    if (!chosen) {
        const float fourThirds = 4.0f / 3.0f;
        for (const TDisplayMode& mode : modes) {
            if (mode.aspect == fourThirds && FitsWindowed(mode)) {
                chosen = &mode;
                break;
            }
        }
    }
    mWindowedResolutionWidth = chosen ? static_cast<int>(chosen->width) : 800;
    mWindowedResolutionHeight = chosen ? static_cast<int>(chosen->height) : 600;
}

void InitScreenResolution(const TDisplayModeSet& modes) {
    for (const TDisplayMode& mode : modes) {
        // Width and height are maxed separately and start from 1280x768, so the pair may come from
        // two different modes and never falls below that size.
        mLargestModeWidth = std::max(mLargestModeWidth, mode.width);
        mLargestModeHeight = std::max(mLargestModeHeight, mode.height);
        LogLine("screen resolution %d %d", static_cast<int>(mode.width),
                static_cast<int>(mode.height));
    }
    mRealResolutionWidth =
        static_cast<int>(std::min(mLargestModeWidth, static_cast<unsigned int>(mDesignWidth)));
    mRealResolutionHeight =
        static_cast<int>(std::min(mLargestModeHeight, static_cast<unsigned int>(mDesignHeight)));
    // Portrait when the desktop recorded before start is taller than wide; the capped pair is then
    // swapped.
    mPortraitMode = mWidthBeforeStart < mHeightBeforeStart ? 1 : 0;
    if (mPortraitMode) {
        LogLine("portrait mode");
        std::swap(mRealResolutionWidth, mRealResolutionHeight);
    }
    LogLine("mRealResolutionWidth =  %d  mRealResolutionHeight = %d", mRealResolutionWidth,
            mRealResolutionHeight);
    ChooseWindowedResolution(modes);
}

void InitScreenResolution() {
    TDisplayModeSet modes;
    TAppInfo::Instance()->GetDisplayModes(modes);
    InitScreenResolution(modes);
}

int GetScreenWidth() {
    TAppInfo* info = TAppInfo::Get();
    SDL_Window* window = info ? info->GetWindow() : nullptr;
    if (window && (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN)) {
        return mRealResolutionWidth;
    }
    return mWindowedResolutionWidth;
}

int GetScreenHeight() {
    TAppInfo* info = TAppInfo::Get();
    SDL_Window* window = info ? info->GetWindow() : nullptr;
    if (window && (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN)) {
        return mRealResolutionHeight;
    }
    return mWindowedResolutionHeight;
}
