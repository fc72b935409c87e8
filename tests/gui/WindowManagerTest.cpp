#include "engine/gui/WindowManager.h"
#include "engine/core/MessageManager.h"
#include "engine/gui/Fader.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using korvtest::Only;
using korvtest::RecordingWindow;

namespace {

// A fader that goes dark on its first update and is done on its second.
class StepFader final : public TFader {
public:
    void Start() override {
        mStep = 0;
        ++mStarts;
    }
    void Update(float dt) override {
        (void)dt;
        ++mStep;
        if (mStep == 1 && mListener) {
            mListener->OnFaderDark(this);
        } else if (mStep == 2 && mListener) {
            mListener->OnFaderDone(this);
        }
    }
    int mStep = 0;
    int mStarts = 0;
};

class OpenCloseListener final : public TMyWindowListener {
public:
    void OnWindowOpened(TMyWindow* w) override { mLog.push_back("opened " + w->mName); }
    void OnWindowClosed(TMyWindow* w) override { mLog.push_back("closed " + w->mName); }
    std::vector<std::string> mLog;
};

class WindowManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        mManager = TMyWindowManager::Get();
        mFader = new StepFader();
        mManager->AddFader(mFader);
    }
    void TearDown() override {
        TMyWindowManager::Destroy();
        TMessageManager::Destroy();
    }

    RecordingWindow* Make(const std::string& name, int x, int y, int w, int h,
                          TMyWindow* parent = nullptr) {
        auto* win = new RecordingWindow(&mLog, name, parent);
        win->SetRect4(x, y, w, h);
        return win;
    }
    void Event(int32_t type, int32_t param, int32_t x, int32_t y) {
        TMyEvent e;
        e.type = type;
        e.param = param;
        e.x = x;
        e.y = y;
        mManager->OnEvent(&e);
    }

    TMyWindowManager* mManager = nullptr;
    StepFader* mFader = nullptr;
    std::vector<std::string> mLog;
};

} // namespace

TEST_F(WindowManagerTest, ModalPopupTakesEveryPointerAndKeyUnlessHiddenDisabledOrTransparent) {
    struct Case {
        const char* what;
        std::function<void(TMyWindow*)> change;
        bool modal;
    } cases[] = {
        {"visible enabled pop-up", [](TMyWindow*) {}, true},
        {"disabled pop-up", [](TMyWindow* p) { p->mDisabled = true; }, false},
        {"hidden pop-up", [](TMyWindow* p) { p->mVisible = false; }, false},
        {"transparent pop-up", [](TMyWindow* p) { p->mAlpha = 0.0f; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mLog.clear();
        RecordingWindow* screen = Make("screen", 0, 0, 1366, 768);
        RecordingWindow* popup = Make("popup", 500, 300, 200, 100);
        mManager->ShowScreen(screen, true, 0);
        mManager->AddPopup(popup);
        c.change(popup);
        Event(EVENT_LBUTTON_DOWN, 1, 10, 10);
        Event(EVENT_KEY_DOWN, 13, 0, 0);
        if (c.modal) {
            EXPECT_TRUE(Only(mLog, "down").empty());
            EXPECT_EQ(Only(mLog, "key"), (std::vector<std::string>{"popup:key 13"}));
        } else {
            EXPECT_EQ(Only(mLog, "down"), (std::vector<std::string>{"screen:down 10,10 b1"}));
            EXPECT_EQ(Only(mLog, "key"), (std::vector<std::string>{"screen:key 13"}));
        }
        Event(EVENT_LBUTTON_UP, 1, 10, 10);
        delete mManager->RemoveWindow(popup);
        delete mManager->RemoveWindow(screen);
    }
}

TEST_F(WindowManagerTest, PressDragOffAndBackThenReleaseLeavesHoverOnlyWhileOver) {
    RecordingWindow* screen = Make("screen", 0, 0, 1366, 768);
    RecordingWindow* button = Make("button", 100, 100, 50, 50, screen);
    mManager->ShowScreen(screen, false, 0);
    std::vector<bool> hoverAtRelease;
    button->mAction = [&](RecordingWindow* w, const std::string& e) {
        if (e == "up") {
            hoverAtRelease.push_back(w->mHover);
        }
    };
    Event(EVENT_MOUSE_MOVE, 0, 110, 110);
    Event(EVENT_LBUTTON_DOWN, 1, 110, 110);
    Event(EVENT_MOUSE_MOVE, 1, 300, 300); // off
    EXPECT_FALSE(button->mHover);
    Event(EVENT_MOUSE_MOVE, 1, 120, 120); // back on
    EXPECT_TRUE(button->mHover);
    Event(EVENT_LBUTTON_UP, 1, 120, 120);

    Event(EVENT_LBUTTON_DOWN, 1, 110, 110);
    Event(EVENT_MOUSE_MOVE, 1, 300, 300);
    Event(EVENT_LBUTTON_UP, 1, 300, 300); // released off the button
    EXPECT_EQ(hoverAtRelease, (std::vector<bool>{true, false}));
    // Drags and releases arrive local to the pressed window, wherever the pointer is.
    EXPECT_EQ(Only(mLog, "button:drag"),
              (std::vector<std::string>{"button:drag 200,200 b1", "button:drag 20,20 b1",
                                        "button:drag 200,200 b1"}));
    EXPECT_EQ(Only(mLog, "button:up"),
              (std::vector<std::string>{"button:up 20,20 b1", "button:up 200,200 b1"}));
    EXPECT_EQ(mManager->GetPressed(), nullptr);
}

// A button the system reports up though its release never came is held no
// more: the window pressed hears once that its press is over, moves after it
// are plain moves (no drag), hover follows the pointer again, and the release
// that comes late reaches no window. Letting go of a button not held changes
// nothing: the press of the other goes on.
TEST_F(WindowManagerTest, AButtonLetGoUnseenEndsThePressWithoutARelease) {
    RecordingWindow* screen = Make("screen", 0, 0, 1366, 768);
    RecordingWindow* button = Make("button", 100, 100, 50, 50, screen);
    mManager->ShowScreen(screen, false, 0);
    Event(EVENT_MOUSE_MOVE, 0, 10, 10);
    Event(EVENT_LBUTTON_DOWN, 1, 10, 10);
    mManager->LetGo(2);
    EXPECT_EQ(mManager->GetPressed(), screen);
    Event(EVENT_MOUSE_MOVE, 0, 12, 12);
    EXPECT_EQ(Only(mLog, "screen:drag"), (std::vector<std::string>{"screen:drag 12,12 b1"}))
        << "a button not held was let go";
    EXPECT_TRUE(Only(mLog, "screen:lost").empty()) << "a press still held was called lost";
    mManager->LetGo(1);
    EXPECT_EQ(mManager->GetPressed(), nullptr);
    EXPECT_EQ(Only(mLog, "screen:lost"), (std::vector<std::string>{"screen:lost"}));
    mManager->LetGo(1);
    EXPECT_EQ(Only(mLog, "screen:lost").size(), 1u) << "the press was lost twice";
    mLog.clear();
    Event(EVENT_MOUSE_MOVE, 0, 110, 110);
    Event(EVENT_LBUTTON_UP, 1, 110, 110);
    EXPECT_TRUE(Only(mLog, "screen:drag").empty()) << "a move after the press drags";
    EXPECT_TRUE(Only(mLog, "screen:up").empty()) << "the late release reached the press's window";
    EXPECT_TRUE(button->mHover) << "hover stays with the window pressed";
    EXPECT_EQ(Only(mLog, "button:move"), (std::vector<std::string>{"button:move 10,10 b0"}));
}

// The pointer found at a place the windows did not follow it to (the
// game's pause kept its moves from them): hover goes where a move there
// would leave it, and a held press is never dragged there. While a press is
// held only its window keeps hover, and only while the pointer is over it;
// without one, hover follows the pointer as on any move.
TEST_F(WindowManagerTest, APointerFoundElsewhereMovesHoverButDragsNothing) {
    RecordingWindow* screen = Make("screen", 0, 0, 1366, 768);
    RecordingWindow* button = Make("button", 100, 100, 50, 50, screen);
    RecordingWindow* other = Make("other", 300, 100, 50, 50, screen);
    mManager->ShowScreen(screen, false, 0);
    Event(EVENT_MOUSE_MOVE, 0, 110, 110);
    Event(EVENT_LBUTTON_DOWN, 1, 110, 110);
    const struct {
        int x;
        int y;
        TMyWindow* hovered;
    } held[] = {{120, 120, button}, {310, 110, nullptr}, {20, 20, nullptr}, {115, 115, button}};
    for (const auto& at : held) {
        SCOPED_TRACE(std::to_string(at.x) + "," + std::to_string(at.y));
        mManager->FindPointer(at.x, at.y);
        EXPECT_EQ(mManager->GetHovered(), at.hovered);
        EXPECT_EQ(button->mHover, at.hovered == button);
        EXPECT_FALSE(other->mHover) << "a window not pressed took hover during the press";
        EXPECT_EQ(mManager->GetPressed(), button) << "the press was lost";
        EXPECT_EQ(mManager->GetLastPointerX(), at.x);
    }
    EXPECT_TRUE(Only(mLog, "button:drag").empty()) << "the press was dragged";
    EXPECT_TRUE(Only(mLog, "screen:drag").empty()) << "the press was dragged";
    EXPECT_EQ(Only(mLog, "button:leave").size(), 1u);
    Event(EVENT_LBUTTON_UP, 1, 115, 115);
    EXPECT_EQ(Only(mLog, "button:up"), (std::vector<std::string>{"button:up 15,15 b1"}));

    mManager->FindPointer(320, 120);
    EXPECT_EQ(mManager->GetHovered(), other) << "without a press hover follows the pointer";
    EXPECT_FALSE(button->mHover);
}

// A press on another window while one is held takes the release from the
// first, which hears that its press is over; a second press on the window
// already pressed (a chord) is that window's own, and it hears nothing. A
// window closed by the news is not pressed.
TEST_F(WindowManagerTest, APressOnAnotherWindowEndsTheHeldOnesPress) {
    RecordingWindow* screen = Make("screen", 0, 0, 1366, 768);
    RecordingWindow* a = Make("a", 0, 0, 50, 50, screen);
    RecordingWindow* b = Make("b", 100, 0, 50, 50, screen);
    mManager->ShowScreen(screen, false, 0);
    Event(EVENT_LBUTTON_DOWN, 1, 10, 10);
    Event(EVENT_RBUTTON, 1, 20, 20);
    EXPECT_TRUE(Only(mLog, "a:lost").empty()) << "a chord on the same window was called lost";
    EXPECT_EQ(Only(mLog, "a:down").size(), 2u);
    Event(EVENT_RBUTTON, 0, 20, 20);
    Event(EVENT_LBUTTON_DOWN, 1, 10, 10);
    mLog.clear();
    Event(EVENT_LBUTTON_DOWN, 1, 110, 10);
    EXPECT_EQ(Only(mLog, "a:"), (std::vector<std::string>{"a:lost"}));
    EXPECT_EQ(Only(mLog, "b:down"), (std::vector<std::string>{"b:down 10,10 b1"}));
    EXPECT_EQ(mManager->GetPressed(), b);

    // The window that loses its press asks for the removal of the one the
    // new press lands on: nothing is pressed, and the press reaches no window.
    a->mAction = [b](RecordingWindow*, const std::string& event) {
        if (event == "lost") {
            b->RequestRemove();
        }
    };
    Event(EVENT_LBUTTON_UP, 1, 110, 10);
    Event(EVENT_LBUTTON_DOWN, 1, 10, 10);
    mLog.clear();
    Event(EVENT_LBUTTON_DOWN, 1, 110, 10);
    EXPECT_EQ(Only(mLog, "a:lost"), (std::vector<std::string>{"a:lost"}));
    EXPECT_TRUE(Only(mLog, "b:down").empty()) << "a window asked to go took the press";
    EXPECT_NE(mManager->GetPressed(), b);
}

TEST_F(WindowManagerTest, DuringADragOtherWindowsLoseHoverAtOnceAndHoverReturnsAfterRelease) {
    RecordingWindow* screen = Make("screen", 0, 0, 1366, 768);
    RecordingWindow* a = Make("a", 0, 0, 50, 50, screen);
    RecordingWindow* b = Make("b", 100, 0, 50, 50, screen);
    mManager->ShowScreen(screen, false, 0);
    Event(EVENT_LBUTTON_DOWN, 1, 10, 10);
    Event(EVENT_MOUSE_MOVE, 1, 110, 10);
    EXPECT_EQ(Only(mLog, "b:"),
              (std::vector<std::string>{"b:show", "b:enter", "b:move 10,10 b1", "b:leave"}));
    EXPECT_FALSE(b->mHover);
    EXPECT_NE(mManager->GetHovered(), b);
    Event(EVENT_LBUTTON_UP, 1, 110, 10);
    EXPECT_EQ(mManager->GetHovered(), b);
    EXPECT_TRUE(b->mHover);
    (void)a;
}

TEST_F(WindowManagerTest, DelayedPopupShowsWhenItsDelayIsOverThenIsOpened) {
    OpenCloseListener listener;
    RecordingWindow* popup = Make("late", 0, 0, 10, 10);
    popup->SetListener(&listener);
    popup->mShowDelay = 1.5f;
    mManager->AddPopup(popup);
    EXPECT_EQ(mManager->GetDelayedPopups().size(), 1u);
    for (int i = 0; i < 5; ++i) {
        mManager->Update(0.25f);
    }
    EXPECT_TRUE(mManager->GetPopups().empty());
    EXPECT_TRUE(listener.mLog.empty());
    mManager->Update(0.25f);
    EXPECT_EQ(mManager->GetPopups(), (std::vector<TMyWindow*>{popup}));
    EXPECT_TRUE(mManager->GetDelayedPopups().empty());
    EXPECT_EQ(listener.mLog, (std::vector<std::string>{"opened late"}));
    EXPECT_EQ(Only(mLog, "show"), (std::vector<std::string>{"late:show"}));
}

TEST_F(WindowManagerTest, FadedScreenChangeSwapsAtFullCoverAndDeletesTheOwnedOldScreen) {
    RecordingWindow* old = Make("old", 0, 0, 10, 10);
    old->mOwned = true;
    mManager->ShowScreen(old, false, 0);
    RecordingWindow* next = Make("next", 0, 0, 10, 10);
    TWindowWatch oldWatch(old);

    mManager->ShowScreen(next, true, 1);
    EXPECT_EQ(mManager->GetScreens(), (std::vector<TMyWindow*>{old}));
    EXPECT_TRUE(old->mVisible);
    EXPECT_EQ(mManager->GetCurrentFader(), mFader);

    mManager->Update(0.016f); // the fader reports full cover
    EXPECT_EQ(mManager->GetScreens(), (std::vector<TMyWindow*>{next}));
    EXPECT_FALSE(oldWatch.Alive());
    EXPECT_EQ(Only(mLog, "next:show").size(), 1u);
    mManager->Update(0.016f);
    EXPECT_EQ(mManager->GetCurrentFader(), nullptr);
}

TEST_F(WindowManagerTest, ScreenChangeWithoutFaderKeepsTheOldScreenAlive) {
    OpenCloseListener listener;
    RecordingWindow* old = Make("old", 0, 0, 10, 10);
    old->mOwned = true;
    old->SetListener(&listener);
    mManager->ShowScreen(old, false, 0);
    RecordingWindow* next = Make("next", 0, 0, 10, 10);
    next->SetListener(&listener);
    mManager->ShowScreen(next, true, 0);
    EXPECT_EQ(mManager->GetScreens(), (std::vector<TMyWindow*>{next}));
    EXPECT_TRUE(old->mVisible); // neither hidden nor deleted: its owner keeps it
    EXPECT_EQ(listener.mLog, (std::vector<std::string>{"opened old", "closed old", "opened next"}));
    mManager->ShowScreen(next, false, 0); // already a screen
    EXPECT_EQ(mManager->GetScreens().size(), 1u);
    delete old;
}

TEST_F(WindowManagerTest, TwoPopupsClosingInOneUpdateAreBothRemovedAndOwnedOnesDeleted) {
    RecordingWindow* a = Make("a", 0, 0, 10, 10);
    RecordingWindow* b = Make("b", 0, 0, 10, 10);
    a->mOwned = true;
    mManager->AddPopup(a);
    mManager->AddPopup(b);
    TWindowWatch watchA(a);
    a->mClosed = true;
    b->mClosed = true;
    mManager->Update(0.016f);
    EXPECT_TRUE(mManager->GetPopups().empty());
    EXPECT_FALSE(watchA.Alive());
    EXPECT_FALSE(b->mVisible); // hidden, not deleted: not owned
    EXPECT_EQ(Only(mLog, "update"), (std::vector<std::string>{"a:update", "b:update"}));
    delete b;
}

TEST_F(WindowManagerTest, AClosingHoveredWindowLeavesNoHoveredPointer) {
    RecordingWindow* screen = Make("screen", 0, 0, 100, 100);
    screen->mOwned = true;
    mManager->ShowScreen(screen, false, 0);
    Event(EVENT_MOUSE_MOVE, 0, 5, 5);
    ASSERT_EQ(mManager->GetHovered(), screen);
    screen->mClosed = true;
    mManager->Update(0.016f);
    EXPECT_EQ(mManager->GetHovered(), nullptr);
    Event(EVENT_MOUSE_MOVE, 0, 6, 6);
    EXPECT_EQ(mManager->GetHovered(), nullptr);
}

// A pointer that has left the window rests on nothing until it moves in
// again: the hovered window is left and the last position forgotten. A
// press held as it leaves keeps its window, which gets the release.
TEST_F(WindowManagerTest, APointerThatLeftTheWindowRestsOnNothingUntilItMovesIn) {
    RecordingWindow* screen = Make("screen", 0, 0, 1366, 768);
    RecordingWindow* button = Make("button", 100, 100, 50, 50, screen);
    mManager->ShowScreen(screen, false, 0);
    Event(EVENT_MOUSE_MOVE, 0, 110, 110);
    ASSERT_EQ(mManager->GetHovered(), button);
    Event(EVENT_MOUSE_LEAVE, 0, 0, 0);
    EXPECT_EQ(mManager->GetHovered(), nullptr);
    EXPECT_FALSE(button->mHover);
    EXPECT_EQ(Only(mLog, "button:leave"), (std::vector<std::string>{"button:leave"}));
    EXPECT_EQ(mManager->GetLastPointerX(), -1);
    EXPECT_EQ(mManager->GetLastPointerY(), -1);
    mManager->Update(0.016f);
    EXPECT_EQ(mManager->GetHovered(), nullptr);
    Event(EVENT_MOUSE_MOVE, 0, 120, 120);
    EXPECT_EQ(mManager->GetHovered(), button);
    EXPECT_TRUE(button->mHover);
    EXPECT_EQ(mManager->GetLastPointerX(), 120);

    Event(EVENT_LBUTTON_DOWN, 1, 120, 120);
    Event(EVENT_MOUSE_LEAVE, 0, 0, 0);
    EXPECT_FALSE(button->mHover);
    EXPECT_EQ(mManager->GetPressed(), button);
    Event(EVENT_LBUTTON_UP, 1, 1500, 120);
    EXPECT_EQ(Only(mLog, "button:up "), (std::vector<std::string>{"button:up 1400,20 b1"}));
    EXPECT_EQ(mManager->GetPressed(), nullptr);
}

TEST_F(WindowManagerTest, RightButtonPairsAndStrayLeftRelease) {
    RecordingWindow* screen = Make("screen", 0, 0, 100, 100);
    mManager->ShowScreen(screen, false, 0);
    Event(EVENT_RBUTTON, 1, 5, 5);
    Event(EVENT_MOUSE_MOVE, 0, 6, 6);
    EXPECT_EQ(Only(mLog, "drag"), (std::vector<std::string>{"screen:drag 6,6 b2"}));
    Event(EVENT_LBUTTON_UP, 1, 5, 5); // only the right button is held: dropped
    EXPECT_TRUE(Only(mLog, "up").empty());
    EXPECT_EQ(mManager->GetPressed(), screen);
    Event(EVENT_RBUTTON, 0, 5, 5);
    Event(EVENT_RBUTTON, 7, 5, 5); // neither down nor up
    EXPECT_EQ(Only(mLog, "down"), (std::vector<std::string>{"screen:down 5,5 b2"}));
    EXPECT_EQ(Only(mLog, "up"), (std::vector<std::string>{"screen:up 5,5 b2"}));
    EXPECT_EQ(mManager->GetPressed(), nullptr);
}

TEST_F(WindowManagerTest, ReleaseReachesAWindowTwoLevelsDeepInItsOwnCoordinates) {
    RecordingWindow* screen = Make("screen", 100, 100, 500, 500);
    RecordingWindow* panel = Make("panel", 50, 50, 200, 200, screen);
    RecordingWindow* leaf = Make("leaf", 10, 10, 20, 20, panel);
    mManager->ShowScreen(screen, false, 0);
    Event(EVENT_LBUTTON_DOWN, 1, 165, 165);
    Event(EVENT_LBUTTON_UP, 1, 400, 20);
    EXPECT_EQ(Only(mLog, "leaf:"),
              (std::vector<std::string>{"leaf:show", "leaf:down 5,5 b1", "leaf:up 240,-140 b1"}));
    (void)leaf;
}

TEST_F(WindowManagerTest, OldScreenClosingDuringTheFadeIsNotTouchedAtFullCover) {
    RecordingWindow* old = Make("old", 0, 0, 10, 10);
    old->mOwned = true;
    mManager->ShowScreen(old, false, 0);
    RecordingWindow* next = Make("next", 0, 0, 10, 10);
    mManager->ShowScreen(next, true, 1);
    old->mClosed = true;
    // The screen pass deletes the closed owned screen; the fader then goes dark.
    mManager->Update(0.016f);
    EXPECT_EQ(mManager->GetScreens(), (std::vector<TMyWindow*>{next}));
    EXPECT_TRUE(next->mVisible);
}

TEST_F(WindowManagerTest, PendingScreenDeletedByItsOwnerDuringTheFadeKeepsTheOldScreen) {
    RecordingWindow* old = Make("old", 0, 0, 10, 10);
    mManager->ShowScreen(old, false, 0);
    RecordingWindow* next = Make("next", 0, 0, 10, 10);
    mManager->ShowScreen(next, true, 1);
    delete next;
    EXPECT_EQ(mManager->GetPendingScreen(), nullptr);
    mManager->Update(0.016f);
    EXPECT_EQ(mManager->GetScreens(), (std::vector<TMyWindow*>{old}));
    EXPECT_TRUE(old->mVisible);
}

TEST_F(WindowManagerTest, SecondFadedChangeReplacesThePendingScreenWithoutLeaking) {
    korvtest::LogCapture capture;
    RecordingWindow* first = Make("first", 0, 0, 10, 10);
    first->mOwned = true;
    RecordingWindow* second = Make("second", 0, 0, 10, 10);
    second->mOwned = true;
    TWindowWatch firstWatch(first);
    mManager->ShowScreen(first, true, 1);
    mManager->ShowScreen(second, true, 1);
    EXPECT_FALSE(firstWatch.Alive());
    EXPECT_EQ(mManager->GetPendingScreen(), second);
    EXPECT_EQ(mFader->mStarts, 1); // the running fade carries on
    EXPECT_TRUE(capture.Contains("replaces"));
    mManager->Update(0.016f);
    EXPECT_EQ(mManager->GetScreens(), (std::vector<TMyWindow*>{second}));
}

TEST_F(WindowManagerTest, FaderIndexPastTheListSwapsAtOnceAndLogs) {
    korvtest::LogCapture capture;
    RecordingWindow* screen = Make("screen", 0, 0, 10, 10);
    mManager->ShowScreen(screen, true, 5);
    EXPECT_EQ(mManager->GetScreens(), (std::vector<TMyWindow*>{screen}));
    EXPECT_EQ(mManager->GetCurrentFader(), nullptr);
    EXPECT_TRUE(capture.Contains("no fader 5"));
}

TEST_F(WindowManagerTest, WindowsThatCloseOrRemoveThemselvesInsideCallbacks) {
    RecordingWindow* screen = Make("screen", 0, 0, 1366, 768);
    mManager->ShowScreen(screen, false, 0);

    // A pop-up that takes itself out and asks for its deletion from its press handler.
    RecordingWindow* dialog = Make("dialog", 100, 100, 100, 100);
    dialog->mAction = [this](RecordingWindow* w, const std::string& e) {
        if (e == "down") {
            mManager->DeleteLater(mManager->RemoveWindow(w));
        }
    };
    mManager->AddPopup(dialog);
    Event(EVENT_MOUSE_MOVE, 0, 150, 150);
    Event(EVENT_LBUTTON_DOWN, 1, 150, 150);
    EXPECT_TRUE(mManager->GetPopups().empty());
    EXPECT_EQ(mManager->GetPressed(), nullptr);
    EXPECT_EQ(mManager->GetHovered(), nullptr);
    Event(EVENT_MOUSE_MOVE, 1, 160, 160);
    Event(EVENT_LBUTTON_UP, 1, 160, 160);
    EXPECT_EQ(mManager->GetHovered(), screen);

    // A pop-up that closes itself and opens another during the update: the new
    // one is updated in the same pass; one that wipes every pop-up while it
    // runs is deleted only after the pass.
    RecordingWindow* opener = Make("opener", 0, 0, 10, 10);
    opener->mOwned = true;
    RecordingWindow* opened = Make("opened", 0, 0, 10, 10);
    opened->mOwned = true;
    opener->mAction = [this, opened](RecordingWindow* w, const std::string& e) {
        if (e == "update") {
            w->mClosed = true;
            mManager->AddPopup(opened);
        }
    };
    opened->mAction = [this](RecordingWindow* w, const std::string& e) {
        if (e == "update") {
            mManager->DeletePopups();
            w->mName = "still-alive-in-its-update";
        }
    };
    mManager->AddPopup(opener);
    TWindowWatch openerWatch(opener);
    TWindowWatch openedWatch(opened);
    mManager->Update(0.016f);
    EXPECT_FALSE(openerWatch.Alive());
    EXPECT_FALSE(openedWatch.Alive());
    EXPECT_TRUE(mManager->GetPopups().empty());
    EXPECT_EQ(Only(mLog, "update").size(), 3u); // screen, opener, opened

    // A screen whose update asks for the deletion of the screen below it.
    RecordingWindow* top = Make("top", 0, 0, 10, 10);
    top->mAction = [this, screen](RecordingWindow*, const std::string& e) {
        if (e == "update" && mManager->IsWindowAlive(screen)) {
            mManager->DeleteLater(mManager->RemoveWindow(screen));
        }
    };
    mManager->ShowScreen(top, false, 0);
    mManager->Update(0.016f);
    EXPECT_EQ(mManager->GetScreens(), (std::vector<TMyWindow*>{top}));
}

// A click handler asks for the removal of its own window, of a sibling or of
// the whole screen. What it removes is still whole for the rest of the click
// (the handler reads it after asking), is called for nothing after the
// request, is gone from the tree and the manager once the event is handled,
// and is neither hovered, updated nor drawn afterwards.
TEST_F(WindowManagerTest, AWindowRemovedFromAClickHandlerGoesWhenTheEventIsHandled) {
    struct Case {
        const char* what;
        const char* removed; // the window whose removal the click asks for
        std::vector<std::string> screenChildrenAfter;
        bool screenStays;
    } cases[] = {
        {"the clicked window itself", "clicked", {"left", "right"}, true},
        {"a sibling of the clicked window", "right", {"left", "clicked"}, true},
        {"the screen under the click", "screen", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mLog.clear();
        RecordingWindow* screen = Make("screen", 0, 0, 1366, 768);
        RecordingWindow* left = Make("left", 0, 0, 100, 100, screen);
        RecordingWindow* clicked = Make("clicked", 100, 0, 100, 100, screen);
        RecordingWindow* right = Make("right", 200, 0, 100, 100, screen);
        mManager->ShowScreen(screen, false, 0);
        RecordingWindow* byName[] = {screen, left, clicked, right};
        RecordingWindow* removed = nullptr;
        for (RecordingWindow* w : byName) {
            if (w->mName == c.removed) {
                removed = w;
            }
        }
        ASSERT_NE(removed, nullptr);
        const TWindowWatch watch(removed);
        size_t logAtRequest = 0;
        std::string nameAfterRequest;
        clicked->mAction = [&](RecordingWindow*, const std::string& e) {
            if (e == "up") {
                removed->RequestRemove();
                logAtRequest = mLog.size();
                nameAfterRequest = removed->mName; // still whole inside the call
            }
        };

        Event(EVENT_MOUSE_MOVE, 0, 150, 50);
        Event(EVENT_LBUTTON_DOWN, 1, 150, 50);
        ASSERT_TRUE(watch.Alive());
        Event(EVENT_LBUTTON_UP, 1, 150, 50);

        EXPECT_EQ(nameAfterRequest, c.removed);
        EXPECT_FALSE(watch.Alive());
        for (size_t i = logAtRequest; i < mLog.size(); ++i) {
            EXPECT_NE(mLog[i].rfind(std::string(c.removed) + ":", 0), 0u)
                << "called after its removal was asked for: " << mLog[i];
        }
        EXPECT_EQ(mManager->GetHovered() == nullptr, !c.screenStays);
        EXPECT_EQ(mManager->GetPressed(), nullptr);
        if (!c.screenStays) {
            EXPECT_TRUE(mManager->GetScreens().empty());
            continue;
        }
        std::vector<std::string> names;
        for (TMyWindow* child : screen->GetChildren()) {
            names.push_back(child->mName);
        }
        EXPECT_EQ(names, c.screenChildrenAfter);
        // Where the clicked window was, the pointer now lies over what is left.
        EXPECT_EQ(mManager->GetHovered(), c.removed == std::string("clicked") ? screen : clicked);
        mLog.clear();
        mManager->Update(0.016f);
        screen->Draw();
        for (const std::string& line : mLog) {
            EXPECT_NE(line.rfind(std::string(c.removed) + ":", 0), 0u) << line;
        }
        EXPECT_EQ(Only(mLog, "update").size(), 3u); // the screen and the two left
        mManager->DeleteLater(mManager->RemoveWindow(screen));
    }
}

// Outside any window call nothing is running that could still reach the
// window: a removal asked for there happens at once, as does DeleteLater.
TEST_F(WindowManagerTest, RemovalOutsideAnyWindowCallIsImmediate) {
    RecordingWindow* screen = Make("screen", 0, 0, 1366, 768);
    RecordingWindow* child = Make("child", 10, 10, 20, 20, screen);
    RecordingWindow* sibling = Make("sibling", 40, 10, 20, 20, screen);
    RecordingWindow* popup = Make("popup", 100, 100, 100, 100);
    mManager->ShowScreen(screen, false, 0);
    mManager->AddPopup(popup);
    mManager->UpdateHover(15, 15);
    ASSERT_EQ(mManager->GetHovered(), nullptr); // the pop-up is modal

    const TWindowWatch childWatch(child), popupWatch(popup);
    child->RequestRemove();
    EXPECT_FALSE(childWatch.Alive());
    EXPECT_EQ(screen->GetChildren(), (std::vector<TMyWindow*>{sibling}));

    mManager->DeleteLater(popup);
    EXPECT_FALSE(popupWatch.Alive());
    EXPECT_TRUE(mManager->GetPopups().empty());
    mManager->UpdateHover(45, 15);
    EXPECT_EQ(mManager->GetHovered(), sibling);
    mManager->DeleteLater(nullptr); // ignored
    EXPECT_EQ(mManager->GetScreens(), (std::vector<TMyWindow*>{screen}));
}

// A window taken back into the manager after its removal was asked for is
// deleted all the same: the request stands, it is not shown half-dead.
TEST_F(WindowManagerTest, ARemovalRequestStandsEvenIfTheWindowIsListedAgain) {
    RecordingWindow* screen = Make("screen", 0, 0, 1366, 768);
    RecordingWindow* dialog = Make("dialog", 100, 100, 100, 100);
    dialog->mOwned = true;
    mManager->ShowScreen(screen, false, 0);
    mManager->AddPopup(dialog);
    const TWindowWatch watch(dialog);
    dialog->mAction = [this](RecordingWindow* w, const std::string& e) {
        if (e == "update") {
            w->RequestRemove();
            mManager->AddPopup(w);
        }
    };
    mManager->Update(0.016f);
    EXPECT_FALSE(watch.Alive());
    EXPECT_TRUE(mManager->GetPopups().empty());
}

TEST_F(WindowManagerTest, EventTranslationTable) {
    RecordingWindow* screen = Make("screen", 0, 0, 100, 100);
    mManager->ShowScreen(screen, false, 0);
    struct Case {
        int32_t type;
        int32_t param;
        const char* expected;
    } cases[] = {
        {EVENT_LBUTTON_DOWN, 1, "screen:down 1,2 b1"},
        {EVENT_LBUTTON_UP, 1, "screen:up 1,2 b1"},
        {EVENT_RBUTTON, 1, "screen:down 1,2 b2"},
        {EVENT_RBUTTON, 0, "screen:up 1,2 b2"},
        {EVENT_KEY_DOWN, 27, "screen:key 27"},
        {EVENT_TEXT_INPUT, 0x44A, "screen:text 1098"},
        {EVENT_MOUSE_LEAVE, 0, "screen:leave"}, // the pointer left the window
        {EVENT_FOCUS, 0, ""},
        {EVENT_QUIT, 0, ""},
    };
    for (const Case& c : cases) {
        mLog.clear();
        Event(c.type, c.param, 1, 2);
        std::vector<std::string> expected;
        if (*c.expected) {
            expected.push_back(c.expected);
        }
        std::vector<std::string> got;
        for (const std::string& line : mLog) {
            if (line.find("enter") == std::string::npos && line.find("move") == std::string::npos) {
                got.push_back(line);
            }
        }
        EXPECT_EQ(got, expected) << "type " << c.type << " param " << c.param;
    }
}

TEST_F(WindowManagerTest, PausedWindowsAreNotUpdated) {
    RecordingWindow* screen = Make("screen", 0, 0, 10, 10);
    RecordingWindow* popup = Make("popup", 0, 0, 10, 10);
    mManager->ShowScreen(screen, false, 0);
    mManager->AddPopup(popup);
    mManager->SetAllPaused(true);
    mManager->Update(0.016f);
    EXPECT_TRUE(Only(mLog, "update").empty());
    EXPECT_TRUE(screen->IsPaused());
    EXPECT_TRUE(popup->IsPaused());
    mManager->SetAllPaused(false);
    mManager->Update(0.016f);
    EXPECT_EQ(Only(mLog, "update").size(), 2u);
}

TEST_F(WindowManagerTest, LookupsRemovalAndShutdownOwnership) {
    OpenCloseListener listener;
    RecordingWindow* screen = Make("screen", 0, 0, 10, 10);
    screen->mId = WINDOW_ID_MAIN_MENU;
    RecordingWindow* pause = Make("pause", 0, 0, 10, 10);
    pause->mId = WINDOW_ID_PAUSE;
    pause->SetListener(&listener);
    RecordingWindow* waitingOwned = Make("waiting", 0, 0, 10, 10);
    waitingOwned->mShowDelay = 5.0f;
    waitingOwned->mOwned = true;
    RecordingWindow* waitingKept = Make("kept", 0, 0, 10, 10);
    waitingKept->mShowDelay = 5.0f;
    mManager->ShowScreen(screen, false, 0);
    mManager->AddPopup(pause);
    mManager->AddPopup(waitingOwned);
    mManager->AddPopup(waitingKept);
    mManager->AddPopup(nullptr);
    EXPECT_EQ(mManager->FindWindowById(WINDOW_ID_PAUSE), pause);
    EXPECT_EQ(mManager->FindWindowById(12345), nullptr);
    EXPECT_EQ(mManager->RemoveWindowById(WINDOW_ID_PAUSE), pause);
    EXPECT_EQ(listener.mLog, (std::vector<std::string>{"opened pause", "closed pause"}));
    EXPECT_EQ(mManager->RemoveWindowById(WINDOW_ID_PAUSE), nullptr);
    EXPECT_EQ(mManager->RemoveWindow(pause), pause); // in no list: untouched
    EXPECT_TRUE(mManager->IsWindowAlive(screen));
    EXPECT_FALSE(mManager->IsWindowAlive(waitingKept));
    mManager->BringPopupToTop(pause);
    EXPECT_EQ(mManager->GetPopups().back(), pause);

    TWindowWatch screenWatch(screen), pauseWatch(pause), ownedWatch(waitingOwned),
        keptWatch(waitingKept);
    TMyWindowManager::Destroy();
    EXPECT_FALSE(screenWatch.Alive());
    EXPECT_FALSE(pauseWatch.Alive());
    EXPECT_FALSE(ownedWatch.Alive());
    EXPECT_TRUE(keptWatch.Alive());
    delete waitingKept;
    mManager = TMyWindowManager::Get();
}

// While the game is paused nothing behind the pause box runs, and whatever
// comes meanwhile is paused like what was there: a pop-up goes under the
// box, paused; a screen shown at once is paused; a fade holds where it is
// (the screen it brings comes after the return) and lies under the box; a
// pop-up's show delay waits. After the return all goes on as with no pause.
TEST_F(WindowManagerTest, WhilePausedWhatComesIsPausedUnderThePauseBoxAndNothingRuns) {
    RecordingWindow* screen = Make("screen", 0, 0, 100, 100);
    screen->mOwned = true;
    mManager->ShowScreen(screen, false, 0);
    RecordingWindow* next = Make("next", 0, 0, 100, 100);
    mManager->ShowScreen(next, true, 1);
    mManager->SetAllPaused(true);
    RecordingWindow* box = Make("box", 0, 0, 100, 100);
    box->mRunsWhilePaused = true;
    mManager->AddPopup(box);
    EXPECT_FALSE(box->IsPaused()) << "the pause box was paused";

    RecordingWindow* help = Make("help", 0, 0, 100, 100);
    mManager->AddPopup(help);
    RecordingWindow* tip = Make("tip", 0, 0, 100, 100);
    tip->mShowDelay = 0.02f;
    mManager->AddPopup(tip);
    RecordingWindow* card = Make("card", 0, 0, 100, 100);
    mManager->BringPopupToTop(card);
    RecordingWindow* shown = Make("shown", 0, 0, 100, 100);
    mManager->ShowScreen(shown, false, 0);
    mLog.clear();
    for (int i = 0; i < 10; ++i) {
        mManager->Update(0.016f);
    }
    EXPECT_EQ(mManager->GetPopups(), (std::vector<TMyWindow*>{help, card, box}))
        << "a pop-up came over the pause box";
    EXPECT_EQ(mManager->GetTopPopup(), box);
    EXPECT_TRUE(help->IsPaused());
    EXPECT_TRUE(card->IsPaused());
    EXPECT_TRUE(shown->IsPaused());
    EXPECT_EQ(mManager->GetDelayedPopups(), (std::vector<TMyWindow*>{tip}))
        << "a show delay ran out under the pause box";
    EXPECT_EQ(mFader->mStep, 0) << "the fade ran under the pause box";
    EXPECT_EQ(mManager->GetPendingScreen(), next);
    std::vector<std::string> updates = Only(mLog, "update");
    EXPECT_EQ(updates, std::vector<std::string>(10, "box:update")) << "only the box runs";

    mLog.clear();
    mManager->Draw();
    EXPECT_EQ(mLog.back(), "box:draw@0,0a100") << "something was drawn over the pause box";

    mManager->SetAllPaused(false);
    for (TMyWindow* w : std::initializer_list<TMyWindow*>{help, card, shown}) {
        EXPECT_FALSE(w->IsPaused()) << w->mName << " stayed paused";
    }
    mManager->Update(0.016f);
    mManager->Update(0.016f);
    EXPECT_EQ(mManager->GetScreens().back(), next) << "the fade did not bring its screen";
    EXPECT_EQ(mManager->GetDelayedPopups(), std::vector<TMyWindow*>{});
    EXPECT_EQ(mManager->GetPopups().back(), tip) << "the delayed pop-up did not come";
}

// Carried off the pressed window under the pause box, a press is left as a
// move off it would leave it, and coming back gives it no hover until the
// return; held still, it keeps its hover. Once the pause is over the box,
// still flying out, is looked through, so both ways back find the same
// window under the pointer.
TEST_F(WindowManagerTest, APressCarriedOffUnderThePauseBoxIsLeftAsAMoveOffWouldLeaveIt) {
    RecordingWindow* screen = Make("screen", 0, 0, 1366, 768);
    RecordingWindow* button = Make("button", 100, 100, 50, 50, screen);
    mManager->ShowScreen(screen, false, 0);
    Event(EVENT_MOUSE_MOVE, 0, 110, 110);
    Event(EVENT_LBUTTON_DOWN, 1, 110, 110);
    mManager->SetAllPaused(true);
    RecordingWindow* box = Make("box", 0, 0, 1366, 768);
    box->mRunsWhilePaused = true;
    mManager->AddPopup(box);

    mManager->TracePointer(120, 120);
    EXPECT_TRUE(button->mHover) << "a move over the pressed window left it";
    mManager->TracePointer(400, 400);
    EXPECT_FALSE(button->mHover) << "carried off, the press kept its hover";
    EXPECT_EQ(Only(mLog, "button:leave").size(), 1u);
    mManager->TracePointer(120, 120);
    EXPECT_FALSE(button->mHover) << "coming back under the box gave hover back";
    EXPECT_TRUE(Only(mLog, "button:drag").empty()) << "the press was dragged under the box";
    EXPECT_EQ(mManager->GetPressed(), button);

    mManager->SetAllPaused(false);
    EXPECT_EQ(mManager->GetTopPopup(), nullptr) << "the pause box still takes the pointer";
    mManager->FindPointer(120, 120);
    EXPECT_EQ(mManager->GetHovered(), button) << "the box flying out hid the button";
}
