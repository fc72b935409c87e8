#pragma once

#include "engine/graphics/IncValue.h"
#include "engine/graphics/StaticImage.h"
#include "engine/gui/Window.h"

#include <cstdint>
#include <memory>

class TMyButton;
class TSimpleTextImage;
class TUIMyButton;

// The state that picks a button's frame.
enum TMyButtonState : int32_t {
    BUTTON_STATE_NORMAL = 0,
    BUTTON_STATE_OVER = 1,
    BUTTON_STATE_PRESSED = 2,
    BUTTON_STATE_DISABLED = 3,
};

// Everything that happens to a button. Most operations take the id of the
// button's parent (-1 without one), the parent, the button's id and the
// button. Called on the main thread from the button's pointer handlers; a
// handler may close windows or ask for their removal, the button included
// (RequestRemove), but never deletes one itself.
class TMyButtonListener {
public:
    virtual ~TMyButtonListener() = default;

    // A window that is also a listener answers its own window kind.
    virtual int32_t GetListenerType() { return 0; }
    // A click is about to happen; clearing *allow cancels it.
    virtual void OnButtonBeforeClick(int32_t parentId, TMyWindow* parent, int32_t id,
                                     TMyButton* button, bool* allow) {
        (void)parentId;
        (void)parent;
        (void)id;
        (void)button;
        *allow = true;
    }
    virtual void OnButtonClick(int32_t parentId, TMyWindow* parent, int32_t id, TMyButton* button) {
        (void)parentId;
        (void)parent;
        (void)id;
        (void)button;
    }
    // A release on a button that was pressed and has been disabled since.
    virtual void OnDisabledButtonClick(int32_t parentId, TMyWindow* parent, int32_t id,
                                       TMyButton* button) {
        (void)parentId;
        (void)parent;
        (void)id;
        (void)button;
    }
    // The pointer moves over a disabled button; true ignores the move.
    virtual bool OnDisabledButtonMove(int32_t parentId, TMyWindow* parent, int32_t id,
                                      TMyButton* button) {
        (void)parentId;
        (void)parent;
        (void)id;
        (void)button;
        return true;
    }
    virtual void OnButtonDown(int32_t parentId, TMyWindow* parent, int32_t id, TMyButton* button) {
        (void)parentId;
        (void)parent;
        (void)id;
        (void)button;
    }
    virtual void OnButtonMouseEnter(int32_t parentId, TMyWindow* parent, int32_t id,
                                    TMyButton* button) {
        (void)parentId;
        (void)parent;
        (void)id;
        (void)button;
    }
    virtual void OnButtonMouseLeave(int32_t parentId, TMyWindow* parent, int32_t id,
                                    TMyButton* button) {
        (void)parentId;
        (void)parent;
        (void)id;
        (void)button;
    }
    // First thing on every release, press and move, before any test.
    virtual void OnButtonRawMouseUp(TMyButton* button) { (void)button; }
    virtual void OnButtonRawMouseDown(TMyButton* button) { (void)button; }
    virtual void OnButtonRawMouseMove(TMyButton* button) { (void)button; }
    // True makes *state the state the button draws.
    virtual bool GetButtonState(TMyButton* button, int32_t* state) {
        (void)button;
        (void)state;
        return false;
    }
};

// The listener of buttons that recharge; told once per completed recharge.
class TStandartRegenerateButtonListener : public TMyButtonListener {
public:
    int32_t GetListenerType() override { return 1; }
    virtual void OnRegenerateButtonCharged(int32_t parentId, TMyWindow* parent, int32_t id,
                                           TMyButton* button) {
        (void)parentId;
        (void)parent;
        (void)id;
        (void)button;
    }
};

// A push button, check box or state-image button: one image holding a frame
// per state, an optional caption drawn by the button (not a child). A click
// is a press on the enabled button and a release while still on it.
class TMyButton : public TMyWindow {
public:
    explicit TMyButton(TMyWindow* parent = nullptr);
    ~TMyButton() override;
    TMyButton(const TMyButton&) = delete;
    TMyButton& operator=(const TMyButton&) = delete;

    // A new button under the parent, filled from the record; null for a null record.
    static TMyButton* CreateFromDescription(TUIMyButton* record, TMyWindow* parent);
    // Copies the record. A size left 0 in the record is computed from the
    // image and written back into the record.
    void ApplyDescription(TUIMyButton* record);
    // Places the button and cuts the four state frames from a vertical strip.
    void SetupStateRects(int32_t x, int32_t y, int32_t w, int32_t h, int32_t states);
    TSimpleTextImage* GetCaption() const { return mCaption.get(); }
    const TRect& GetStateRect(int32_t state) const { return mStateRects[state & 3]; }
    void SetStateRect(int32_t state, const TRect& rect) { mStateRects[state & 3] = rect; }

    // Draws the state's frame; a width other than 0 replaces the frame's width.
    virtual void DrawStateImage(int32_t state, int32_t width);
    virtual bool IsPressedInside();
    virtual void SetSelected(bool selected) { mSelected = selected; }
    virtual bool IsSelected() { return mSelected; }
    virtual TMyButtonState GetState();

    TMyWindowType GetType() override { return WINDOW_TYPE_BUTTON; }
    bool Update(float dt) override;
    void ReleaseGraphics() override;
    void DrawSelf() override;
    void OnMouseDown(TMyMouseEvent* event) override;
    void OnMouseMove(TMyMouseEvent* event) override;
    void OnMouseUp(TMyMouseEvent* event) override;
    void OnPressLost() override { mPressed = false; }
    void OnMouseEnter() override;
    void OnMouseLeave() override;
    bool ContainsPoint(int32_t x, int32_t y) override;
    bool HitTestLocal(int32_t x, int32_t y) override;

    StaticImage mImage;
    bool mPressed = false;
    bool mSelected = false;
    bool mCheckbox = false;
    bool mChecked = false;
    int32_t mHitWidth = 0;
    int32_t mHitHeight = 0;
    TMyButtonListener* mButtonListener = nullptr;
    int32_t mPressedTextOffset = 0;
    bool mCaptionAsHint = false;
    int32_t mHintOffsetX = 0;
    int32_t mHintOffsetY = 0;
    int32_t mCaptionOffsetX = 0;
    int32_t mCaptionOffsetY = 0;
    int32_t mTextRect[4] = {0, 0, 0, 0};
    int32_t mCaptionFlags = 0;
    float mMinAlpha = 0.0f;
    float mScale = 1.0f;

protected:
    int32_t ParentId() const;
    // The caption (or the hover hint) at its place over the face.
    void DrawCaption();

    TRect mStateRects[4];
    std::unique_ptr<TSimpleTextImage> mCaption;
};

// A button that recharges after each use (the hint button): disabled while
// its charge runs from 0 to 1 over the recharge time, its normal frame
// filling from the left over the disabled one.
class TStandartRegenerateButton : public TMyButton {
public:
    explicit TStandartRegenerateButton(TMyWindow* parent = nullptr);
    ~TStandartRegenerateButton() override = default;

    // Full at once, no notice owed.
    void SetCharged();
    // Starts over from empty; a notice is owed when it fills.
    void StartRecharge();
    float GetCharge() const { return mCharge.GetValue(); }

    bool Update(float dt) override;
    void DrawSelf() override;

    float mRechargeTime = 10.0f;

private:
    IncValue mCharge;
    bool mNoticePending = false;
};
