#pragma once

#include "engine/gui/WindowTypes.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

class TMyWindow;

// A read-only view of a window's children as plain pointers, in list order.
// It reads the live list: a step that adds or takes out children moves it.
class TChildView final {
public:
    using TList = std::vector<std::unique_ptr<TMyWindow>>;

    class const_iterator final {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = TMyWindow*;
        using difference_type = std::ptrdiff_t;
        using pointer = TMyWindow* const*;
        using reference = TMyWindow*;

        const_iterator() = default;
        explicit const_iterator(TList::const_iterator it) : mIt(it) {}
        TMyWindow* operator*() const { return mIt->get(); }
        const_iterator& operator++() {
            ++mIt;
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator old = *this;
            ++mIt;
            return old;
        }
        bool operator==(const const_iterator& other) const { return mIt == other.mIt; }
        bool operator!=(const const_iterator& other) const { return mIt != other.mIt; }

    private:
        TList::const_iterator mIt;
    };
    using iterator = const_iterator;
    using value_type = TMyWindow*;
    using size_type = size_t;

    explicit TChildView(const TList& list) : mList(&list) {}
    const_iterator begin() const { return const_iterator(mList->begin()); }
    const_iterator end() const { return const_iterator(mList->end()); }
    size_t size() const { return mList->size(); }
    bool empty() const { return mList->empty(); }
    TMyWindow* operator[](size_t i) const { return (*mList)[i].get(); }
    TMyWindow* front() const { return mList->front().get(); }
    TMyWindow* back() const { return mList->back().get(); }
    // The same windows in the same order.
    bool operator==(const std::vector<TMyWindow*>& other) const;

private:
    const TList* mList;
};

// A window's pointer callbacks, its hit filter and the window manager's
// opened/closed notices. Every operation has an empty default; AcceptsHit
// accepts. Called on the main thread; a handler may open or close windows.
class TMyWindowListener {
public:
    virtual ~TMyWindowListener() = default;

    virtual void OnWindowMouseEnter(TMyWindow* window) { (void)window; }
    virtual void OnWindowMouseLeave(TMyWindow* window) { (void)window; }
    virtual void OnWindowMouseDown(TMyWindow* window, TMyMouseEvent* event) {
        (void)window;
        (void)event;
    }
    virtual void OnWindowMouseUp(TMyWindow* window, TMyMouseEvent* event) {
        (void)window;
        (void)event;
    }
    virtual void OnWindowMouseMove(TMyWindow* window, TMyMouseEvent* event) {
        (void)window;
        (void)event;
    }
    // Asked by the hit test whether the window may take a hit at (x, y), local to it.
    virtual bool AcceptsHit(TMyWindow* window, int x, int y) {
        (void)window;
        (void)x;
        (void)y;
        return true;
    }
    // The window manager made the window a screen or a pop-up.
    virtual void OnWindowOpened(TMyWindow* window) { (void)window; }
    // The window manager took the window out of its lists.
    virtual void OnWindowClosed(TMyWindow* window) { (void)window; }
};

// The tree node: identity, geometry, the owned child list and the flags the
// window manager reads. Only TMyWindow derives from it; every node of a tree
// is a TMyWindow.
class TMyWindowContainer {
public:
    TMyWindowContainer(const TMyWindowContainer&) = delete;
    TMyWindowContainer& operator=(const TMyWindowContainer&) = delete;
    virtual ~TMyWindowContainer() = default;

    virtual TMyWindowType GetType() { return WINDOW_TYPE_PLAIN; }
    virtual bool QueryFlag(int32_t flag) {
        (void)flag;
        return false;
    }
    // Updates the children in list order, then answers the closed flag. A
    // child may close siblings or ask for their removal (or its own) from its
    // Update: a child whose removal is asked for is not updated; it is
    // deleted once the outermost window call ends.
    virtual bool Update(float dt);
    // The first direct child of that name gets the visible flag (no OnShow/OnHide).
    virtual void SetChildVisible(const std::string& name, bool visible);
    virtual void SetAlpha(float alpha) { mAlpha = alpha; }
    // The product of every ancestor's alpha, without this window's own.
    virtual float GetParentAlpha();
    virtual bool IsDelayOver() { return mShowDelay == 0.0f; }
    // Counts a positive show delay down, clamped at 0; answers IsDelayOver.
    virtual bool UpdateDelay(float dt);
    virtual void ReloadGraphics();
    virtual void ReleaseGraphics();

    TMyWindow* FindChildById(int32_t id) const;
    TMyWindow* FindChildByName(const std::string& name) const;
    // The direct child of that name (or id) as a T. A control that is missing
    // or of another kind answers null and is logged once per window and key,
    // so a damaged layout shows in the log instead of as a dead screen; a
    // control that a layout may leave out (mustExist false) is logged only
    // when it is of another kind.
    template <typename T, typename Key>
    T* FindChildAs(const Key& key, bool mustExist = true) const {
        constexpr bool kById = std::is_integral_v<Key> || std::is_enum_v<Key>;
        TMyWindow* child = nullptr;
        if constexpr (kById) {
            child = FindChildById(static_cast<int32_t>(key));
        } else {
            child = FindChildByName(key);
        }
        T* found = dynamic_cast<T*>(child);
        if (!found && (child || mustExist)) {
            if constexpr (kById) {
                ReportMissingChild(static_cast<int32_t>(key), child, typeid(T));
            } else {
                ReportMissingChild(std::string_view(key), child, typeid(T));
            }
        }
        return found;
    }
    bool IsDescendant(const TMyWindow* window) const;
    void GetAbsolutePosition(int32_t& x, int32_t& y) const;
    // Sets the disabled flag of every descendant; the window's own stays.
    void SetDisabledRecursive(bool disabled);
    // Empties the child list from the first child on: each child's parent link
    // is cleared; with recursive its own children go the same way; with
    // destroy it is deleted, else the caller owns it from then on.
    void RemoveChildren(bool destroy, bool recursive);
    TChildView GetChildren() const { return TChildView(mChildren); }
    TMyWindow* GetParent() const { return mParent; }

    std::string mName;
    int32_t mId = -1;
    int32_t mX = 0;
    int32_t mY = 0;
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    int32_t mParentOffsetX = 0; // set by the parent's Draw while this window draws
    int32_t mParentOffsetY = 0;
    bool mVisible = true;
    bool mDisabled = false;
    bool mOwned = false;  // the window manager deletes it when it closes or is replaced
    bool mClosed = false; // answered by Update: the manager removes the window
    float mShowDelay = 0.0f;
    float mAlpha = 1.0f;
    bool mDrawEnabled = true;
    bool mHover = false;

protected:
    TMyWindowContainer() = default;

    // Log FindChildAs's miss, once per window and key. The key's text is made
    // here, out of line: the string concatenation inlined into every caller
    // set off g++ 12's -Wrestrict in optimised builds (a false alarm).
    void ReportMissingChild(int32_t id, const TMyWindow* child, const std::type_info& kind) const;
    void ReportMissingChild(std::string_view name, const TMyWindow* child,
                            const std::type_info& kind) const;

    // The list order is the drawing order.
    TMyWindow* mParent = nullptr;
    std::vector<std::unique_ptr<TMyWindow>> mChildren;

private:
    void ReportMissingKey(const std::string& key, const TMyWindow* child,
                          const std::type_info& kind) const;

    friend class TMyWindow;
};

// The base of every window and widget: pointer and key handlers, the
// listener, the widget sounds, the hand cursor and the anchors. A window owns
// its children and deletes them in list order; a window being destroyed
// leaves its parent's list and makes the window manager forget it.
class TMyWindow : public TMyWindowContainer {
public:
    // Joins the parent (appended to its children) when one is given.
    explicit TMyWindow(TMyWindow* parent = nullptr);
    ~TMyWindow() override;
    TMyWindow& operator=(const TMyWindow&) = delete;

    // Appends the child, takes ownership of it and sets its parent link; a
    // child listed already, or one of this window's ancestors, is refused. A
    // child of another window leaves that window first.
    void AddChild(TMyWindow* child);
    // Takes the child out of the list without deleting it (the caller owns
    // it); false when not listed.
    bool DetachChild(TMyWindow* child);
    // Asks the window manager to delete this window (with its subtree) where
    // the outermost window call running ends; outside any such call it is
    // deleted at once. From the request on, the manager forgets the window:
    // it takes no input, gets no keys, and neither it nor its subtree is
    // updated; it stays in its parent's list until it is deleted.
    void RequestRemove();
    // Whether this window or one of its ancestors waits to be deleted.
    bool IsRemoveRequested() const;
    // Hit test from the frame of this window's parent: children from the last
    // to the first, then the window itself. Read-only.
    TMyWindow* FindWindowAt(int32_t x, int32_t y, bool& found, int32_t& localX, int32_t& localY);

    virtual void SetListener(TMyWindowListener* listener) { mListener = listener; }
    TMyWindowListener* GetListener() const { return mListener; }
    // Hidden windows draw nothing; DrawSelf, the draw-enabled children with
    // this window's position as their parent offset, then DrawOver.
    virtual void Draw();
    virtual void DrawSelf() {}
    virtual void DrawOver() {}
    // True while this window, drawn first, paints every pixel of the screen
    // with opaque pictures: the frame needs no clear under it.
    virtual bool CoversScreen() { return false; }
    // A full-screen overlay over a paused game: while it is up and everything
    // under it is paused, the window manager draws what lies beneath once and
    // shows that picture again.
    virtual bool FreezesBelow() const { return false; }
    // Such an overlay that has stopped changing (its fade-in done) is kept
    // in that picture too.
    virtual bool IsSettled() const { return false; }
    // Pointer handlers, called by the window manager with local coordinates.
    virtual void OnMouseDown(TMyMouseEvent* event);
    virtual void OnMouseMove(TMyMouseEvent* event);
    virtual void OnMouseUp(TMyMouseEvent* event);
    virtual void OnMouseDrag(TMyMouseEvent* event) { (void)event; }
    // The press this window took is over, and its release will never come
    // here: the button was let go where the game did not see it, or a press
    // on another window followed. Called by the window manager; the window
    // drops what the press began (a pressed look, a stroke) and clicks
    // nothing.
    virtual void OnPressLost() {}
    // While the game is paused the pointer, still over this window, moved
    // to the event's local place with the press this window took held. It
    // is no drag: nothing moves or is worked. A window whose parts take
    // presses of their own (the map's pictures) takes back the press of a
    // part the pointer left, as a drag off it would.
    virtual void OnPressCarried(TMyMouseEvent* event) { (void)event; }
    virtual void OnMouseEnter();
    virtual void OnMouseLeave();
    virtual void SpareHook() {}
    virtual void SetHandCursor(bool on);
    // Called by Show/Hide; forwards to every child, hidden ones included.
    virtual void OnShow();
    virtual void OnHide();
    virtual void Show();
    virtual void Hide();
    // Keys go down the tree: the first child answering true stops the walk.
    virtual bool OnKeyDown(TMyKeyEvent* event);
    virtual bool OnKeyUp(TMyKeyEvent* event);
    virtual void OnTextInput(int32_t character);
    virtual bool ContainsPoint(int32_t x, int32_t y);
    virtual bool HitTestLocal(int32_t x, int32_t y) {
        (void)x;
        (void)y;
        return true;
    }
    virtual bool HitTest(int32_t x, int32_t y);
    virtual void SetPosition(int32_t x, int32_t y);
    virtual void SetSize(int32_t w, int32_t h);
    virtual int32_t GetX() { return mX; }
    virtual int32_t GetY() { return mY; }
    virtual int32_t GetCenterX() { return mX + mWidth / 2; }
    virtual int32_t GetCenterY() { return mY + mHeight / 2; }
    virtual int32_t GetWidth() { return mWidth; }
    virtual int32_t GetHeight() { return mHeight; }
    virtual void SetHeight(int32_t h) { mHeight = h; }
    virtual void SetWidth(int32_t w) { mWidth = w; }
    virtual void SetPaused(bool paused) { mPaused = paused; }
    virtual bool IsPaused() { return mPaused; }
    virtual void MoveBy(int32_t dx, int32_t dy);
    virtual void MoveTo(int32_t x, int32_t y);
    virtual void SetRect(const int32_t rect[4]);
    // Sets the size, then places the window by its anchors.
    virtual void SetBounds(int32_t x, int32_t y, int32_t w, int32_t h);
    // Rebuilds content after a change; the text widget overrides it.
    virtual void Refresh() {}
    // Children no longer under the point (the frame of this window's parent) lose hover.
    virtual void CheckChildrenHover(int32_t x, int32_t y);
    // Moves the window to the end of its parent's list (drawn last, hit first).
    virtual void BringToFront();
    // Accepts input, visible and alpha above 0.
    virtual bool AcceptsInput();
    virtual void GetAnchoredPosition(int32_t x, int32_t y, int32_t& ax, int32_t& ay);

    bool mHandCursor = false;
    bool mPaused = false;
    // Runs while the game is paused (the pause box): the window manager
    // neither pauses it nor lets a window that comes meanwhile over it.
    bool mRunsWhilePaused = false;
    bool mAcceptsInput = true;
    std::string mSoundMouseEnter;
    std::string mSoundMouseLeave;
    std::string mSoundMouseDown;
    int32_t mVAlign = -1; // 0 centre, 1 bottom edge, other top edge
    int32_t mHAlign = -1; // 0 centre, 1 right edge, other left edge

private:
    // A copy takes every field but the tree: no parent, no children. Only the
    // text widget is copyable (clue numbers are held by value); every other
    // window class is not.
    TMyWindow(const TMyWindow& other);
    // Takes every field but the tree, the live registration and the listener's owner links.
    void CopyFieldsFrom(const TMyWindow& other);
    friend class TSimpleTextImage;

    TMyWindowListener* mListener = nullptr;
    bool mRemoveRequested = false;
    friend class TMyWindowContainer;
    friend class TMyWindowManager;
};

// Gives a window the visible flag without OnShow/OnHide; a hidden one also
// loses its hover. A null window is skipped.
void SetVisibleFlag(TMyWindow* window, bool visible);

// A weak link for a holder that keeps a window across frames without owning
// it: each window gets a serial number at construction, so a new window at a
// freed address is not mistaken for it.
class TWindowWatch final {
public:
    TWindowWatch() = default;
    explicit TWindowWatch(const TMyWindow* window);
    bool Alive() const;
    TMyWindow* Get() const { return Alive() ? mWindow : nullptr; }

private:
    TMyWindow* mWindow = nullptr;
    uint64_t mSerial = 0;
};

// A copy of a window list for walks whose steps may add windows, take them
// out of the list or reorder it. Removals asked for during the walk wait for
// the end of the outermost window call, so every entry stays a live window
// for the whole walk. The buffers come from a pool kept for the whole run
// (nested walks take the next one), so a frame allocates nothing once warm.
// Snapshots live on the stack and end in the reverse order of their making.
class TWindowSnapshot final {
public:
    TWindowSnapshot();
    explicit TWindowSnapshot(const std::vector<TMyWindow*>& list);
    explicit TWindowSnapshot(const TChildView& list);
    ~TWindowSnapshot();
    TWindowSnapshot(const TWindowSnapshot&) = delete;
    TWindowSnapshot& operator=(const TWindowSnapshot&) = delete;

    size_t Size() const;
    TMyWindow* At(size_t i) const;
    void Append(TMyWindow* window);
    bool Holds(const TMyWindow* window) const;

private:
    std::vector<TMyWindow*>* mBuffer = nullptr;
};
