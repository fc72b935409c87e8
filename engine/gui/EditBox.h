#pragma once

#include "engine/graphics/Color.h"
#include "engine/gui/Window.h"

#include <cstdint>
#include <memory>
#include <string>

class TMyFont;
class TSimpleTextImage;
class TUIEdit;

// Every edit of a text-input box goes through its listener, which may refuse
// keys, characters and whole changes. Main thread.
class TMyEditListener {
public:
    virtual ~TMyEditListener() = default;

    // The return key was pressed.
    virtual void OnEditEnter(int32_t id, const std::wstring& text) {
        (void)id;
        (void)text;
    }
    // False drops the key.
    virtual bool OnEditKeyAllowed(int32_t id, int32_t key) {
        (void)id;
        (void)key;
        return true;
    }
    // False drops the character. Asked twice per typed character, so it must
    // answer the same both times.
    virtual bool OnEditCharAllowed(int32_t id, int32_t character) {
        (void)id;
        (void)character;
        return true;
    }
    // Asked after every handled input with the new text; false puts back the
    // text, cursor and selection of before the input.
    virtual bool OnEditTextChanged(int32_t id, const std::wstring& text) {
        (void)id;
        (void)text;
        return true;
    }
};

// A single-line text-input box: code points typed from text-input events,
// editing keys from key events, one undo step, limits by characters and by
// pixel width, horizontal scrolling to keep the cursor in view, a blinking
// cursor and an outline. Takes every key-down that reaches it.
class TMyEditWindow : public TMyWindow {
public:
    explicit TMyEditWindow(TMyWindow* parent = nullptr);
    ~TMyEditWindow() override;
    TMyEditWindow(const TMyEditWindow&) = delete;
    TMyEditWindow& operator=(const TMyEditWindow&) = delete;

    static TMyEditWindow* CreateFromDescription(const TUIEdit* record, TMyWindow* parent);
    void ApplyDescription(const TUIEdit* record);
    const std::wstring& GetText() const { return mText; }
    int32_t GetCursor() const { return mCursor; }
    int32_t GetAnchor() const { return mAnchor; }
    int32_t GetFirstVisible() const { return mFirstVisible; }
    bool IsCursorVisible() const { return mCursorVisible; }
    TSimpleTextImage* GetCaption() const { return mCaption.get(); }
    // The font the box measures and draws with (the caption's).
    TMyFont* GetFont() const;
    // Where the cursor bar stands, from the box's text start (0..width - 8).
    int32_t GetCursorBarX() const;

    // One editing step: a key code (SDL) or a character (code point), never both.
    virtual void HandleInput(int32_t key, int32_t character);
    virtual void SetTextUtf8(const std::string& text, bool fromStart);
    // Selects the whole new text; no listener, no undo step, no limits.
    virtual void SetText(const std::wstring& text, bool fromStart);
    virtual int32_t CharIndexAtX(int32_t x, int32_t y);
    virtual void ScrollToCursor(bool bigSteps);

    bool Update(float dt) override;
    void DrawSelf() override;
    void OnMouseDown(TMyMouseEvent* event) override;
    void OnMouseUp(TMyMouseEvent* event) override;
    void OnMouseDrag(TMyMouseEvent* event) override;
    void OnMouseEnter() override;
    void OnMouseLeave() override;
    bool OnKeyDown(TMyKeyEvent* event) override;
    void OnTextInput(int32_t character) override;

    // 0 back, 1 outline, 2 text, 3 highlight, 4 highlight text; 1 and 2 are drawn.
    TColorF mColors[5];
    TMyEditListener* mEditListener = nullptr;
    float mBlinkPeriod = 1.0f;
    int32_t mMaxLength = 10; // any negative value: no limit
    int32_t mMaxWidth = -1;  // 0 or less: no limit
    bool mDrawOutline = true;

private:
    int32_t PrefixWidth(int32_t count) const;
    int32_t TextWidth(const std::wstring& text) const;

    std::wstring mText;
    // Reused for the visible part and measured prefixes: drawing allocates nothing.
    std::wstring mShownScratch;
    mutable std::wstring mPrefixScratch;
    bool mCursorVisible = true;
    int32_t mCursor = 0;
    int32_t mAnchor = -1;
    float mBlinkTimer = 0.0f;
    int32_t mFirstVisible = 0;
    std::wstring mUndoText;
    int32_t mUndoCursor = 0;
    int32_t mUndoAnchor = 0;
    int32_t mLastEditPosition = 0;
    std::unique_ptr<TSimpleTextImage> mCaption;
};
