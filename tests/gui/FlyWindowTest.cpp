/*
 * Tests TFlyWindow dialogs built from a layout written into the fixture assets. A fly record sets
 * where a dialog enters, rests and leaves and for how long, and Update moves it through created,
 * flying in, shown, flying out and closed. Listener notices and subclass hooks go into one shared
 * log so their order can be compared, and sounds go through a FakeGuiHost into mSounds. Message
 * boxes are driven through the window manager with scripted mouse events, and a dialog with its
 * own layout holder loads after construction.
 */
#include "engine/gui/FlyWindow.h"
#include "engine/core/File.h"
#include "engine/core/MessageManager.h"
#include "engine/core/MyEvent.h"
#include "engine/core/ScreenMetrics.h"
#include "engine/core/Termins.h"
#include "engine/gui/Button.h"
#include "engine/gui/MessageBox.h"
#include "engine/gui/SimpleTextImage.h"
#include "engine/gui/UITextRecords.h"
#include "engine/gui/WindowManager.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/gui/FakeGuiHost.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// Writes each notice as one line with the window id, plus the result for out-done and the button
// id for button presses.
class RecordingFlyListener final : public TFlyWindowListener {
public:
    explicit RecordingFlyListener(Log* log) : mLog(log) {}
    void OnFlyInStart(TFlyWindow*, int32_t id) override { Note("in-start " + std::to_string(id)); }
    void OnFlyInDone(TFlyWindow*, int32_t id) override { Note("in-done " + std::to_string(id)); }
    void OnFlyOutDone(TFlyWindow*, int32_t id, int32_t result) override {
        Note("out-done " + std::to_string(id) + " " + std::to_string(result));
    }
    void OnFlyWindowButton(int32_t, TMyWindow*, int32_t buttonId, TMyButton*) override {
        Note("button " + std::to_string(buttonId));
    }
    void OnFlyOutStart(TFlyWindow*, int32_t id) override {
        Note("out-start " + std::to_string(id));
    }
    void OnFlyWindowShow(TFlyWindow*, int32_t id) override { Note("show " + std::to_string(id)); }
    void OnFlyWindowHide(TFlyWindow*, int32_t id) override { Note("hide " + std::to_string(id)); }

private:
    void Note(const std::string& line) { mLog->push_back(line); }
    Log* mLog;
};

// A dialog whose hooks write into the same log as its listener.
class HookedDialog final : public TFlyWindow {
public:
    // Loads the same "ui/fly.xml" as Make; the button test writes its layout, with a button,
    // before building one.
    HookedDialog(TFlyWindowListener* listener, Log* log)
        : TFlyWindow(listener, true, "ui/fly.xml"), mLog(log) {}
    void OnFlyInDone(TFlyWindow*, int32_t) override { mLog->push_back("hook in-done"); }
    void OnFlyOutDone(TFlyWindow*, int32_t, int32_t) override { mLog->push_back("hook out-done"); }
    void OnButtonClicked(int32_t, TMyWindow*, int32_t, TMyButton*) override {
        mLog->push_back("hook button");
    }
    void OnFlyOutStart(TFlyWindow*, int32_t) override { mLog->push_back("hook out-start"); }

private:
    Log* mLog;
};

class FlyWindowTest : public ::testing::Test {
protected:
    // A design size of 1366 x 768 makes 683,384 the design centre that the layouts below use.
    void SetUp() override {
        mDesignWidth = 1366;
        mDesignHeight = 768;
        mHost.emplace(&mSounds);
    }
    void TearDown() override {
        // Drops the host and destroys both manager singletons so that no window state carries into
        // the next test.
        mHost.reset();
        TMyWindowManager::Destroy();
        TMessageManager::Destroy();
    }
    std::unique_ptr<TFlyWindow> Make(const std::string& window, const std::string& more = "") {
        // Every window is 200 x 100, so Step's centre is mX + 100, mY + 50; the attributes pass in
        // the start (x1,y1), rest (x,y) and exit (x2,y2) centres, the time and the stay.
        mAssets.Write("ui/fly.xml",
                      "<layout><object name=\"window\" type=\"flywindow\" w=\"200\" h=\"100\" " +
                          window + "/>" + more + "</layout>");
        return std::make_unique<TFlyWindow>(&mListener, true, "ui/fly.xml");
    }
    // Pushes one update and answers the dialog's centre as "x,y".
    static std::string Step(TFlyWindow& w, float dt) {
        w.Update(dt);
        return std::to_string(w.mX + w.mWidth / 2) + "," + std::to_string(w.mY + w.mHeight / 2);
    }

    korvtest::FixtureAssets mAssets;
    Log mLog;
    RecordingFlyListener mListener{&mLog};
    Log mSounds;
    std::optional<korvtest::FakeGuiHost> mHost;
};

} // namespace

TEST_F(FlyWindowTest, Flights) {
    struct Case {
        const char* window;
        std::vector<std::string> centres; // after the created frame, one per 0.25 s update
    };
    const Case cases[] = {
        // Dropping from above onto the design centre: the x tween is finished at once.
        {R"(x1="683" y1="-300" time="1" stay="-1")", {"683,42", "683,384", "683,384"}},
        // Right first, then down, half the time each.
        {R"(x1="0" y1="0" x="683" y="384" time="1" stay="-1")", {"341,0", "683,192", "683,384"}},
    };
    // With time 1 each axis moves over 0.5 s. From -300 the y centre gains 684 / 2 = 342 in 0.25 s
    // and reaches 42. In the second case x goes 0, 341 (683 / 2 truncated), 683 before y starts.
    for (const Case& c : cases) {
        auto w = Make(c.window);
        EXPECT_EQ(w->GetState(), FLY_STATE_CREATED) << c.window;
        EXPECT_EQ(w->mId, 0);
        EXPECT_TRUE(w->mOwned);
        // The first update only leaves the created state, and input stays refused until the window
        // is shown.
        Step(*w, 0.25f);
        EXPECT_EQ(w->GetState(), FLY_STATE_FLYING_IN);
        EXPECT_FALSE(w->AcceptsInput());
        std::vector<std::string> centres;
        for (size_t i = 0; i < c.centres.size(); ++i) {
            centres.push_back(Step(*w, 0.25f));
        }
        EXPECT_EQ(centres, c.centres) << c.window;
        EXPECT_EQ(w->GetState(), FLY_STATE_SHOWN);
        EXPECT_TRUE(w->AcceptsInput());
    }
    EXPECT_EQ(mSounds, (Log{"flywindow", "flywindow"}));
}

TEST_F(FlyWindowTest, StayThenLeaveWithResultZero) {
    auto w = Make(R"(x1="683" y1="384" x2="683" y2="1000" time="1" stay="2")");
    mLog.clear();
    Step(*w, 0.125f); // created -> flying in
    Step(*w, 0.125f); // already at rest: shown
    EXPECT_EQ(mLog, (Log{"in-done 0"}));
    // After 1.75 s more the window is still shown; the next 0.25 s meets stay 2 and starts the
    // flight out.
    Step(*w, 1.0f);
    Step(*w, 0.75f);
    EXPECT_EQ(w->GetState(), FLY_STATE_SHOWN);
    Step(*w, 0.25f);
    EXPECT_EQ(w->GetState(), FLY_STATE_FLYING_OUT);
    bool closed = false;
    // Update answers true on the update that closes the window, and a stay timeout closes with
    // result 0.
    for (int i = 0; i < 10 && !closed; ++i) {
        closed = w->Update(0.1f);
    }
    EXPECT_TRUE(closed);
    EXPECT_EQ(w->GetState(), FLY_STATE_CLOSED);
    EXPECT_EQ(mLog, (Log{"in-done 0", "out-start 0", "out-done 0 0"}));

    // The default "stay" 0 leaves on the first shown frame.
    auto quick = Make(R"(x1="683" y1="384" time="1")");
    Step(*quick, 0.1f);
    Step(*quick, 0.1f);
    Step(*quick, 0.1f);
    EXPECT_EQ(quick->GetState(), FLY_STATE_FLYING_OUT);
}

TEST_F(FlyWindowTest, ButtonsCloseWithTheirIdHookBeforeListener) {
    mAssets.Write("ui/fly.xml", R"(<layout>
      <object name="window" type="flywindow" w="200" h="100" x1="683" y1="384" x2="683" y2="-200" time="1" stay="-1"/>
      <object name="five" type="button" id="5" x="10" y="10" w="50" h="20"/>
    </layout>)");
    HookedDialog w(&mListener, &mLog);
    auto* five = dynamic_cast<TMyButton*>(w.FindChildById(5));
    ASSERT_NE(five, nullptr);
    w.Update(0.1f);
    w.Update(0.1f);
    EXPECT_EQ(w.GetState(), FLY_STATE_SHOWN);
    mLog.clear();
    // The button id 5 becomes the close result, and each hook runs before the matching listener
    // notice.
    w.OnButtonClick(w.mId, &w, 5, five);
    EXPECT_EQ(w.GetState(), FLY_STATE_FLYING_OUT);
    EXPECT_FALSE(w.AcceptsInput());
    bool closed = false;
    for (int i = 0; i < 20 && !closed; ++i) {
        closed = w.Update(0.1f);
    }
    EXPECT_EQ(mLog, (Log{"hook button", "button 5", "hook out-start", "out-start 0",
                         "hook out-done", "out-done 0 5"}));
}

TEST_F(FlyWindowTest, FadeClosesOnlyAtAlphaZero) {
    auto w =
        Make(R"(x1="683" y1="384" x2="683" y2="384" time="1" stay="-1" fade="1" alphatime="0.5")");
    w->Show();
    for (int i = 0; i < 5; ++i) {
        w->Update(0.125f);
    }
    EXPECT_FLOAT_EQ(w->mAlpha, 1.0f);
    // Alpha reached 1 within the 0.625 s of updates. After Close(3), Update keeps returning false
    // until alpha falls to 0 over alphatime 0.5, which happens on the fourth 0.125 s step.
    w->Close(3);
    EXPECT_FALSE(w->Update(0.125f)); // at the exit point already, but still visible
    EXPECT_FALSE(w->Update(0.125f));
    EXPECT_FALSE(w->Update(0.125f));
    EXPECT_TRUE(w->Update(0.125f));
    EXPECT_FLOAT_EQ(w->mAlpha, 0.0f);
    EXPECT_EQ(mLog.back(), "out-done 0 3");
}

TEST_F(FlyWindowTest, CloseDuringTheFlightInTurnsBack) {
    auto w = Make(R"(x1="683" y1="-300" x2="683" y2="-300" time="1" stay="-1")");
    Step(*w, 0.25f);
    EXPECT_EQ(Step(*w, 0.25f), "683,42");
    // Closing mid-flight turns back from the current 42 and spends 0.5 s reaching the exit at
    // -300, so half-way is 42 - 171 = -129.
    w->Close(9);
    EXPECT_EQ(Step(*w, 0.25f), "683,-129"); // from 42 towards -300 over 0.5 s
    EXPECT_EQ(Step(*w, 0.25f), "683,-300");
    EXPECT_EQ(w->GetState(), FLY_STATE_CLOSED);
    EXPECT_EQ(mLog.back(), "out-done 0 9");
}

TEST_F(FlyWindowTest, WithoutAFlyRecordItStartsShownAndClosesAtOnce) {
    korvtest::LogCapture log;
    mAssets.Write("ui/fly.xml",
                  R"(<layout><object name="window" type="window" w="200" h="100"/></layout>)");
    // With a plain window record there is no fly description: the window starts shown, stays until
    // closed, and closes on the first update after Close(2).
    TFlyWindow w(&mListener, true, "ui/fly.xml");
    EXPECT_EQ(w.GetFlyDescription(), nullptr);
    EXPECT_TRUE(log.Contains("ui record window is of kind 12"));
    EXPECT_EQ(w.GetState(), FLY_STATE_SHOWN);
    EXPECT_FALSE(w.Update(0.1f));
    w.Close(2);
    EXPECT_TRUE(w.Update(0.1f));
    EXPECT_EQ(mLog.back(), "out-done 0 2");
}

namespace {

class MessageBoxTest : public FlyWindowTest {
protected:
    // Hands one event to the window manager as input would; moves carry param 0 and button events
    // carry 1.
    void Event(int32_t type, int32_t x, int32_t y) {
        TMyEvent e;
        e.type = type;
        e.param = type == EVENT_MOUSE_MOVE ? 0 : 1;
        e.x = x;
        e.y = y;
        TMyWindowManager::Get()->OnEvent(&e);
    }
    void Click(TMyWindow* button) {
        // Moving there first, then pressing and releasing 3 pixels inside the button's absolute
        // top-left, lands the whole click on the button.
        int32_t ax = 0, ay = 0;
        button->GetAbsolutePosition(ax, ay);
        Event(EVENT_MOUSE_MOVE, ax + 3, ay + 3);
        Event(EVENT_LBUTTON_DOWN, ax + 3, ay + 3);
        Event(EVENT_LBUTTON_UP, ax + 3, ay + 3);
    }
    void Pump(int frames) {
        for (int i = 0; i < frames; ++i) {
            // Each frame advances every managed window by 0.05 s, so 60 frames cover 3 s.
            TMyWindowManager::Get()->Update(0.05f);
        }
    }
};

} // namespace

// The demo layouts drive these: the message boxes read "ui/mbok.xml" and "ui/mbokcancel.xml".
TEST_F(MessageBoxTest, ScriptedInputGivesTheResult) {
    SetAssetsRoot(korvtest::DemoAssetsRoot());
    struct Case {
        bool cancelBox;
        int32_t buttonId;
    };
    const Case cases[] = {{false, 1}, {true, 1}, {true, 2}};
    for (const Case& c : cases) {
        mLog.clear();
        TMessageBoxWindow* box = nullptr;
        if (c.cancelBox) {
            box = new TMessageBoxOkCancelWindow(&mListener, "NoSuchCaptionKey", "NoSuchMessageKey",
                                                313);
        } else {
            box = new TMessageBoxOkWindow(&mListener, "NoSuchCaptionKey", "NoSuchMessageKey", 20);
        }
        // The raw box goes to the manager through AddPopup and is not deleted here; once closed,
        // it must have left the popup list.
        const int32_t id = box->mId;
        ASSERT_NE(box->GetCaptionText(), nullptr);
        ASSERT_NE(box->GetMessageText(), nullptr);
        EXPECT_EQ(box->GetCaptionText()->GetText(),
                  L"NoSuchCaptionKey"); // an unknown key shows itself
        TMyWindow* button = box->FindChildById(c.buttonId);
        ASSERT_NE(button, nullptr);
        TMyWindowManager* manager = TMyWindowManager::Get();
        manager->AddPopup(box);
        // A click while it flies in is not taken.
        Pump(1);
        Click(button);
        EXPECT_EQ(box->GetState(), FLY_STATE_FLYING_IN);
        Pump(60);
        ASSERT_EQ(box->GetState(), FLY_STATE_SHOWN);
        // Once the box is shown the same click is taken, and its button id becomes the out-done
        // result.
        Click(button);
        Pump(60);
        EXPECT_TRUE(manager->GetPopups().empty());
        const std::string done =
            "out-done " + std::to_string(id) + " " + std::to_string(c.buttonId);
        EXPECT_NE(std::find(mLog.begin(), mLog.end(), done), mLog.end()) << done;
        // No button notice from a message box.
        EXPECT_EQ(std::find(mLog.begin(), mLog.end(), "button " + std::to_string(c.buttonId)),
                  mLog.end());
    }
}

namespace {

// A dialog with a layout holder of its own kind, loaded after construction.
class OwnHolderDialog final : public TFlyWindow {
public:
    explicit OwnHolderDialog(TFlyWindowListener* listener)
        : TFlyWindow(listener, false, "ui/fly.xml") {}
    // Clearing mLayout first leaves the holder returned here as the one the test expects Load to
    // fill, checked as a TUIInfoHolderSelectUser holding "name1".
    TUIInfoHolder* CreateInfoHolder() override {
        mLayout.reset();
        return new TUIInfoHolderSelectUser();
    }
};

} // namespace

TEST_F(FlyWindowTest, ADialogWithItsOwnHolderLoadsAfterConstruction) {
    mAssets.Write("ui/fly.xml", R"(<layout>
      <object name="window" type="flywindow" w="200" h="100" x1="0" y1="384" time="1" stay="-1"/>
      <object name="name1" type="textselectuser"/>
    </layout>)");
    OwnHolderDialog w(&mListener);
    // Built with false, the dialog loads nothing in its constructor and reports shown; Load then
    // returns it to created with a fly description.
    EXPECT_EQ(w.GetLayout(), nullptr);
    EXPECT_EQ(w.GetState(), FLY_STATE_SHOWN);
    w.Load("ui/fly.xml", true);
    ASSERT_NE(dynamic_cast<TUIInfoHolderSelectUser*>(w.GetLayout()), nullptr);
    EXPECT_NE(w.GetLayout()->FindObject("name1"), nullptr);
    EXPECT_NE(w.GetFlyDescription(), nullptr);
    EXPECT_EQ(w.GetState(), FLY_STATE_CREATED);
    // The centre starts at x1 0 and gains 683 / 2, truncated to 341, in the first 0.25 s of
    // flight.
    EXPECT_EQ(Step(w, 0.25f), "0,384");
    EXPECT_EQ(Step(w, 0.25f), "341,384");
}
