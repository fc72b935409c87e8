#include "engine/gui/Window.h"

#include "engine/gui/GameCursors.h"
#include "engine/gui/GuiHost.h"
#include "engine/gui/WindowManager.h"

#include <algorithm>
#include <memory>
#include <unordered_map>

namespace {

// Every live window with its serial number, for TWindowWatch.
std::unordered_map<const TMyWindow*, uint64_t>& LiveWindows() {
    static std::unordered_map<const TMyWindow*, uint64_t> live;
    return live;
}

uint64_t gNextSerial = 1;

int gSnapshotDepth = 0;

void Register(const TMyWindow* window) {
    LiveWindows()[window] = gNextSerial++;
}

} // namespace

TWindowWatch::TWindowWatch(const TMyWindow* window) : mWindow(const_cast<TMyWindow*>(window)) {
    if (window) {
        auto it = LiveWindows().find(window);
        mSerial = it != LiveWindows().end() ? it->second : 0;
    }
}

bool TWindowWatch::Alive() const {
    if (!mWindow || mSerial == 0) {
        return false;
    }
    auto it = LiveWindows().find(mWindow);
    return it != LiveWindows().end() && it->second == mSerial;
}

struct TWindowSnapshot::TBuffer {
    std::vector<TMyWindow*> windows;
    std::vector<TWindowWatch> watches;
};

namespace {

std::vector<std::unique_ptr<TWindowSnapshot::TBuffer>>& SnapshotPool() {
    static std::vector<std::unique_ptr<TWindowSnapshot::TBuffer>> pool;
    return pool;
}

} // namespace

TWindowSnapshot::TWindowSnapshot() {
    auto& pool = SnapshotPool();
    if (static_cast<size_t>(gSnapshotDepth) == pool.size()) {
        pool.push_back(std::make_unique<TBuffer>());
    }
    mBuffer = pool[static_cast<size_t>(gSnapshotDepth++)].get();
    mBuffer->windows.clear();
    mBuffer->watches.clear();
}

TWindowSnapshot::TWindowSnapshot(const std::vector<TMyWindow*>& list) : TWindowSnapshot() {
    for (TMyWindow* window : list) {
        Append(window);
    }
}

TWindowSnapshot::~TWindowSnapshot() {
    --gSnapshotDepth;
}

size_t TWindowSnapshot::Size() const {
    return mBuffer->windows.size();
}

TMyWindow* TWindowSnapshot::At(size_t i) const {
    return mBuffer->windows[i];
}

bool TWindowSnapshot::Alive(size_t i) const {
    return mBuffer->watches[i].Alive();
}

void TWindowSnapshot::Append(TMyWindow* window) {
    mBuffer->windows.push_back(window);
    mBuffer->watches.emplace_back(window);
}

bool TWindowSnapshot::Holds(const TMyWindow* window) const {
    for (const TWindowWatch& watch : mBuffer->watches) {
        if (watch.Get() == window) {
            return true;
        }
    }
    return false;
}

bool TMyWindowContainer::Update(float dt) {
    // A child may delete siblings from its Update: walk a snapshot and skip
    // any child that has left this window meanwhile.
    const TWindowSnapshot snapshot(mChildren);
    for (size_t i = 0; i < snapshot.Size(); ++i) {
        TMyWindow* child = snapshot.At(i);
        if (snapshot.Alive(i) && child->mParent == this) {
            child->Update(dt);
        }
    }
    return mClosed;
}

void TMyWindowContainer::SetChildVisible(const std::string& name, bool visible) {
    SetVisibleFlag(FindChildByName(name), visible);
}

float TMyWindowContainer::GetParentAlpha() {
    if (!mParent) {
        return 1.0f;
    }
    return mParent->GetParentAlpha() * mParent->mAlpha;
}

bool TMyWindowContainer::UpdateDelay(float dt) {
    if (mShowDelay > 0.0f) {
        mShowDelay = std::max(0.0f, mShowDelay - dt);
    }
    return IsDelayOver();
}

void TMyWindowContainer::ReloadGraphics() {
    for (TMyWindow* child : mChildren) {
        child->ReloadGraphics();
    }
}

void TMyWindowContainer::ReleaseGraphics() {
    for (TMyWindow* child : mChildren) {
        child->ReleaseGraphics();
    }
}

TMyWindow* TMyWindowContainer::FindChildById(int32_t id) const {
    for (TMyWindow* child : mChildren) {
        if (child->mId == id) {
            return child;
        }
    }
    return nullptr;
}

TMyWindow* TMyWindowContainer::FindChildByName(const std::string& name) const {
    for (TMyWindow* child : mChildren) {
        if (child->mName == name) {
            return child;
        }
    }
    return nullptr;
}

bool TMyWindowContainer::IsDescendant(const TMyWindow* window) const {
    if (!window) {
        return false;
    }
    for (TMyWindow* child : mChildren) {
        if (child == window || child->IsDescendant(window)) {
            return true;
        }
    }
    return false;
}

void TMyWindowContainer::GetAbsolutePosition(int32_t& x, int32_t& y) const {
    x = mX;
    y = mY;
    for (const TMyWindow* p = mParent; p; p = p->mParent) {
        x += p->mX;
        y += p->mY;
    }
}

void TMyWindowContainer::SetDisabledRecursive(bool disabled) {
    for (TMyWindow* child : mChildren) {
        child->mDisabled = disabled;
        child->SetDisabledRecursive(disabled);
    }
}

void TMyWindowContainer::RemoveChildren(bool destroy, bool recursive) {
    while (!mChildren.empty()) {
        TMyWindow* child = mChildren.front();
        mChildren.erase(mChildren.begin());
        child->mParent = nullptr;
        if (recursive) {
            child->RemoveChildren(destroy, recursive);
        }
        if (destroy) {
            delete child;
        }
    }
}

TMyWindow::TMyWindow(TMyWindow* parent) {
    Register(this);
    if (parent) {
        parent->AddChild(this);
    }
}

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
    if (mParent) {
        mParent->DetachChild(this);
    }
    // Children lose their link first, so their destructors leave this list alone.
    std::vector<TMyWindow*> children;
    children.swap(mChildren);
    for (TMyWindow* child : children) {
        child->mParent = nullptr;
    }
    for (TMyWindow* child : children) {
        delete child;
    }
    LiveWindows().erase(this);
}

void TMyWindow::AddChild(TMyWindow* child) {
    if (!child || child == this || child->IsDescendant(this)) {
        return;
    }
    if (child->mParent == this &&
        std::find(mChildren.begin(), mChildren.end(), child) != mChildren.end()) {
        return;
    }
    if (child->mParent && child->mParent != this) {
        child->mParent->DetachChild(child);
    }
    child->mParent = this;
    if (std::find(mChildren.begin(), mChildren.end(), child) == mChildren.end()) {
        mChildren.push_back(child);
    }
}

bool TMyWindow::DetachChild(TMyWindow* child) {
    auto it = std::find(mChildren.begin(), mChildren.end(), child);
    if (it == mChildren.end()) {
        return false;
    }
    mChildren.erase(it);
    if (child->mParent == this) {
        child->mParent = nullptr;
    }
    return true;
}

TMyWindow* TMyWindow::FindWindowAt(int32_t x, int32_t y, bool& found, int32_t& localX,
                                   int32_t& localY) {
    const int32_t lx = x - mX;
    const int32_t ly = y - mY;
    for (auto it = mChildren.rbegin(); it != mChildren.rend(); ++it) {
        TMyWindow* child = *it;
        if (!child->AcceptsInput()) {
            continue;
        }
        TMyWindow* hit = child->FindWindowAt(lx, ly, found, localX, localY);
        if (hit) {
            return hit;
        }
    }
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
        TMyWindow* child = mChildren[i];
        if (!child->mDrawEnabled) {
            continue;
        }
        child->mParentOffsetX = mX;
        child->mParentOffsetY = mY;
        child->Draw();
        child->mParentOffsetX = 0;
        child->mParentOffsetY = 0;
    }
    DrawOver();
}

void TMyWindow::OnMouseDown(TMyMouseEvent* event) {
    TWindowWatch self(this);
    if (mListener) {
        mListener->OnWindowMouseDown(this, event);
    }
    if (self.Alive()) {
        GuiPlaySound(mSoundMouseDown);
    }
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
        if (hand && hand != cursors->mCurrent) {
            cursors->mCurrent = hand;
            hand->Activate();
        }
    } else {
        cursors->SetDefaultCursor();
    }
}

void TMyWindow::OnShow() {
    const std::vector<TMyWindow*> snapshot = mChildren;
    for (TMyWindow* child : snapshot) {
        child->OnShow();
    }
}

void TMyWindow::OnHide() {
    const std::vector<TMyWindow*> snapshot = mChildren;
    for (TMyWindow* child : snapshot) {
        child->OnHide();
    }
}

void SetVisibleFlag(TMyWindow* window, bool visible) {
    if (!window) {
        return;
    }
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
    const std::vector<TMyWindow*> snapshot = mChildren;
    for (TMyWindow* child : snapshot) {
        if (child->OnKeyDown(event)) {
            return true;
        }
    }
    return false;
}

bool TMyWindow::OnKeyUp(TMyKeyEvent* event) {
    const std::vector<TMyWindow*> snapshot = mChildren;
    for (TMyWindow* child : snapshot) {
        if (child->OnKeyUp(event)) {
            return true;
        }
    }
    return false;
}

void TMyWindow::OnTextInput(int32_t character) {
    const std::vector<TMyWindow*> snapshot = mChildren;
    std::vector<TWindowWatch> watches(snapshot.begin(), snapshot.end());
    for (size_t i = 0; i < snapshot.size(); ++i) {
        if (watches[i].Alive()) {
            snapshot[i]->OnTextInput(character);
        }
    }
}

bool TMyWindow::ContainsPoint(int32_t x, int32_t y) {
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
    mWidth = w;
    mHeight = h;
    GetAnchoredPosition(x, y, mX, mY);
}

void TMyWindow::CheckChildrenHover(int32_t x, int32_t y) {
    const int32_t lx = x - mX;
    const int32_t ly = y - mY;
    const TWindowSnapshot snapshot(mChildren);
    for (size_t i = 0; i < snapshot.Size(); ++i) {
        TMyWindow* child = snapshot.At(i);
        if (!snapshot.Alive(i) || !child->mHover || child->HitTest(lx, ly)) {
            continue;
        }
        child->mHover = false;
        child->OnMouseLeave();
        if (snapshot.Alive(i) && child->mHandCursor) {
            child->SetHandCursor(false);
        }
    }
}

void TMyWindow::BringToFront() {
    if (!mParent) {
        return;
    }
    std::vector<TMyWindow*>& list = mParent->mChildren;
    auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end()) {
        return;
    }
    list.erase(it);
    list.push_back(this);
}

bool TMyWindow::AcceptsInput() {
    return mAcceptsInput && mVisible && mAlpha > 0.0f;
}

void TMyWindow::GetAnchoredPosition(int32_t x, int32_t y, int32_t& ax, int32_t& ay) {
    ax = x;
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
