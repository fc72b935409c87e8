/*
 * Keeps the window tree: each window owns its children through unique_ptr in mChildren and links
 * back through a raw mParent, and every window is registered with a serial number while it lives.
 * TWindowWatch uses that serial to tell a live window from a new one at the same address. Calls
 * that run callbacks over children iterate over copies (pooled TWindowSnapshot buffers or plain
 * vectors), and several open a TCallScope so removals asked for through RequestRemove are carried
 * out by the manager only afterwards. Children are drawn in list order and hit-tested in reverse,
 * so the last child is on top.
 */
#include "engine/gui/Window.h"

#include "engine/core/Logger.h"
#include "engine/gui/GameCursors.h"
#include "engine/gui/GuiHost.h"
#include "engine/gui/WindowManager.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>

namespace {

// Every live window with its serial number, for TWindowWatch.
std::unordered_map<const TMyWindow*, uint64_t>& LiveWindows() {
    // A function-local table, so it exists before the first window registers, even one built
    // during static start-up.
    static std::unordered_map<const TMyWindow*, uint64_t> live;
    return live;
}

// Starts at 1 so that serial 0 can mean "not registered" in TWindowWatch.
uint64_t gNextSerial = 1;

// The number of snapshots alive now, which is also the pool slot the next one takes.
int gSnapshotDepth = 0;

void Register(const TMyWindow* window) {
    LiveWindows()[window] = gNextSerial++;
}

} // namespace

TWindowWatch::TWindowWatch(const TMyWindow* window) : mWindow(const_cast<TMyWindow*>(window)) {
    if (window) {
        auto it = LiveWindows().find(window);
        // A null or unregistered window keeps serial 0, which Alive treats as dead.
        mSerial = it != LiveWindows().end() ? it->second : 0;
    }
}

bool TWindowWatch::Alive() const {
    if (!mWindow || mSerial == 0) {
        return false;
    }
    auto it = LiveWindows().find(mWindow);
    // Both address and serial must match: if window A with serial 5 is deleted and window B lands
    // at the same address with serial 9, a watch on A answers false.
    return it != LiveWindows().end() && it->second == mSerial;
}

namespace {

std::vector<std::unique_ptr<std::vector<TMyWindow*>>>& SnapshotPool() {
    // One buffer per nesting depth, reused across snapshots; held by unique_ptr so the buffer a
    // live snapshot points to does not move when the pool grows.
    static std::vector<std::unique_ptr<std::vector<TMyWindow*>>> pool;
    return pool;
}

// The manager holds the deletions asked for while a window call runs; it is
// made on first use like everywhere else.
TMyWindowManager* Manager() {
    return TMyWindowManager::Get();
}

} // namespace

bool TChildView::operator==(const std::vector<TMyWindow*>& other) const {
    // Equal only for the same windows in the same order, compared by address.
    if (other.size() != mList->size()) {
        return false;
    }
    for (size_t i = 0; i < other.size(); ++i) {
        if ((*mList)[i].get() != other[i]) {
            return false;
        }
    }
    return true;
}

TWindowSnapshot::TWindowSnapshot() {
    auto& pool = SnapshotPool();
    // The pool grows only when nesting reaches a depth never used before; snapshots must end in
    // reverse order of creation, since the destructor only lowers the depth.
    if (static_cast<size_t>(gSnapshotDepth) == pool.size()) {
        pool.push_back(std::make_unique<std::vector<TMyWindow*>>());
    }
    mBuffer = pool[static_cast<size_t>(gSnapshotDepth++)].get();
    mBuffer->clear();
}

TWindowSnapshot::TWindowSnapshot(const std::vector<TMyWindow*>& list) : TWindowSnapshot() {
    mBuffer->assign(list.begin(), list.end());
}

TWindowSnapshot::TWindowSnapshot(const TChildView& list) : TWindowSnapshot() {
    for (TMyWindow* window : list) {
        mBuffer->push_back(window);
    }
}

TWindowSnapshot::~TWindowSnapshot() {
    --gSnapshotDepth;
}

size_t TWindowSnapshot::Size() const {
    return mBuffer->size();
}

TMyWindow* TWindowSnapshot::At(size_t i) const {
    return (*mBuffer)[i];
}

void TWindowSnapshot::Append(TMyWindow* window) {
    mBuffer->push_back(window);
}

bool TWindowSnapshot::Holds(const TMyWindow* window) const {
    return std::find(mBuffer->begin(), mBuffer->end(), window) != mBuffer->end();
}

bool TMyWindowContainer::Update(float dt) {
    // Removals asked for meanwhile wait for the end of the call; a child that
    // has left this window, or waits to be deleted, is passed by.
    TMyWindowManager::TCallScope scope(Manager());
    const TWindowSnapshot snapshot(GetChildren());
    for (size_t i = 0; i < snapshot.Size(); ++i) {
        TMyWindow* child = snapshot.At(i);
        if (child->mParent == this && !child->mRemoveRequested) {
            child->Update(dt);
        }
    }
    // The answer is this window's own closed flag, not anything from the children.
    return mClosed;
}

void TMyWindowContainer::SetChildVisible(const std::string& name, bool visible) {
    SetVisibleFlag(FindChildByName(name), visible);
}

float TMyWindowContainer::GetParentAlpha() {
    if (!mParent) {
        return 1.0f;
    }
    // The product of every ancestor's alpha, leaving out this window's own: a parent at 0.5 under
    // a grandparent at 0.8 gives 0.4.
    return mParent->GetParentAlpha() * mParent->mAlpha;
}

bool TMyWindowContainer::UpdateDelay(float dt) {
    if (mShowDelay > 0.0f) {
        mShowDelay = std::max(0.0f, mShowDelay - dt);
    }
    return IsDelayOver();
}

void TMyWindowContainer::ReloadGraphics() {
    for (TMyWindow* child : GetChildren()) {
        child->ReloadGraphics();
    }
}

void TMyWindowContainer::ReleaseGraphics() {
    for (TMyWindow* child : GetChildren()) {
        child->ReleaseGraphics();
    }
}

TMyWindow* TMyWindowContainer::FindChildById(int32_t id) const {
    for (TMyWindow* child : GetChildren()) {
        if (child->mId == id) {
            return child;
        }
    }
    return nullptr;
}

TMyWindow* TMyWindowContainer::FindChildByName(const std::string& name) const {
    for (TMyWindow* child : GetChildren()) {
        if (child->mName == name) {
            return child;
        }
    }
    return nullptr;
}

void TMyWindowContainer::ReportMissingChild(int32_t id, const TMyWindow* child,
                                            const std::type_info& kind) const {
    ReportMissingKey("id " + std::to_string(id), child, kind);
}

void TMyWindowContainer::ReportMissingChild(std::string_view name, const TMyWindow* child,
                                            const std::type_info& kind) const {
    std::string key;
    key.reserve(name.size() + 2);
    // The name is quoted, so ok becomes 'ok' in the log.
    key.append(1, '\'').append(name).append(1, '\'');
    ReportMissingKey(key, child, kind);
}

void TMyWindowContainer::ReportMissingKey(const std::string& key, const TMyWindow* child,
                                          const std::type_info& kind) const {
    // Each window says it once per key; a window at the address of a dead one
    // starts afresh.
    static std::map<std::pair<const TMyWindowContainer*, std::string>, TWindowWatch> reported;
    const auto* self = static_cast<const TMyWindow*>(this);
    // The table pairs each (window, key) with a watch of that window; a live match means this
    // message was already logged.
    auto [it, fresh] = reported.try_emplace({this, key}, self);
    if (!fresh) {
        if (it->second.Alive()) {
            return;
        }
        // The entry belongs to a dead window at the same address, so it is taken over and the
        // message is logged again.
        it->second = TWindowWatch(self);
    }
    // Entries of deleted windows are dropped so the table does not keep growing with them.
    std::erase_if(reported, [](const auto& entry) { return !entry.second.Alive(); });
    const std::string window = mName.empty() ? "id " + std::to_string(mId) : "'" + mName + "'";
    if (!child) {
        LogLine("window %s: no control %s", window.c_str(), key.c_str());
        return;
    }
    int status = 0;
    // The demangled name is freed with std::free; the raw type name is used when demangling fails.
    std::unique_ptr<char, void (*)(void*)> readable(
        abi::__cxa_demangle(kind.name(), nullptr, nullptr, &status), std::free);
    LogLine("window %s: control %s is not a %s", window.c_str(), key.c_str(),
            status == 0 && readable ? readable.get() : kind.name());
}

bool TMyWindowContainer::IsDescendant(const TMyWindow* window) const {
    if (!window) {
        return false;
    }
    // Searches the whole subtree depth-first; the window itself does not count as its own
    // descendant.
    for (TMyWindow* child : GetChildren()) {
        if (child == window || child->IsDescendant(window)) {
            return true;
        }
    }
    return false;
}

void TMyWindowContainer::GetAbsolutePosition(int32_t& x, int32_t& y) const {
    x = mX;
    y = mY;
    // Adds every ancestor's offset: own (10, 5) under a parent at (100, 50) gives (110, 55).
    for (const TMyWindow* p = mParent; p; p = p->mParent) {
        x += p->mX;
        y += p->mY;
    }
}

void TMyWindowContainer::SetDisabledRecursive(bool disabled) {
    // Sets every descendant but leaves this window's own flag as it is.
    for (TMyWindow* child : GetChildren()) {
        child->mDisabled = disabled;
        child->SetDisabledRecursive(disabled);
    }
}

void TMyWindowContainer::RemoveChildren(bool destroy, bool recursive) {
    while (!mChildren.empty()) {
        std::unique_ptr<TMyWindow> child = std::move(mChildren.front());
        mChildren.erase(mChildren.begin());
        child->mParent = nullptr;
        if (recursive) {
            child->RemoveChildren(destroy, recursive);
        }
        // Without destroy the unique_ptr lets go without deleting, and the detached child lives on
        // with no parent.
        if (!destroy) {
            (void)child.release();
        }
    }
}

TMyWindow::TMyWindow(TMyWindow* parent) {
    // Registered before joining the parent, which then owns this window.
    Register(this);
    if (parent) {
        parent->AddChild(this);
    }
}

// A copy gets its own serial and starts with no parent and no children; CopyFieldsFrom does not
// copy those links.
TMyWindow::TMyWindow(const TMyWindow& other) : TMyWindowContainer() {
    Register(this);
    CopyFieldsFrom(other);
}

void TMyWindow::CopyFieldsFrom(const TMyWindow& other) {
    mName = other.mName;
    mId = other.mId;
    mX = other.mX;
    mY = other.mY;
    mWidth = other.mWidth;
    mHeight = other.mHeight;
    mParentOffsetX = other.mParentOffsetX;
    mParentOffsetY = other.mParentOffsetY;
    mVisible = other.mVisible;
    mDisabled = other.mDisabled;
    mOwned = other.mOwned;
    mClosed = other.mClosed;
    mShowDelay = other.mShowDelay;
    mAlpha = other.mAlpha;
    mDrawEnabled = other.mDrawEnabled;
    mHover = other.mHover;
    mHandCursor = other.mHandCursor;
    mPaused = other.mPaused;
    mRunsWhilePaused = other.mRunsWhilePaused;
    mAcceptsInput = other.mAcceptsInput;
    mSoundMouseEnter = other.mSoundMouseEnter;
    mSoundMouseLeave = other.mSoundMouseLeave;
    mSoundMouseDown = other.mSoundMouseDown;
    mVAlign = other.mVAlign;
    mHAlign = other.mHAlign;
    mListener = other.mListener;
}

TMyWindow::~TMyWindow() {
    // The manager forgets every pointer into this subtree while it is intact.
    TMyWindowManager::OnWindowDestroyed(this);
    // Detaching releases the parent's unique_ptr without deleting, so this window is not deleted
    // twice.
    if (mParent) {
        mParent->DetachChild(this);
    }
    // Children lose their link first, so their destructors leave this list
    // alone; they go in list order.
    std::vector<std::unique_ptr<TMyWindow>> children;
    children.swap(mChildren);
    for (const auto& child : children) {
        child->mParent = nullptr;
    }
    for (auto& child : children) {
        child.reset();
    }
    // Unregistered last, so the window still counts as alive while its children are destroyed.
    LiveWindows().erase(this);
}

namespace {

auto FindChild(std::vector<std::unique_ptr<TMyWindow>>& list, const TMyWindow* child) {
    return std::find_if(list.begin(), list.end(),
                        [child](const std::unique_ptr<TMyWindow>& p) { return p.get() == child; });
}

} // namespace

void TMyWindow::AddChild(TMyWindow* child) {
    // Refuses null, itself and any of its own ancestors, which would make a cycle.
    if (!child || child == this || child->IsDescendant(this)) {
        return;
    }
    // Already owned here: only the back link is restored, with no second entry.
    if (FindChild(mChildren, child) != mChildren.end()) {
        child->mParent = this;
        return;
    }
    if (child->mParent && child->mParent != this) {
        child->mParent->DetachChild(child);
    }
    child->mParent = this;
    // Appended at the end, so the new child is drawn last and hit-tested first.
    mChildren.emplace_back(child);
}

bool TMyWindow::DetachChild(TMyWindow* child) {
    auto it = FindChild(mChildren, child);
    if (it == mChildren.end()) {
        return false;
    }
    (void)it->release();
    mChildren.erase(it);
    if (child->mParent == this) {
        child->mParent = nullptr;
    }
    return true;
}

void TMyWindow::RequestRemove() {
    Manager()->DeleteLater(this);
}

bool TMyWindow::IsRemoveRequested() const {
    for (const TMyWindow* w = this; w; w = w->mParent) {
        if (w->mRemoveRequested) {
            return true;
        }
    }
    return false;
}

TMyWindow* TMyWindow::FindWindowAt(int32_t x, int32_t y, bool& found, int32_t& localX,
                                   int32_t& localY) {
    // x and y are in the parent's coordinates; children get them relative to this window.
    const int32_t lx = x - mX;
    const int32_t ly = y - mY;
    // Reverse order, so the child drawn last, which is on top, wins.
    for (auto it = mChildren.rbegin(); it != mChildren.rend(); ++it) {
        TMyWindow* child = it->get();
        if (child->mRemoveRequested || !child->AcceptsInput()) {
            continue;
        }
        TMyWindow* hit = child->FindWindowAt(lx, ly, found, localX, localY);
        if (hit) {
            return hit;
        }
    }
    // This window is hit only when visible, not fully transparent, allowed by its listener if it
    // has one, and inside HitTest; otherwise found is reset.
    if (mVisible && mAlpha > 0.0f && (!mListener || mListener->AcceptsHit(this, lx, ly)) &&
        HitTest(x, y)) {
        found = true;
        localX = lx;
        localY = ly;
        return this;
    }
    found = false;
    return nullptr;
}

void TMyWindow::Draw() {
    if (!mVisible) {
        return;
    }
    DrawSelf();
    for (size_t i = 0; i < mChildren.size(); ++i) {
        TMyWindow* child = mChildren[i].get();
        if (!child->mDrawEnabled) {
            continue;
        }
        // The parent's position is lent as the child's offset only while the child draws, then
        // reset to 0.
        child->mParentOffsetX = mX;
        child->mParentOffsetY = mY;
        child->Draw();
        child->mParentOffsetX = 0;
        child->mParentOffsetY = 0;
    }
    DrawOver();
}

void TMyWindow::OnMouseDown(TMyMouseEvent* event) {
    if (mListener) {
        mListener->OnWindowMouseDown(this, event);
    }
    GuiPlaySound(mSoundMouseDown);
}

void TMyWindow::OnMouseMove(TMyMouseEvent* event) {
    if (mListener) {
        mListener->OnWindowMouseMove(this, event);
    }
}

void TMyWindow::OnMouseUp(TMyMouseEvent* event) {
    if (mListener) {
        mListener->OnWindowMouseUp(this, event);
    }
}

void TMyWindow::OnMouseEnter() {
    GuiPlaySound(mSoundMouseEnter);
    mHover = true;
    if (mListener) {
        mListener->OnWindowMouseEnter(this);
    }
}

void TMyWindow::OnMouseLeave() {
    GuiPlaySound(mSoundMouseLeave);
    mHover = false;
    if (mListener) {
        mListener->OnWindowMouseLeave(this);
    }
}

void TMyWindow::SetHandCursor(bool on) {
    TGameCursors* cursors = TGameCursors::Get();
    if (on) {
        TGameCursor* hand = cursors->FindCursor("hand");
        // The hand is activated only when it is not already the current cursor.
        if (hand && hand != cursors->mCurrent) {
            cursors->mCurrent = hand;
            hand->Activate();
        }
    } else {
        cursors->SetDefaultCursor();
    }
}

void TMyWindow::OnShow() {
    // A copy of the list, so a child that adds or removes windows in OnShow does not upset the
    // loop.
    const std::vector<TMyWindow*> snapshot(GetChildren().begin(), GetChildren().end());
    for (TMyWindow* child : snapshot) {
        child->OnShow();
    }
}

void TMyWindow::OnHide() {
    const std::vector<TMyWindow*> snapshot(GetChildren().begin(), GetChildren().end());
    for (TMyWindow* child : snapshot) {
        child->OnHide();
    }
}

void SetVisibleFlag(TMyWindow* window, bool visible) {
    if (!window) {
        return;
    }
    // Sets the flag only: unlike Show and Hide, no OnShow or OnHide runs; hiding also drops the
    // hover.
    window->mVisible = visible;
    if (!visible) {
        window->mHover = false;
    }
}

void TMyWindow::Show() {
    mVisible = true;
    OnShow();
}

void TMyWindow::Hide() {
    mVisible = false;
    mHover = false;
    OnHide();
}

bool TMyWindow::OnKeyDown(TMyKeyEvent* event) {
    const std::vector<TMyWindow*> snapshot(GetChildren().begin(), GetChildren().end());
    for (TMyWindow* child : snapshot) {
        // Children in list order; the first that handles the key stops the walk, unlike hit
        // testing, which starts from the last.
        if (!child->mRemoveRequested && child->OnKeyDown(event)) {
            return true;
        }
    }
    return false;
}

bool TMyWindow::OnKeyUp(TMyKeyEvent* event) {
    const std::vector<TMyWindow*> snapshot(GetChildren().begin(), GetChildren().end());
    for (TMyWindow* child : snapshot) {
        if (!child->mRemoveRequested && child->OnKeyUp(event)) {
            return true;
        }
    }
    return false;
}

void TMyWindow::OnTextInput(int32_t character) {
    TMyWindowManager::TCallScope scope(Manager());
    const std::vector<TMyWindow*> snapshot(GetChildren().begin(), GetChildren().end());
    for (TMyWindow* child : snapshot) {
        if (!child->mRemoveRequested) {
            child->OnTextInput(character);
        }
    }
}

bool TMyWindow::ContainsPoint(int32_t x, int32_t y) {
    // Half-open bounds: mX 10 with width 20 covers x from 10 to 29.
    return mX <= x && x < mX + mWidth && mY <= y && y < mY + mHeight;
}

bool TMyWindow::HitTest(int32_t x, int32_t y) {
    return ContainsPoint(x, y) && HitTestLocal(x - mX, y - mY);
}

void TMyWindow::SetPosition(int32_t x, int32_t y) {
    SetBounds(x, y, GetWidth(), GetHeight());
}

void TMyWindow::SetSize(int32_t w, int32_t h) {
    SetBounds(GetX(), GetY(), w, h);
}

void TMyWindow::MoveBy(int32_t dx, int32_t dy) {
    mX += dx;
    mY += dy;
}

void TMyWindow::MoveTo(int32_t x, int32_t y) {
    SetBounds(x, y, GetWidth(), GetHeight());
}

void TMyWindow::SetRect(const int32_t rect[4]) {
    SetBounds(rect[0], rect[1], rect[2], rect[3]);
}

void TMyWindow::SetBounds(int32_t x, int32_t y, int32_t w, int32_t h) {
    // The size is stored first because the anchoring below reads mWidth and mHeight.
    mWidth = w;
    mHeight = h;
    GetAnchoredPosition(x, y, mX, mY);
}

void TMyWindow::CheckChildrenHover(int32_t x, int32_t y) {
    const int32_t lx = x - mX;
    const int32_t ly = y - mY;
    TMyWindowManager::TCallScope scope(Manager());
    const TWindowSnapshot snapshot(GetChildren());
    for (size_t i = 0; i < snapshot.Size(); ++i) {
        TMyWindow* child = snapshot.At(i);
        // Only children that had the hover and that the point has left lose it; hover is never set
        // here.
        if (child->mRemoveRequested || !child->mHover || child->HitTest(lx, ly)) {
            continue;
        }
        child->mHover = false;
        child->OnMouseLeave();
        if (child->mHandCursor) {
            child->SetHandCursor(false);
        }
    }
}

void TMyWindow::BringToFront() {
    if (!mParent) {
        return;
    }
    std::vector<std::unique_ptr<TMyWindow>>& list = mParent->mChildren;
    auto it = FindChild(list, this);
    if (it == list.end()) {
        return;
    }
    std::unique_ptr<TMyWindow> self = std::move(*it);
    list.erase(it);
    // Moved to the end of its parent's list, so it is drawn last and hit-tested first.
    list.push_back(std::move(self));
}

bool TMyWindow::AcceptsInput() {
    return mAcceptsInput && mVisible && mAlpha > 0.0f;
}

void TMyWindow::GetAnchoredPosition(int32_t x, int32_t y, int32_t& ax, int32_t& ay) {
    ax = x;
    // Alignment 0 centres and 1 puts the right or bottom edge on the point; any other value leaves
    // it: x 400 with width 101 gives 350 for halign 0 and 299 for halign 1.
    if (mHAlign == 0) {
        ax = x - mWidth / 2;
    } else if (mHAlign == 1) {
        ax = x - mWidth;
    }
    ay = y;
    if (mVAlign == 0) {
        ay = y - mHeight / 2;
    } else if (mVAlign == 1) {
        ay = y - mHeight;
    }
}
