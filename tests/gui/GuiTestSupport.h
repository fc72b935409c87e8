/*
 * Test doubles for GUI tests. FakeFont measures every character at one fixed advance and records
 * each string it draws. RecordingWindow appends "<name>:<event>" lines to a log that several
 * windows can share, so their relative order shows, and it can run an action on its mouse, hover
 * and update events. Only filters such a log to the matching lines.
 */
#pragma once

#include "engine/graphics/Color.h"
#include "engine/graphics/Font.h"
#include "engine/gui/Window.h"

#include <functional>
#include <string>
#include <vector>

namespace korvtest {

// A font of fixed advances that records every line it is asked to draw.
class FakeFont final : public TMyFont {
public:
    struct Call {
        int x;
        int y;
        std::wstring text;
        TColor color;
    };

    // Sets the inherited metrics from the arguments; every character is mAdvance wide, so with the
    // default 10, "abc" measures 30 and kerning changes nothing.
    explicit FakeFont(int advance = 10, int ascent = 20, int height = 26, int ascentPadding = 0,
                      int lineSpacingOffset = 0)
        : mAdvance(advance) {
        mAscent = ascent;
        mFontHeight = height;
        mAscentPadding = ascentPadding;
        mLineSpacingOffset = lineSpacingOffset;
    }

    int StringWidthW(const std::wstring& text) override {
        return static_cast<int>(text.size()) * mAdvance;
    }
    int CharWidthW(wchar_t c) override {
        (void)c;
        return mAdvance;
    }
    int CharWidthKernW(wchar_t c, wchar_t previous) override {
        (void)c;
        (void)previous;
        return mAdvance;
    }
    // Only calls with draw set are kept, so measuring passes leave mCalls untouched.
    void DrawString(int x, int y, const std::wstring& text, TColor color, bool draw) override {
        if (draw) {
            mCalls.push_back({x, y, text, color});
        }
    }

    std::vector<Call> mCalls;

private:
    int mAdvance;
};

// A window that writes "<name>:<event>" lines into a shared log and can run an
// action on any of its events.
class RecordingWindow : public TMyWindow {
public:
    RecordingWindow(std::vector<std::string>* log, const std::string& name,
                    TMyWindow* parent = nullptr)
        : TMyWindow(parent), mLog(log) {
        mName = name;
    }

    void SetRect4(int x, int y, int w, int h) {
        mX = x;
        mY = y;
        mWidth = w;
        mHeight = h;
    }

    // Logs the offset from the parent and the effective alpha as a rounded percent: a parent alpha
    // of 0.5 times an own alpha of 0.5 gives "a25".
    void DrawSelf() override {
        Note("draw@" + std::to_string(mParentOffsetX) + "," + std::to_string(mParentOffsetY) + "a" +
             std::to_string(static_cast<int>(GetParentAlpha() * mAlpha * 100.0f + 0.5f)));
    }
    void OnMouseDown(TMyMouseEvent* e) override {
        // Each handler notes the event before calling the base and runs the action after it, so
        // the line comes before anything the base causes, and the action sees the state the base
        // left.
        Note("down " + Pos(e));
        TMyWindow::OnMouseDown(e);
        Run("down");
    }
    void OnMouseUp(TMyMouseEvent* e) override {
        Note("up " + Pos(e));
        TMyWindow::OnMouseUp(e);
        Run("up");
    }
    void OnMouseMove(TMyMouseEvent* e) override {
        Note("move " + Pos(e));
        TMyWindow::OnMouseMove(e);
        Run("move");
    }
    void OnMouseDrag(TMyMouseEvent* e) override {
        // Drag and press-lost do not call the base handler.
        Note("drag " + Pos(e));
        Run("drag");
    }
    void OnPressLost() override {
        Note("lost");
        Run("lost");
    }
    void OnMouseEnter() override {
        Note("enter");
        TMyWindow::OnMouseEnter();
        Run("enter");
    }
    void OnMouseLeave() override {
        Note("leave");
        TMyWindow::OnMouseLeave();
        Run("leave");
    }
    bool OnKeyDown(TMyKeyEvent* e) override {
        Note("key " + std::to_string(e->key));
        // With mTakesKeys set, the key is consumed without reaching the base handler.
        if (mTakesKeys) {
            return true;
        }
        return TMyWindow::OnKeyDown(e);
    }
    void OnTextInput(int32_t c) override {
        Note("text " + std::to_string(c));
        TMyWindow::OnTextInput(c);
    }
    bool Update(float dt) override {
        // The action runs before the base update, and the base update's result is returned.
        Note("update");
        Run("update");
        return TMyWindow::Update(dt);
    }
    void OnShow() override {
        Note("show");
        TMyWindow::OnShow();
    }
    void OnHide() override {
        Note("hide");
        TMyWindow::OnHide();
    }

    // Runs once per matching event; the window may ask for its own removal
    // (or another's) inside it.
    std::function<void(RecordingWindow*, const std::string& event)> mAction;
    bool mTakesKeys = false;

private:
    static std::string Pos(const TMyMouseEvent* e) {
        return std::to_string(e->x) + "," + std::to_string(e->y) + " b" +
               std::to_string(e->buttons);
    }
    void Note(const std::string& what) {
        if (mLog) {
            mLog->push_back(mName + ":" + what);
        }
    }
    void Run(const std::string& event) {
        if (mAction) {
            // The copy keeps the callable alive while it runs, even if it reassigns mAction.
            auto action = mAction;
            action(this, event);
        }
    }

    std::vector<std::string>* mLog;
};

// Lines of the log that start with the prefix (e.g. "a:").
std::vector<std::string> Only(const std::vector<std::string>& log, const std::string& fragment);

} // namespace korvtest
