/*
 * Keeps the top-level windows in three ordered lists (screens, pop-ups, and pop-ups still counting
 * down a show delay) and routes update, draw, pointer, key and text input through them, topmost
 * first for input and bottom first for drawing. Pointer state lives here: the hovered window, the
 * pressed window, the held button bits and the last pointer place. While mCallDepth is above zero,
 * windows to delete are parked in the retired list and deleted later by FlushRetired, so a handler
 * never sees a window vanish mid-walk. A screen change through a fader is recorded as a pending
 * and a replaced screen and carried out by OnFaderDark at full dark. Forget clears every reference
 * to a destroyed window and its subtree.
 */
#include "engine/gui/WindowManager.h"

#include "engine/core/Logger.h"
#include "engine/core/MessageManager.h"
#include "engine/graphics/Renderer.h"
#include "engine/gui/GameCursors.h"
#include "engine/gui/GuiHost.h"
#include "engine/gui/Window.h"

#include <algorithm>
#include <utility>

namespace {

// The single manager: Get creates it on first use, Peek never creates it, Destroy deletes it and
// sets it back to null.
TMyWindowManager* gManager = nullptr;

bool Contains(const std::vector<TMyWindow*>& list, const TMyWindow* window) {
    return std::find(list.begin(), list.end(), window) != list.end();
}

// Removes only the first match and answers whether there was one.
bool Erase(std::vector<TMyWindow*>& list, const TMyWindow* window) {
    auto it = std::find(list.begin(), list.end(), window);
    if (it == list.end()) {
        return false;
    }
    list.erase(it);
    return true;
}

// Carries both local and absolute coordinates; fields not set here keep TMyMouseEvent's defaults.
TMyMouseEvent MakeEvent(int32_t x, int32_t y, int32_t absX, int32_t absY, int32_t buttons) {
    TMyMouseEvent event;
    event.x = x;
    event.y = y;
    event.absX = absX;
    event.absY = absY;
    event.buttons = buttons;
    return event;
}

} // namespace

TMyWindowManager::TMyWindowManager() = default;

// Screens and pop-ups are deleted whether owned or not; delayed pop-ups and the pending screen
// only when mOwned is set. mDestroying keeps Forget from touching the cursors during teardown.
TMyWindowManager::~TMyWindowManager() {
    mDestroying = true;
    std::vector<TMyWindow*> doomed;
    for (TMyWindow* w : mScreens) {
        doomed.push_back(w);
    }
    for (TMyWindow* w : mPopups) {
        doomed.push_back(w);
    }
    for (TMyWindow* w : mDelayedPopups) {
        if (w->mOwned) {
            doomed.push_back(w);
        }
    }
    if (mPendingScreen && mPendingScreen->mOwned && !Contains(doomed, mPendingScreen)) {
        doomed.push_back(mPendingScreen);
    }
    for (TMyWindow* w : mRetired) {
        if (!Contains(doomed, w)) {
            doomed.push_back(w);
        }
    }
    // The lists are emptied before any deletion, so the Forget run by each destructor finds
    // nothing left to erase but mFlushing entries.
    mScreens.clear();
    mPopups.clear();
    mDelayedPopups.clear();
    mRetired.clear();
    mHovered = mPressed = mPendingScreen = mReplacedScreen = nullptr;
    // A window deleted with an earlier one leaves its entry null (Forget).
    mFlushingNow = true;
    // Deleting a window also deletes its children; a child that is also in this list is nulled by
    // Forget, and deleting the null entry does nothing. mFlushingNow makes a FlushRetired reached
    // from a destructor return early.
    mFlushing.swap(doomed);
    for (TMyWindow*& w : mFlushing) {
        delete std::exchange(w, nullptr);
    }
    mFlushing.clear();
    // The faders are released only after every window is gone. mFaders hands out .get(), so it
    // owns them.
    mCurrentFader = nullptr;
    mFaders.clear();
}

TMyWindowManager* TMyWindowManager::Get() {
    if (!gManager) {
        gManager = new TMyWindowManager();
    }
    return gManager;
}

TMyWindowManager* TMyWindowManager::Peek() {
    return gManager;
}

void TMyWindowManager::Destroy() {
    delete gManager;
    gManager = nullptr;
}

// Does nothing when no manager exists, before the first Get or after Destroy.
void TMyWindowManager::OnWindowDestroyed(TMyWindow* window) {
    if (gManager && window) {
        gManager->Forget(window);
    }
}

// A hover, press or pending pointer is cleared when it points at the window or anything under it,
// because deleting the window deletes its subtree. The lists hold only top-level entries, so they
// erase the window alone.
void TMyWindowManager::Forget(TMyWindow* window) {
    auto inSubtree = [window](const TMyWindow* p) {
        return p && (p == window || window->IsDescendant(p));
    };
    if (inSubtree(mHovered)) {
        mHovered = nullptr;
        if (!mDestroying) {
            if (TGameCursors* cursors = TGameCursors::Peek()) {
                cursors->SetDefaultCursor();
            }
        }
    }
    if (inSubtree(mPressed)) {
        mPressed = nullptr;
    }
    if (inSubtree(mPendingScreen)) {
        mPendingScreen = nullptr;
    }
    if (inSubtree(mReplacedScreen)) {
        mReplacedScreen = nullptr;
    }
    Erase(mScreens, window);
    Erase(mPopups, window);
    Erase(mDelayedPopups, window);
    Erase(mRetired, window);
    // The entry is nulled rather than erased, so the flush loop walking mFlushing keeps valid
    // positions.
    std::replace(mFlushing.begin(), mFlushing.end(), window, static_cast<TMyWindow*>(nullptr));
}

// Retired windows and the pending screen do not count as listed.
bool TMyWindowManager::IsListed(const TMyWindow* window) const {
    return Contains(mScreens, window) || Contains(mPopups, window) ||
           Contains(mDelayedPopups, window);
}

// Unlike DeleteLater, this neither forgets the window nor flags it, so it can be taken back. A
// window listed again before the flush survives it. Parking twice is refused.
void TMyWindowManager::Retire(TMyWindow* window) {
    if (!window) {
        return;
    }
    if (mCallDepth > 0) {
        if (!Contains(mRetired, window)) {
            mRetired.push_back(window);
        }
        return;
    }
    DeleteLater(window);
}

void TMyWindowManager::DeleteLater(TMyWindow* window) {
    if (!window) {
        return;
    }
    // Outside any window call there is nothing to wait for.
    if (mCallDepth == 0) {
        delete window;
        return;
    }
    // Forgotten now, as a deletion would: no hover, press or list entry
    // points at it while the running call goes on.
    Forget(window);
    window->mRemoveRequested = true;
    // Forget has already erased any earlier retired entry of this window, so the push leaves
    // exactly one.
    mRetired.push_back(window);
}

// Loops until the retired list stays empty, since a deletion can retire further windows.
void TMyWindowManager::FlushRetired() {
    // A destructor that makes a manager call of its own ends here: the
    // running flush takes what it retired in its next round.
    if (mFlushingNow) {
        return;
    }
    mFlushingNow = true;
    // The two lists swap their buffers, so a warm flush allocates nothing.
    while (!mRetired.empty()) {
        mFlushing.swap(mRetired);
        for (TMyWindow*& w : mFlushing) {
            // The slot is nulled before the delete, so Forget's replace during the destructor
            // finds nothing to change there.
            TMyWindow* window = std::exchange(w, nullptr);
            // A retired window listed again (or about to be shown) has been
            // taken back; one whose removal was asked for goes regardless.
            if (window &&
                (window->mRemoveRequested || (!IsListed(window) && window != mPendingScreen))) {
                delete window;
            }
        }
        mFlushing.clear();
    }
    mFlushingNow = false;
}

void TMyWindowManager::OnFaderStart(TFader* fader) {
    (void)fader;
}

// Both fields are cleared first, so a ShowScreen made from a Show or Hide handler below starts a
// fresh request.
void TMyWindowManager::OnFaderDark(TFader* fader) {
    (void)fader;
    TCallScope scope(this);
    TMyWindow* pending = mPendingScreen;
    TMyWindow* replaced = mReplacedScreen;
    mPendingScreen = nullptr;
    mReplacedScreen = nullptr;
    if (!pending) {
        // The screen to show was deleted by its owner meanwhile: keep the old one.
        return;
    }
    // The screen to replace may have been removed while the fade ran; then nothing is hidden or
    // removed.
    if (replaced && !Contains(mScreens, replaced)) {
        replaced = nullptr;
    }
    if (!Contains(mScreens, pending)) {
        mScreens.push_back(pending);
    }
    // The old screen is hidden before the new one is shown.
    if (replaced) {
        replaced->Hide();
    }
    // Show's handlers may remove the new screen, so it is checked again before each step.
    if (IsListed(pending)) {
        pending->Show();
    }
    if (IsListed(pending)) {
        Admit(pending);
    }
    // Removed only after the new screen is up. A replaced pointer of null is never contained, so
    // this is skipped.
    if (Contains(mScreens, replaced)) {
        RemoveWindow(replaced);
        if (replaced->mOwned) {
            Retire(replaced);
        }
    }
    ForgetDeadHover();
}

// Only the fader being run is dropped; once cleared, Update and Draw stop calling it.
void TMyWindowManager::OnFaderDone(TFader* fader) {
    if (fader == mCurrentFader) {
        mCurrentFader = nullptr;
    }
}

void TMyWindowManager::CloseTopLevel(TMyWindow* window) {
    // The pointer comes to lie over whatever the window covered: its widget
    // is left (the cursor with it) and the one below entered.
    const bool hoveredInside = mHovered && (mHovered == window || window->IsDescendant(mHovered));
    if (hoveredInside) {
        LeaveHovered();
    }
    // A window whose removal was asked for meanwhile (by the widget left, or
    // by the listener told of the closing) only waits to be deleted.
    if (!window->mRemoveRequested) {
        RemoveWindow(window);
    }
    if (!window->mRemoveRequested) {
        window->Hide();
    }
    ForgetDeadHover();
    if (hoveredInside) {
        UpdateHover(mLastX, mLastY);
    }
    // The listener told of the closing may have listed the window again; then it is kept.
    if (window->mOwned && !IsListed(window)) {
        Retire(window);
    }
}

// Screens are updated from the top down over a snapshot. Each is skipped if it left the list
// meanwhile or is paused. A screen whose Update answers closed goes to CloseTopLevel only if it is
// still a screen.
void TMyWindowManager::Update(float dt) {
    TCallScope scope(this);
    {
        const TWindowSnapshot screens(mScreens);
        for (size_t i = screens.Size(); i-- > 0;) {
            TMyWindow* w = screens.At(i);
            if (!Contains(mScreens, w) || w->IsPaused()) {
                continue;
            }
            if (w->Update(dt) && Contains(mScreens, w)) {
                CloseTopLevel(w);
            }
        }
    }
    {
        const TWindowSnapshot delayed(mDelayedPopups);
        for (size_t i = delayed.Size(); i-- > 0;) {
            TMyWindow* w = delayed.At(i);
            // A pop-up's delay is a clock of the game: it waits for the player.
            if (!Contains(mDelayedPopups, w) || (mPaused && !w->mRunsWhilePaused)) {
                continue;
            }
            // Erased here and again inside AddPopup; AddPopup then shows and inserts it, now that
            // IsDelayOver holds.
            if (w->UpdateDelay(dt)) {
                Erase(mDelayedPopups, w);
                AddPopup(w);
            }
        }
    }
    {
        // Pop-ups appended during this pass are reached in it too.
        TWindowSnapshot visited;
        // A growing visited set is used instead of a snapshot. If pop-up A opens B during its
        // Update, B is appended, the rescan finds B unvisited, and B is updated in the same frame.
        // Each pop-up is updated at most once per pass.
        for (;;) {
            TMyWindow* next = nullptr;
            for (TMyWindow* w : mPopups) {
                if (!visited.Holds(w)) {
                    next = w;
                    break;
                }
            }
            if (!next) {
                break;
            }
            visited.Append(next);
            if (next->IsPaused()) {
                continue;
            }
            if (next->Update(dt) && Contains(mPopups, next)) {
                CloseTopLevel(next);
            }
        }
    }
    // The window passes above still ran, so pop-ups that run while paused keep animating.
    if (mPaused) {
        // A fade holds where it is, and the screen it brings comes after the
        // return, as does every message posted meanwhile.
        return;
    }
    if (TMessageManager* messages = TMessageManager::Get()) {
        messages->Update(dt);
    }
    if (mCurrentFader) {
        mCurrentFader->Update(dt);
    }
}

// The count is clamped to the list size, so a cut past the end draws every pop-up.
void TMyWindowManager::DrawBelow(size_t popups) {
    for (size_t i = 0; i < mScreens.size(); ++i) {
        if (mScreens[i]->mDrawEnabled) {
            mScreens[i]->Draw();
        }
    }
    for (size_t i = 0; i < popups && i < mPopups.size(); ++i) {
        if (mPopups[i]->mDrawEnabled) {
            mPopups[i]->Draw();
        }
    }
}

// Only the topmost draw-enabled freezing pop-up is considered. It qualifies only if every screen
// and every pop-up below it is paused and no fade is running or pending. Otherwise -1 is answered,
// and lower overlays are not tried.
int TMyWindowManager::FrozenOverlay() const {
    if (mCurrentFader || mPendingScreen) {
        return -1;
    }
    for (size_t i = mPopups.size(); i-- > 0;) {
        if (!mPopups[i]->mDrawEnabled || !mPopups[i]->FreezesBelow()) {
            continue;
        }
        for (TMyWindow* screen : mScreens) {
            if (!screen->IsPaused()) {
                return -1;
            }
        }
        for (size_t k = 0; k < i; ++k) {
            if (!mPopups[k]->IsPaused()) {
                return -1;
            }
        }
        return static_cast<int>(i);
    }
    return -1;
}

// Compares the overlay pointer, the screen count, the cut and the renderer's target generation
// against the values recorded when the still was made.
bool TMyWindowManager::StillHolds(size_t overlay, size_t popups) const {
    return mStillOverlay == mPopups[overlay] && mStillScreens == mScreens.size() &&
           mStillPopups == popups && mStillGeneration == TRenderer::TargetsGeneration();
}

// Example: pop-ups [A, P] with P a settled overlay gives overlay 1 and first 2, so A and P are
// baked into the still and only later pop-ups draw live. If P is not settled, first is 1 and P is
// redrawn over the still each frame.
void TMyWindowManager::Draw() {
    const int overlay = mReuseStill ? FrozenOverlay() : -1;
    size_t first = 0;
    if (overlay >= 0) {
        const size_t at = static_cast<size_t>(overlay);
        // A settled overlay goes into the picture too: blending a full-screen
        // overlay costs a CPU rasteriser more than copying the picture.
        first = mPopups[at]->IsSettled() ? at + 1 : at;
        // The still is remade only when it no longer matches, and the new values are recorded only
        // after a successful capture.
        if (!StillHolds(at, first) && TRenderer::BeginStill()) {
            DrawBelow(first);
            TRenderer::EndStill();
            mStillOverlay = mPopups[at];
            mStillScreens = mScreens.size();
            mStillPopups = first;
            mStillGeneration = TRenderer::TargetsGeneration();
        }
        if (!StillHolds(at, first) || !TRenderer::DrawStill()) {
            // No still could be made: drawn as always.
            DrawBelow(first);
        }
    } else {
        // Leaving the frozen state throws the still away, so it is not shown against changed
        // content.
        if (mStillOverlay) {
            mStillOverlay = nullptr;
            TRenderer::DropStill();
        }
        DrawBelow(0);
    }
    // A fade held by the pause lies under the pause box, not over it.
    bool faderDrawn = mCurrentFader == nullptr;
    for (size_t i = first; i < mPopups.size(); ++i) {
        if (!faderDrawn && mPaused && mPopups[i]->mRunsWhilePaused) {
            mCurrentFader->Draw();
            faderDrawn = true;
        }
        if (mPopups[i]->mDrawEnabled) {
            mPopups[i]->Draw();
        }
    }
    if (!faderDrawn) {
        mCurrentFader->Draw();
    }
}

// Only the bottom draw-enabled screen decides, as it is the first one drawn.
bool TMyWindowManager::ScreenCovered() const {
    for (TMyWindow* screen : mScreens) {
        if (screen->mDrawEnabled) {
            return screen->CoversScreen();
        }
    }
    return false;
}

void TMyWindowManager::SetReuseStill(bool reuse) {
    mReuseStill = reuse;
}

TMyWindow* TMyWindowManager::GetTopPopup() const {
    return TopPopup(false);
}

// Answers the highest pop-up that is visible, enabled and not fully transparent. Null lets input
// fall through to the screens.
TMyWindow* TMyWindowManager::TopPopup(bool beneathPause) const {
    for (auto it = mPopups.rbegin(); it != mPopups.rend(); ++it) {
        TMyWindow* w = *it;
        // Once the pause is over, the pause box only goes away: it takes no
        // more input, however long it takes to fly out.
        if (w->mRunsWhilePaused && (beneathPause || !mPaused)) {
            continue;
        }
        if (w->mVisible && !w->mDisabled && w->mAlpha > 0.0f) {
            return w;
        }
    }
    return nullptr;
}

TMyWindow* TMyWindowManager::FindWindowAt(int32_t x, int32_t y, int32_t& localX, int32_t& localY) {
    return FindWindowUnder(TopPopup(false), x, y, localX, localY);
}

// When a top pop-up exists only it is hit-tested, so nothing below it takes the pointer even where
// it misses. Otherwise screens are tried from the top down.
TMyWindow* TMyWindowManager::FindWindowUnder(TMyWindow* top, int32_t x, int32_t y, int32_t& localX,
                                             int32_t& localY) {
    bool found = false;
    if (top) {
        return top->FindWindowAt(x, y, found, localX, localY);
    }
    for (auto it = mScreens.rbegin(); it != mScreens.rend(); ++it) {
        if (TMyWindow* hit = (*it)->FindWindowAt(x, y, found, localX, localY)) {
            return hit;
        }
    }
    return nullptr;
}

// A window counts as alive only when reachable from a listed screen or pop-up. Windows only in the
// delayed list, retired or pending do not count.
bool TMyWindowManager::IsWindowAlive(const TMyWindow* window) const {
    if (!window) {
        return false;
    }
    for (const TMyWindow* w : mScreens) {
        if (w == window || w->IsDescendant(window)) {
            return true;
        }
    }
    for (const TMyWindow* w : mPopups) {
        if (w == window || w->IsDescendant(window)) {
            return true;
        }
    }
    return false;
}

// mHovered is cleared before the callbacks, so a handler that moves hover starts from a clean
// state. A window no longer reachable gets no callbacks.
void TMyWindowManager::LeaveHovered() {
    TMyWindow* old = mHovered;
    mHovered = nullptr;
    if (!old || !IsWindowAlive(old)) {
        return;
    }
    old->mHover = false;
    old->OnMouseLeave();
    if (old->mHandCursor) {
        old->SetHandCursor(false);
    }
}

// The caller sets mHovered; this only flags the window and runs its enter effects.
void TMyWindowManager::EnterWindow(TMyWindow* window) {
    if (!window) {
        return;
    }
    TCallScope scope(this);
    window->mHover = true;
    window->OnMouseEnter();
    // A disabled widget takes no click: it shows no hand.
    if (window->mHandCursor && !window->mDisabled) {
        window->SetHandCursor(true);
    }
}

void TMyWindowManager::ForgetDeadHover() {
    if (mHovered && !IsWindowAlive(mHovered)) {
        mHovered = nullptr;
    }
}

// Always answers true: the manager consumes every press.
bool TMyWindowManager::OnMouseDown(TMyMouseEvent* event) {
    TCallScope scope(this);
    int32_t lx = -1, ly = -1;
    TMyWindow* w = FindWindowAt(event->x, event->y, lx, ly);
    if (mPressed && mPressed != w) {
        // The new press replaces the held one, whose release will now go
        // nowhere: its window hears that it is over. A second press on the
        // same window is that window's own to handle (a chord).
        TakeBackPress();
        // OnPressLost may change the tree, so the hit test is run again.
        w = FindWindowAt(event->x, event->y, lx, ly);
    }
    mPressedButtons = static_cast<uint32_t>(event->buttons);
    mPressed = w;
    ++mPressCount;
    if (w) {
        TMyMouseEvent local = MakeEvent(lx, ly, event->absX, event->absY, event->buttons);
        w->OnMouseDown(&local);
        // A window that takes hover with its press (a button pressed with no
        // move before it) has it in the manager's books too, so that the
        // pointer leaving leaves it.
        if (mPressed == w && w->mHover && mHovered != w && IsWindowAlive(w)) {
            LeaveHovered();
            mHovered = w;
        }
    }
    return true;
}

// The held buttons override the event's, and hover is brought up to date before the drag is
// delivered.
bool TMyWindowManager::OnMouseMove(TMyMouseEvent* event) {
    TCallScope scope(this);
    if (mPressedButtons != 0) {
        event->buttons = static_cast<int32_t>(mPressedButtons);
        UpdateHover(event->x, event->y);
        OnMouseDrag(event);
    } else {
        UpdateHover(event->x, event->y);
    }
    return true;
}

// A repeated report at the same place sends no new move to the window already hovered.
void TMyWindowManager::UpdateHover(int32_t x, int32_t y) {
    TCallScope scope(this);
    const bool moved = x != mLastX || y != mLastY;
    mLastX = x;
    mLastY = y;
    int32_t lx = -1, ly = -1;
    TMyWindow* w = FindWindowAt(x, y, lx, ly);
    TMyMouseEvent event = MakeEvent(lx, ly, x, y, static_cast<int32_t>(mPressedButtons));
    if (w != mHovered) {
        LeaveHovered();
        // The widget left may have asked for the removal of the one entered.
        if (!w || w->IsRemoveRequested() || !IsWindowAlive(w)) {
            return;
        }
        mHovered = w;
        EnterWindow(w);
        // The enter handler may have changed the hover; then the new window gets no move.
        if (mHovered == w) {
            w->OnMouseMove(&event);
        }
    } else if (w && moved) {
        w->OnMouseMove(&event);
    }
}

void TMyWindowManager::OnPointerLeft() {
    TCallScope scope(this);
    // A pointer outside the window rests on nothing: no window keeps its
    // hover, and none finds the pointer over it, until it moves in again. A
    // press keeps its window, which still gets the release.
    mLastX = -1;
    mLastY = -1;
    LeaveHovered();
}

// Example: with bits 3 held, LetGo(1) leaves 2 and the press stays; a later LetGo(2) leaves 0 and
// the pressed window gets OnPressLost.
void TMyWindowManager::LetGo(uint32_t buttons) {
    if ((mPressedButtons & buttons) == 0) {
        return;
    }
    mPressedButtons &= ~buttons;
    if (mPressedButtons == 0) {
        TakeBackPress();
    }
}

// The press is cleared before OnPressLost, so the handler may start a new one.
void TMyWindowManager::TakeBackPress() {
    TMyWindow* pressed = mPressed;
    mPressed = nullptr;
    if (pressed && IsWindowAlive(pressed)) {
        TCallScope scope(this);
        pressed->OnPressLost();
    }
}

// The drag goes only to the pressed window, in coordinates local to it, even when the pointer is
// outside it. Any other hovered window loses hover.
bool TMyWindowManager::OnMouseDrag(TMyMouseEvent* event) {
    TCallScope scope(this);
    mLastX = event->x;
    mLastY = event->y;
    if (mHovered && mHovered != mPressed) {
        LeaveHovered();
    }
    if (!mPressed) {
        return true;
    }
    if (!IsWindowAlive(mPressed)) {
        mPressed = nullptr;
        return true;
    }
    TMyWindow* pressed = mPressed;
    int32_t ax = 0, ay = 0;
    pressed->GetAbsolutePosition(ax, ay);
    TMyMouseEvent local =
        MakeEvent(event->x - ax, event->y - ay, event->absX, event->absY, event->buttons);
    pressed->OnMouseDrag(&local);
    // The drag handler took back or replaced the press; the hover is then left to later events.
    if (mPressed != pressed) {
        return true;
    }
    HoverPressedAt(event->x, event->y);
    return true;
}

// Only the pressed window may hold hover, and only while it is the one under the point.
void TMyWindowManager::HoverPressedAt(int32_t x, int32_t y) {
    int32_t lx = -1, ly = -1;
    TMyWindow* w = FindWindowAt(x, y, lx, ly);
    if (w && w == mPressed) {
        if (!mHovered) {
            mHovered = w;
            EnterWindow(w);
        }
    } else {
        LeaveHovered();
    }
}

// Used when the pointer is found somewhere without a move event; with no buttons held it behaves
// like an ordinary move.
void TMyWindowManager::FindPointer(int32_t x, int32_t y) {
    TCallScope scope(this);
    if (mPressedButtons == 0) {
        UpdateHover(x, y);
        return;
    }
    // As a drag would leave it, without dragging: only the pressed window
    // keeps hover, and only while the pointer is over it.
    mLastX = x;
    mLastY = y;
    if (mPressed && !IsWindowAlive(mPressed)) {
        mPressed = nullptr;
    }
    HoverPressedAt(x, y);
}

// Works only while the pressed window holds hover. TopPopup(true) skips the pause box, so the hit
// test reaches the paused window beneath it.
void TMyWindowManager::TracePointer(int32_t x, int32_t y) {
    if (mPressedButtons == 0 || !mPressed || mHovered != mPressed) {
        return;
    }
    TCallScope scope(this);
    int32_t lx = -1, ly = -1;
    if (FindWindowUnder(TopPopup(true), x, y, lx, ly) != mPressed) {
        LeaveHovered();
        return;
    }
    TMyMouseEvent local = MakeEvent(lx, ly, x, y, static_cast<int32_t>(mPressedButtons));
    mPressed->OnPressCarried(&local);
}

// The release goes to the pressed window only if it shares a bit with the held buttons. The press
// ends only when the last held bit clears. Stray button bits are still cleared, and hover is
// refreshed in every case.
bool TMyWindowManager::OnMouseUp(TMyMouseEvent* event) {
    TCallScope scope(this);
    const uint32_t buttons = static_cast<uint32_t>(event->buttons);
    if (mPressed && (buttons & mPressedButtons) != 0) {
        TMyWindow* target = IsWindowAlive(mPressed) ? mPressed : nullptr;
        mPressedButtons &= ~buttons;
        if (mPressedButtons == 0) {
            mPressed = nullptr;
        }
        if (target) {
            int32_t ax = 0, ay = 0;
            target->GetAbsolutePosition(ax, ay);
            TMyMouseEvent local =
                MakeEvent(event->x - ax, event->y - ay, event->absX, event->absY, event->buttons);
            target->OnMouseUp(&local);
        }
    } else {
        mPressedButtons &= ~buttons;
    }
    UpdateHover(event->x, event->y);
    return true;
}

// Keys go to the top pop-up, or else the top screen. The answer says whether the key was handled.
bool TMyWindowManager::OnKeyDown(TMyKeyEvent* event) {
    TCallScope scope(this);
    TMyWindow* target = GetTopPopup();
    if (!target && !mScreens.empty()) {
        target = mScreens.back();
    }
    return target ? target->OnKeyDown(event) : false;
}

bool TMyWindowManager::OnKeyUp(TMyKeyEvent* event) {
    TCallScope scope(this);
    TMyWindow* target = GetTopPopup();
    if (!target && !mScreens.empty()) {
        target = mScreens.back();
    }
    return target ? target->OnKeyUp(event) : false;
}

void TMyWindowManager::OnTextInput(int32_t character) {
    TCallScope scope(this);
    TMyWindow* target = GetTopPopup();
    if (!target && !mScreens.empty()) {
        target = mScreens.back();
    }
    if (target) {
        target->OnTextInput(character);
    }
}

// Right button param 1 means down and 0 means up. The left button's release carries the event's
// param as its buttons.
void TMyWindowManager::OnEvent(const TMyEvent* event) {
    if (!event) {
        return;
    }
    TCallScope scope(this);
    TMyMouseEvent mouse = MakeEvent(event->x, event->y, event->x, event->y, event->param);
    switch (event->type) {
    case EVENT_LBUTTON_DOWN:
        mouse.buttons = 1;
        OnMouseDown(&mouse);
        break;
    case EVENT_RBUTTON:
        mouse.buttons = 2;
        if (event->param == 1) {
            OnMouseDown(&mouse);
        } else if (event->param == 0) {
            OnMouseUp(&mouse);
        }
        break;
    case EVENT_LBUTTON_UP:
        OnMouseUp(&mouse);
        break;
    case EVENT_MOUSE_MOVE:
        // The held buttons are the manager's own; the event's parameter is not read.
        mouse.buttons = static_cast<int32_t>(mPressedButtons);
        OnMouseMove(&mouse);
        break;
    case EVENT_KEY_DOWN: {
        TMyKeyEvent key{event->param, static_cast<uint32_t>(event->mod)};
        OnKeyDown(&key);
        break;
    }
    case EVENT_KEY_UP: {
        TMyKeyEvent key{event->param, static_cast<uint32_t>(event->mod)};
        OnKeyUp(&key);
        break;
    }
    case EVENT_TEXT_INPUT:
        OnTextInput(event->param);
        break;
    case EVENT_MOUSE_LEAVE:
        OnPointerLeft();
        break;
    default:
        break;
    }
}

// A window whose delay is over is shown first, since Show may ask for its removal; only then is it
// inserted at PopupSlot and its listener told. A window still waiting is queued once in the
// delayed list.
void TMyWindowManager::AddPopup(TMyWindow* window) {
    // A window waiting to be deleted is not shown again.
    if (!window || window->mRemoveRequested) {
        return;
    }
    TCallScope scope(this);
    if (window->IsDelayOver()) {
        if (Contains(mPopups, window)) {
            return;
        }
        Erase(mDelayedPopups, window);
        window->Show();
        if (window->mRemoveRequested) {
            return;
        }
        mPopups.insert(mPopups.begin() + static_cast<std::ptrdiff_t>(PopupSlot(window)), window);
        Admit(window);
        if (TMyWindowListener* listener = window->GetListener()) {
            listener->OnWindowOpened(window);
        }
        return;
    }
    if (!Contains(mDelayedPopups, window)) {
        mDelayedPopups.push_back(window);
    }
}

void TMyWindowManager::AddFader(TFader* fader) {
    if (fader) {
        mFaders.emplace_back(fader);
    }
}

// Faders are numbered from 1 in the order added. With two faders, 2 answers the second, and 0, a
// negative index or 3 answers null.
TFader* TMyWindowManager::GetFader(int32_t index) const {
    if (index < 1 || static_cast<size_t>(index) > mFaders.size()) {
        return nullptr;
    }
    return mFaders[static_cast<size_t>(index) - 1].get();
}

// The listener is told before Show. Each later step checks again that the screen is still listed,
// since handlers may remove it. The replaced top is only removed, never retired or deleted here.
void TMyWindowManager::SwapScreenNow(TMyWindow* window, bool replaceTop) {
    if (replaceTop && !mScreens.empty()) {
        RemoveWindow(mScreens.back());
    }
    ForgetDeadHover();
    mScreens.push_back(window);
    if (TMyWindowListener* listener = window->GetListener()) {
        listener->OnWindowOpened(window);
    }
    if (Contains(mScreens, window)) {
        window->Show();
    }
    if (Contains(mScreens, window)) {
        Admit(window);
    }
}

// An index of 0 or below, or an unknown index, shows the screen at once.
void TMyWindowManager::ShowScreen(TMyWindow* window, bool replaceTop, int32_t faderIndex) {
    if (!window || window->mRemoveRequested || Contains(mScreens, window)) {
        return;
    }
    TCallScope scope(this);
    TFader* fader = nullptr;
    if (faderIndex > 0) {
        fader = GetFader(faderIndex);
        if (!fader) {
            LogLine("ShowScreen: no fader %d, the screen is shown at once", faderIndex);
        }
    }
    if (!fader) {
        SwapScreenNow(window, replaceTop);
        return;
    }
    if (mPendingScreen == window) {
        return;
    }
    // Computed before the pending screen is cleared. A fade that still has a screen to show is
    // reused, and the new screen is swapped in at its dark point instead.
    const bool fadeCovering = mPendingScreen != nullptr && mCurrentFader != nullptr;
    if (TMyWindow* superseded = mPendingScreen) {
        LogLine("ShowScreen: a new screen replaces the one the running fade was to show");
        mPendingScreen = nullptr;
        if (superseded->mOwned && !IsListed(superseded)) {
            Retire(superseded);
        }
    }
    mPendingScreen = window;
    mReplacedScreen = replaceTop && !mScreens.empty() ? mScreens.back() : nullptr;
    if (fadeCovering) {
        // The running fade is still covering: it swaps to the new screen.
        return;
    }
    mCurrentFader = fader;
    fader->mListener = this;
    fader->Start();
}

// Only the first list holding the window is erased from. The listener is told only when there was
// an entry. The window is never deleted here.
TMyWindow* TMyWindowManager::RemoveWindow(TMyWindow* window) {
    if (!window) {
        return nullptr;
    }
    if (Erase(mScreens, window) || Erase(mPopups, window) || Erase(mDelayedPopups, window)) {
        if (TMyWindowListener* listener = window->GetListener()) {
            listener->OnWindowClosed(window);
        }
    }
    return window;
}

TMyWindow* TMyWindowManager::RemoveWindowById(int32_t id) {
    TMyWindow* window = FindWindowById(id);
    return window ? RemoveWindow(window) : nullptr;
}

// Searches screens, then pop-ups, then delayed pop-ups, and answers the first window with that id.
TMyWindow* TMyWindowManager::FindWindowById(int32_t id) const {
    for (const auto* list : {&mScreens, &mPopups, &mDelayedPopups}) {
        for (TMyWindow* w : *list) {
            if (w->mId == id) {
                return w;
            }
        }
    }
    return nullptr;
}

// A window not yet listed is inserted too, without Show or a listener notice.
void TMyWindowManager::BringPopupToTop(TMyWindow* window) {
    if (!window) {
        return;
    }
    Erase(mPopups, window);
    mPopups.insert(mPopups.begin() + static_cast<std::ptrdiff_t>(PopupSlot(window)), window);
    Admit(window);
}

// Example: pop-ups [A, Pause] while paused, with Pause running while paused; a new B gets slot 1,
// giving [A, B, Pause].
size_t TMyWindowManager::PopupSlot(const TMyWindow* window) const {
    size_t slot = mPopups.size();
    if (mPaused && !window->mRunsWhilePaused) {
        while (slot > 0 && mPopups[slot - 1]->mRunsWhilePaused) {
            --slot;
        }
    }
    return slot;
}

// Pauses a window that arrives during the pause, unless it runs while paused.
void TMyWindowManager::Admit(TMyWindow* window) {
    if (mPaused && !window->mRunsWhilePaused && !window->IsPaused()) {
        window->SetPaused(true);
    }
}

// Every pop-up and delayed pop-up is retired, owned or not. This happens inside the call scope, so
// the deletions wait until the outermost call ends.
void TMyWindowManager::DeletePopups() {
    TCallScope scope(this);
    std::vector<TMyWindow*> doomed;
    doomed.swap(mPopups);
    doomed.insert(doomed.end(), mDelayedPopups.begin(), mDelayedPopups.end());
    mDelayedPopups.clear();
    ForgetDeadHover();
    for (TMyWindow* w : doomed) {
        Retire(w);
    }
}

// Delayed pop-ups are untouched; Update stops their delay while mPaused is set. A snapshot is used
// because SetPaused may change the lists.
void TMyWindowManager::SetAllPaused(bool paused) {
    mPaused = paused;
    // What lies under an overlay is drawn afresh after any change of pause.
    mStillOverlay = nullptr;
    for (const auto* list : {&mScreens, &mPopups}) {
        const TWindowSnapshot windows(*list);
        for (size_t i = 0; i < windows.Size(); ++i) {
            TMyWindow* w = windows.At(i);
            if (Contains(*list, w) && !w->mRunsWhilePaused) {
                w->SetPaused(paused);
            }
        }
    }
}

// Delayed pop-ups are not reloaded.
void TMyWindowManager::ReloadAllGraphics() {
    for (TMyWindow* w : mScreens) {
        w->ReloadGraphics();
    }
    for (TMyWindow* w : mPopups) {
        w->ReloadGraphics();
    }
}

// AddPopup ignores a null window.
void TMyWindowManager::ShowUserNameWindow(TFlyWindowListener* listener) {
    AddPopup(TGuiHost::Get().MakeUserNameWindow(listener));
}
