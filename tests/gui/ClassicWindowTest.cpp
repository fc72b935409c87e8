/*
 * Tests for TClassicWindow, which builds a window from a layout XML file. The window's size and
 * position come from its "window" record, measured against a 1366 by 768 design space. Each test
 * writes its layout into the fixture assets and builds a window from it. The tests cover which
 * records become child controls and in what order, how listeners are wired, fading and hit
 * testing, closing through the window manager, and typed text reaching an edit box. TearDown
 * destroys the manager singletons and clears the global InterfaceLayout so that no test sees
 * another's state.
 */
#include "engine/gui/ClassicWindow.h"
#include "engine/core/MessageManager.h"
#include "engine/core/MyEvent.h"
#include "engine/core/ScreenMetrics.h"
#include "engine/gui/Button.h"
#include "engine/gui/EditBox.h"
#include "engine/gui/MyImage.h"
#include "engine/gui/SimpleTextImage.h"
#include "engine/gui/Slider.h"
#include "engine/gui/UIInfoHolder.h"
#include "engine/gui/UIWindowRecords.h"
#include "engine/gui/WindowManager.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/WidgetTestSupport.h"
#include "tests/support/TestSupport.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

class ClassicWindowTest : public ::testing::Test {
protected:
    // The design width that windows with no usable window record fall back to; the tests expect
    // 1366 wide and 768 high in that case.
    void SetUp() override { mDesignWidth = 1366; }
    // Both singletons are destroyed and the global layout cleared after every test, because tests
    // add popups to the manager and load records into InterfaceLayout directly.
    void TearDown() override {
        TMyWindowManager::Destroy();
        TMessageManager::Destroy();
        InterfaceLayout.Clear();
    }
    // Every call overwrites the same ui/test.xml, so a test may build several windows one after
    // another. The true argument has the constructor load the file at once; CountingWindow passes
    // false and loads later.
    std::unique_ptr<TClassicWindow> Make(const std::string& body) {
        mAssets.Write("ui/test.xml", "<layout>" + body + "</layout>");
        return std::make_unique<TClassicWindow>("ui/test.xml", true);
    }

    korvtest::SoftwareCanvas mCanvas{32, 32};
    korvtest::FixtureAssets mAssets;
};

// Builds controls only through its own override: it must load after construction.
class CountingWindow final : public TClassicWindow {
public:
    // The base is told not to load, since the override below cannot be reached while the base
    // constructor runs; Load must be called afterwards.
    CountingWindow() : TClassicWindow("ui/test.xml", false) {}
    // Counts each record the window asks to turn into a control, skipped or not, before deferring
    // to the base.
    TMyWindow* CreateControl(TUIBaseBox* record) override {
        ++mAsked;
        return TClassicWindow::CreateControl(record);
    }
    int mAsked = 0;
};

} // namespace

// x and y give the window's centre. 683 - 800/2 = 283 and 384 - 600/2 = 84. MoveTo also takes a
// centre: 500 - 400 = 100 and 300 - 300 = 0.
TEST_F(ClassicWindowTest, SizeAndPositionFromTheWindowRecord) {
    mAssets.SolidPng("textures/bg800.png", 800, 600, 0xFF336699u);
    auto w =
        Make(R"(<object name="window" type="window" image="textures/bg800" x="683" y="384"/>)");
    EXPECT_EQ(w->mX, 283);
    EXPECT_EQ(w->mY, 84);
    EXPECT_EQ(w->mWidth, 800);
    EXPECT_EQ(w->mHeight, 600);
    EXPECT_FLOAT_EQ(w->GetBackground().GetX(), 0.0f); // drawn at the design origin until moved
    // A fresh window is owned, carries id -1 and has result -1 until it is closed.
    EXPECT_TRUE(w->mOwned);
    EXPECT_EQ(w->mId, -1);
    EXPECT_EQ(w->GetResult(), -1);
    w->MoveTo(500, 300);
    EXPECT_EQ(w->mX, 100);
    EXPECT_EQ(w->mY, 0);

    // With no image and no h, the height falls back to the design height 768. So x = 683 - 250 =
    // 433 and y = 384 - 384 = 0.
    auto wide = Make(R"(<object name="window" type="window" w="500" x="683" y="384"/>)");
    EXPECT_EQ(wide->mWidth, 500);
    EXPECT_EQ(wide->mHeight, 768);
    EXPECT_EQ(wide->mX, 433);
    EXPECT_EQ(wide->mY, 0);

    // A layout without a record named "window" leaves no description, and the window covers the
    // whole design width from 0.
    auto none = Make(R"(<object name="other" type="image"/>)");
    EXPECT_EQ(none->GetDescription(), nullptr);
    EXPECT_EQ(none->mWidth, 1366);
    EXPECT_EQ(none->mX, 0);

    // The capture keeps the missing-file error out of the output; the window still builds at
    // design size with no children.
    korvtest::LogCapture log;
    auto missing = std::make_unique<TClassicWindow>("ui/nosuchfile.xml", true);
    EXPECT_EQ(missing->mWidth, 1366);
    EXPECT_TRUE(missing->GetChildren().empty());
}

TEST_F(ClassicWindowTest, AWindowObjectOfAnotherKindCountsAsAbsent) {
    korvtest::LogCapture log;
    // A record named "window" whose type is not window is ignored as the window record, and a line
    // is logged.
    auto w = Make(R"(<object name="window" type="button" x="683" y="384" w="10" h="10"/>)");
    EXPECT_EQ(w->GetDescription(), nullptr);
    EXPECT_EQ(w->mX, 0);
    EXPECT_EQ(w->mWidth, 1366);
    EXPECT_TRUE(log.Contains("ui record window is of kind 0"));
}

// Only button, imagetext, slider, edit, image and regenervideobutton2 records become children, in
// file order. A button with create="0", the text, regenerbutton2 and rect records stay in the
// layout but build no control.
TEST_F(ClassicWindowTest, ControlsForTheCreatableKindsInDocumentOrder) {
    auto w = Make(R"(
      <object name="window" type="window" x="683" y="384"/>
      <object name="b1" type="button" id="1" x="10" y="10" w="100" h="40"/>
      <object name="b2" type="button" id="2" x="60" y="20" w="100" h="40"/>
      <object name="hidden" type="button" id="3" create="0"/>
      <object name="label" type="imagetext" text="Hello"/>
      <object name="plaintext" type="text" text="Hello"/>
      <object name="vol" type="slider"/>
      <object name="name" type="edit" rect="1.2.3.4"/>
      <object name="pic" type="image"/>
      <object name="video" type="regenervideobutton2" w="5" h="5"/>
      <object name="regen" type="regenerbutton2" w="5" h="5"/>
      <object name="spot" type="rect"/>)");
    std::vector<std::string> names;
    for (TMyWindow* child : w->GetChildren()) {
        names.push_back(child->mName);
    }
    EXPECT_EQ(names,
              (std::vector<std::string>{"b1", "b2", "label", "vol", "name", "pic", "video"}));
    EXPECT_NE(w->GetLayout()->FindObject("hidden"), nullptr);
    EXPECT_NE(w->GetLayout()->FindObject("plaintext"), nullptr);

    auto* b1 = dynamic_cast<TMyButton*>(w->FindChildByName("b1"));
    ASSERT_NE(b1, nullptr);
    EXPECT_EQ(b1->mButtonListener, static_cast<TMyButtonListener*>(w.get()));
    EXPECT_EQ(dynamic_cast<TBaseSlider*>(w->FindChildByName("vol"))->mSliderListener,
              static_cast<TBaseSliderListener*>(w.get()));
    EXPECT_EQ(dynamic_cast<TMyEditWindow*>(w->FindChildByName("name"))->mEditListener,
              static_cast<TMyEditListener*>(w.get()));
    EXPECT_NE(dynamic_cast<TSimpleTextImage*>(w->FindChildByName("label")), nullptr);
    EXPECT_NE(dynamic_cast<TMyImage*>(w->FindChildByName("pic")), nullptr);
    EXPECT_EQ(w->GetListenerType(), 2);

    // Overlapping buttons: the later one is hit first.
    bool found = false;
    int32_t lx = 0, ly = 0;
    // Both buttons contain window-local point (70, 30): b1 spans 10..110 by 10..50 and b2 spans
    // 60..160 by 20..60. The later b2 wins, and the local point is 70 - 60 = 10, 30 - 20 = 10.
    TMyWindow* hit = w->FindWindowAt(w->mX + 70, w->mY + 30, found, lx, ly);
    EXPECT_EQ(hit ? hit->mName : "", "b2");
    EXPECT_EQ(lx, 10);
    EXPECT_EQ(ly, 10);

    TMyButtonListener other;
    // Replaces the listener on buttons that already exist, not just on ones built later.
    w->SetButtonsListener(&other);
    EXPECT_EQ(b1->mButtonListener, &other);
}

// Each record builds its own control: the lock and regenerate buttons and the
// player lines are left to the screens that read them, and a type no record
// answers to is skipped with a line while the window builds the rest.
TEST_F(ClassicWindowTest, RecordsThatScreensPlaceBuildNoControlAndUnknownTypesAreSkipped) {
    korvtest::LogCapture log;
    auto w = Make(R"(<object name="lock" type="lockinterfbtn" w="5" h="5"/>
      <object name="regen" type="regenerbutton2" w="5" h="5"/>
      <object name="line" type="textselectuser"/>
      <object name="dial" type="dial"/>
      <object name="ok" type="button" w="5" h="5"/>)");
    ASSERT_EQ(w->GetChildren().size(), 1u);
    EXPECT_NE(dynamic_cast<TMyButton*>(w->GetChildren()[0]), nullptr);
    EXPECT_NE(w->GetLayout()->FindObject("lock"), nullptr);
    EXPECT_NE(w->GetLayout()->FindObject("regen"), nullptr);
    EXPECT_EQ(w->GetLayout()->FindObject("line"), nullptr);
    EXPECT_EQ(w->GetLayout()->FindObject("dial"), nullptr);
    EXPECT_TRUE(log.Contains("ui record type dial has no registered kind; its elements are "
                             "skipped (ui/test.xml:4)"));
}

TEST_F(ClassicWindowTest, AWindowWithItsOwnControlsLoadsAfterConstruction) {
    // The root element is named <l> here, not <layout>, and the two records still load.
    mAssets.Write("ui/test.xml",
                  R"(<l><object name="b" type="button"/><object name="t" type="imagetext"/></l>)");
    CountingWindow w;
    // Nothing is asked during construction; both records reach the override only through Load.
    EXPECT_EQ(w.mAsked, 0);
    w.Load("ui/test.xml", true);
    EXPECT_EQ(w.mAsked, 2);
    EXPECT_EQ(w.GetChildren().size(), 2u);
}

TEST_F(ClassicWindowTest, FadesInWhenShownAndChildrenFollow) {
    // With alphatime 0.5, each 0.25 step moves alpha by half. It goes 0 to 0.5 to 1.0 and holds at
    // 1.0, and Hide fades back down at the same rate.
    auto w = Make(R"(<object name="window" type="window" alphatime="0.5"/>
                     <object name="b" type="button" w="10" h="10"/>)");
    TMyWindow* child = w->FindChildByName("b");
    ASSERT_NE(child, nullptr);
    w->Show();
    EXPECT_FLOAT_EQ(w->mAlpha, 0.0f);
    w->Update(0.25f);
    EXPECT_FLOAT_EQ(w->mAlpha, 0.5f);
    // Children read the window's current alpha as their parent alpha.
    EXPECT_FLOAT_EQ(child->GetParentAlpha(), 0.5f);
    w->Update(0.25f);
    EXPECT_FLOAT_EQ(w->mAlpha, 1.0f);
    w->Update(0.25f);
    EXPECT_FLOAT_EQ(w->GetFadeValue(), 1.0f);
    w->Hide();
    w->Update(0.25f);
    EXPECT_FLOAT_EQ(w->mAlpha, 0.5f);

    // Without alphatime, Show sets full alpha at once.
    auto still = Make(R"(<object name="window" type="window"/>)");
    still->Show();
    EXPECT_FLOAT_EQ(still->mAlpha, 1.0f);
}

TEST_F(ClassicWindowTest, CloseRemovesTheWindowAtTheNextUpdate) {
    auto w = Make(R"(<object name="window" type="window"/>)");
    // The popup is registered first through one manager update, so the later count shows that
    // Close only marks the window. Removal, hiding and the stored result happen at the next
    // Update.
    w->mOwned = false; // read the result after the manager lets it go
    TMyWindowManager* manager = TMyWindowManager::Get();
    manager->AddPopup(w.get());
    manager->Update(0.016f);
    EXPECT_EQ(manager->GetPopups().size(), 1u);
    w->Close(7);
    EXPECT_EQ(manager->GetPopups().size(), 1u);
    manager->Update(0.016f);
    EXPECT_TRUE(manager->GetPopups().empty());
    EXPECT_EQ(w->GetResult(), 7);
    EXPECT_FALSE(w->mVisible);
}

TEST_F(ClassicWindowTest, TheBareWindowOfANamedRecord) {
    TiXmlDocument doc;
    doc.Parse(R"(<l><object name="board" type="window" x="683" y="384" w="1000" h="700"/></l>)");
    InterfaceLayout.Load(doc.RootElement());
    // Builds from a record already in InterfaceLayout rather than from a file. The window is not
    // owned, has no layout of its own and no children, and sits at x = 683 - 1000/2 = 183.
    TClassicWindow board("board");
    EXPECT_EQ(board.mId, 4);
    EXPECT_FALSE(board.mOwned);
    EXPECT_EQ(board.GetLayout(), nullptr);
    EXPECT_NE(board.GetDescription(), nullptr);
    EXPECT_EQ(board.mX, 183);
    EXPECT_EQ(board.mWidth, 1000);
    EXPECT_TRUE(board.GetChildren().empty());

    // An unknown record name gives the full 1366 by 768 design area at the origin.
    TClassicWindow lacking("nosuchrecord");
    EXPECT_EQ(lacking.GetDescription(), nullptr);
    EXPECT_EQ(lacking.mX, 0);
    EXPECT_EQ(lacking.mWidth, 1366);
    EXPECT_EQ(lacking.mHeight, 768);
}

TEST_F(ClassicWindowTest, TypedCodePointsReachTheEditBoxOfTheTopDialog) {
    auto w = Make(R"(<object name="window" type="window"/>
                     <object name="name" type="edit" rect="10.10.300.40"/>)");
    auto* box = dynamic_cast<TMyEditWindow*>(w->FindChildByName("name"));
    ASSERT_NE(box, nullptr);
    // A font is set so the box can measure what is typed; the EditBox tests show that a character
    // the font gives no width is dropped.
    korvtest::FakeFont font;
    box->GetCaption()->SetFontPtr(&font);
    TMyWindowManager* manager = TMyWindowManager::Get();
    // Released so the unique_ptr does not delete the dialog while the manager still lists it;
    // TearDown destroys the manager.
    TClassicWindow* dialog = w.release();
    manager->AddPopup(dialog);
    manager->Update(0.016f);
    // Four code points are typed and backspace removes the last one (0x61), leaving the first
    // three.
    for (int32_t c : {0x416, 0x43e, 0x440, 0x61}) {
        TMyEvent e;
        e.type = EVENT_TEXT_INPUT;
        e.param = c;
        manager->OnEvent(&e);
    }
    TMyEvent back;
    back.type = EVENT_KEY_DOWN;
    back.param = SDLK_BACKSPACE;
    manager->OnEvent(&back);
    EXPECT_EQ(box->GetText(), L"\x416\x43e\x440");
}
