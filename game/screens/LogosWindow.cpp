/*
 * Plays the startup splash pictures one after another and then hands over to the main menu. The
 * constructor collects the numbered splash files and NextSplash loads each in turn. Update steps
 * each splash through fading in, holding with a slow zoom, fading out and a short pause. A click
 * cuts the fade-in or hold short.
 */
#include "game/screens/LogosWindow.h"

#include "engine/core/File.h"
#include "engine/core/Logger.h"
#include "engine/core/StringUtils.h"
#include "game/mosaic/BoardHost.h"

TLogosWindow::TLogosWindow(TFileProbe probe) : TClassicWindow(std::string("logos")) {
    LogLine("LogosWindow start constructor");
    mId = 3;
    mOwned = true;
    mX = 0;
    mY = 0;
    SetSize(1366, 768);
    // An empty probe falls back to checking files on disk; a supplied probe lets the list be built
    // without them.
    if (!probe) {
        probe = [](const std::string& path) { return FileExists(path); };
    }
    // Numbers are probed from 1 up and the first missing one ends the list, so splash1 and splash3
    // without splash2 show only splash1. A .jpg wins over a .png.
    for (int n = 1;; ++n) {
        const std::string jpg = FormatString("branding/splash%d.jpg", n);
        const std::string png = FormatString("branding/splash%d.png", n);
        if (probe(jpg)) {
            mSplashes.push_back({jpg, 2.0f});
        } else if (probe(png)) {
            mSplashes.push_back({png, 2.0f});
        } else {
            break;
        }
    }
    mZoom.SetValue(1.0f);
    LogLine("LogosWindow end constructor");
}

TLogosWindow::~TLogosWindow() = default;

void TLogosWindow::NextSplash() {
    if (mIndex == -2) {
        return;
    }
    LogLine("logos next %d", mIndex);
    ++mIndex;
    if (mIndex >= static_cast<int>(mSplashes.size())) {
        // -2 marks the end: later calls return at once, and Update treats it as having no splash.
        mIndex = -2;
        mSplash.Release();
        LogLine("add mainmenu");
        // The main menu replaces this window; nothing of it is used afterwards.
        TBoardHost::Get().ShowMainMenu();
        return;
    }
    mSplash.Load(mSplashes[static_cast<size_t>(mIndex)].mImage);
    // The splash is centred on the 1366x768 window.
    mSplash.SetPosition(683.0f, 384.0f, true);
    mSplash.FadeTo(0.0f, 1.0f, 1.0f);
    mZoom.SetValue(1.0f);
    mPhase = 0;
}

bool TLogosWindow::Update(float dt) {
    mZoom.Update(dt);
    mSplash.SetScale(mZoom.GetValue());
    // Nothing advances until the window has been drawn once, so the first splash's timing starts
    // when it is visible.
    if (!mDrawn) {
        return false;
    }
    if (mPhase == 4) {
        NextSplash();
        return false;
    }
    if (mIndex < 0) {
        return false;
    }
    mSplash.Update(dt);
    if (mSplash.IsFinished()) {
        if (mPhase == 0) {
            mPhase = 1;
            mTimer = 0.0f;
        } else if (mPhase == 2) {
            mPhase = 3;
            mTimer = 0.0f;
        }
    }
    const float show = mSplashes[static_cast<size_t>(mIndex)].mShowTime;
    if (mPhase == 1) {
        mTimer += dt;
        // The zoom from 1.0 to 1.1 starts halfway through the hold, and only while idle at 1.0, so
        // it starts once per splash. With the 2 s show time, it starts at 1 s and the fade-out at
        // 2 s.
        if (mTimer >= show * 0.5f && mZoom.IsDone() && mZoom.GetValue() == 1.0f) {
            mZoom.Start(true, 1.0f, 1.1f, show);
        }
        if (mTimer >= show) {
            mSplash.FadeTo(1.0f, 0.0f, 1.0f);
            mPhase = 2;
        }
    } else if (mPhase == 3) {
        mTimer += dt;
        const bool last = mIndex + 1 >= static_cast<int>(mSplashes.size());
        // After the last splash the 0.5 s pause is skipped and the main menu follows at once.
        if (mTimer >= 0.5f || last) {
            NextSplash();
        }
    }
    return false;
}

void TLogosWindow::DrawSelf() {
    mDrawn = true;
    mSplash.Draw(1.0f);
}

void TLogosWindow::OnMouseDown(TMyMouseEvent* event) {
    (void)event;
    // A click during fade-in or hold starts a quicker 0.5 s fade-out; clicks in later phases are
    // ignored.
    if (mPhase == 0 || mPhase == 1) {
        mSplash.FadeTo(1.0f, 0.0f, 0.5f);
        mPhase = 2;
    }
}
