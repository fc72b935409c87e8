/*
 * Moves a layout-built dialog along the flight read from its "window" record. Load aims the X and
 * Y tweens from (x1, y1) at the resting point. Update steps the state from created through flying
 * in, shown and flying out to closed, and PlaceOnTweens centres the window on the tweens each
 * frame. Each stage runs the subclass hook first and the listener after. Close and a button click
 * both lead to FlyOut, which turns the tweens toward (x2, y2) and may fade the alpha.
 */
#include "engine/gui/FlyWindow.h"

#include "engine/core/ScreenMetrics.h"
#include "engine/gui/GuiHost.h"
#include "engine/gui/UIInfoHolder.h"
#include "engine/gui/UIWindowRecords.h"

#include <cmath>

TFlyWindow::TFlyWindow(TFlyWindowListener* listener, bool load, const std::string& fileName)
    : TClassicWindow(fileName, load) {
    mOwned = true;
    mClosed = false;
    mId = WINDOW_ID_FLY_DEFAULT;
    mFlyListener = listener;
    mFlyDescription = nullptr;
    if (load) {
        // The base constructor was given load as well; false here reads only the flight and starts
        // it.
        Load(fileName, false);
    }
    // A dialog with no record, or with a flight time of 0 or less, starts shown without flying in.
    mState = mFlyDescription && mFlyDescription->mTime > 0.0f ? FLY_STATE_CREATED : FLY_STATE_SHOWN;
}

void TFlyWindow::Load(const std::string& fileName, bool loadLayout) {
    if (loadLayout) {
        TClassicWindow::Load(fileName, true);
    }
    mFlyDescription = mLayout ? mLayout->FindObjectAs<TUIFlyWindow>("window") : nullptr;
    if (TUIFlyWindow* fly = mFlyDescription) {
        // A rest coordinate of -1 means the centre of the design space, e.g. 400 for a design
        // width of 800. Each axis gets half the flight time, e.g. 1 s of a 2 s flight.
        const float rx = fly->mRestX == -1 ? static_cast<float>(mDesignWidth) * 0.5f
                                           : static_cast<float>(fly->mRestX);
        const float ry = fly->mRestY == -1 ? static_cast<float>(mDesignHeight) * 0.5f
                                           : static_cast<float>(fly->mRestY);
        const float half = std::fabs(fly->mTime * 0.5f);
        mTweenX.Start(true, static_cast<float>(fly->mX1), rx, half);
        mTweenY.Start(true, static_cast<float>(fly->mY1), ry, half);
        mBackground.SetPosition(static_cast<float>(fly->mX1), static_cast<float>(fly->mY1), true);
        mFlyInSound = fly->mFlyInSound;
        mFlyOutSound = fly->mFlyOutSound;
    }
    mShownTime = 0.0f;
    OnFlyInStart(this, mId);
    GuiPlaySound(mFlyInSound);
    if (mFlyListener) {
        mFlyListener->OnFlyInStart(this, mId);
    }
    mResult = 0;
    ApplyFrame(mFlyDescription);
    // A dialog loaded after construction takes its state from the flight it read.
    mState = mFlyDescription && mFlyDescription->mTime > 0.0f ? FLY_STATE_CREATED : FLY_STATE_SHOWN;
}

void TFlyWindow::OnFlyInDone(TFlyWindow* window, int32_t id) {
    (void)window;
    (void)id;
}

void TFlyWindow::OnFlyOutDone(TFlyWindow* window, int32_t id, int32_t result) {
    (void)window;
    (void)id;
    (void)result;
}

void TFlyWindow::OnButtonClicked(int32_t parentId, TMyWindow* parent, int32_t buttonId,
                                 TMyButton* button) {
    (void)parentId;
    (void)parent;
    (void)buttonId;
    (void)button;
}

void TFlyWindow::OnFlyInStart(TFlyWindow* window, int32_t id) {
    (void)window;
    (void)id;
}

void TFlyWindow::OnFlyOutStart(TFlyWindow* window, int32_t id) {
    (void)window;
    (void)id;
}

// The tweens give the centre, so the window's corner is that point less half its size: centre 400
// with width 300 puts the left edge at 250.
void TFlyWindow::PlaceOnTweens() {
    const float xv = mTweenX.GetValue();
    const float yv = mTweenY.GetValue();
    mBackground.SetPosition(xv, yv, true);
    SetPosition(static_cast<int32_t>(std::trunc(xv)) - mWidth / 2,
                static_cast<int32_t>(std::trunc(yv)) - mHeight / 2);
}

bool TFlyWindow::Update(float dt) {
    bool closed = TMyWindowContainer::Update(dt);
    mAlphaTween.Update(dt);
    mAlpha = mAlphaTween.GetValue();
    const bool fade = mFlyDescription && mFlyDescription->mFade;
    switch (mState) {
    // A created dialog spends one update in this state before its flight begins.
    case FLY_STATE_CREATED:
        mState = FLY_STATE_FLYING_IN;
        break;
    case FLY_STATE_FLYING_IN:
        // Y advances only once X's Update reports true, because && skips the second call, so the
        // dialog moves horizontally first and then vertically.
        if (mTweenX.Update(dt) && mTweenY.Update(dt)) {
            mState = FLY_STATE_SHOWN;
            PlaceOnTweens();
            OnFlyInDone(this, mId);
            if (mFlyListener) {
                mFlyListener->OnFlyInDone(this, mId);
            }
        }
        break;
    case FLY_STATE_SHOWN:
        mShownTime += dt;
        // A stay of -1 keeps the dialog shown until Close or a button click.
        if (mFlyDescription && mFlyDescription->mStay != -1.0f &&
            mShownTime >= mFlyDescription->mStay) {
            FlyOut();
        }
        break;
    case FLY_STATE_FLYING_OUT: {
        const bool done = mTweenX.Update(dt) && mTweenY.Update(dt);
        closed = done;
        // With fading, the dialog closes only when the alpha has also reached 0.
        if (done && fade) {
            closed = mAlpha == 0.0f;
        }
        if (closed) {
            mState = FLY_STATE_CLOSED;
            mClosed = true;
            OnFlyOutDone(this, mId, mResult);
            if (mFlyListener) {
                mFlyListener->OnFlyOutDone(this, mId, mResult);
            }
        }
        break;
    }
    case FLY_STATE_CLOSED:
        break;
    }
    PlaceOnTweens();
    if (fade) {
        return closed && mAlpha == 0.0f;
    }
    return closed;
}

void TFlyWindow::FlyOut() {
    mState = FLY_STATE_FLYING_OUT;
    GuiPlaySound(mFlyOutSound);
    if (TUIFlyWindow* fly = mFlyDescription) {
        const float half = std::fabs(fly->mTime * 0.5f);
        mTweenX.Start(true, mTweenX.GetValue(), static_cast<float>(fly->mX2), half);
        mTweenY.Start(true, mTweenY.GetValue(), static_cast<float>(fly->mY2), half);
        if (fly->mFade) {
            const float a = mAlphaTween.GetValue();
            // The fade time scales with the current alpha, so a half-faded dialog fades out in
            // half of mAlphaTime.
            mAlphaTween.Start(true, a, 0.0f, std::fabs(a * fly->mAlphaTime));
        }
    }
    OnFlyOutStart(this, mId);
    if (mFlyListener) {
        mFlyListener->OnFlyOutStart(this, mId);
    }
}

void TFlyWindow::Close(int32_t result) {
    mResult = result;
    FlyOut();
}

void TFlyWindow::OnButtonClick(int32_t parentId, TMyWindow* parent, int32_t buttonId,
                               TMyButton* button) {
    // The window manager asks only the controls of a top-level dialog whether
    // they take input, so a click on a control of a flying dialog ends here.
    if (mState != FLY_STATE_SHOWN) {
        return;
    }
    OnButtonClicked(parentId, parent, buttonId, button);
    if (mFlyListener) {
        mFlyListener->OnFlyWindowButton(parentId, parent, buttonId, button);
    }
    // The clicked button's id becomes the result passed to OnFlyOutDone.
    Close(buttonId);
}

void TFlyWindow::OnShow() {
    TClassicWindow::OnShow();
    if (mFlyListener) {
        mFlyListener->OnFlyWindowShow(this, mId);
    }
}

void TFlyWindow::OnHide() {
    TClassicWindow::OnHide();
    if (mFlyListener) {
        mFlyListener->OnFlyWindowHide(this, mId);
    }
}

// Input is taken only while the dialog is shown, visible and not fully transparent.
bool TFlyWindow::AcceptsInput() {
    return mAcceptsInput && mVisible && mAlpha > 0.0f && mState == FLY_STATE_SHOWN;
}
