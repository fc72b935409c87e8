#include "engine/gui/TutorialWindow.h"

#include "engine/core/Logger.h"
#include "engine/graphics/Renderer.h"
#include "engine/gui/GameCursors.h"
#include "engine/gui/GuiHost.h"
#include "engine/gui/SimpleTextImage.h"
#include "engine/gui/UIInfoHolder.h"
#include "engine/gui/UIWindowRecords.h"
#include "engine/gui/WindowManager.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* kShownKey = "IHelpShown";
constexpr float kDegreesToRadians = 0.017453292f;

TMyTutorialWindow* gTutorial = nullptr;
// The pop-up's skip check box; cleared with the pop-up.
TMyButton* gSkipBox = nullptr;

// The windows last heard that the pointer left the game's window: a button
// let go now was let go outside it, or the focus pause let it go.
bool PointerLeftTheWindow() {
    const TMyWindowManager* manager = TMyWindowManager::Peek();
    return manager && manager->GetLastPointerX() == -1 && manager->GetLastPointerY() == -1;
}

// The same pointer event placed at a window's own coordinates.
TMyMouseEvent MovedTo(TMyMouseEvent event, int32_t x, int32_t y) {
    event.x = x;
    event.y = y;
    return event;
}

} // namespace

void TTutorialArrow::ApplyArrow(const TUITutorialArrow& record) {
    mX = record.mX;
    mY = record.mY;
    mCx = record.mCx;
    mCy = record.mCy;
    mAngle = record.mAngle;
    mScale = record.mScale;
    mScalePeriod = record.mScaleTime;
    mAlphaPeriod = record.mAlphaTime;
    if (record.mScaleMin == -1.0f || record.mScaleMax == -1.0f) {
        mScaleLow = mScaleHigh = mScale;
    } else {
        mScaleLow = record.mScaleMin;
        mScaleHigh = record.mScaleMax;
    }
    if (record.mAlphaMin == -1.0f || record.mAlphaMax == -1.0f) {
        mAlphaLow = mAlphaHigh = 1.0f;
    } else {
        mAlphaLow = record.mAlphaMin;
        mAlphaHigh = record.mAlphaMax;
    }
    mSprite.Load(record.mImage);
    if (mCx != -1 && mCy != -1) {
        // The sprite is placed by its pivot: at scale 1 and no turn its top-left stays at (x, y).
        mSprite.SetPivot(static_cast<float>(mCx), static_cast<float>(mCy));
        mSprite.SetPosition(static_cast<float>(mX + mCx), static_cast<float>(mY + mCy), false);
    } else {
        mSprite.SetPosition(static_cast<float>(mX), static_cast<float>(mY), false);
    }
    mSprite.SetScale(mScale);
    mSprite.SetAngle(static_cast<float>(mAngle) * kDegreesToRadians);
    mAlphaPulse.Setup(mAlphaPeriod, mAlphaLow, (mAlphaLow + mAlphaHigh) / 2.0f, mAlphaHigh);
    mAlphaPulse.mCycleLimit = -1;
    mScalePulse.Setup(mScalePeriod, mScaleLow, (mScaleLow + mScaleHigh) / 2.0f, mScaleHigh);
    mScalePulse.mCycleLimit = -1;
}

void TTutorialArrow::Update(float dt) {
    mAlphaPulse.Update(dt);
    mScalePulse.Update(dt);
}

void TTutorialArrow::Draw(float alpha) {
    mSprite.mAlpha = mAlphaPulse.GetValue();
    mSprite.SetScale(mScalePulse.GetValue());
    mSprite.Draw(alpha);
}

TMyTutorialWindow::TMyTutorialWindow() : TFlyWindow(nullptr, true, "ui/tutorial.xml") {
    mId = WINDOW_ID_TUTORIAL;
    mText1 = FindChildAs<TSimpleTextImage>("tutorialtext1");
    mText2 = FindChildAs<TSimpleTextImage>("tutorialtext2");
    gSkipBox = FindChildAs<TMyButton>("skiptutorial");
    mMarkOnRelease = true;
    mOwned = false;
}

TMyTutorialWindow::~TMyTutorialWindow() {
    if (gTutorial == this) {
        gTutorial = nullptr;
    }
    gSkipBox = nullptr;
}

TMyTutorialWindow* TMyTutorialWindow::Get() {
    if (!gTutorial) {
        gTutorial = new TMyTutorialWindow();
        gTutorial->Reset(0.0f);
    }
    return gTutorial;
}

TMyTutorialWindow* TMyTutorialWindow::Peek() {
    return gTutorial;
}

void TMyTutorialWindow::Destroy() {
    delete gTutorial;
}

TMyButton* TMyTutorialWindow::GetSkipBox() {
    return gSkipBox;
}

bool TMyTutorialWindow::ShowTutorial(const std::string& key, bool markOnRelease, int32_t targetId) {
    return Get()->ShowStep(key, markOnRelease, targetId);
}

void TMyTutorialWindow::SetTutorialListener(TMyTutorialWindowListener* listener) {
    Get()->mTutorialListener = listener;
}

bool TMyTutorialWindow::ShowStep(const std::string& key, bool markOnRelease, int32_t targetId) {
    if (mVisible && mAlpha != 0.0f) {
        return false;
    }
    if (TGuiHost::Get().HasProfilePair(kShownKey, key)) {
        return false;
    }
    if (mStepUp) {
        // Asked before the pop-up's first update, the new step takes the
        // place of one the player never saw: its listener hears that it went,
        // so that nothing waits on it.
        NotifyHidden();
    }
    LogLine("show tutorial %s", key.c_str());
    ShowDescription(InterfaceLayout.FindObjectAs<TUITutorial>(key));
    if (mState != FLY_STATE_CREATED && mState != FLY_STATE_FLYING_IN) {
        // Only the first step flies in. A later one would stay at the start
        // of its re-aimed flight, off screen, after a shown one; the flight
        // out after a closing step would carry it away on its first update,
        // and a finished one would close every later step at once: the step
        // appears at its place instead.
        if (mFlyDescription) {
            mTweenX.SetValue(static_cast<float>(mFlyDescription->mX));
            mTweenY.SetValue(static_cast<float>(mFlyDescription->mY));
        }
        mState = FLY_STATE_SHOWN;
        mShownTime = 0.0f;
        PlaceOnTweens();
    }
    mClosed = false;
    TMyWindowManager* manager = TMyWindowManager::Get();
    const auto& popups = manager->GetPopups();
    if (std::find(popups.begin(), popups.end(), this) != popups.end()) {
        // Still listed after a fast hide: shown again, or every later step would stay invisible.
        TMyWindow::Show();
    } else {
        manager->AddPopup(this);
    }
    mMarkOnRelease = markOnRelease;
    manager->BringPopupToTop(this);
    mTarget = TWindowWatch(manager->FindWindowById(targetId == -1 ? WINDOW_ID_ROOM : targetId));
    mStepUp = true;
    return true;
}

void TMyTutorialWindow::Reset(float alpha) {
    NotifyHidden();
    mAlpha = alpha;
    mAlphaTween.SetValue(0.0f);
}

bool TMyTutorialWindow::Withdraw(const std::string& key) {
    if (!mStepUp || mCurrentKey != key || mPressHeld) {
        return false;
    }
    Close(0);
    return true;
}

void TMyTutorialWindow::NotifyHidden() {
    mStepUp = false;
    if (mTutorialListener) {
        mTutorialListener->OnTutorialHidden(mCurrentKey);
    }
}

TMyWindow* TMyTutorialWindow::GetTarget() const {
    TMyWindow* target = mTarget.Get();
    TMyWindowManager* manager = TMyWindowManager::Peek();
    return target && manager && manager->IsWindowAlive(target) ? target : nullptr;
}

void TMyTutorialWindow::ShowDescription(TUITutorial* step) {
    mArrows.clear();
    if (step) {
        MoveFlyPath(step->mX, step->mY);
        mCurrentKey = step->mStateStr;
        mArrows.clear();
        if (mText1) {
            mText1->SetTextKey(step->mText1);
        }
        if (mText2) {
            mText2->SetTextKey(step->mText2);
        }
        for (const TUITutorialArrow& record : step->mArrows) {
            auto arrow = std::make_unique<TTutorialArrow>();
            arrow->ApplyArrow(record);
            mArrows.push_back(std::move(arrow));
        }
        mFinalize = step->mFinalize;
        mHideFast = step->mHideFast;
        mScaleFlag = step->mScale;
    }
    SetVisibleFlag(gSkipBox, step && step->mShowSkipButton);
    SetVisibleFlag(mText2, step && step->mClickToContinue);
    if (mText2) {
        mText2->SetListener(this);
    }
    if (mText1) {
        mText1->SetListener(this);
    }
}

void TMyTutorialWindow::MoveFlyPath(int32_t px, int32_t py) {
    TUIFlyWindow* fly = mFlyDescription;
    if (!fly) {
        return;
    }
    const int32_t rx = fly->mX;
    const int32_t ry = fly->mY;
    fly->mX1 = px - (rx - fly->mX1);
    fly->mX2 = px - (rx - fly->mX2);
    fly->mY1 = py - (ry - fly->mY1);
    fly->mY2 = py - (ry - fly->mY2);
    fly->mX = px;
    fly->mY = py;
    fly->mRestX = px;
    fly->mRestY = py;
    const float half = std::fabs(fly->mTime * 0.5f);
    mTweenX.Start(true, static_cast<float>(fly->mX1), static_cast<float>(px), half);
    mTweenY.Start(true, static_cast<float>(fly->mY1), static_cast<float>(py), half);
    mBackground.SetPosition(static_cast<float>(fly->mX1), static_cast<float>(fly->mY1), true);
}

bool TMyTutorialWindow::Update(float dt) {
    for (auto& arrow : mArrows) {
        arrow->Update(dt);
    }
    const bool closed = TFlyWindow::Update(dt);
    return closed || mCloseRequested;
}

void TMyTutorialWindow::Draw() {
    if (!mScaleFlag) {
        TFlyWindow::Draw();
        return;
    }
    TRenderer::SetRenderViewportAndScale(0.0f, 0.0f, 1.0f, 1.0f);
    TFlyWindow::Draw();
    TRenderer::SetRenderViewportAndScale(0.0f, 0.0f, 1.0f, 1.0f);
}

void TMyTutorialWindow::DrawSelf() {
    const float alpha = mAlphaTween.GetValue();
    for (auto& arrow : mArrows) {
        arrow->Draw(alpha);
    }
    mBackground.Draw(alpha);
}

TMyMouseEvent TMyTutorialWindow::PointerEvent(const TMyMouseEvent* event) const {
    TMyMouseEvent m;
    m.x = event->absX;
    m.y = event->absY;
    m.absX = event->absX;
    m.absY = event->absY;
    m.buttons = event->buttons;
    return m;
}

bool TMyTutorialWindow::OverBox(int32_t x, int32_t y) const {
    return mX <= x && x < mX + mWidth && mY <= y && y < mY + mHeight;
}

TMyWindow* TMyTutorialWindow::TargetWindowAt(int32_t x, int32_t y, int32_t& localX,
                                             int32_t& localY) {
    TMyWindow* target = GetTarget();
    if (!target) {
        return nullptr;
    }
    bool found = false;
    localX = -1;
    localY = -1;
    return target->FindWindowAt(x, y, found, localX, localY);
}

// The pointer position is the design-space one the window manager hands on
// in every event (absX, absY); the skip box is tested in this window's frame.
void TMyTutorialWindow::OnMouseDown(TMyMouseEvent* event) {
    TMyWindow::OnMouseDown(event);
    mPressHeld = true;
    TMyMouseEvent m = PointerEvent(event);
    if (gSkipBox && gSkipBox->HitTest(m.x - mX, m.y - mY)) {
        gSkipBox->OnMouseDown(&m);
    }
    // A press on the box itself is for the tip: the cells it covers are not
    // the player's to paint unseen.
    const bool passedBefore = mPressPassed;
    mPressPassed = !OverBox(m.x, m.y);
    if (passedBefore && !mPressPassed) {
        // The target held a press whose release now stays with the tip.
        TellTargetPressLost();
    }
    int32_t lx = 0, ly = 0;
    TMyWindow* hit = mPressPassed ? TargetWindowAt(m.x, m.y, lx, ly) : nullptr;
    mPressedWindow = TWindowWatch(hit);
    if (hit) {
        TMyMouseEvent local = MovedTo(m, lx, ly);
        hit->OnMouseDown(&local);
    }
}

void TMyTutorialWindow::OnMouseMove(TMyMouseEvent* event) {
    if (TMyWindowListener* listener = GetListener()) {
        listener->OnWindowMouseMove(this, event);
    }
    TMyMouseEvent m = PointerEvent(event);
    const bool overSkip = gSkipBox && gSkipBox->HitTest(m.x - mX, m.y - mY);
    if (gSkipBox) {
        if (overSkip) {
            gSkipBox->OnMouseMove(&m);
        } else if (gSkipBox->mHover) {
            gSkipBox->OnMouseLeave();
        }
    }
    TGameCursors* cursors = TGameCursors::Get();
    TMyWindow* moved = nullptr;
    if (OverBox(m.x, m.y)) {
        cursors->SetDefaultCursor();
    } else if (TMyWindow* target = GetTarget()) {
        target->OnMouseMove(&m);
        moved = target;
    }
    int32_t lx = 0, ly = 0;
    TMyWindow* hit = TargetWindowAt(m.x, m.y, lx, ly);
    mMovedWindow = TWindowWatch(hit);
    // Over none of its widgets the target itself is the window under the
    // pointer, and it has had this move already.
    if (hit && hit != moved) {
        TMyMouseEvent local = MovedTo(m, lx, ly);
        hit->OnMouseMove(&local);
    }
    if (overSkip) {
        cursors->SelectCursor("active");
    }
    if (TMyWindow* target = GetTarget()) {
        target->CheckChildrenHover(m.x, m.y);
    }
}

void TMyTutorialWindow::OnMouseUp(TMyMouseEvent* event) {
    if (TMyWindowListener* listener = GetListener()) {
        listener->OnWindowMouseUp(this, event);
    }
    TMyMouseEvent m = PointerEvent(event);
    // The release goes where its press went, wherever it comes: a stroke
    // begun beside the box and let go on it ends on the target, which had
    // its press and must see it end; a press on the box stays the tip's,
    // and so does its release beside it.
    const bool passed = mPressPassed;
    mPressPassed = false;
    mPressedWindow = TWindowWatch();
    TMyWindow* target = passed ? GetTarget() : nullptr;
    if (PointerLeftTheWindow()) {
        // Let go with the pointer away, under the focus pause's box: the
        // press ends where it went (a stroke paints what it covered), but the
        // windows under the pop-up have seen the pointer leave, no control is
        // worked and the step stays unread.
        if (target) {
            target->OnMouseUp(&m);
        }
        mPressHeld = false;
        return;
    }
    if (gSkipBox && gSkipBox->HitTest(m.x - mX, m.y - mY)) {
        gSkipBox->OnMouseUp(&m);
    }
    const bool overBox = OverBox(m.x, m.y);
    if (target) {
        target->OnMouseUp(&m);
    }
    if (mMarkOnRelease) {
        TGuiHost::Get().AddProfilePair(kShownKey, mCurrentKey);
    }
    if (mFinalize) {
        Close(0);
    } else if (mHideFast) {
        Reset(0.0f);
    } else {
        mCloseRequested = true;
    }
    int32_t lx = 0, ly = 0;
    TMyWindow* hit = overBox || !passed ? nullptr : TargetWindowAt(m.x, m.y, lx, ly);
    // Over none of its widgets the target itself is the window under the
    // pointer: it has had this release, and a second one would end the
    // board's stroke twice.
    if (hit && hit != target) {
        TMyMouseEvent local = MovedTo(m, lx, ly);
        hit->OnMouseUp(&local);
    }
    mPressHeld = false;
}

void TMyTutorialWindow::OnPressLost() {
    if (mPressPassed) {
        TellTargetPressLost();
    }
    mPressPassed = false;
    mPressedWindow = TWindowWatch();
    mPressHeld = false;
}

// The pop-up stands over the target's windows: when the window manager takes
// the pointer from it (the pointer left the game's window, or went onto the
// pop-up's own widgets), the pointer is off them too, and a control pressed
// through the pop-up loses its press as it would under the manager's own
// leave.
void TMyTutorialWindow::OnMouseLeave() {
    TFlyWindow::OnMouseLeave();
    LeaveTargetWindows();
}

void TMyTutorialWindow::LeaveTargetWindows() {
    TMyWindowManager* manager = TMyWindowManager::Peek();
    if (!manager) {
        return;
    }
    for (TMyWindow* window : {mMovedWindow.Get(), mPressedWindow.Get()}) {
        if (!window || !window->mHover || !manager->IsWindowAlive(window)) {
            continue;
        }
        window->mHover = false;
        window->OnMouseLeave();
        if (window->mHandCursor) {
            window->SetHandCursor(false);
        }
    }
}

void TMyTutorialWindow::OnPressCarried(TMyMouseEvent* event) {
    TMyWindow* pressed = mPressPassed ? mPressedWindow.Get() : nullptr;
    if (!pressed || !pressed->mHover) {
        return;
    }
    const TMyMouseEvent m = PointerEvent(event);
    int32_t lx = 0, ly = 0;
    if (OverBox(m.x, m.y) || TargetWindowAt(m.x, m.y, lx, ly) != pressed) {
        pressed->mHover = false;
        pressed->OnMouseLeave();
        if (pressed->mHandCursor) {
            pressed->SetHandCursor(false);
        }
    }
}

void TMyTutorialWindow::TellTargetPressLost() {
    if (TMyWindow* target = GetTarget()) {
        target->OnPressLost();
    }
}

void TMyTutorialWindow::OnWindowMouseDown(TMyWindow* window, TMyMouseEvent* event) {
    (void)window;
    TMyMouseEvent m = PointerEvent(event);
    m.x -= mX;
    m.y -= mY;
    OnMouseDown(&m);
}

void TMyTutorialWindow::OnWindowMouseUp(TMyWindow* window, TMyMouseEvent* event) {
    (void)window;
    TMyMouseEvent m = PointerEvent(event);
    m.x -= mX;
    m.y -= mY;
    OnMouseUp(&m);
}

void TMyTutorialWindow::OnWindowMouseMove(TMyWindow* window, TMyMouseEvent* event) {
    (void)window;
    TMyMouseEvent m = PointerEvent(event);
    m.x -= mX;
    m.y -= mY;
    OnMouseMove(&m);
}

void TMyTutorialWindow::OnShow() {
    TFlyWindow::OnShow();
    mCloseRequested = false;
}

void TMyTutorialWindow::OnHide() {
    TFlyWindow::OnHide();
    mPressHeld = false;
    NotifyHidden();
    mCloseRequested = true;
}

bool TMyTutorialWindow::OnKeyUp(TMyKeyEvent* event) {
    (void)event;
    return false;
}

bool TMyTutorialWindow::ContainsPoint(int32_t x, int32_t y) {
    (void)x;
    (void)y;
    return true;
}

void TMyTutorialWindow::Close(int32_t result) {
    NotifyHidden();
    mResult = result;
    FlyOut();
    mCloseRequested = true;
}

void TMyTutorialWindow::OnButtonClick(int32_t parentId, TMyWindow* parent, int32_t buttonId,
                                      TMyButton* button) {
    (void)parentId;
    (void)parent;
    (void)buttonId;
    if (button && button == gSkipBox) {
        Close(0);
    }
}
