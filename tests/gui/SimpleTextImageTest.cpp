/*
 * Checks a text widget that draws a single string through a font. It covers horizontal alignment,
 * baseline placement, colour with inherited alpha, word wrapping, text keys, copying, building
 * from text records and cursor choice on hover. FakeFont records every draw call's position,
 * colour and text, and the tests compare those records. Lines turns the records into "x,y:text"
 * strings, and Parse loads layout XML into a record holder.
 */
#include "engine/gui/SimpleTextImage.h"
#include "engine/core/Termins.h"
#include "engine/gui/GameCursors.h"
#include "engine/gui/UITextRecords.h"
#include "engine/gui/WindowManager.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

using korvtest::FakeFont;

namespace {

// One line per drawn string: "x,y:text".
std::vector<std::string> Lines(const FakeFont& font) {
    std::vector<std::string> out;
    for (const auto& call : font.mCalls) {
        std::string text;
        for (wchar_t c : call.text) {
            // Narrowing each wchar_t to char is enough for the ASCII text these tests draw.
            text.push_back(static_cast<char>(c));
        }
        out.push_back(std::to_string(call.x) + "," + std::to_string(call.y) + ":" + text);
    }
    return out;
}

std::unique_ptr<TUIInfoHolder> Parse(const char* xml) {
    TiXmlDocument doc;
    doc.Parse(xml);
    auto holder = std::make_unique<TUIInfoHolder>();
    holder->Load(doc.RootElement());
    return holder;
}

} // namespace

// The widget's width defaults to 300 and the text is 101 wide. Alignment 0 centres it: (300-101)/2
// = 99. Alignment 1 right-aligns it: 300-101 = 199. Alignment -1 or 2 leaves it at the left edge.
TEST(SimpleTextImage, HorizontalAlignmentTable) {
    struct Case {
        int alignment;
        int dx;
    } cases[] = {{0, 99}, {1, 199}, {-1, 0}, {2, 0}};
    for (const Case& c : cases) {
        FakeFont font(1); // advance 1: a text of 101 characters is 101 units wide
        TSimpleTextImage text;
        text.SetFontPtr(&font);
        text.mX = 10;
        text.mAlignment = c.alignment;
        text.SetText(std::string(101, 'x'));
        text.Draw();
        ASSERT_EQ(font.mCalls.size(), 1u);
        EXPECT_EQ(font.mCalls[0].x, 10 + c.dx) << "alignment " << c.alignment;
    }
}

TEST(SimpleTextImage, OneLineSitsOnABaselineCentredByTheAscent) {
    FakeFont font(10, 20);
    TSimpleTextImage parent;
    parent.mX = 100;
    parent.mY = 200;
    parent.mAlpha = 0.5f;
    // The child is created with the parent as its parent, and parent.Draw reaches it through that
    // link.
    auto* text = new TSimpleTextImage(&parent);
    text->SetFontPtr(&font);
    text->mY = 7;
    text->mAlpha = 0.5f;
    text->mColor = TColorF(1.0f, 0.5f, 0.0f, 0.1f); // only red, green and blue count
    text->SetText("ab");
    // SetText leaves the default 300 by 30 box; the text does not resize it.
    EXPECT_EQ(text->mWidth, 300);
    EXPECT_EQ(text->mHeight, 30);
    parent.Draw();
    ASSERT_EQ(font.mCalls.size(), 1u);
    // With ascent 20 in a box 30 high, the baseline lands 24 below the widget's top, which is the
    // parent's 200 plus the child's own 7.
    EXPECT_EQ(font.mCalls[0].y, 200 + 7 + 24);
    // "ab" is 20 wide, centred in 300: (300-20)/2 = 140.
    EXPECT_EQ(font.mCalls[0].x, 100 + 140);
    EXPECT_EQ(font.mCalls[0].color.R(), 255);
    EXPECT_EQ(font.mCalls[0].color.G(), 127);
    EXPECT_EQ(font.mCalls[0].color.B(), 0);
    // The alpha is the parent's 0.5 times the child's 0.5, giving 0.25 × 255 = 63 after
    // truncation, just as green 0.5 becomes 127. The colour's own 0.1 alpha plays no part.
    EXPECT_EQ(font.mCalls[0].color.A(), 63);

    // Hover colour while hovered; nothing without text, font or visibility.
    font.mCalls.clear();
    text->mHoverColor = TColorF(0.0f, 0.0f, 1.0f, 1.0f);
    text->mHover = true;
    parent.Draw();
    ASSERT_EQ(font.mCalls.size(), 1u);
    EXPECT_EQ(font.mCalls[0].color.B(), 255);
    EXPECT_EQ(font.mCalls[0].color.R(), 0);
    font.mCalls.clear();
    // Empty text, an invisible widget and a null font each draw nothing, as checked by the empty
    // call list below.
    text->SetText("");
    parent.Draw();
    text->SetText("ab");
    text->mVisible = false;
    parent.Draw();
    text->mVisible = true;
    text->SetFontPtr(nullptr);
    parent.Draw();
    EXPECT_TRUE(font.mCalls.empty());
}

TEST(SimpleTextImage, WrapTable) {
    // Advance 10, ascent 20, height 26 (descent 6), line spacing 26.
    struct Case {
        const char* what;
        const char* text;
        int width;
        std::vector<std::string> lines; // text of each line, left aligned
    } cases[] = {
        {"breaks at the space", "abc def", 50, {"abc", "def"}},
        {"a long word breaks inside, one line at a time", "abcdefgh", 30, {"abc", "def", "gh"}},
        {"at least one character per line", "abc", 5, {"a", "b", "c"}},
        {"a line feed breaks short text", "ab\ncd", 300, {"ab", "cd"}},
        {"spaces after a soft break are skipped", "abc def   ghi", 70, {"abc def", "ghi"}},
        {"spaces after a line feed are kept", "ab\n  cd", 300, {"ab", "  cd"}},
        {"two line feeds make an empty line", "a\n\nb", 300, {"a", "", "b"}},
        {"the last break of the line is used", "ab cd ef", 60, {"ab cd", "ef"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeFont font(10, 20, 26);
        TSimpleTextImage text;
        text.SetFontPtr(&font);
        text.mAlignment = -1;
        text.mWrap = true;
        text.mWidth = c.width;
        text.SetText(c.text);
        // DrawWrapped returns the height of the block it drew, and MeasureWrapped must agree, so
        // both must break lines the same way. For "abcdefgh" at width 30 there are 3 lines with
        // baselines at 20, 46 and 72, and the height is 20 + 52 + 6 = 78.
        const int height = text.DrawWrapped(0, 0, c.width, 0, TColor(), -1);
        std::vector<std::string> got;
        for (size_t i = 0; i < font.mCalls.size(); ++i) {
            std::string line;
            for (wchar_t ch : font.mCalls[i].text) {
                line.push_back(static_cast<char>(ch));
            }
            got.push_back(line);
            EXPECT_EQ(font.mCalls[i].y, 20 + 26 * static_cast<int>(i));
            EXPECT_EQ(font.mCalls[i].x, 0);
        }
        EXPECT_EQ(got, c.lines);
        EXPECT_EQ(height, 20 + 26 * (static_cast<int>(c.lines.size()) - 1) + 6);
        EXPECT_EQ(text.MeasureWrapped(c.width), height);
    }
}

TEST(SimpleTextImage, WrappedBlockIsCentredByItsMeasuredHeightAndLinesAreAligned) {
    FakeFont font(10, 20, 26, 4);
    TSimpleTextImage text;
    text.SetFontPtr(&font);
    text.mWrap = true;
    text.mAlignment = 0;
    text.mWidth = 50;
    text.mHeight = 200;
    text.mY = 1000;
    text.SetText("abc de fghi");
    // Lines "abc", "de", "fghi"; first baseline 20 - 4 = 16; block 16 + 52 + 6 = 74.
    EXPECT_EQ(text.MeasureWrapped(50), 74);
    text.Draw();
    // Centring the 74-high block in 200 gives 1000 + 63 - 1 = 1062. Each line is centred in width
    // 50: "abc" is 30 wide and starts at 10, "de" at 15, and "fghi" at 5.
    const int top = 1000 + (200 - 74) / 2 - 1;
    EXPECT_EQ(Lines(font), (std::vector<std::string>{
                               std::to_string(10) + "," + std::to_string(top + 16) + ":abc",
                               std::to_string(15) + "," + std::to_string(top + 42) + ":de",
                               std::to_string(5) + "," + std::to_string(top + 68) + ":fghi"}));
}

TEST(SimpleTextImage, TextKeysRefreshAndCopies) {
    TSimpleTextImage text;
    // A key missing from the text table shows the key itself.
    text.SetTextKey("no-such-key-in-the-table");
    EXPECT_EQ(text.GetText(), L"no-such-key-in-the-table");
    text.SetText("\xC3\xA9"); // bytes are widened, not decoded
    EXPECT_EQ(text.GetText(), std::wstring(L"\u00C3\u00A9"));
    // Refresh brings the key's text back after SetText, so the key outlives SetText until
    // ClearTextKey empties the text.
    text.Refresh();
    EXPECT_EQ(text.GetText(), L"no-such-key-in-the-table");
    text.ClearTextKey();
    EXPECT_TRUE(text.GetText().empty());

    TSimpleTextImage parent;
    auto* child = new TSimpleTextImage(&parent);
    child->SetText("clue");
    child->mColor = TColorF(0.5f, 0.5f, 0.5f, 1.0f);
    child->mX = 42;
    // Copying keeps the text, position and colour but not the parent, and the parent keeps its one
    // child.
    TSimpleTextImage copy(*child);
    EXPECT_EQ(copy.GetText(), L"clue");
    EXPECT_EQ(copy.mX, 42);
    EXPECT_FLOAT_EQ(copy.mColor.r, 0.5f);
    EXPECT_EQ(copy.GetParent(), nullptr);
    EXPECT_EQ(parent.GetChildren().size(), 1u);
    // Filling a vector by copy and then erasing, which shifts elements by assignment, keeps the
    // text intact.
    std::vector<TSimpleTextImage> clues(3, copy);
    clues.erase(clues.begin());
    EXPECT_EQ(clues[0].GetText(), L"clue");
}

TEST(SimpleTextImage, RecordsOfBothTextKinds) {
    auto holder = Parse(R"(<l>
      <style name="link" type="text" font="nofont" flags="2" dofinger="1" wrapped="1"/>
      <object name="plain" type="text" x="10" y="20" w="100" h="40" color="255.0.0.255" flags="1" text="k1" id="3"/>
      <object name="rich" type="imagetext" x="100" y="50" w="60" h="20" valign="0" halign="1"
              color="0.255.0.255" overcolor="0.0.255.255" text="k2" style="link"/>
      <object name="box" type="rect"/>
    </l>)");
    TSimpleTextImage plain;
    plain.mWrap = true;
    // flags 1 becomes alignment 1, and a record without a wrap flag turns the earlier mWrap off.
    // The hover colour falls back to the record's colour, and font "nofont" leaves mFont null.
    plain.ApplyUIText(holder->FindObjectAs<TUIText>("plain"));
    EXPECT_EQ(plain.mX, 10);
    EXPECT_EQ(plain.mY, 20);
    EXPECT_EQ(plain.mWidth, 100);
    EXPECT_EQ(plain.mAlignment, 1);
    EXPECT_FALSE(plain.mWrap);
    EXPECT_FLOAT_EQ(plain.mHoverColor.r, 1.0f); // a plain text record's hover colour is its colour
    EXPECT_EQ(plain.mId, 3);
    EXPECT_EQ(plain.mName, "plain");
    EXPECT_EQ(plain.GetText(), L"k1");
    EXPECT_EQ(plain.mFont, nullptr);

    TSimpleTextImage rich;
    rich.ApplyUIText(holder->FindObjectAs<TUIText>("rich"));
    // halign 1 anchors the right edge at x: 100 - 60 = 40. valign 0 centres on y: 50 - 20/2 = 40.
    // Wrapping, the hand cursor and alignment 2 all come from the "link" style.
    EXPECT_EQ(rich.mX, 40); // right anchor
    EXPECT_EQ(rich.mY, 40); // centre anchor
    EXPECT_TRUE(rich.mWrap);
    EXPECT_TRUE(rich.mHandCursor);
    EXPECT_EQ(rich.mAlignment, 2);
    EXPECT_FLOAT_EQ(rich.mHoverColor.b, 1.0f);

    // A record of another kind is no text record: skipped, with a log line.
    korvtest::LogCapture capture;
    EXPECT_EQ(holder->FindObjectAs<TUIText>("box"), nullptr);
    EXPECT_TRUE(capture.Contains("box"));
    TSimpleTextImage untouched;
    // A null record changes nothing, so the default width 300 stays.
    untouched.ApplyUIText(nullptr);
    EXPECT_EQ(untouched.mWidth, 300);
    TSimpleTextImage* made =
        TSimpleTextImage::Create(holder->FindObjectAs<TUIText>("plain"), &untouched);
    EXPECT_EQ(made->GetParent(), &untouched);
    EXPECT_EQ(made->mWidth, 100);
}

TEST(SimpleTextImage, FingerSelectsHandspotUnlessTheModeHasAHandAndLeavingRestoresTheDefault) {
    korvtest::TempDir dir;
    TGameCursors* cursors = TGameCursors::Get();
    // Cursors are kept in the global set in the order added, each flagged as a system cursor or
    // not.
    auto add = [&](const char* name, bool system) {
        auto cursor = std::make_unique<TGameCursor>();
        cursor->mName = name;
        cursor->mSystem = system;
        cursors->mCursors.push_back(std::move(cursor));
    };
    add("default", false);
    add("handspot", false);
    // The only "hand" so far is a system cursor, so hovering the link picks handspot.
    add("hand", true);
    cursors->SetDefaultCursor();

    TMyWindowManager* manager = TMyWindowManager::Get();
    auto* screen = new TMyWindow();
    screen->mWidth = 400;
    screen->mHeight = 400;
    auto* link = new TSimpleTextImage(screen);
    link->mHandCursor = true;
    auto* plain = new TSimpleTextImage(screen);
    plain->mY = 100;
    manager->ShowScreen(screen, false, 0);
    // The link sits at the screen's origin and the plain text 100 lower, so these points hover one
    // or the other.
    manager->UpdateHover(5, 5);
    EXPECT_EQ(cursors->GetCurrent()->mName, "handspot"); // the image mode has no "hand"
    EXPECT_TRUE(link->mHover);
    manager->UpdateHover(5, 105);
    EXPECT_EQ(cursors->GetCurrent()->mName, "default");
    EXPECT_TRUE(plain->mHover);
    manager->UpdateHover(5, 5);
    // After a non-system "hand" is added, the pointer must leave and re-enter the link before its
    // cursor is chosen again.
    add("hand", false);
    manager->UpdateHover(5, 105);
    manager->UpdateHover(5, 6);
    EXPECT_EQ(cursors->GetCurrent()->mName, "hand");
    TMyWindowManager::Destroy();
    TGameCursors::Destroy();
}
