/*
 * Tests for the GUI button, built from parsed layout records. They cover how state frames are cut
 * from a strip image, which visual state the button picks from its flags, and how hit box, scale
 * and alpha mask decide hits. They also check how mouse events sent through the window manager
 * become listener callbacks, where the caption is drawn, and how the recharging button enables
 * itself and fills its face. Drawing tests render into a software canvas and sample single pixels
 * against the strip's solid frame colours. Event tests log callbacks as text lines and compare
 * whole logs, and fixture tests reset the window manager and message manager singletons after each
 * test.
 */
#include "engine/gui/Button.h"
#include "engine/core/MessageManager.h"
#include "engine/core/MyEvent.h"
#include "engine/graphics/Font.h"
#include "engine/gui/SimpleTextImage.h"
#include "engine/gui/UIButtonRecords.h"
#include "engine/gui/WindowManager.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/WidgetTestSupport.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kGreen = 0xFF00FF00u;
constexpr uint32_t kBlue = 0xFF0000FFu;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kBlack = 0xFF000000u;

// Writes "<event> <button id>" lines; can veto clicks and report a drawn state.
class RecordingButtonListener : public TMyButtonListener {
public:
    // With a veto the click line never reaches the log, as in the vetoed checkbox case.
    void OnButtonBeforeClick(int32_t, TMyWindow*, int32_t id, TMyButton*, bool* allow) override {
        mLog.push_back("before " + std::to_string(id));
        *allow = !mVeto;
    }
    void OnButtonClick(int32_t parentId, TMyWindow*, int32_t id, TMyButton* button) override {
        mLog.push_back("click " + std::to_string(id) + " checked " +
                       std::to_string(button->mChecked) + " parent " + std::to_string(parentId));
    }
    void OnDisabledButtonClick(int32_t, TMyWindow*, int32_t id, TMyButton*) override {
        mLog.push_back("disabledclick " + std::to_string(id));
    }
    void OnButtonDown(int32_t, TMyWindow*, int32_t id, TMyButton*) override {
        mLog.push_back("down " + std::to_string(id));
    }
    // Returning false leaves the choice to the button; a non-negative forced state overrides what
    // its flags would give.
    bool GetButtonState(TMyButton*, int32_t* state) override {
        if (mForcedState < 0) {
            return false;
        }
        *state = mForcedState;
        return true;
    }
    std::vector<std::string> mLog;
    bool mVeto = false;
    int32_t mForcedState = -1;
};

// Counts each time the recharging button reports that it is charged.
class ChargeListener final : public TStandartRegenerateButtonListener {
public:
    void OnRegenerateButtonCharged(int32_t, TMyWindow*, int32_t, TMyButton*) override {
        ++mCharged;
    }
    int mCharged = 0;
};

// The cast gives null when the found record is not a button record.
TUIMyButton* ButtonRecord(TUIInfoHolder& holder, const char* name) {
    return dynamic_cast<TUIMyButton*>(holder.FindObject(name));
}

// A three-frame strip 100 x 90: red, green, blue frames of 30 rows.
void WriteStrip(const korvtest::FixtureAssets& assets, const std::string& name) {
    assets.Png(name, 100, 90, [](int, int y) { return y < 30 ? kRed : (y < 60 ? kGreen : kBlue); });
}

// The canvas is cleared to black first, so a black sample means the state drew nothing at that
// pixel.
uint32_t DrawnColour(korvtest::SoftwareCanvas& canvas, TMyButton& button, int32_t state) {
    canvas.Clear(kBlack);
    button.DrawStateImage(state, 0);
    return canvas.At(5, 5);
}

} // namespace

// Three frames of a 100 x 90 strip give a 100 x 30 button with frames at rows 0, 30 and 60. The
// size is also written back into the record. With only three frames, the pressed and disabled
// states share the last one.
TEST(Button, StateFramesAreCutFromTheStrip) {
    korvtest::SoftwareCanvas canvas(128, 128);
    korvtest::FixtureAssets assets;
    WriteStrip(assets, "textures/strip3.png");
    auto holder = korvtest::ParseLayout(R"(<l>
      <object name="three" type="button" image="textures/strip3" x="0" y="0"/>
      <object name="four" type="button" image="textures/strip3" states="4"/>
      <object name="zero" type="button" image="textures/strip3" states="0"/>
      <object name="rects" type="button" image="textures/strip3" normalrect="0.60.100.30" overrect="0.0.100.30"
              downrect="0.30.100.30" disabledrect="0.500.100.30"/>
    </l>)");

    TUIMyButton* three = ButtonRecord(*holder, "three");
    TMyButton a(nullptr);
    a.ApplyDescription(three);
    EXPECT_EQ(a.mWidth, 100);
    EXPECT_EQ(a.mHeight, 30);
    EXPECT_EQ(three->mWidth, 100); // the computed size is written back into the record
    EXPECT_EQ(three->mHeight, 30);
    EXPECT_EQ(a.GetStateRect(BUTTON_STATE_OVER).y, 30);
    EXPECT_EQ(a.GetStateRect(BUTTON_STATE_PRESSED).y, 60);
    EXPECT_EQ(a.GetStateRect(BUTTON_STATE_DISABLED).y, 60);
    EXPECT_EQ(DrawnColour(canvas, a, BUTTON_STATE_NORMAL), kRed);
    EXPECT_EQ(DrawnColour(canvas, a, BUTTON_STATE_OVER), kGreen);
    EXPECT_EQ(DrawnColour(canvas, a, BUTTON_STATE_DISABLED), kBlue);

    // A fourth frame the image does not hold falls back to the normal frame.
    TMyButton b(nullptr);
    // With four frames, 90 / 4 rounds down to 22, which puts the disabled frame at row 66.
    // Resetting the rects to height 30 moves that frame to row 90, past the image, so the red
    // normal frame is drawn instead.
    b.ApplyDescription(ButtonRecord(*holder, "four"));
    EXPECT_EQ(b.mHeight, 22);
    EXPECT_EQ(b.GetStateRect(BUTTON_STATE_DISABLED).y, 66);
    b.SetupStateRects(0, 0, 100, 30, 4);
    EXPECT_EQ(DrawnColour(canvas, b, BUTTON_STATE_DISABLED), kRed);

    // No frame count: the whole image is one frame.
    TMyButton c(nullptr);
    // A frame count of zero yields one frame of the full height 90, with every state at row 0.
    c.ApplyDescription(ButtonRecord(*holder, "zero"));
    EXPECT_EQ(c.mHeight, 90);
    EXPECT_EQ(c.GetStateRect(BUTTON_STATE_DISABLED).y, 0);

    // Explicit rectangles replace the strip; one outside the image draws the normal frame.
    TMyButton d(nullptr);
    // The normal rect names row 60 and draws blue, the pressed rect row 30 draws green, and the
    // disabled rect at row 500 lies outside the image, so the blue normal frame is drawn in its
    // place.
    d.ApplyDescription(ButtonRecord(*holder, "rects"));
    EXPECT_EQ(DrawnColour(canvas, d, BUTTON_STATE_NORMAL), kBlue);
    EXPECT_EQ(DrawnColour(canvas, d, BUTTON_STATE_PRESSED), kGreen);
    EXPECT_EQ(DrawnColour(canvas, d, BUTTON_STATE_DISABLED), kBlue);
}

// Hover alone or press alone gives the over state, press with hover gives pressed, and disabled
// outranks both. Checked or selected gives pressed even when disabled. A state the listener
// supplies replaces the flag-based choice.
TEST(Button, StateChoice) {
    RecordingButtonListener listener;
    TMyButton b(nullptr);
    b.mButtonListener = &listener;
    struct Case {
        bool checked, selected, pressed, hover, disabled;
        TMyButtonState expected;
    };
    const Case cases[] = {
        {false, false, false, false, false, BUTTON_STATE_NORMAL},
        {false, false, false, true, false, BUTTON_STATE_OVER},
        {false, false, true, false, false, BUTTON_STATE_OVER},
        {false, false, true, true, false, BUTTON_STATE_PRESSED},
        {false, false, true, true, true, BUTTON_STATE_DISABLED},
        {false, false, false, true, true, BUTTON_STATE_DISABLED},
        {true, false, false, false, true, BUTTON_STATE_PRESSED}, // checked wins over disabled
        {false, true, false, false, true, BUTTON_STATE_PRESSED},
    };
    for (const Case& c : cases) {
        b.mChecked = c.checked;
        b.SetSelected(c.selected);
        b.mPressed = c.pressed;
        b.mHover = c.hover;
        b.mDisabled = c.disabled;
        EXPECT_EQ(b.GetState(), c.expected)
            << c.checked << c.selected << c.pressed << c.hover << c.disabled;
    }
    listener.mForcedState = BUTTON_STATE_OVER;
    EXPECT_EQ(b.GetState(), BUTTON_STATE_OVER);
}

// The rect is at 100,50 with size 80 x 40. A hit width of 120 widens it by 20 on each side, so x
// runs from 80 to 199, while a zero hit height keeps y from 50 to 89. Scale 0.5 shrinks the area
// to 40 x 20 from the top-left corner, so 139,69 is inside and x 140 is not.
TEST(Button, HitBoxAndScale) {
    TMyButton b(nullptr);
    b.SetupStateRects(100, 50, 80, 40, 3);
    b.mHitWidth = 120;
    struct Case {
        int32_t x, y;
        bool inside;
    };
    const Case wide[] = {{80, 50, true},   {79, 50, false},  {199, 89, true},
                         {200, 60, false}, {150, 90, false}, {150, 49, false}};
    for (const Case& c : wide) {
        EXPECT_EQ(b.ContainsPoint(c.x, c.y), c.inside) << c.x << "," << c.y;
    }
    // A hit box smaller than the button does not shrink it.
    b.mHitWidth = 10;
    b.mHitHeight = 10;
    EXPECT_TRUE(b.ContainsPoint(100, 50));
    EXPECT_TRUE(b.ContainsPoint(179, 89));
    b.mHitWidth = b.mHitHeight = 0;
    b.mScale = 0.5f;
    EXPECT_TRUE(b.ContainsPoint(139, 69));
    EXPECT_FALSE(b.ContainsPoint(140, 60));
}

// A minimum alpha of 0.5 sets a cutoff of 127 that a pixel must reach. The hit point is mapped
// back through the scale and into the normal frame before the lookup. At scale 2, screen x 30
// samples texture x 15, and for the "low" button a point at row 5 samples image row 25, which is
// opaque.
TEST(Button, PixelHitTestFollowsScaleAndFrame) {
    korvtest::SoftwareCanvas canvas(16, 16);
    korvtest::FixtureAssets assets;
    // Left half opaque, right half alpha 100, one column exactly 127.
    assets.Png("textures/halfmask.png", 40, 20, [](int x, int) -> uint32_t {
        if (x == 10) {
            return 0x7FFFFFFFu;
        }
        return x < 20 ? kWhite : 0x64FFFFFFu;
    });
    // A two-frame strip whose top frame is transparent and bottom frame opaque.
    assets.Png("textures/lowframe.png", 40, 40,
               [](int, int y) { return y < 20 ? 0x00000000u : kWhite; });
    auto holder = korvtest::ParseLayout(R"(<l>
      <object name="half" type="button" image="textures/halfmask" minalpha="0.5" states="1"/>
      <object name="low" type="button" image="textures/lowframe" minalpha="0.5" normalrect="0.20.40.20"/>
      <object name="off" type="button" image="textures/lowframe" states="2"/>
    </l>)");
    TMyButton half(nullptr);
    half.ApplyDescription(ButtonRecord(*holder, "half"));
    EXPECT_TRUE(half.HitTest(5, 5));
    EXPECT_TRUE(half.HitTest(10, 5)); // alpha 127 reaches trunc(0.5 x 255)
    EXPECT_FALSE(half.HitTest(30, 5));
    half.mScale = 2.0f;
    EXPECT_TRUE(half.HitTest(30, 5));  // texture pixel 15: opaque
    EXPECT_FALSE(half.HitTest(60, 5)); // texture pixel 30: thin

    TMyButton low(nullptr);
    low.ApplyDescription(ButtonRecord(*holder, "low"));
    EXPECT_TRUE(low.HitTest(5, 5)); // the normal frame starts at row 20

    TMyButton off(nullptr);
    off.ApplyDescription(ButtonRecord(*holder, "off"));
    EXPECT_TRUE(off.HitTest(5, 5)); // minimum alpha 0: no pixel test
}

namespace {

// Each test gets a 400 x 300 screen with id 77 that holds one button with id 5 at 100,100, size 50
// x 20. The screen is shown through the window manager singleton. Events go through the manager,
// so hover, press and release follow its routing rather than direct calls on the button.
class ButtonClickTest : public ::testing::Test {
protected:
    void SetUp() override {
        mManager = TMyWindowManager::Get();
        mScreen = new korvtest::RecordingWindow(nullptr, "screen");
        mScreen->SetRect4(0, 0, 400, 300);
        mScreen->mId = 77;
        mScreen->mOwned = true;
        mButton = new TMyButton(mScreen);
        mButton->SetupStateRects(100, 100, 50, 20, 3);
        mButton->mId = 5;
        mButton->mButtonListener = &mListener;
        mManager->ShowScreen(mScreen, false, 0);
    }
    // Destroying both singletons keeps one test's windows and messages out of the next test.
    void TearDown() override {
        TMyWindowManager::Destroy();
        TMessageManager::Destroy();
    }
    void Event(int32_t type, int32_t x, int32_t y) {
        TMyEvent e;
        e.type = type;
        e.param = type == EVENT_MOUSE_MOVE ? 0 : 1; // the left button, as the frame loop sends it
        e.x = x;
        e.y = y;
        mManager->OnEvent(&e);
    }
    // Each letter sends one event or sets one flag, and other letters are ignored. The point
    // 110,105 lies inside the button's area, x 100 to 149 and y 100 to 119, while 300,250 is
    // outside the button but inside the screen.
    void Run(const std::string& script) {
        for (char c : script) {
            switch (c) {
            case 'm':
                Event(EVENT_MOUSE_MOVE, 110, 105);
                break; // on the button
            case 'o':
                Event(EVENT_MOUSE_MOVE, 300, 250);
                break; // off it
            case 'd':
                Event(EVENT_LBUTTON_DOWN, 110, 105);
                break;
            case 'u':
                Event(EVENT_LBUTTON_UP, 110, 105);
                break;
            case 'U':
                Event(EVENT_LBUTTON_UP, 300, 250);
                break;
            case 'l':
                Event(EVENT_MOUSE_LEAVE, -1, -1);
                break; // the pointer left (the focus pause says so before a release)
            case 'x':
                mButton->mDisabled = true;
                break;
            default:
                break;
            }
        }
    }

    TMyWindowManager* mManager = nullptr;
    korvtest::RecordingWindow* mScreen = nullptr;
    TMyButton* mButton = nullptr;
    RecordingButtonListener mListener;
};

} // namespace

// A plain click logs the down, the pre-click query and the click, with the screen's id 77 as
// parent. Leaving before the release, or releasing off the button, logs only the down. Disabling
// between press and release turns the release into a disabled click and leaves the button pressed.
// For a checkbox the flag is already toggled when OnButtonClick runs, and a veto leaves it
// unchanged.
TEST_F(ButtonClickTest, ClickRuleSequences) {
    struct Case {
        const char* script;
        bool checkbox;
        bool veto;
        std::vector<std::string> log;
        bool pressedAfter;
        bool checkedAfter;
    };
    const std::vector<Case> cases = {
        {"mdu", false, false, {"down 5", "before 5", "click 5 checked 0 parent 77"}, false, false},
        {"mdomu", false, false, {"down 5"}, false, false}, // leaving cancels; coming back does not
                                                           // restore
        {"mdoU", false, false, {"down 5"}, false, false},
        {"mdxu", false, false, {"down 5", "disabledclick 5"}, true, false},
        {"mdu", true, true, {"down 5", "before 5"}, false, false},
        {"mdu", true, false, {"down 5", "before 5", "click 5 checked 1 parent 77"}, false, true},
    };
    for (const Case& c : cases) {
        mListener.mLog.clear();
        mListener.mVeto = c.veto;
        mButton->mCheckbox = c.checkbox;
        mButton->mChecked = false;
        mButton->mDisabled = false;
        mButton->mPressed = false;
        Run(c.script);
        EXPECT_EQ(mListener.mLog, c.log) << c.script;
        EXPECT_EQ(mButton->mPressed, c.pressedAfter) << c.script;
        EXPECT_EQ(mButton->mChecked, c.checkedAfter) << c.script;
        // Moving the pointer off after each case keeps hover from carrying over into the next one.
        Run("o");
    }
}

// Neither a disabled nor an invisible button logs anything for a full move, press and release, not
// even the down.
TEST_F(ButtonClickTest, APressOnADisabledOrHiddenButtonDoesNothing) {
    mButton->mDisabled = true;
    Run("mdu");
    mButton->mDisabled = false;
    mButton->mVisible = false;
    Run("mdu");
    EXPECT_TRUE(mListener.mLog.empty());
}

// The handler asks for removal during its own click. The trailing move then reaches a screen with
// no children, and the click has fired once.
TEST_F(ButtonClickTest, AClickHandlerMayRemoveTheButton) {
    class Deleter final : public TMyButtonListener {
    public:
        void OnButtonClick(int32_t, TMyWindow*, int32_t, TMyButton* button) override {
            button->RequestRemove();
            ++mClicks;
        }
        int mClicks = 0;
    } deleter;
    mButton->mButtonListener = &deleter;
    Run("mdum");
    EXPECT_EQ(deleter.mClicks, 1);
    EXPECT_TRUE(mScreen->GetChildren().empty());
}

// With the caption used as a hint, nothing is drawn until hover. The text then sits at the button
// position plus the hint offset, 10 + 3 and 20 - 15, and ignores the pressed shift. A normal
// caption sits at 10 + 4 and 20 + 2, and moves to 16, 24 when pressed.
TEST(Button, CaptionAsHintShowsOnlyWhileHovered) {
    korvtest::FakeFont font;
    auto holder = korvtest::ParseLayout(R"(<l>
      <object name="hint" type="button" x="10" y="20" w="50" h="20" text="HintKey" textashint="1" hintx="3" hinty="-15"/>
      <object name="cap" type="button" x="10" y="20" w="50" h="20" text="Cap" captionoffx="4" captionoffy="2"/>
    </l>)");
    TMyButton hint(nullptr);
    hint.ApplyDescription(ButtonRecord(*holder, "hint"));
    ASSERT_NE(hint.GetCaption(), nullptr);
    hint.GetCaption()->SetFontPtr(&font);
    hint.DrawSelf();
    EXPECT_TRUE(font.mCalls.empty());
    hint.mHover = true;
    hint.mPressed = true;
    hint.DrawSelf();
    ASSERT_EQ(font.mCalls.size(), 1u);
    EXPECT_EQ(font.mCalls[0].text, L"HintKey");
    EXPECT_EQ(hint.GetCaption()->mX, 13); // not moved by the pressed offset
    EXPECT_EQ(hint.GetCaption()->mY, 5);

    TMyButton cap(nullptr);
    cap.ApplyDescription(ButtonRecord(*holder, "cap"));
    cap.GetCaption()->SetFontPtr(&font);
    cap.DrawSelf();
    EXPECT_EQ(cap.GetCaption()->mX, 14);
    cap.mPressed = true;
    cap.DrawSelf();
    EXPECT_EQ(cap.GetCaption()->mX, 16); // the pressed caption shifts by "downtextoff" 2
    EXPECT_EQ(cap.GetCaption()->mY, 24);
}

// A new recharging button starts empty and disabled. SetCharged enables it on the next update
// without telling the listener. A 30 s recharge stays disabled through 29 one-second steps, and a
// hidden button's charge holds still even over 10 s. The 30th visible second enables it and
// notifies the listener once. Charging by hand partway through a recharge also skips the notice,
// and later updates never repeat it.
TEST(Button, RegenerateButtonRecharges) {
    ChargeListener listener;
    TStandartRegenerateButton b(nullptr);
    b.mButtonListener = &listener;
    b.Update(0.1f);
    EXPECT_TRUE(b.mDisabled); // a new button is empty
    b.SetCharged();
    b.Update(0.1f);
    EXPECT_FALSE(b.mDisabled);
    EXPECT_EQ(listener.mCharged, 0);

    b.mRechargeTime = 30.0f;
    b.StartRecharge();
    for (int i = 0; i < 29; ++i) {
        b.Update(1.0f);
        EXPECT_TRUE(b.mDisabled);
    }
    EXPECT_EQ(listener.mCharged, 0);
    b.mVisible = false;
    b.Update(10.0f);
    EXPECT_NEAR(b.GetCharge(), 29.0f / 30.0f, 1e-4f); // hidden: the charge stands still
    b.mVisible = true;
    b.Update(1.0f);
    EXPECT_EQ(listener.mCharged, 1);
    EXPECT_FALSE(b.mDisabled);
    b.Update(1.0f);
    EXPECT_EQ(listener.mCharged, 1);

    b.StartRecharge();
    b.Update(5.0f);
    b.SetCharged();
    b.Update(0.01f);
    EXPECT_FALSE(b.mDisabled);
    b.Update(30.0f);
    EXPECT_EQ(listener.mCharged, 1);

    // A plain button listener is never asked.
    RecordingButtonListener plain;
    b.mButtonListener = &plain;
    b.StartRecharge();
    b.Update(31.0f);
    EXPECT_FALSE(b.mDisabled);
}

// Halfway through a 10 s recharge, the normal frame covers the left half of the 100-pixel face and
// the disabled frame covers the rest, so x 49 is red and x 60 is blue.
TEST(Button, RegenerateButtonFillsFromTheLeft) {
    korvtest::SoftwareCanvas canvas(128, 128);
    korvtest::FixtureAssets assets;
    WriteStrip(assets, "textures/regen3.png");
    auto holder =
        korvtest::ParseLayout(R"(<l><object name="r" type="button" image="textures/regen3"/></l>)");
    TStandartRegenerateButton b(nullptr);
    b.ApplyDescription(ButtonRecord(*holder, "r"));
    b.mRechargeTime = 10.0f;
    b.StartRecharge();
    b.Update(5.0f);
    canvas.Clear(kBlack);
    b.DrawSelf();
    EXPECT_EQ(canvas.At(10, 5), kRed); // the normal frame over the first half
    EXPECT_EQ(canvas.At(49, 5), kRed);
    EXPECT_EQ(canvas.At(60, 5), kBlue); // the disabled frame beyond it
}

// The hint button's caption stays readable while it recharges: the fill that
// grows over the face is drawn under the caption, not over it.
TEST(Button, RegenerateButtonCaptionStaysOverTheFill) {
    // A font that inks a white square where each text starts.
    class InkFont final : public TMyFont {
    public:
        explicit InkFont(SDL_Renderer* renderer) : mRenderer(renderer) {}
        int StringWidthW(const std::wstring& text) override {
            return static_cast<int>(text.size()) * 6;
        }
        // Measuring calls pass draw as false and paint nothing; only real draws leave a white
        // square and a recorded point.
        void DrawString(int x, int y, const std::wstring&, TColor, bool draw) override {
            if (!draw) {
                return;
            }
            const SDL_Rect ink{x, y, 6, 6};
            SDL_SetRenderDrawColor(mRenderer, 255, 255, 255, 255);
            SDL_RenderFillRect(mRenderer, &ink);
            mAt.push_back({x, y});
        }
        SDL_Renderer* mRenderer;
        std::vector<SDL_Point> mAt;
    };
    korvtest::SoftwareCanvas canvas(128, 128);
    korvtest::FixtureAssets assets;
    WriteStrip(assets, "textures/regen3.png");
    auto holder = korvtest::ParseLayout(
        R"(<l><object name="r" type="button" image="textures/regen3" text="Hint" captionoffx="20" captionoffy="4"/></l>)");
    TStandartRegenerateButton b(nullptr);
    b.ApplyDescription(ButtonRecord(*holder, "r"));
    ASSERT_NE(b.GetCaption(), nullptr);
    InkFont font(canvas.Renderer());
    b.GetCaption()->SetFontPtr(&font);
    b.mRechargeTime = 10.0f;
    b.StartRecharge();
    // Each pass restarts the recharge and advances it to 10, 50 and 90 percent. A white pixel
    // inside the last inked square means nothing drawn later covered the caption. Red at 5,25 is
    // the normal frame's fill at the left edge, present even at 10 percent.
    for (const float charge : {0.1f, 0.5f, 0.9f}) {
        SCOPED_TRACE(charge);
        b.StartRecharge();
        b.Update(charge * 10.0f);
        font.mAt.clear();
        canvas.Clear(kBlack);
        b.DrawSelf();
        ASSERT_FALSE(font.mAt.empty());
        const SDL_Point at = font.mAt.back();
        EXPECT_EQ(canvas.At(at.x + 2, at.y + 2), kWhite) << "the caption is drawn last";
        EXPECT_EQ(canvas.At(5, 25), kRed) << "the fill has begun";
    }
}

// A press with no move before it (the screen came under a still pointer)
// takes hover with it, and the manager knows: the pointer leaving then
// leaves the button, whose release fires nothing.
TEST_F(ButtonClickTest, APressWithNoMoveBeforeItIsLeftWithThePointer) {
    Run("dlu");
    EXPECT_EQ(mListener.mLog, (std::vector<std::string>{"down 5"}));
    mListener.mLog.clear();
    // Without a leave in between, the same press and release give the full down, query and click
    // sequence.
    Run("du");
    EXPECT_EQ(mListener.mLog,
              (std::vector<std::string>{"down 5", "before 5", "click 5 checked 0 parent 77"}))
        << "a click with no move before it does not fire";
}
