#pragma once

#include "engine/core/MyEvent.h"
#include "engine/gui/Fader.h"
#include "engine/gui/WindowTypes.h"

#include <cstdint>
#include <memory>
#include <vector>

class TMyWindow;
class TFlyWindowListener;

// The single owner of the top-level windows: the screen stack, the pop-ups,
// the pop-ups waiting out a show delay, and the screen faders. It routes the
// frame loop's input into the window tree, updates and draws the stack.
//
// Windows may open, remove and close windows from any callback. The manager
// walks snapshots of its lists and calls a window only while it is still
// listed. Windows are deleted at one point: owned windows that close or are
// replaced, and windows whose removal was asked for (DeleteLater,
// TMyWindow::RequestRemove), go at the end of the outermost window call that
// is running (Update, OnEvent, an input handler, ShowScreen, a window's own
// Update walk); outside any such call they are deleted at once. No callback
// ever sees a window deleted under it.
class TMyWindowManager : public TFaderListener {
public:
    // Marks the span of a window call; the outermost one deletes what was
    // retired or asked to go during it.
    class TCallScope;

    TMyWindowManager();
    ~TMyWindowManager() override;
    TMyWindowManager(const TMyWindowManager&) = delete;
    TMyWindowManager& operator=(const TMyWindowManager&) = delete;

    // Makes the manager (empty lists) on first use.
    static TMyWindowManager* Get();
    // The manager if it exists, else null.
    static TMyWindowManager* Peek();
    // Deletes the manager with every window and fader it holds (shutdown).
    static void Destroy();
    // Called by every window's destructor: the manager forgets any hovered,
    // pressed, pending or replaced pointer into the subtree and drops the
    // window from its lists. Harmless without a manager.
    static void OnWindowDestroyed(TMyWindow* window);

    void OnFaderStart(TFader* fader) override;
    void OnFaderDark(TFader* fader) override;
    void OnFaderDone(TFader* fader) override;

    virtual void Update(float dt);
    virtual void Draw();
    // The first screen drawn paints every pixel (the frame needs no clear).
    bool ScreenCovered() const;
    // Whether a paused game under a full-screen overlay is drawn once and its
    // picture shown again (on unless a comparison turns it off).
    void SetReuseStill(bool reuse);
    virtual bool OnMouseDown(TMyMouseEvent* event);
    virtual bool OnMouseMove(TMyMouseEvent* event);
    virtual bool OnMouseUp(TMyMouseEvent* event);
    virtual bool OnMouseDrag(TMyMouseEvent* event);
    virtual bool OnKeyUp(TMyKeyEvent* event);
    virtual bool OnKeyDown(TMyKeyEvent* event);
    virtual void OnTextInput(int32_t character);
    // Every dispatched input event of the frame loop, in design units.
    virtual void OnEvent(const TMyEvent* event);
    // Shows a dialog above the screens, at once or after its show delay. A
    // window whose removal was asked for is not shown (nor by ShowScreen).
    virtual void AddPopup(TMyWindow* window);
    // Takes ownership; the first fader added is index 1.
    virtual void AddFader(TFader* fader);
    // Makes the window the top screen: at once with index 0, else under the
    // n-th fader, swapping at full cover. An index naming no fader swaps at once.
    virtual void ShowScreen(TMyWindow* window, bool replaceTop, int32_t faderIndex);
    // Takes the window out of the manager; the caller deletes it (DeleteLater).
    virtual TMyWindow* RemoveWindowById(int32_t id);
    // Deletes the window with its subtree at the end of the outermost window
    // call, or at once outside any. Until then the manager forgets it (no
    // hover, press or list entry), its parent's walks pass it by and it takes
    // no input. A window taken back into a list meanwhile is deleted all the
    // same: the request stands. Null is ignored.
    void DeleteLater(TMyWindow* window);
    // Takes the window out of the first list holding it and tells its listener
    // OnWindowClosed; it is neither hidden nor deleted.
    virtual TMyWindow* RemoveWindow(TMyWindow* window);
    virtual void ReloadAllGraphics();

    TMyWindow* FindWindowById(int32_t id) const;
    // The last pop-up that is visible, enabled and not transparent.
    TMyWindow* GetTopPopup() const;
    TMyWindow* FindWindowAt(int32_t x, int32_t y, int32_t& localX, int32_t& localY);
    // A screen or a pop-up, or a descendant of one.
    bool IsWindowAlive(const TMyWindow* window) const;
    void BringPopupToTop(TMyWindow* window);
    // Deletes every pop-up and delayed pop-up, whatever their owned flags.
    void DeletePopups();
    // The game is paused (the focus went) or goes on. The state is the
    // manager's own: every screen and pop-up listed now, and every window
    // that comes while it holds, is paused, except those that run while
    // paused (the pause box). A pop-up that comes meanwhile goes under those.
    // Nothing else runs either: no fade, no show delay, no message.
    void SetAllPaused(bool paused);
    bool IsPaused() const { return mPaused; }
    void UpdateHover(int32_t x, int32_t y);
    // The pointer is found at (x, y) after the windows were kept from
    // following it: hover goes where a move there would leave it, but a
    // held press is not dragged there. A button pressed before and not
    // under the pointer now has lost its press, as a move off it loses it.
    // Windows that run while paused are looked through: they are going away.
    void FindPointer(int32_t x, int32_t y);
    // While paused, the pointer moved to (x, y), which the windows do not
    // follow. Only a held press hears of it: carried off its window, it is
    // left as a move off would leave it (a button's press is taken back,
    // and coming back over it does not give it back); still over it, the
    // window hears where (OnPressCarried). Nothing is dragged.
    void TracePointer(int32_t x, int32_t y);
    // The pointer has left the window: the last position is forgotten and
    // the hovered window left.
    void OnPointerLeft();
    // The system reports these buttons up, but their release never reached
    // the windows (let go over another window once the game had lost the
    // focus): they are held no more, and a press with none left held is
    // over; the window that took it hears so (OnPressLost).
    void LetGo(uint32_t buttons);
    void EnterWindow(TMyWindow* window);
    // Creates the player-name window with the listener and adds it as a
    // pop-up; does nothing while the toolkit's host makes none.
    void ShowUserNameWindow(TFlyWindowListener* listener);

    const std::vector<TMyWindow*>& GetScreens() const { return mScreens; }
    const std::vector<TMyWindow*>& GetPopups() const { return mPopups; }
    const std::vector<TMyWindow*>& GetDelayedPopups() const { return mDelayedPopups; }
    TMyWindow* GetHovered() const { return mHovered; }
    TMyWindow* GetPressed() const { return mPressed; }
    TMyWindow* GetPendingScreen() const { return mPendingScreen; }
    TFader* GetCurrentFader() const { return mCurrentFader; }
    TFader* GetFader(int32_t index) const;
    // Presses handed out so far: a window that took one can tell a later
    // press anywhere (whose release it will not see) from its own.
    uint32_t GetPressCount() const { return mPressCount; }
    // The last pointer position the manager saw, in design units; -1, -1
    // before any and while the pointer is outside the window.
    int32_t GetLastPointerX() const { return mLastX; }
    int32_t GetLastPointerY() const { return mLastY; }

private:
    bool IsListed(const TMyWindow* window) const;
    // A window just listed takes the manager's pause.
    void Admit(TMyWindow* window);
    // Where a pop-up goes in the list: on top, or while paused under the
    // pop-ups that run while paused.
    size_t PopupSlot(const TMyWindow* window) const;
    // The modal pop-up; with `beneathPause` the one under the pop-ups that
    // run while paused.
    TMyWindow* TopPopup(bool beneathPause) const;
    // The window at (x, y) in `top` (a modal pop-up), else in the screens.
    TMyWindow* FindWindowUnder(TMyWindow* top, int32_t x, int32_t y, int32_t& localX,
                               int32_t& localY);
    // While a press is held: the pressed window has hover while the
    // pointer at (x, y) is over it, and no window has it otherwise.
    void HoverPressedAt(int32_t x, int32_t y);
    // Forgets the pressed window and tells it that its press is over.
    void TakeBackPress();
    void CloseTopLevel(TMyWindow* window);
    // Deletes the window now, or at the end of the running manager call.
    void Retire(TMyWindow* window);
    void FlushRetired();
    void LeaveHovered();
    void ForgetDeadHover();
    void Forget(TMyWindow* window);
    void SwapScreenNow(TMyWindow* window, bool replaceTop);
    // The index of the overlay that keeps what lies under it still, or -1.
    int FrozenOverlay() const;
    bool StillHolds(size_t overlay, size_t popups) const;
    void DrawBelow(size_t popups);

    std::vector<TMyWindow*> mScreens;
    std::vector<TMyWindow*> mPopups;
    TMyWindow* mHovered = nullptr;
    TMyWindow* mPressed = nullptr;
    TMyWindow* mPendingScreen = nullptr;
    TMyWindow* mReplacedScreen = nullptr;
    uint32_t mPressedButtons = 0;
    uint32_t mPressCount = 0;
    TFader* mCurrentFader = nullptr;
    std::vector<std::unique_ptr<TFader>> mFaders;
    std::vector<TMyWindow*> mDelayedPopups;
    int32_t mLastX = -1;
    int32_t mLastY = -1;
    std::vector<TMyWindow*> mRetired;
    // The batch being deleted; entries deleted with an earlier one are nulled.
    std::vector<TMyWindow*> mFlushing;
    int mCallDepth = 0;
    bool mFlushingNow = false;
    bool mDestroying = false;
    // What the still picture holds: every screen and the first mStillPopups
    // pop-ups (those under the overlay, and the overlay once it settled),
    // drawn under this targets generation.
    bool mPaused = false;
    bool mReuseStill = true;
    const TMyWindow* mStillOverlay = nullptr; // compared only
    size_t mStillScreens = 0;
    size_t mStillPopups = 0;
    uint32_t mStillGeneration = 0;
};

class TMyWindowManager::TCallScope final {
public:
    explicit TCallScope(TMyWindowManager* manager) : mManager(manager) { ++mManager->mCallDepth; }
    ~TCallScope() {
        if (--mManager->mCallDepth == 0) {
            mManager->FlushRetired();
        }
    }
    TCallScope(const TCallScope&) = delete;
    TCallScope& operator=(const TCallScope&) = delete;

private:
    TMyWindowManager* mManager;
};
