/*
 * Defines the shell's program-wide state and the application object. The object reads the desktop
 * size when it is created, creates its application task on the first RunTasks call, and runs that
 * task only when it is due.
 */
#include "app/GameApp.h"

#include "app/AppTask.h"
#include "engine/core/Logger.h"
#include "engine/core/ScreenMetrics.h"

#include <SDL.h>

SDL_Window* gMainWindow = nullptr;
TGameApp* gGameApp = nullptr;
uint8_t gQuit = 0;
uint32_t gLastFrameTick = 0;
int mHasFocus = 1;
uint8_t mAppActive = 1;

TGameAppBase::TGameAppBase() {
    mScaleX = 1.0f;
    mScaleY = 1.0f;
    mAppActive = 1;
    SDL_DisplayMode desktop{};
    // On failure the mode stays zero-initialised, so the desktop size is logged as zero.
    if (SDL_GetDesktopDisplayMode(0, &desktop) != 0) {
        LogLine("SDL_GetDesktopDisplayMode failed: %s", SDL_GetError());
    }
    mWidthBeforeStart = desktop.w;
    mHeightBeforeStart = desktop.h;
    LogLine("mWidthBeforeStart =  %d  mHeightBeforeStart = %d", mWidthBeforeStart,
            mHeightBeforeStart);
    // Both the resolution and the largest mode start at the design size.
    mRealResolutionWidth = mDesignWidth;
    mRealResolutionHeight = mDesignHeight;
    mLargestModeWidth = static_cast<unsigned int>(mDesignWidth);
    mLargestModeHeight = static_cast<unsigned int>(mDesignHeight);
}

TGameAppBase::~TGameAppBase() = default;

void TGameAppBase::OnButtonClick(int32_t /*parentId*/, TMyWindow* /*parent*/, int32_t /*id*/,
                                 TMyButton* /*button*/) {}

void TGameAppBase::RunTasks(int /*unused*/) {
    if (!mAppTask) {
        mAppTask = std::make_unique<TMyAppTask>();
    }
    if (mAppTask->IsDue()) {
        mAppTask->Run();
    }
}
