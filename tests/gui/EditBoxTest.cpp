/*
 * Tests for TMyEditWindow, the single-line edit box, driven through EditRig. EditRig gives the box
 * a font of ten pixels per character and a listener that logs Enter and can refuse a key, a
 * character or a resulting text. A script string maps symbols to keys, so each case reads as
 * typing. The tests cover length and width limits, undo and redo, selection by mouse, scrolling,
 * cursor blink, filling from a layout record, and drawing the cursor bar and outline.
 */
#include "engine/gui/EditBox.h"
#include "engine/gui/SimpleTextImage.h"
#include "engine/gui/UITextRecords.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/WidgetTestSupport.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Ten pixels a character, except the one code point it cannot draw.
class TenPixelFont final : public TMyFont {
public:
    static constexpr wchar_t kUndrawable = 0x4E00;
    // Sums ten per character and zero for kUndrawable, so "abc" measures 30. The box relies on
    // this measure for width limits, clicks and scrolling.
    int StringWidthW(const std::wstring& text) override {
        int width = 0;
        for (wchar_t c : text) {
            width += c == kUndrawable ? 0 : 10;
        }
        return width;
    }
};

class RecordingEditListener final : public TMyEditListener {
public:
    void OnEditEnter(int32_t id, const std::wstring& text) override {
        // The wide text is narrowed one character at a time, which only reads right for the ASCII
        // the tests enter.
        mLog.push_back("enter " + std::to_string(id) + " " + std::string(text.begin(), text.end()));
    }
    // A key is refused only when it equals mRefusedKey; at -1, no key is refused.
    bool OnEditKeyAllowed(int32_t, int32_t key) override { return key != mRefusedKey; }
    bool OnEditCharAllowed(int32_t, int32_t character) override {
        ++mCharQuestions;
        return character != mRefusedChar;
    }
    // The default refuses texts containing a control character that no script types, so every
    // change is accepted until a test sets another value.
    bool OnEditTextChanged(int32_t, const std::wstring& text) override {
        return text.find(mRefusedText) == std::wstring::npos;
    }
    std::vector<std::string> mLog;
    int32_t mRefusedKey = -1;
    int32_t mRefusedChar = -1;
    std::wstring mRefusedText = L"\x1";
    int mCharQuestions = 0;
};

struct EditRig {
    EditRig() {
        box.GetCaption()->SetFontPtr(&font);
        box.mEditListener = &listener;
        box.mId = 8;
    }
    // Letters and digits are typed; < > left/right, # backspace, ~ delete,
    // ^ home, $ end, ! undo, | return.
    void Run(const std::wstring& script) {
        for (wchar_t c : script) {
            switch (c) {
            case L'<':
                Key(SDLK_LEFT);
                break;
            case L'>':
                Key(SDLK_RIGHT);
                break;
            case L'#':
                Key(SDLK_BACKSPACE);
                break;
            case L'~':
                Key(SDLK_DELETE);
                break;
            case L'^':
                Key(SDLK_HOME);
                break;
            case L'$':
                Key(SDLK_END);
                break;
            case L'|':
                Key(SDLK_RETURN);
                break;
            case L'!':
                box.HandleInput(0, 26);
                break;
            default:
                box.OnTextInput(static_cast<int32_t>(c));
                break;
            }
        }
    }
    // Every key-down, even an ordinary letter, must be reported as handled.
    void Key(int32_t key, uint32_t mod = 0) {
        TMyKeyEvent e{key, mod};
        EXPECT_TRUE(box.OnKeyDown(&e));
    }
    void Press(int32_t x) {
        TMyMouseEvent e;
        e.x = x;
        box.OnMouseDown(&e);
    }
    void Drag(int32_t x) {
        TMyMouseEvent e;
        e.x = x;
        box.OnMouseDrag(&e);
    }
    TenPixelFont font;
    RecordingEditListener listener;
    TMyEditWindow box{nullptr};
};

} // namespace

// With ten pixels a character, the width limit of 35 lets "abc" (30) in and refuses "d" (40). A
// preset set with SetText(..., true) is selected in full, so typing "x" replaces it. In "home and
// end", "x" goes in at 0 and "y" at the end, giving "xabcy" with the cursor at 5.
TEST(EditBox, KeySequences) {
    struct Case {
        const char* what;
        std::wstring preset; // set with SetText first when not empty
        int32_t maxLength;
        int32_t maxWidth;
        std::wstring script;
        std::wstring text;
        int32_t cursor;
    };
    const std::vector<Case> cases = {
        {"eleven into ten", L"", 10, -1, L"abcdefghijk", L"abcdefghij", 10},
        {"backspaces are one undo step", L"", 10, -1, L"abc##!", L"abc", 3},
        {"a second undo redoes", L"", 10, -1, L"abc##!!", L"a", 1},
        {"typing replaces a fresh text", L"abcdef", 10, -1, L"x", L"x", 1},
        {"backspace at 0", L"", 10, -1, L"ab^#", L"ab", 0},
        {"delete at the cursor", L"", 10, -1, L"abcd<<~~", L"ab", 2},
        {"deletes are one undo step", L"", 10, -1, L"abcd<<~~!", L"abcd", 2},
        {"typing mid-text", L"", 10, -1, L"ad<bc", L"abcd", 3},
        {"home and end", L"", 10, -1, L"abc^x$y", L"xabcy", 5},
        {"left and right clamp", L"", 10, -1, L"ab<<<>>>>", L"ab", 2},
        {"return changes nothing", L"", 10, -1, L"ab|", L"ab", 2},
        {"width limit", L"", 10, 35, L"abcde", L"abc", 3},
        {"negative length limit is none", L"", -5, -1, L"abcdefghijkl", L"abcdefghijkl", 12},
        {"cyrillic is typed", L"", 10, -1, L"\x416\x44f", L"\x416\x44f", 2},
        {"an undrawable letter is dropped", L"", 10, -1,
         L"a\x4e00"
         L"b",
         L"ab", 2},
    };
    for (const Case& c : cases) {
        EditRig rig;
        // Each case gets a fresh rig, so limits and undo history do not carry over.
        rig.box.mMaxLength = c.maxLength;
        rig.box.mMaxWidth = c.maxWidth;
        if (!c.preset.empty()) {
            rig.box.SetText(c.preset, true);
        }
        rig.Run(c.script);
        EXPECT_EQ(rig.box.GetText(), c.text) << c.what;
        EXPECT_EQ(rig.box.GetCursor(), c.cursor) << c.what;
    }
}

TEST(EditBox, ListenerAnswers) {
    EditRig rig;
    rig.Run(L"ab|");
    // Two typed characters give four questions; see the existing note.
    EXPECT_EQ(rig.listener.mLog, (std::vector<std::string>{"enter 8 ab"}));
    // Every typed character is asked about twice (text input, then the editing step).
    EXPECT_EQ(rig.listener.mCharQuestions, 4);

    rig.listener.mRefusedChar = 'q';
    rig.Run(L"q");
    EXPECT_EQ(rig.box.GetText(), L"ab");

    // A refused backspace leaves the text as it was, though Key still expects the key to count as
    // handled.
    rig.listener.mRefusedKey = SDLK_BACKSPACE;
    rig.Run(L"#");
    EXPECT_EQ(rig.box.GetText(), L"ab");

    // A refused change puts the text back; undo still holds the state before
    // the last accepted step (typing "ab" from empty).
    rig.listener.mRefusedText = L"x";
    rig.Run(L"x");
    EXPECT_EQ(rig.box.GetText(), L"ab");
    EXPECT_EQ(rig.box.GetCursor(), 2);
    rig.Run(L"!");
    EXPECT_EQ(rig.box.GetText(), L"");
}

// SetText with true selects everything, with anchor 0 and cursor 6. A press at x 20 puts the
// cursor at 2 and clears the anchor (-1). A drag to 50 extends the selection from 2 to 5. Left
// then collapses it to its left edge.
TEST(EditBox, SelectionByDragAndCollapse) {
    EditRig rig;
    rig.box.SetText(L"abcdef", true);
    EXPECT_EQ(rig.box.GetAnchor(), 0);
    EXPECT_EQ(rig.box.GetCursor(), 6);
    rig.Press(20);
    EXPECT_EQ(rig.box.GetCursor(), 2);
    EXPECT_EQ(rig.box.GetAnchor(), -1);
    rig.Drag(50);
    EXPECT_EQ(rig.box.GetAnchor(), 2);
    EXPECT_EQ(rig.box.GetCursor(), 5);
    rig.Run(L"<");
    EXPECT_EQ(rig.box.GetCursor(), 2);
    EXPECT_EQ(rig.box.GetAnchor(), -1);

    // Typing over a selection replaces it; an ordinary key-down keeps it.
    rig.Press(10);
    rig.Drag(40);
    rig.Key(SDLK_a);
    EXPECT_EQ(rig.box.GetAnchor(), 1);
    rig.Run(L"Z");
    EXPECT_EQ(rig.box.GetText(), L"aZef");
    EXPECT_EQ(rig.box.GetCursor(), 2);
    rig.Run(L"!");
    EXPECT_EQ(rig.box.GetText(), L"abcdef");
}

TEST(EditBox, ControlZUndoesAndEveryKeyIsTaken) {
    EditRig rig;
    rig.Run(L"abc");
    // Left Ctrl+Z undoes the typing of "abc" back to empty. Right Ctrl+Z, a second undo, restores
    // it.
    rig.Key(SDLK_z, KMOD_LCTRL);
    EXPECT_EQ(rig.box.GetText(), L"");
    rig.Key(SDLK_z);
    EXPECT_EQ(rig.box.GetText(), L""); // a plain z key-down types nothing
    rig.Key(SDLK_z, KMOD_RCTRL);
    EXPECT_EQ(rig.box.GetText(), L"abc");
}

TEST(EditBox, ScrollingKeepsTheCursorInView) {
    EditRig rig;
    // After End, the twenty-character text scrolls to first visible 19. A press at 0 moves the
    // cursor to the start and scrolls back to 0. SetText without selection keeps the cursor at the
    // end and the scroll at 19.
    rig.box.mWidth = 58; // a text area of 50: five characters
    rig.box.mMaxLength = -1;
    rig.box.SetText(L"abcdefghijklmnopqrst", true);
    EXPECT_EQ(rig.box.GetFirstVisible(), 0);
    rig.Run(L"$");
    EXPECT_EQ(rig.box.GetFirstVisible(), 19);
    // A press left of the first visible character puts the cursor at 0 and scrolls back.
    rig.Press(0);
    EXPECT_EQ(rig.box.GetCursor(), 0);
    EXPECT_EQ(rig.box.GetFirstVisible(), 0);
    rig.Run(L"$");
    rig.box.SetText(L"abcdefghijklmnopqrst", false);
    EXPECT_EQ(rig.box.GetFirstVisible(), 19);
}

TEST(EditBox, ABoxNarrowerThanOneCharacterStillScrolls) {
    EditRig rig;
    // Even with a 2-pixel area, the cursor at the end of "abc" scrolls to 2, and Home scrolls back
    // to 0.
    rig.box.mWidth = 10; // a text area of 2 pixels
    rig.box.SetText(L"abc", false);
    EXPECT_EQ(rig.box.GetFirstVisible(), 2);
    rig.Run(L"$xyz^");
    EXPECT_EQ(rig.box.GetCursor(), 0);
    EXPECT_EQ(rig.box.GetFirstVisible(), 0);
}

TEST(EditBox, BlinkAndRecord) {
    EditRig rig;
    // The cursor is still shown after 0.6 seconds and hidden by 1.0 seconds in all.
    EXPECT_TRUE(rig.box.IsCursorVisible());
    rig.box.Update(0.6f);
    EXPECT_TRUE(rig.box.IsCursorVisible());
    rig.box.Update(0.4f);
    EXPECT_FALSE(rig.box.IsCursorVisible());
    rig.Run(L"a"); // a moved cursor shows again at once
    EXPECT_TRUE(rig.box.IsCursorVisible());

    auto holder = korvtest::ParseLayout(R"(<l>
      <object name="name" type="edit" id="6" rect="20.30.200.40" color="255.0.0.255" outlinecolor="0.255.0.255"
              dofinger="1" flags="2"/>
    </l>)");
    TMyEditWindow box(nullptr);
    // The rect gives x, y, width and height, so x is 20 and height 40. The green outlinecolor
    // lands in mColors[1], the red color in mColors[2], and flags 2 becomes the caption alignment.
    box.ApplyDescription(dynamic_cast<TUIEdit*>(holder->FindObject("name")));
    EXPECT_EQ(box.mId, 6);
    EXPECT_EQ(box.mName, "name");
    EXPECT_EQ(box.mX, 20);
    EXPECT_EQ(box.mHeight, 40);
    EXPECT_TRUE(box.mHandCursor);
    EXPECT_TRUE(box.mDrawOutline);
    EXPECT_FLOAT_EQ(box.mColors[1].g, 1.0f);
    EXPECT_FLOAT_EQ(box.mColors[2].r, 1.0f);
    EXPECT_EQ(box.GetCaption()->mAlignment, 2);
}

TEST(EditBox, CursorBarAndOutlineAreDrawn) {
    korvtest::SoftwareCanvas canvas(160, 60);
    EditRig rig;
    rig.box.mX = 10;
    rig.box.mY = 10;
    rig.box.mWidth = 100;
    rig.box.mHeight = 30;
    rig.box.mColors[1] = TColorF(1.0f, 0.0f, 0.0f, 1.0f);
    rig.Run(L"abc");
    canvas.Clear(0xFF000000u);
    rig.box.DrawSelf();
    const uint32_t red = 0xFFFF0000u;
    // After "abc" the bar sits 30 in. It is drawn one pixel wide at 10 + 30 + 4 = 44, from 5 below
    // the top (y 15) to y 34. The outline runs on rows 10 and 40 and columns 10 and 110, so both
    // edges of the 30 by 100 box are drawn.
    EXPECT_EQ(rig.box.GetCursorBarX(), 30);
    EXPECT_EQ(canvas.At(44, 20), red); // 10 + 30 + 4
    EXPECT_EQ(canvas.At(43, 20), 0xFF000000u);
    EXPECT_EQ(canvas.At(45, 20), 0xFF000000u);
    EXPECT_EQ(canvas.At(44, 14), 0xFF000000u); // the bar starts 5 below the top
    EXPECT_EQ(canvas.At(44, 34), red);
    EXPECT_EQ(canvas.At(44, 35), 0xFF000000u);
    EXPECT_EQ(canvas.At(60, 10), red); // outline top
    EXPECT_EQ(canvas.At(60, 40), red); // outline bottom
    EXPECT_EQ(canvas.At(10, 25), red);
    EXPECT_EQ(canvas.At(110, 25), red);
}
