#include "engine/gui/TutorialWindow.h"
#include "engine/core/MessageManager.h"
#include "engine/core/MyEvent.h"
#include "engine/core/ScreenMetrics.h"
#include "engine/gui/Button.h"
#include "engine/gui/SimpleTextImage.h"
#include "engine/gui/UIInfoHolder.h"
#include "engine/gui/UIWindowRecords.h"
#include "engine/gui/WindowManager.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/gui/FakeGuiHost.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/WidgetTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

using Log = std::vector<std::string>;

class HiddenListener final : public TMyTutorialWindowListener {
public:
    void OnTutorialHidden(const std::string& key) override { mKeys.push_back(key); }
    Log mKeys;
};

class ClickListener final : public TMyButtonListener {
public:
    void OnButtonClick(int32_t, TMyWindow*, int32_t id, TMyButton*) override {
        mClicks.push_back(id);
    }
    std::vector<int32_t> mClicks;
};

const char* const kTutorialLayout = R"(<tutorial>
  <object name="window" type="flywindow" w="400" h="200" x="683" y="600" x1="683" y1="900" x2="683" y2="900"
          time="0.4" stay="-1"/>
  <object name="tutorialtext1" type="imagetext" rect="10.10.380.100"/>
  <object name="tutorialtext2" type="imagetext" rect="10.120.200.40"/>
  <object name="skiptutorial" type="button" checkbox="1" x="300" y="140" w="32" h="32"/>
</tutorial>)";

const char* const kSteps = R"(<interface>
  <object name="StepA" type="tutorial" statestr="StepA" text1="TextA" text2="More" x="683" y="384">
    <arrow x="10" y="20" alphamin="0.2" alphamax="1.0" alphatime="0.25" scale="0.8"/>
    <arrow x="30" y="40" cx="-1" cy="-1" scalemin="0.5" scalemax="1.5"/>
  </object>
  <object name="StepB" type="tutorial" statestr="Other" text1="TextB" x="683" y="384"/>
  <object name="Final" type="tutorial" statestr="Final" x="683" y="384" finalize="1"/>
  <object name="Fast" type="tutorial" statestr="Fast" x="683" y="384" hide_fast="1"/>
  <object name="Bare" type="tutorial" statestr="Bare" x="683" y="384" showskipbtn="0" clicktocontinue="0"/>
  <object name="NotATip" type="image"/>
</interface>)";

class TutorialWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        mDesignWidth = 1366;
        mDesignHeight = 768;
        mAssets.Write("ui/tutorial.xml", kTutorialLayout);
        TiXmlDocument doc;
        doc.Parse(kSteps);
        InterfaceLayout.Load(doc.RootElement());
        mManager = TMyWindowManager::Get();
        mBoard = new korvtest::RecordingWindow(&mBoardLog, "board");
        mBoard->SetRect4(0, 0, 1366, 768);
        mBoard->mId = WINDOW_ID_ROOM;
        mBoard->mOwned = true;
        mButton = new TMyButton(mBoard);
        mButton->SetupStateRects(100, 100, 50, 20, 3);
        mButton->mId = 9;
        mButton->mButtonListener = &mClicks;
        mManager->ShowScreen(mBoard, false, 0);
        TMyTutorialWindow::SetTutorialListener(&mHidden);
    }
    void TearDown() override {
        TMyTutorialWindow::Destroy();
        TMyWindowManager::Destroy();
        TMessageManager::Destroy();
        InterfaceLayout.Clear();
    }
    void Event(int32_t type, int32_t x, int32_t y) {
        TMyEvent e;
        e.type = type;
        e.param = type == EVENT_MOUSE_MOVE ? 0 : 1;
        e.x = x;
        e.y = y;
        mManager->OnEvent(&e);
    }
    void Click(int32_t x, int32_t y) {
        Event(EVENT_MOUSE_MOVE, x, y);
        Event(EVENT_LBUTTON_DOWN, x, y);
        Event(EVENT_LBUTTON_UP, x, y);
    }
    void Pump(int frames = 20) {
        for (int i = 0; i < frames; ++i) {
            mManager->Update(0.05f);
        }
    }
    bool Listed() const {
        const auto& popups = mManager->GetPopups();
        return std::find(popups.begin(), popups.end(), TMyTutorialWindow::Peek()) != popups.end();
    }
    int ShowLines(const korvtest::LogCapture& log, const std::string& key) const {
        int n = 0;
        for (const std::string& line : log.Lines()) {
            n += line.find("show tutorial " + key) != std::string::npos ? 1 : 0;
        }
        return n;
    }

    korvtest::FixtureAssets mAssets;
    korvtest::FakeGuiHost mHost;
    HiddenListener mHidden;
    ClickListener mClicks;
    Log mBoardLog;
    TMyWindowManager* mManager = nullptr;
    korvtest::RecordingWindow* mBoard = nullptr;
    TMyButton* mButton = nullptr;
};

} // namespace

TEST_F(TutorialWindowTest, AStepShowsOncePerPlayerAndPassesInputThrough) {
    korvtest::LogCapture log;
    TMyTutorialWindow* tip = TMyTutorialWindow::Get();
    EXPECT_EQ(tip->mId, WINDOW_ID_TUTORIAL);
    EXPECT_FALSE(tip->mOwned);
    EXPECT_FLOAT_EQ(tip->mAlpha, 0.0f);

    EXPECT_TRUE(TMyTutorialWindow::ShowTutorial("StepA", true, -1));
    EXPECT_EQ(ShowLines(log, "StepA"), 1);
    EXPECT_TRUE(Listed());
    EXPECT_EQ(tip->GetTarget(), mBoard);
    EXPECT_EQ(tip->GetCurrentKey(), "StepA");
    ASSERT_NE(tip->GetText1(), nullptr);
    EXPECT_EQ(tip->GetText1()->GetText(), L"TextA");
    EXPECT_EQ(tip->GetArrows().size(), 2u);
    Pump();
    EXPECT_EQ(tip->GetState(), FLY_STATE_SHOWN);
    EXPECT_EQ(tip->mX + tip->mWidth / 2, 683);
    EXPECT_EQ(tip->mY + tip->mHeight / 2, 384);

    // Visible: a second request is ignored, without a log line.
    EXPECT_FALSE(TMyTutorialWindow::ShowTutorial("StepB", true, -1));
    EXPECT_EQ(ShowLines(log, "StepB"), 0);

    // A press and release on a board button behind the pop-up click it and end the step.
    Click(110, 105);
    EXPECT_EQ(mClicks.mClicks, (std::vector<int32_t>{9}));
    EXPECT_EQ(korvtest::Only(mBoardLog, "board:up "), (Log{"board:up 110,105 b1"}));
    EXPECT_TRUE(mHost.HasProfilePair("IHelpShown", "StepA"));
    Pump(1);
    EXPECT_FALSE(Listed());
    EXPECT_EQ(TMyTutorialWindow::Peek(), tip); // removed, never deleted
    EXPECT_EQ(mHidden.mKeys, (Log{"StepA"}));

    // Seen: nothing at all, not even the log line.
    EXPECT_FALSE(TMyTutorialWindow::ShowTutorial("StepA", true, -1));
    EXPECT_EQ(ShowLines(log, "StepA"), 1);
    EXPECT_FALSE(Listed());
}

TEST_F(TutorialWindowTest, AStepMarksItsStateStringNotItsName) {
    TMyTutorialWindow::ShowTutorial("StepB", true, -1);
    Pump();
    Click(1000, 700);
    EXPECT_TRUE(mHost.HasProfilePair("IHelpShown", "Other"));
    Pump(1);
    TMyTutorialWindow::ShowTutorial("StepB", true, -1);
    EXPECT_TRUE(Listed());
}

TEST_F(TutorialWindowTest, SkipBoxClosesAndTheListenerHearsTwice) {
    TMyTutorialWindow* tip = TMyTutorialWindow::Get();
    TMyTutorialWindow::ShowTutorial("StepA", true, -1);
    Pump();
    TMyButton* skip = TMyTutorialWindow::GetSkipBox();
    ASSERT_NE(skip, nullptr);
    EXPECT_TRUE(skip->mVisible);
    EXPECT_TRUE(tip->GetText2()->mVisible);
    int32_t ax = 0, ay = 0;
    skip->GetAbsolutePosition(ax, ay);
    Click(ax + 5, ay + 5);
    EXPECT_TRUE(skip->mChecked);
    EXPECT_EQ(mHidden.mKeys, (Log{"StepA"}));
    EXPECT_EQ(tip->GetResult(), 0);
    Pump(1);
    EXPECT_FALSE(Listed());
    EXPECT_EQ(mHidden.mKeys, (Log{"StepA", "StepA"}));
    EXPECT_TRUE(mClicks.mClicks.empty());
}

TEST_F(TutorialWindowTest, StepFlagsDecideHowItGoes) {
    TMyTutorialWindow* tip = TMyTutorialWindow::Get();

    TMyTutorialWindow::ShowTutorial("Bare", true, -1);
    EXPECT_FALSE(TMyTutorialWindow::GetSkipBox()->mVisible);
    EXPECT_FALSE(tip->GetText2()->mVisible);
    Pump();
    Click(20, 20);
    Pump(1);
    EXPECT_FALSE(Listed());

    // Hide fast: invisible at once but still listed; the next step shows again.
    mHidden.mKeys.clear();
    TMyTutorialWindow::ShowTutorial("Fast", true, -1);
    Pump();
    Click(20, 20);
    EXPECT_EQ(mHidden.mKeys, (Log{"Fast"}));
    Pump(1);
    EXPECT_TRUE(Listed());
    EXPECT_FLOAT_EQ(tip->mAlpha, 0.0f);
    EXPECT_EQ(mManager->GetTopPopup(), nullptr); // the board takes input again
    TMyTutorialWindow::ShowTutorial("StepA", true, -1);
    Pump();
    EXPECT_TRUE(Listed());
    EXPECT_GT(tip->mAlpha, 0.0f);
    EXPECT_EQ(mManager->GetTopPopup(), tip);
    Click(20, 20);
    Pump(1);

    // Finalize: the release closes it (flight out), and it goes at the next update.
    TMyTutorialWindow::ShowTutorial("Final", true, -1);
    EXPECT_TRUE(TMyTutorialWindow::GetSkipBox()->mVisible);
    Pump();
    Click(20, 20);
    EXPECT_EQ(tip->GetState(), FLY_STATE_FLYING_OUT);
    Pump(1);
    EXPECT_FALSE(Listed());

    // A step after a closing one stays up at its place.
    TMyTutorialWindow::ShowTutorial("StepB", true, -1);
    Pump();
    EXPECT_TRUE(Listed());
    EXPECT_EQ(tip->GetState(), FLY_STATE_SHOWN);
    EXPECT_EQ(tip->mY + tip->mHeight / 2, 384);
    Click(20, 20);
    Pump(1);
    EXPECT_FALSE(Listed());
    mHost.mPairs.clear();
    TMyTutorialWindow::ShowTutorial("StepB", true, -1);
    Pump();
    EXPECT_TRUE(Listed());
}

TEST_F(TutorialWindowTest, UnknownOrWrongKindKeysShowABarePopUp) {
    korvtest::LogCapture log;
    TMyTutorialWindow* tip = TMyTutorialWindow::Get();
    TMyTutorialWindow::ShowTutorial("NoSuchTip", true, -1);
    EXPECT_TRUE(Listed());
    EXPECT_TRUE(tip->GetArrows().empty());
    EXPECT_FALSE(TMyTutorialWindow::GetSkipBox()->mVisible);
    Pump();
    Click(20, 20);
    Pump(1);
    TMyTutorialWindow::ShowTutorial("NotATip", true,
                                    12345); // no such target: nothing passes through
    EXPECT_TRUE(log.Contains("ui record NotATip is of kind 16"));
    EXPECT_EQ(tip->GetTarget(), nullptr);
    Pump();
    Click(110, 105);
    EXPECT_TRUE(mClicks.mClicks.empty());
}

TEST_F(TutorialWindowTest, DeletingThePopUpClearsTheSingleton) {
    TMyTutorialWindow::ShowTutorial("StepA", true, -1);
    mManager->DeletePopups();
    EXPECT_EQ(TMyTutorialWindow::Peek(), nullptr);
    EXPECT_EQ(TMyTutorialWindow::GetSkipBox(), nullptr);
    TMyTutorialWindow::ShowTutorial("StepB", true, -1); // made afresh
    EXPECT_TRUE(Listed());
}

TEST(TutorialArrow, PulsesBetweenItsLimits) {
    auto holder = korvtest::ParseLayout(R"(<l><object name="s" type="tutorial">
      <arrow alphamin="0.2" alphamax="1.0" alphatime="0.25" scale="0.8"/>
      <arrow cx="-1" cy="-1" scalemin="0.5" scalemax="1.5" scaletime="0.125"/>
    </object></l>)");
    auto* step = dynamic_cast<TUITutorial*>(holder->FindObject("s"));
    ASSERT_NE(step, nullptr);
    TTutorialArrow a;
    a.ApplyArrow(step->mArrows[0]);
    std::vector<float> alphas{a.mAlphaPulse.GetValue()};
    for (int i = 0; i < 8; ++i) {
        a.Update(0.125f);
        if (i % 2 == 1) {
            alphas.push_back(a.mAlphaPulse.GetValue());
        }
        EXPECT_FLOAT_EQ(a.mScalePulse.GetValue(), 0.8f); // no limits: a steady scale
    }
    const std::vector<float> expected{0.2f, 0.6f, 1.0f, 0.6f, 0.2f};
    ASSERT_EQ(alphas.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(alphas[i], expected[i], 1e-5f) << i;
    }
    a.Update(0.125f);
    EXPECT_NEAR(a.mAlphaPulse.GetValue(), 0.4f, 1e-5f); // and on without end
    EXPECT_TRUE(a.mSprite.mCustomPivot); // cx and cy default to 0: the top-left corner

    TTutorialArrow b;
    b.ApplyArrow(step->mArrows[1]);
    EXPECT_FALSE(b.mSprite.mCustomPivot);
    EXPECT_FLOAT_EQ(b.mAlphaPulse.GetValue(), 1.0f);
    b.Update(0.125f);
    EXPECT_FLOAT_EQ(b.mScalePulse.GetValue(), 1.0f);
    b.Update(0.125f);
    EXPECT_FLOAT_EQ(b.mScalePulse.GetValue(), 1.5f);
}

// A press on the tip's own box ends the step but does not reach the board
// the box covers: the player cannot see what lies under it.
TEST_F(TutorialWindowTest, APressOnTheBoxStaysWithTheTip) {
    TMyTutorialWindow* tip = TMyTutorialWindow::Get();
    TMyTutorialWindow::ShowTutorial("StepA", true, -1);
    Pump();
    ASSERT_EQ(tip->GetState(), FLY_STATE_SHOWN);
    Click(tip->mX + 20, tip->mY + 60);
    EXPECT_TRUE(korvtest::Only(mBoardLog, "board:down ").empty());
    EXPECT_TRUE(korvtest::Only(mBoardLog, "board:up ").empty());
    EXPECT_TRUE(mHost.HasProfilePair("IHelpShown", "StepA"));
    Pump(1);
    EXPECT_FALSE(Listed());
}

// A press and release on the board itself, beside its widgets and the box,
// reach the board once each: the board is both the target and the window
// under the pointer, and a second release would end its stroke twice.
TEST_F(TutorialWindowTest, AReleaseOnTheBoardReachesItOnce) {
    TMyTutorialWindow::ShowTutorial("StepA", true, -1);
    Pump();
    Click(1200, 700);
    EXPECT_EQ(korvtest::Only(mBoardLog, "board:down "), (Log{"board:down 1200,700 b1"}));
    EXPECT_EQ(korvtest::Only(mBoardLog, "board:up "), (Log{"board:up 1200,700 b1"}));
    EXPECT_TRUE(mHost.HasProfilePair("IHelpShown", "StepA"));
}

// A release goes where its press went, wherever it comes: a press beside
// the box released over it reaches the board as one down and one up (the
// board's stroke ends); a press on the box released beside it, over one of
// the board's buttons, stays with the tip: the board gets neither, and the
// button is not clicked. Either release reads the step.
TEST_F(TutorialWindowTest, AReleaseGoesWhereItsPressWent) {
    TMyTutorialWindow* tip = TMyTutorialWindow::Get();
    const struct {
        const char* step;
        bool pressOnTheBox;
        size_t boardGets; // downs, and as many ups
    } rows[] = {{"StepA", false, 1}, {"StepB", true, 0}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.step);
        ASSERT_TRUE(TMyTutorialWindow::ShowTutorial(row.step, true, -1));
        Pump();
        ASSERT_EQ(tip->GetState(), FLY_STATE_SHOWN);
        const int32_t boxX = tip->mX + 20;
        const int32_t boxY = tip->mY + 60;
        const int32_t fromX = row.pressOnTheBox ? boxX : 1200;
        const int32_t fromY = row.pressOnTheBox ? boxY : 700;
        const int32_t toX = row.pressOnTheBox ? 125 : boxX; // the button's middle, or the box
        const int32_t toY = row.pressOnTheBox ? 110 : boxY;
        mBoardLog.clear();
        Event(EVENT_MOUSE_MOVE, fromX, fromY);
        Event(EVENT_LBUTTON_DOWN, fromX, fromY);
        Event(EVENT_MOUSE_MOVE, toX, toY);
        Event(EVENT_LBUTTON_UP, toX, toY);
        EXPECT_EQ(korvtest::Only(mBoardLog, "board:down ").size(), row.boardGets);
        EXPECT_EQ(korvtest::Only(mBoardLog, "board:up ").size(), row.boardGets);
        EXPECT_TRUE(mClicks.mClicks.empty()) << "the button under the release was clicked";
        EXPECT_TRUE(mHost.HasProfilePair("IHelpShown", tip->GetCurrentKey()));
        Pump();
        EXPECT_FALSE(Listed());
    }
}

// A move under a tip reaches the board below once, whether the pointer is
// beside the board's widgets (the board is then both the target and the
// window under the pointer), on one of its buttons, or over the tip's box.
TEST_F(TutorialWindowTest, AMoveUnderATipReachesTheBoardOnce) {
    TMyTutorialWindow* tip = TMyTutorialWindow::Get();
    TMyTutorialWindow::ShowTutorial("StepA", true, -1);
    Pump();
    ASSERT_EQ(tip->GetState(), FLY_STATE_SHOWN);
    const struct {
        const char* where;
        int32_t x;
        int32_t y;
    } points[] = {
        {"beside the widgets", 1200, 700},
        {"on a button", 110, 105},
        {"over the box", tip->mX + 20, tip->mY + 60},
    };
    for (const auto& point : points) {
        SCOPED_TRACE(point.where);
        mBoardLog.clear();
        Event(EVENT_MOUSE_MOVE, point.x, point.y);
        const Log moves = korvtest::Only(mBoardLog, "board:move ");
        ASSERT_EQ(moves.size(), 1u) << ::testing::PrintToString(moves);
        EXPECT_EQ(moves[0].rfind("board:move " + std::to_string(point.x) + "," +
                                     std::to_string(point.y) + " ",
                                 0),
                  0u)
            << moves[0];
    }
}

// Steps asked before the pop-up's first update give way to the last, and the
// one replaced, never seen, tells its listener that it went and stays
// unread, so that nothing waits on it. A step that went already (a fast hide
// told it) is not told twice.
TEST_F(TutorialWindowTest, AStepReplacedBeforeItShowedTellsItsListener) {
    // Fading in as the game's pop-up does: at alpha 0 until its first update.
    std::string fading = kTutorialLayout;
    const std::string stay = "stay=\"-1\"";
    fading.replace(fading.find(stay), stay.size(), stay + " alphatime=\"0.2\"");
    TMyTutorialWindow::Destroy();
    mAssets.Write("ui/tutorial.xml", fading);
    TMyTutorialWindow::SetTutorialListener(&mHidden);
    TMyTutorialWindow* tip = TMyTutorialWindow::Get();
    ASSERT_FLOAT_EQ(tip->mAlpha, 0.0f);
    EXPECT_TRUE(TMyTutorialWindow::ShowTutorial("StepA", true, -1));
    EXPECT_TRUE(mHidden.mKeys.empty());
    EXPECT_TRUE(TMyTutorialWindow::ShowTutorial("StepB", true, -1));
    EXPECT_EQ(mHidden.mKeys, (Log{"StepA"}));
    EXPECT_EQ(tip->GetCurrentKey(), "Other");
    Pump();
    EXPECT_EQ(tip->GetState(), FLY_STATE_SHOWN);
    EXPECT_EQ(tip->GetText1()->GetText(), L"TextB");
    Click(20, 20);
    Pump(1);
    EXPECT_EQ(mHidden.mKeys, (Log{"StepA", "Other"}));
    EXPECT_FALSE(mHost.HasProfilePair("IHelpShown", "StepA"));
    EXPECT_TRUE(mHost.HasProfilePair("IHelpShown", "Other"));

    mHidden.mKeys.clear();
    TMyTutorialWindow::ShowTutorial("Fast", true, -1);
    Pump();
    Click(20, 20);
    EXPECT_EQ(mHidden.mKeys, (Log{"Fast"}));
    EXPECT_TRUE(TMyTutorialWindow::ShowTutorial("StepA", true, -1));
    EXPECT_EQ(mHidden.mKeys, (Log{"Fast"}));
}

// A step withdrawn because what it speaks of has gone flies out unread and
// tells its listener; only the current step is withdrawn. A press on the
// pop-up still held keeps it: that release reads it, as any release does.
TEST_F(TutorialWindowTest, AWithdrawnStepGoesUnreadUnlessThePlayersPressIsOnIt) {
    TMyTutorialWindow* tip = TMyTutorialWindow::Get();
    TMyTutorialWindow::ShowTutorial("Final", true, -1);
    Pump();
    EXPECT_FALSE(tip->Withdraw("Other"));
    EXPECT_TRUE(mHidden.mKeys.empty());
    EXPECT_TRUE(tip->Withdraw("Final"));
    EXPECT_EQ(tip->GetState(), FLY_STATE_FLYING_OUT);
    EXPECT_EQ(mHidden.mKeys, (Log{"Final"}));
    EXPECT_FALSE(tip->Withdraw("Final")) << "withdrawn twice";
    Pump(1);
    EXPECT_FALSE(Listed());
    EXPECT_FALSE(mHost.HasProfilePair("IHelpShown", "Final"));

    // Shown again later, as it was never read.
    EXPECT_TRUE(TMyTutorialWindow::ShowTutorial("Final", true, -1));
    Pump();
    Event(EVENT_MOUSE_MOVE, 1200, 700);
    Event(EVENT_LBUTTON_DOWN, 1200, 700);
    EXPECT_FALSE(tip->Withdraw("Final"));
    EXPECT_TRUE(Listed());
    Event(EVENT_LBUTTON_UP, 1200, 700);
    EXPECT_TRUE(mHost.HasProfilePair("IHelpShown", "Final"));
    EXPECT_FALSE(tip->Withdraw("Final")) << "a step read is not withdrawn";
}
