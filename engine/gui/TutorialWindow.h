#pragma once

#include "engine/graphics/BlinkValue.h"
#include "engine/graphics/StaticImage.h"
#include "engine/gui/FlyWindow.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TSimpleTextImage;
class TUITutorial;
struct TUITutorialArrow;

// Told when the tutorial pop-up goes (reset, closed or hidden), with the key
// of the step it showed. Main thread.
class TMyTutorialWindowListener {
public:
    virtual ~TMyTutorialWindowListener() = default;
    virtual void OnTutorialHidden(const std::string& key) { (void)key; }
};

// One pulsing arrow of the current step, drawn in design space.
struct TTutorialArrow {
    int32_t mX = 0;
    int32_t mY = 0;
    int32_t mCx = 0;
    int32_t mCy = 0;
    int32_t mAngle = 0;
    float mScale = 1.0f;
    float mScaleLow = 1.0f;
    float mScaleHigh = 1.0f;
    float mScalePeriod = 0.2f;
    float mAlphaLow = 1.0f;
    float mAlphaHigh = 1.0f;
    float mAlphaPeriod = 0.2f;
    TBlinkValue mAlphaPulse;
    TBlinkValue mScalePulse;
    StaticImage mSprite;

    // Copies the record, loads the image and starts both endless pulses
    // (low, middle, high, middle, low; one step per period).
    void ApplyArrow(const TUITutorialArrow& record);
    void Update(float dt);
    void Draw(float alpha);
};

// The one tutorial pop-up ("ui/tutorial.xml"): shows one step of the
// program-wide layout at a time, once per player, over the running game. It
// takes every point for input but passes presses, moves and releases through
// to a target window (the board's host by default); a release ends the step.
// The window manager never deletes it while the game runs (not owned).
class TMyTutorialWindow final : public TFlyWindow, public TMyWindowListener {
public:
    ~TMyTutorialWindow() override;

    // Made (and reset to invisible) on first use.
    static TMyTutorialWindow* Get();
    // The pop-up if it exists, else null.
    static TMyTutorialWindow* Peek();
    // Deletes the pop-up (shutdown, before the window manager goes).
    static void Destroy();
    // The "skiptutorial" check box of the pop-up, or null.
    static TMyButton* GetSkipBox();
    // True when the step is up now; false when another step is still up or
    // the player has seen this one.
    static bool ShowTutorial(const std::string& key, bool markOnRelease, int32_t targetId);
    static void SetTutorialListener(TMyTutorialWindowListener* listener);

    // Tells the listener, then makes the pop-up invisible at once; it stays listed.
    void Reset(float alpha);
    // Takes the step of that key away unread, for what it speaks of has gone
    // from the screen: the listener is told at once, and the pop-up goes at
    // its next update. A press on the pop-up whose release is still to come
    // keeps it: that release reads it. True when the step went.
    bool Withdraw(const std::string& key);
    const std::string& GetCurrentKey() const { return mCurrentKey; }
    const std::vector<std::unique_ptr<TTutorialArrow>>& GetArrows() const { return mArrows; }
    TSimpleTextImage* GetText1() const { return mText1; }
    TSimpleTextImage* GetText2() const { return mText2; }
    TMyWindow* GetTarget() const;
    bool IsCloseRequested() const { return mCloseRequested; }

    // Sets up a step (null: no step; the previous texts stay).
    virtual void ShowDescription(TUITutorial* step);

    bool Update(float dt) override;
    void Draw() override;
    void DrawSelf() override;
    void OnMouseDown(TMyMouseEvent* event) override;
    void OnMouseMove(TMyMouseEvent* event) override;
    void OnMouseUp(TMyMouseEvent* event) override;
    // Under the pause box: a press handed on loses its window's hover once
    // the pointer is carried off it, as a press of the manager's own would.
    void OnPressCarried(TMyMouseEvent* event) override;
    void OnPressLost() override;
    void OnMouseLeave() override;
    void OnShow() override;
    void OnHide() override;
    bool OnKeyUp(TMyKeyEvent* event) override;
    bool ContainsPoint(int32_t x, int32_t y) override;
    void Close(int32_t result) override;
    void OnButtonClick(int32_t parentId, TMyWindow* parent, int32_t buttonId,
                       TMyButton* button) override;
    void OnWindowMouseDown(TMyWindow* window, TMyMouseEvent* event) override;
    void OnWindowMouseUp(TMyWindow* window, TMyMouseEvent* event) override;
    void OnWindowMouseMove(TMyWindow* window, TMyMouseEvent* event) override;

private:
    TMyTutorialWindow();
    bool ShowStep(const std::string& key, bool markOnRelease, int32_t targetId);
    // Shifts the whole flight with the resting point and re-aims the tweens.
    void MoveFlyPath(int32_t px, int32_t py);
    void NotifyHidden();
    // The event re-made for a hand-off: design position, buttons.
    TMyMouseEvent PointerEvent(const TMyMouseEvent* event) const;
    // The point lies on the pop-up's own box.
    bool OverBox(int32_t x, int32_t y) const;
    // The target's press, which went through this pop-up, is over.
    void TellTargetPressLost();
    // The windows the pop-up handed hover or a press to hear the pointer
    // leave them, as they would from the window manager.
    void LeaveTargetWindows();
    // The live target's window under the design point, with local coordinates.
    TMyWindow* TargetWindowAt(int32_t x, int32_t y, int32_t& localX, int32_t& localY);

    TMyTutorialWindowListener* mTutorialListener = nullptr;
    std::vector<std::unique_ptr<TTutorialArrow>> mArrows;
    TSimpleTextImage* mText1 = nullptr;
    TSimpleTextImage* mText2 = nullptr;
    TWindowWatch mTarget;
    bool mCloseRequested = false;
    bool mFinalize = false;
    bool mHideFast = false;
    bool mScaleFlag = false;
    std::string mCurrentKey;
    bool mMarkOnRelease = true;
    // The current step is up, or due at the next update, and its listener
    // has not been told that it went.
    bool mStepUp = false;
    // The pop-up had a press whose release has not come.
    bool mPressHeld = false;
    // That press went on to the target (it fell beside the box): its release
    // goes there too, wherever it comes.
    bool mPressPassed = false;
    // The target's window that took that press, and the one the last move
    // went to.
    TWindowWatch mPressedWindow;
    TWindowWatch mMovedWindow;
};
