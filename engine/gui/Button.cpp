/*
 * Builds clickable buttons from layout records and turns pointer events into listener calls.
 * ApplyDescription copies a record, sizes the button from its image where the record leaves a size
 * at 0, and cuts per-state frames out of a vertical strip. GetState picks the frame each time the
 * button draws; a listener may override the choice. A click takes a press, then a release while
 * still hovered and enabled, and the listener may veto it just before it happens.
 * TStandartRegenerateButton adds a charge tween that keeps the button disabled and draws a
 * left-to-right fill until the charge reaches exactly 1.
 */
#include "engine/gui/Button.h"

#include "engine/graphics/Texture.h"
#include "engine/gui/GameCursors.h"
#include "engine/gui/SimpleTextImage.h"
#include "engine/gui/UIButtonRecords.h"

#include <algorithm>
#include <cmath>

namespace {

// A missing texture yields 0, so a failed image load gives zero sizes instead of a null
// dereference.
int32_t TextureHeight(const StaticImage& image) {
    const TTexture* texture = image.GetTexturePtr();
    return texture ? static_cast<int32_t>(texture->GetHeight()) : 0;
}

int32_t TextureWidth(const StaticImage& image) {
    const TTexture* texture = image.GetTexturePtr();
    return texture ? static_cast<int32_t>(texture->GetWidth()) : 0;
}

// Record arrays are laid out as x, y, width, height.
TRect ToRect(const int32_t r[4]) {
    return TRect{r[0], r[1], r[2], r[3]};
}

} // namespace

TMyButton::TMyButton(TMyWindow* parent) : TMyWindow(parent) {
    mId = 0;
    mVisible = true;
    mDisabled = false;
    mHover = false;
    mHandCursor = true;
}

TMyButton::~TMyButton() = default;

// The only null return is for a null record; the button is created under the given parent.
TMyButton* TMyButton::CreateFromDescription(TUIMyButton* record, TMyWindow* parent) {
    if (!record) {
        return nullptr;
    }
    auto* button = new TMyButton(parent);
    button->ApplyDescription(record);
    return button;
}

void TMyButton::ApplyDescription(TUIMyButton* record) {
    if (!record) {
        return;
    }
    mImage.Load(record->mImage);
    mVAlign = record->mVAlign;
    mHAlign = record->mHAlign;
    // A states count below 1 would divide by zero; one frame is the least an image holds.
    const int32_t states = std::max(1, record->mStates);
    // For example, a 120x200 texture with 4 states gives a 120 by 50 button. The sizes are written
    // back, so applying the same record again keeps them.
    if (record->mWidth == 0) {
        record->mWidth = TextureWidth(mImage);
    }
    if (record->mHeight == 0) {
        record->mHeight = TextureHeight(mImage) / states;
    }
    SetupStateRects(record->mX, record->mY, record->mWidth, record->mHeight, states);
    // A nonzero width in the normal rect means the record lists explicit frames, and all four then
    // replace the strip frames together.
    if (record->mNormalRect[2] != 0) {
        mStateRects[BUTTON_STATE_NORMAL] = ToRect(record->mNormalRect);
        mStateRects[BUTTON_STATE_OVER] = ToRect(record->mOverRect);
        mStateRects[BUTTON_STATE_PRESSED] = ToRect(record->mDownRect);
        mStateRects[BUTTON_STATE_DISABLED] = ToRect(record->mDisabledRect);
    }
    mDisabled = record->mDisabled;
    mCheckbox = record->mCheckbox;
    mId = record->mId;
    mName = record->mName;
    mCaptionAsHint = record->mTextAsHint;
    mHintOffsetX = record->mHintX;
    mHintOffsetY = record->mHintY;
    mCaptionOffsetX = record->mCaptionOffsetX;
    mCaptionOffsetY = record->mCaptionOffsetY;
    mSoundMouseEnter = record->mSoundMouseEnter;
    mSoundMouseLeave = record->mSoundMouseLeave;
    mSoundMouseDown = record->mSoundMouseDown;
    std::copy(record->mTextRect, record->mTextRect + 4, mTextRect);
    mCaptionFlags = record->mFlags;
    mMinAlpha = record->mMinAlpha;
    mHitHeight = record->mVh;
    mHitWidth = record->mVw;
    mVisible = record->mVisible;
    mScale = record->mScale;
    mAcceptsInput = record->mAllowMouseReaction;
    // The old caption is dropped first, so re-applying a record without text leaves no caption.
    mCaption.reset();
    if (!record->mText.empty()) {
        mCaption = std::make_unique<TSimpleTextImage>(nullptr);
        mCaption->SetFont(record->mFont);
        mCaption->SetTextKey(record->mText);
        // A text rect with a nonzero width sets the caption box; otherwise the caption takes the
        // button's size.
        if (mTextRect[2] != 0) {
            mCaption->mWidth = mTextRect[2];
            mCaption->mHeight = mTextRect[3];
        } else {
            mCaption->mWidth = mWidth;
            mCaption->mHeight = mHeight;
        }
        mCaption->mAlignment = record->mFlags;
        mCaption->mWrap = record->mWrapped;
        mCaption->mColor = record->mColor;
        mCaption->mHoverColor = record->mColor;
        mPressedTextOffset = record->mDownTextOffset;
    }
}

// Frames stack down the strip at multiples of h, and states missing from the strip reuse the
// previous frame. For example, with 2 states and h 50, normal is at y 0 and over, pressed and
// disabled are all at y 50. With 1 state every frame is at y 0.
void TMyButton::SetupStateRects(int32_t x, int32_t y, int32_t w, int32_t h, int32_t states) {
    SetBounds(x, y, w, h);
    const int32_t over = states >= 2 ? h : 0;
    const int32_t pressed = states >= 3 ? 2 * h : over;
    const int32_t disabled = states >= 4 ? 3 * h : pressed;
    mStateRects[BUTTON_STATE_NORMAL] = TRect{0, 0, w, h};
    mStateRects[BUTTON_STATE_OVER] = TRect{0, over, w, h};
    mStateRects[BUTTON_STATE_PRESSED] = TRect{0, pressed, w, h};
    mStateRects[BUTTON_STATE_DISABLED] = TRect{0, disabled, w, h};
}

int32_t TMyButton::ParentId() const {
    return GetParent() ? GetParent()->mId : -1;
}

// Masking the state with 3 keeps the index inside the four frames. A nonzero width trims the frame
// from the right, which is how the charge fill is drawn.
void TMyButton::DrawStateImage(int32_t state, int32_t width) {
    TRect rect = mStateRects[state & 3];
    if (width != 0) {
        rect.w = width;
    }
    // A frame whose top lies past the texture, for example a record claiming more states than the
    // image holds, falls back to the whole normal frame, and the width override is not applied to
    // it.
    if (rect.y >= TextureHeight(mImage)) {
        rect = mStateRects[BUTTON_STATE_NORMAL];
    }
    mImage.SetScale(mScale);
    mImage.SetPosition(static_cast<float>(mX + mParentOffsetX),
                       static_cast<float>(mY + mParentOffsetY), false);
    mImage.SetSourceRect(TRectF{static_cast<float>(rect.x), static_cast<float>(rect.y),
                                static_cast<float>(rect.w), static_cast<float>(rect.h)});
    mImage.Draw(GetParentAlpha() * mAlpha);
}

bool TMyButton::IsPressedInside() {
    return mPressed && mHover && !mDisabled;
}

// The checks run in priority order: a listener override first, then checked, selected or
// pressed-and-hovered, then disabled, then hover or press. A checked button therefore draws
// pressed even when disabled, and a press dragged off the button draws as over.
TMyButtonState TMyButton::GetState() {
    if (mButtonListener) {
        int32_t state = 0;
        if (mButtonListener->GetButtonState(this, &state)) {
            return static_cast<TMyButtonState>(state);
        }
    }
    if (mChecked || mSelected || IsPressedInside()) {
        return BUTTON_STATE_PRESSED;
    }
    if (mDisabled) {
        return BUTTON_STATE_DISABLED;
    }
    if (mHover || mPressed) {
        return BUTTON_STATE_OVER;
    }
    return BUTTON_STATE_NORMAL;
}

bool TMyButton::Update(float dt) {
    (void)dt;
    return false;
}

void TMyButton::ReleaseGraphics() {
    mImage.Release();
}

void TMyButton::DrawSelf() {
    if (!mVisible) {
        return;
    }
    DrawStateImage(GetState(), 0);
    DrawCaption();
}

// In hint mode the caption shows only while hovered, at fixed offsets from the button. Otherwise a
// press shifts it by the pressed offset on both axes. For example, with mX 100, a pressed offset
// of 2 and a text rect x of 10, left is 112.
void TMyButton::DrawCaption() {
    if (!mCaption) {
        return;
    }
    int32_t left = 0;
    int32_t top = 0;
    if (mCaptionAsHint) {
        if (!mHover) {
            return;
        }
        left = mX + mHintOffsetX;
        top = mY + mHintOffsetY;
    } else {
        int32_t cx = mX;
        int32_t cy = mY;
        if (mPressed) {
            cx += mPressedTextOffset;
            cy += mPressedTextOffset;
        }
        if (mTextRect[2] != 0) {
            left = cx + mTextRect[0];
            top = cy + mTextRect[1];
        } else {
            left = cx + mCaptionOffsetX;
            top = cy + mCaptionOffsetY;
        }
    }
    mCaption->SetPosition(left + mParentOffsetX, top + mParentOffsetY);
    mCaption->mAlpha = GetParentAlpha() * mAlpha;
    mCaption->DrawSelf();
}

// The raw notification goes out even for a hidden or disabled button. Only a visible, enabled
// button becomes pressed and reports OnButtonDown.
void TMyButton::OnMouseDown(TMyMouseEvent* event) {
    if (mButtonListener) {
        mButtonListener->OnButtonRawMouseDown(this);
    }
    if (!mVisible || mDisabled) {
        return;
    }
    TMyWindow::OnMouseDown(event);
    mPressed = true;
    mHover = true;
    if (mButtonListener) {
        mButtonListener->OnButtonDown(ParentId(), GetParent(), mId, this);
    }
}

void TMyButton::OnMouseMove(TMyMouseEvent* event) {
    if (mButtonListener) {
        mButtonListener->OnButtonRawMouseMove(this);
    }
    // With no listener, moves over a disabled button are ignored. With a listener, its answer
    // decides whether the move is handled.
    if (mDisabled && (!mButtonListener ||
                      mButtonListener->OnDisabledButtonMove(ParentId(), GetParent(), mId, this))) {
        return;
    }
    if (!mVisible) {
        return;
    }
    // OnMouseEnter runs only on the first move of a hover, because mHover guards it. mHover is
    // still false while OnMouseEnter runs.
    if (!mHover) {
        OnMouseEnter();
        mHover = true;
    }
    if (TMyWindowListener* listener = GetListener()) {
        listener->OnWindowMouseMove(this, event);
    }
}

void TMyButton::OnMouseUp(TMyMouseEvent* event) {
    if (mButtonListener) {
        mButtonListener->OnButtonRawMouseUp(this);
    }
    if (!mVisible || !mPressed) {
        return;
    }
    // The window listener hears every release of a pressed, visible button, even one released off
    // the button. A click additionally needs the pointer still on it.
    if (TMyWindowListener* listener = GetListener()) {
        listener->OnWindowMouseUp(this, event);
    }
    if (!mHover) {
        return;
    }
    if (mDisabled) {
        if (mButtonListener) {
            mButtonListener->OnDisabledButtonClick(ParentId(), GetParent(), mId, this);
        }
        return;
    }
    bool allow = true;
    if (mButtonListener) {
        mButtonListener->OnButtonBeforeClick(ParentId(), GetParent(), mId, this, &allow);
    }
    // A vetoed click still releases the press, so the button stops drawing pressed.
    if (!allow) {
        mPressed = false;
        return;
    }
    // The check toggles before OnButtonClick, so the handler sees the new checked state.
    if (mCheckbox) {
        mChecked = !mChecked;
    }
    // Released before the click handler runs, which may open a dialog over
    // the button or ask for its removal.
    mPressed = false;
    if (mButtonListener) {
        mButtonListener->OnButtonClick(ParentId(), GetParent(), mId, this);
    }
}

void TMyButton::OnMouseEnter() {
    TMyWindow::OnMouseEnter();
    if (mButtonListener) {
        mButtonListener->OnButtonMouseEnter(ParentId(), GetParent(), mId, this);
    }
    // The hand cursor is selected only over an enabled button.
    if (!mDisabled) {
        TGameCursors::Get()->SelectCursor("handspot");
    }
}

// Leaving clears the press and the hover, so a release after dragging off never clicks.
void TMyButton::OnMouseLeave() {
    TGameCursors::Get()->SetDefaultCursor();
    TMyWindow::OnMouseLeave();
    mPressed = false;
    mHover = false;
    if (mButtonListener) {
        mButtonListener->OnButtonMouseLeave(ParentId(), GetParent(), mId, this);
    }
}

// Without a hit size, the test uses the scaled bounds as half-open ranges. With a hit size, the
// area grows by half the surplus on each side and never shrinks. For example, a width of 40 and a
// hit width of 60 give dw 10, left mX - 10 and a width of 60 * scale.
bool TMyButton::ContainsPoint(int32_t x, int32_t y) {
    if (mHitWidth == 0 && mHitHeight == 0) {
        const auto w = static_cast<int32_t>(std::trunc(static_cast<float>(mWidth) * mScale));
        const auto h = static_cast<int32_t>(std::trunc(static_cast<float>(mHeight) * mScale));
        return mX <= x && x < mX + w && mY <= y && y < mY + h;
    }
    const int32_t dw = std::max(0, mHitWidth - mWidth) / 2;
    const int32_t dh = std::max(0, mHitHeight - mHeight) / 2;
    const int32_t left = mX - dw;
    const int32_t top = mY - dh;
    const auto w = static_cast<int32_t>(std::trunc(static_cast<float>(mWidth + 2 * dw) * mScale));
    const auto h = static_cast<int32_t>(std::trunc(static_cast<float>(mHeight + 2 * dh) * mScale));
    return left <= x && x < left + w && top <= y && y < top + h;
}

bool TMyButton::HitTestLocal(int32_t x, int32_t y) {
    // A minimum alpha of 0 makes every point inside the bounds a hit.
    if (mMinAlpha == 0.0f) {
        return true;
    }
    // The point is mapped through the drawing scale onto the normal frame in the strip.
    if (mScale == 0.0f || !std::isfinite(mScale)) {
        return false;
    }
    const TRect& normal = mStateRects[BUTTON_STATE_NORMAL];
    const auto tx = static_cast<int32_t>(std::floor(static_cast<float>(x) / mScale)) + normal.x;
    const auto ty = static_cast<int32_t>(std::floor(static_cast<float>(y) / mScale)) + normal.y;
    // The alpha threshold is truncated to a byte; for example, a minimum alpha of 0.5 gives 127.
    return mImage.IsOpaqueAt(tx, ty, static_cast<int32_t>(std::trunc(mMinAlpha * 255.0f)));
}

// The charge starts empty, so the first Update disables the button until it charges or SetCharged
// is called.
TStandartRegenerateButton::TStandartRegenerateButton(TMyWindow* parent) : TMyButton(parent) {
    mCharge.mStart = 0.0f;
    mCharge.mCurrent = 0.0f;
    mCharge.mEnd = 1.0f;
    mCharge.mDuration = 10.0f;
}

void TStandartRegenerateButton::SetCharged() {
    mCharge.SetValue(1.0f);
    mNoticePending = false;
}

void TStandartRegenerateButton::StartRecharge() {
    mCharge.Start(true, 0.0f, 1.0f, mRechargeTime);
    mNoticePending = true;
}

// A hidden button's charge does not advance. The notice goes out once, when the charge's update
// reports true while a notice is owed, and only to a listener that reports type 1 and casts to the
// recharge listener.
bool TStandartRegenerateButton::Update(float dt) {
    if (!mVisible) {
        return false;
    }
    if (mCharge.Update(dt) && mNoticePending) {
        mNoticePending = false;
        if (mButtonListener && mButtonListener->GetListenerType() == 1) {
            if (auto* listener =
                    dynamic_cast<TStandartRegenerateButtonListener*>(mButtonListener)) {
                listener->OnRegenerateButtonCharged(ParentId(), GetParent(), mId, this);
            }
        }
    }
    // The disabled flag is recomputed every update from the charge, replacing whatever the record
    // or a caller set.
    mDisabled = mCharge.GetValue() != 1.0f;
    return false;
}

void TStandartRegenerateButton::DrawSelf() {
    if (!mVisible) {
        return;
    }
    // While charging, this draws the disabled frame, unless a listener override or a checked or
    // selected state picks another.
    TMyButton::DrawSelf();
    if (!mDisabled) {
        return;
    }
    const TRect& normal = mStateRects[BUTTON_STATE_NORMAL];
    // For example, a normal frame 80 wide at charge 0.25 draws 20 pixels of fill.
    const auto width =
        static_cast<int32_t>(std::trunc(static_cast<float>(normal.w) * mCharge.GetValue()));
    // A width of 0 would mean no override in DrawStateImage and would draw the full frame, so an
    // empty charge draws no fill.
    if (width > 0) {
        DrawStateImage(BUTTON_STATE_NORMAL, width);
    }
    // The fill is drawn over the whole face, so the caption goes on top again.
    DrawCaption();
}
