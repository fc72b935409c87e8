// Message boxes as the player sees them in the running game: where the drawn
// text of a box lies, read from the frame's pixels.
#include "app/FrameLoop.h"
#include "engine/graphics/Renderer.h"
#include "engine/gui/MessageBox.h"
#include "engine/gui/SimpleTextImage.h"
#include "game/screens/MainMenu.h"
#include "tests/app/AppDriverSupport.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

class MessageBoxLookTest : public korvtest::AppDriverTest {
protected:
    struct TInk {
        int first = -1;
        int last = -1;
    };

    // The first and last design rows holding dark text between two design rows
    // and two design columns, in a frame drawn now; -1 when there is none.
    TInk InkRows(int left, int right, int top, int bottom) {
        TInk ink;
        int w = 0;
        const std::vector<uint32_t> pixels = ReadFrame(&w);
        const int h = w > 0 ? static_cast<int>(pixels.size()) / w : 0;
        for (int y = top; y < bottom; ++y) {
            const int wy = WindowY(y);
            if (wy < 0 || wy >= h) {
                continue;
            }
            for (int x = left; x < right; ++x) {
                const int wx = WindowX(x);
                if (wx < 0 || wx >= w) {
                    continue;
                }
                const uint32_t p = pixels[static_cast<size_t>(wy) * static_cast<size_t>(w) +
                                          static_cast<size_t>(wx)];
                const int luma = static_cast<int>(((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF));
                // The paper is light; the message and caption inks are dark brown.
                if (luma < 3 * 130) {
                    if (ink.first < 0) {
                        ink.first = y;
                    }
                    ink.last = y;
                    break;
                }
            }
        }
        return ink;
    }

    // A first start up to the notice after the first difficulty choice: the
    // name and difficulty dialogs taken as they come.
    void OpenTheNewGameNotice() {
    ASSERT_TRUE(StartUp());
    ASSERT_TRUE(SkipSplashesToMainMenu());
    ASSERT_TRUE(StepUntil([]() { return ShownDialog(WINDOW_ID_USER_NAME) != nullptr; }));
    Click(ChildWithId(ShownDialog(WINDOW_ID_USER_NAME), 1));
    ASSERT_TRUE(StepUntil([]() { return ShownDialog(WINDOW_ID_DIFFICULTY) != nullptr; }));
    Click(ChildWithId(ShownDialog(WINDOW_ID_DIFFICULTY), -1));
    ASSERT_TRUE(StepUntil([]() { return ShownDialog(TMainMenu::kNewGameNoticeId) != nullptr; }));
    }

    // Design-space box of a window.
    static void Box(TMyWindow* window, int& x, int& y) {
        int32_t ax = 0;
        int32_t ay = 0;
        window->GetAbsolutePosition(ax, ay);
        x = ax;
        y = ay;
    }
};

} // namespace

// The notice after the first difficulty choice has no title: its message sits
// in the middle of the paper above the OK button, not low under an empty band.
TEST_F(MessageBoxLookTest, ABoxWithoutATitleCentresItsMessageAboveTheButton) {
    OpenTheNewGameNotice();
    ASSERT_FALSE(HasFatalFailure());
    Steps(30); // faded in

    auto* box = dynamic_cast<TMessageBoxWindow*>(ShownDialog(TMainMenu::kNewGameNoticeId));
    ASSERT_NE(box, nullptr);
    ASSERT_NE(box->GetCaptionText(), nullptr);
    ASSERT_TRUE(box->GetCaptionText()->GetText().empty());
    TMyWindow* ok = ChildWithId(box, 1);
    ASSERT_NE(ok, nullptr);
    int bx = 0;
    int by = 0;
    Box(box, bx, by);
    int okx = 0;
    int oky = 0;
    Box(ok, okx, oky);
    // The paper inside the frame and its edge line, above the button.
    const int border = 24;
    const int top = by + border;
    const int bottom = oky - 2;
    const TInk ink = InkRows(bx + border, bx + box->mWidth - border, top, bottom);
    ASSERT_GE(ink.first, 0) << "no message drawn in the box";
    const int above = ink.first - top;
    const int below = bottom - ink.last;
    EXPECT_GT(ink.last - ink.first, 10) << "the message is a line or more of text";
    const std::string where = "text rows " + std::to_string(ink.first) + ".." +
                              std::to_string(ink.last) + " in paper " + std::to_string(top) +
                              ".." + std::to_string(bottom);
    // No empty band over the text where a title would be, and the text does
    // not ride at the top either.
    EXPECT_LE(above, below) << where;
    EXPECT_LE(below - above, 40) << where;
}

// A box with a title keeps the title on top and the message below it.
TEST_F(MessageBoxLookTest, ABoxWithATitleKeepsItsMessageBelowTheTitle) {
    OpenTheNewGameNotice();
    ASSERT_FALSE(HasFatalFailure());
    Click(ChildWithId(ShownDialog(TMainMenu::kNewGameNoticeId), 1));
    ASSERT_TRUE(StepUntil([]() { return ScreenShown(WINDOW_ID_MAP); }));
    DismissTip();

    constexpr int32_t kId = 4242;
    Manager()->AddPopup(new TMessageBoxOkCancelWindow(nullptr, "quit", "sureexit", kId));
    ASSERT_TRUE(StepUntil([]() { return ShownDialog(kId) != nullptr; }));
    Steps(30);
    auto* box = dynamic_cast<TMessageBoxWindow*>(ShownDialog(kId));
    ASSERT_NE(box, nullptr);
    TSimpleTextImage* caption = box->GetCaptionText();
    TSimpleTextImage* message = box->GetMessageText();
    ASSERT_NE(caption, nullptr);
    ASSERT_NE(message, nullptr);
    ASSERT_FALSE(caption->GetText().empty());
    int bx = 0;
    int by = 0;
    Box(box, bx, by);
    const int left = bx + 24;
    const int right = bx + box->mWidth - 24;
    const TInk title = InkRows(left, right, by + caption->GetY(), by + caption->GetY() + caption->GetHeight());
    const TInk text = InkRows(left, right, by + caption->GetY() + caption->GetHeight(),
                              by + message->GetY() + message->GetHeight());
    ASSERT_GE(title.first, 0) << "no title drawn";
    ASSERT_GE(text.first, 0) << "no message drawn";
    EXPECT_GT(text.first, title.last);
    EXPECT_GE(message->GetY(), caption->GetY() + caption->GetHeight());
}
