#include "engine/gui/TutorialWindow.h"
#include "tests/mosaic/LayoutTestSupport.h"
#include "tests/screens/BoardTestSupport.h"

#include <algorithm>
#include <cstdlib>
#include <string>

using boardtest::BoardFixture;

namespace {

class BoardTipsTest : public BoardFixture {
protected:
    // Opens the first secret sub-board of the tide pool (first city, third level).
    MosaicLayout_t* OpenSecret() {
        TUserInfo::Instance()->GetCurrentProgress().mLevel = 2;
        OpenBoard();
        return OpenNextSecret();
    }

    // Paints and opens the first chained cell still closed on the board.
    MosaicLayout_t* OpenNextSecret() {
        MosaicLayout_t* layout = Layout();
        for (int r = 0; r < layout->mRows; ++r) {
            for (int c = 0; c < layout->mColumns; ++c) {
                MosaicItem_t* cell = layout->GetItem(c, r);
                if (cell->mSecretState != 1) {
                    continue;
                }
                for (int k = 0; k < layout->GetColorCount(); ++k) {
                    if (layout->GetColorRecord(k)->mColor == cell->mSolution) {
                        ClickWindow(Board()->mHud.mColourImages.at(static_cast<size_t>(k)));
                    }
                }
                ClickCell(c, r);
                if (!layout->mOpenSecret) {
                    ClickCell(c, r);
                }
                Step(0.5f); // the fly-in into the pocket
                return layout->mOpenSecret;
            }
        }
        return nullptr;
    }
};

// The first secret ever: the stroke that opened it left a tip of its own up,
// over which "TipLogicMode" cannot show a second later; a click beside the
// sub-board would still close it. Once that tip is read "TipLogicMode"
// comes, and while it is read a click beside the sub-board does not close
// it; that click reads it, and "TipClickToCloseBoard" follows 0.3 s later
// with outside clicks closing again. A hint then points into the sub-board.
TEST_F(BoardTipsTest, TheFirstSecretTeachesAndHintsTargetIt) {
    mGuiHost.mAnswerEveryPair.reset(); // no tip seen yet
    MosaicLayout_t* secret = OpenSecret();
    ASSERT_NE(secret, nullptr);
    EXPECT_TRUE(secret->mIsSecret);
    EXPECT_EQ(Board()->GetWorkingLayout(), secret);
    EXPECT_EQ(TUserInfo::Instance()->mSecretsOpened, 1);
    TMyTutorialWindow* tip = TMyTutorialWindow::Peek();
    ASSERT_NE(tip, nullptr);
    ASSERT_TRUE(tip->mVisible);
    ASSERT_NE(tip->GetCurrentKey(), "TipLogicMode");
    Step(0.6f);
    EXPECT_NE(tip->GetCurrentKey(), "TipLogicMode");
    EXPECT_TRUE(Layout()->mCloseSecretOnOutsideClick) << "held by a tip that is not shown";

    ClickWindow(tip);
    ASSERT_TRUE(StepUntil(
        [tip] {
            return tip->mVisible && tip->mAlpha > 0.0f && tip->GetCurrentKey() == "TipLogicMode";
        },
        1.0f));
    EXPECT_FALSE(Layout()->mCloseSecretOnOutsideClick) << "TipLogicMode is up";
    Click(1300, 400);
    EXPECT_EQ(Layout()->mOpenSecret, secret);
    EXPECT_TRUE(mGuiHost.HasProfilePair("IHelpShown", "TipLogicMode"));
    EXPECT_TRUE(Layout()->mCloseSecretOnOutsideClick);
    Step(0.35f);
    EXPECT_EQ(tip->GetCurrentKey(), "TipClickToCloseBoard");
    EXPECT_TRUE(tip->mVisible);

    ASSERT_TRUE(Board()->mHud.mHintButton);
    Board()->OnButtonClick(kRoomWindowId, nullptr, 1, Board()->mHud.mHintButton);
    EXPECT_EQ(Board()->mHintsUsed, 1);
    EXPECT_FALSE(secret->mHintCells.empty()) << "the hint was taken from the sub-board";
    EXPECT_TRUE(Layout()->mHintCells.empty());
}

// The first secret's tip falls due while the tip the opening stroke brought
// is up, and by the time that one goes the secret was closed by the click
// that read it, or solved, or the level started again: the secret's tip
// stays away and a click beside a secret closes it.
class WaitingSecretTipTest : public BoardTipsTest, public testing::WithParamInterface<int> {};

enum { kClosedBeside, kSolved, kRestarted };
const char* const kWaitingCaseNames[] = {"ClosedBeside", "Solved", "Restarted"};

TEST_P(WaitingSecretTipTest, TheSecretTipGoesWithItsSecret) {
    mGuiHost.mAnswerEveryPair.reset(); // no tip seen yet
    MosaicLayout_t* secret = OpenSecret();
    ASSERT_NE(secret, nullptr);
    TMyTutorialWindow* tip = TMyTutorialWindow::Peek();
    ASSERT_NE(tip, nullptr);
    Step(0.6f); // past the second after the opening
    ASSERT_TRUE(tip->mVisible);
    ASSERT_NE(tip->GetCurrentKey(), "TipLogicMode");

    switch (GetParam()) {
    case kClosedBeside:
        Click(1300, 400);
        EXPECT_EQ(Layout()->mOpenSecret, nullptr);
        break;
    case kSolved:
        // Read on its box, the tip goes at the next update; the secret is
        // solved before the secret's tip, 0.3 s later, would come.
        ClickWindow(tip);
        Step(0.05f);
        SolveByPicture(secret);
        ASSERT_TRUE(secret->mSolved);
        break;
    case kRestarted:
        OpenOrRestartBoard();
        ClickWindow(tip);
        break;
    default:
        FAIL();
    }
    Step(1.0f);
    EXPECT_NE(tip->GetCurrentKey(), "TipLogicMode");
    EXPECT_FALSE(mGuiHost.HasProfilePair("IHelpShown", "TipLogicMode"));
    EXPECT_EQ(Layout()->mOpenSecret, nullptr);
    EXPECT_TRUE(Layout()->mCloseSecretOnOutsideClick);
}

INSTANTIATE_TEST_SUITE_P(BeforeTheOtherTipGoes, WaitingSecretTipTest,
                         testing::Values(kClosedBeside, kSolved, kRestarted),
                         [](const testing::TestParamInfo<int>& row) {
                             return std::string(kWaitingCaseNames[row.param]);
                         });

// A solved secret closes half a second after the stroke that solved it, with
// "puzzledone"; its cell is done and the HUD shows the main board's colours.
TEST_F(BoardTipsTest, ASolvedSecretClosesAfterHalfASecond) {
    MosaicLayout_t* secret = OpenSecret();
    ASSERT_NE(secret, nullptr);
    MosaicItem_t* parent = secret->mParentItem;
    ASSERT_NE(parent, nullptr);
    SolveByPicture(secret);
    EXPECT_TRUE(secret->IsSolved());
    EXPECT_EQ(Layout()->mOpenSecret, secret) << "still open right after the stroke";
    EXPECT_EQ(CountSound("puzzledone"), 0);
    Step(0.6f);
    EXPECT_EQ(Layout()->mOpenSecret, nullptr);
    EXPECT_EQ(CountSound("puzzledone"), 1);
    EXPECT_EQ(parent->mSecretState, 2);
    int shown = 0;
    for (TMyImage* image : Board()->mHud.mColourImages) {
        shown += image->mVisible ? 1 : 0;
    }
    EXPECT_EQ(shown, Layout()->GetColorCount());
    EXPECT_FALSE(Board()->mLevelDone);
}

// Only secret boards count as opened: the main board coming back after a
// solved secret is none. So a player who solves the first secret meets the
// second with its Skip button and the tip that points at it.
TEST_F(BoardTipsTest, TheSecondSecretBringsTheSkipTipAfterTheFirstWasSolved) {
    TUserInfo::Instance()->AddPair("IHelpShown", "TipLogicMode");
    MosaicLayout_t* first = OpenSecret();
    ASSERT_NE(first, nullptr);
    SolveByPicture(first);
    ASSERT_TRUE(first->IsSolved());
    Step(0.6f);
    ASSERT_EQ(Layout()->mOpenSecret, nullptr);
    ASSERT_EQ(first->mParentItem->mSecretState, 2);
    EXPECT_EQ(TUserInfo::Instance()->mSecretsOpened, 1);
    EXPECT_FALSE(Board()->mHud.mSkipSecretButton->mVisible);

    // Every tip seen but the skip tip, which the tutorial window must show.
    mGuiHost.mAnswerEveryPair.reset();
    mGuiHost.mPairs = {"IHelpShown=TipChainCell", "IHelpShown=TipHint",
                       "IHelpShown=TipChangeTileset", "IHelpShown=TipLogicMode",
                       "IHelpShown=TipClickToCloseBoard"};
    MosaicLayout_t* second = OpenNextSecret();
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second, first);
    EXPECT_EQ(TUserInfo::Instance()->mSecretsOpened, 2);
    EXPECT_TRUE(Board()->mHud.mSkipSecretButton->mVisible);
    Step(0.6f);
    TMyTutorialWindow* tip = TMyTutorialWindow::Peek();
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(tip->mVisible);
    EXPECT_EQ(tip->GetCurrentKey(), "TipSecretSkip");
}

// A player who never got "TipClickToCloseBoard" (the click that read the
// first secret's tip solved it) meets it over the second secret, and the
// skip tip after it. A tip that speaks of the secret goes unread when the
// secret is solved under it.
TEST_F(BoardTipsTest, TheCloseTipNeverSeenComesBeforeTheSkipTipAndBothGoWithTheirSecret) {
    TUserInfo::Instance()->AddPair("IHelpShown", "TipLogicMode");
    MosaicLayout_t* first = OpenSecret();
    ASSERT_NE(first, nullptr);
    SolveByPicture(first);
    Step(0.6f);
    ASSERT_EQ(Layout()->mOpenSecret, nullptr);

    mGuiHost.mAnswerEveryPair.reset();
    mGuiHost.mPairs = {"IHelpShown=TipChainCell", "IHelpShown=TipHint",
                       "IHelpShown=TipChangeTileset", "IHelpShown=TipLogicMode"};
    MosaicLayout_t* second = OpenNextSecret();
    ASSERT_NE(second, nullptr);
    TMyTutorialWindow* tip = TMyTutorialWindow::Peek();
    ASSERT_NE(tip, nullptr);
    ASSERT_TRUE(StepUntil(
        [tip] {
            return tip->mVisible && tip->mAlpha > 0.0f &&
                   tip->GetCurrentKey() == "TipClickToCloseBoard";
        },
        1.5f));
    ClickWindow(tip);
    EXPECT_TRUE(mGuiHost.HasProfilePair("IHelpShown", "TipClickToCloseBoard"));
    ASSERT_TRUE(StepUntil(
        [tip] {
            return tip->mVisible && tip->mAlpha > 0.0f && tip->GetCurrentKey() == "TipSecretSkip";
        },
        1.5f));
    EXPECT_EQ(Layout()->mOpenSecret, second);

    // Solved at the secret itself: a click through the window manager would
    // land on the tip and read it.
    layouttest::PaintPicture(*second);
    ASSERT_TRUE(second->mSolved);
    EXPECT_EQ(tip->GetState(), FLY_STATE_FLYING_OUT) << "the skip tip stayed over a solved secret";
    Step(0.6f);
    EXPECT_EQ(Layout()->mOpenSecret, nullptr);
    EXPECT_FALSE(mGuiHost.HasProfilePair("IHelpShown", "TipSecretSkip"));
}

// A player whose profile was kept while the main board's return after a
// solved secret still counted as an opened secret holds a count past 2 and
// may never have seen the skip tip: the next secret brings it, and it is
// marked as seen. Counts as such profiles hold them, loaded from the file.
class ReturningPlayerSkipTipTest : public BoardTipsTest, public testing::WithParamInterface<int> {};

TEST_P(ReturningPlayerSkipTipTest, TheNextSecretBringsTheSkipTipOnce) {
    const int saved = GetParam();
    TUserInfo* user = TUserInfo::Instance();
    user->mSecretsOpened = saved;
    for (const char* seen :
         {"TipChainCell", "TipHint", "TipChangeTileset", "TipLogicMode", "TipClickToCloseBoard"}) {
        user->AddPair("IHelpShown", seen);
    }
    ASSERT_TRUE(TSettings::Instance()->SaveCurrentUser());
    user->Reset();
    ASSERT_TRUE(TSettings::Instance()->LoadCurrentUser());
    ASSERT_EQ(user->mSecretsOpened, saved);
    ASSERT_FALSE(user->HasPair("IHelpShown", "TipSecretSkip"));
    // The tutorial window asks the profile through its host.
    mGuiHost.mAnswerEveryPair.reset();
    mGuiHost.mPairs.clear();
    for (const auto& pair : user->GetPairs()) {
        mGuiHost.mPairs.push_back(pair.first + "=" + pair.second);
    }

    MosaicLayout_t* secret = OpenSecret();
    ASSERT_NE(secret, nullptr);
    EXPECT_EQ(user->mSecretsOpened, saved + 1);
    EXPECT_TRUE(Board()->mHud.mSkipSecretButton->mVisible);
    ASSERT_TRUE(StepUntil(
        [] {
            TMyTutorialWindow* tip = TMyTutorialWindow::Peek();
            return tip && tip->mVisible && tip->mAlpha > 0.0f &&
                   tip->GetCurrentKey() == "TipSecretSkip";
        },
        2.0f));
    // Read and dismissed on the tip's own box: seen for good.
    Step(0.6f);
    ClickWindow(TMyTutorialWindow::Peek());
    EXPECT_NE(std::find(mGuiHost.mPairs.begin(), mGuiHost.mPairs.end(), "IHelpShown=TipSecretSkip"),
              mGuiHost.mPairs.end());
}

INSTANTIATE_TEST_SUITE_P(SavedCounts, ReturningPlayerSkipTipTest, testing::Values(1, 3, 7));

// An opening secret board is drawn through the zoom its pocket effector
// drives, starting small at its cell; once it has landed it is drawn as is.
TEST_F(BoardTipsTest, AnOpeningSecretZoomsFromItsCell) {
    // Secret cells are drawn with rand(): a fixed seed keeps the cell, and so
    // the way its zoom has come after two updates, whatever ran before.
    std::srand(1);
    TUserInfo::Instance()->GetCurrentProgress().mLevel = 2; // the tide pool
    OpenBoard();
    MosaicLayout_t* layout = Layout();
    float x = 0.0f;
    float y = 0.0f;
    float scale = 0.0f;
    EXPECT_FALSE(TBoardMahjong::GetZoomTransform(layout, x, y, scale));
    for (const auto& secret : layout->GetSecrets()) {
        MosaicItem_t* cell = secret->mParentItem;
        ASSERT_NE(cell, nullptr);
        layout->mOpenSecret = secret.get();
        secret->ShowInPocket();
        Step(0.02f, 0.01f);
        ASSERT_TRUE(TBoardMahjong::GetZoomTransform(secret.get(), x, y, scale));
        EXPECT_LT(scale, 0.4f);
        // The secret's first cell starts out at its parent cell.
        MosaicItem_t* first = secret->GetItem(0, 0);
        EXPECT_NEAR(x + static_cast<float>(first->mX) * scale, static_cast<float>(cell->mX),
                    2.0f * static_cast<float>(cell->mW));
        EXPECT_NEAR(y + static_cast<float>(first->mY) * scale, static_cast<float>(cell->mY),
                    2.0f * static_cast<float>(cell->mH));
        Step(0.5f);
        EXPECT_FALSE(TBoardMahjong::GetZoomTransform(secret.get(), x, y, scale)) << "landed";
        layout->mOpenSecret = nullptr;
    }
}

// The help page of a game kind opens once per campaign record, even when the
// level starts again.
TEST_F(BoardTipsTest, TheHelpPageOpensOncePerGameKind) {
    std::vector<int> pages;
    mBoardHost.mHelpPages = &pages;
    OpenBoard();
    Board()->StartLevel(0, 0);
    ASSERT_TRUE(StepUntil([this] { return Board()->mState == BOARD_PLAYING; }, 15.0f));
    Board()->StartLevel(1, 2); // the labyrinth
    ASSERT_TRUE(StepUntil([this] { return Board()->mState == BOARD_PLAYING; }, 15.0f));
    Board()->StartLevel(1, 0); // mystery lands
    ASSERT_TRUE(StepUntil([this] { return Board()->mState == BOARD_PLAYING; }, 15.0f));
    Board()->StartLevel(1, 2);
    ASSERT_TRUE(StepUntil([this] { return Board()->mState == BOARD_PLAYING; }, 15.0f));
    EXPECT_EQ(pages, (std::vector<int>{0, TBoardMahjong::kHelpPageLabyrinth,
                                       TBoardMahjong::kHelpPageMysteryLands}));
    mBoardHost.mHelpPages = nullptr;
}

// The column blink sweeps only once 60 percent of the picture is right, and
// only in the game types that allow it.
TEST_F(BoardTipsTest, TheBlinkWaitsForSixtyPercent) {
    OpenBoard();
    ASSERT_TRUE(Board()->mEffects.mBlinkAllowed);
    Step(3.0f);
    EXPECT_EQ(Board()->mEffects.mBlinkCount, 0);
    SolveByPicture(nullptr, 36);
    ASSERT_GE(Layout()->GetCorrectPercent(), 60);
    ASSERT_TRUE(StepUntil([this] { return Board()->mEffects.mBlinkCount > 0; }, 2.0f));

    TUserInfo::Instance()->GetCurrentProgress().mLevel = 3; // bomb cells: no blink
    Board()->StartLevel(-1, -1);
    ASSERT_TRUE(StepUntil([this] { return Board()->mState == BOARD_PLAYING; }, 15.0f));
    EXPECT_FALSE(Board()->mEffects.mBlinkAllowed);
    SolveByPicture(nullptr, 60);
    Step(3.0f);
    EXPECT_EQ(Board()->mEffects.mBlinkCount, 0);
}

// The tile-group panel hides itself two seconds after it has appeared unless
// the pointer rests on it or on its round button; a picked group goes to the
// profile and the cells.
TEST_F(BoardTipsTest, TheTileGroupPanelHidesUnlessThePointerRests) {
    OpenBoard();
    Event(EVENT_MOUSE_MOVE, 683, 300, 0);
    ClickWindow(Board()->mHud.mTileArrow);
    Event(EVENT_MOUSE_MOVE, 683, 300, 0);
    EXPECT_TRUE(TUserInfo::Instance()->HasPair("IHelpShown", "TipChangeTileset"));
    Step(0.35f);
    EXPECT_EQ(Board()->mHud.mTilePanel.GetAlpha(), 1.0f);
    Step(1.5f);
    EXPECT_EQ(Board()->mHud.mTilePanel.GetAlpha(), 1.0f);
    Step(1.0f);
    EXPECT_EQ(Board()->mHud.mTilePanel.GetAlpha(), 0.0f) << "hidden after two seconds";

    // While the pointer rests on the round button that opened it, the player
    // is still choosing: the panel stays, and goes once the pointer has left.
    ClickWindow(Board()->mHud.mTileArrow);
    Step(3.0f);
    EXPECT_EQ(Board()->mHud.mTilePanel.GetAlpha(), 1.0f) << "the pointer rests on its button";
    Event(EVENT_MOUSE_MOVE, 683, 300, 0);
    Step(2.7f);
    EXPECT_EQ(Board()->mHud.mTilePanel.GetAlpha(), 0.0f) << "hidden after the pointer left";

    ClickWindow(Board()->mHud.mTileArrow);
    Step(0.35f);
    ClickWindow(Board()->mHud.mTileGroupImages.at(1));
    EXPECT_EQ(TUserInfo::Instance()->mTileVariant, 1);
    EXPECT_EQ(Layout()->GetTileGroup(), 1);
    EXPECT_EQ(CountSound("changemosaictileset"), 1);
    Step(4.0f);
    EXPECT_EQ(Board()->mHud.mTilePanel.GetAlpha(), 1.0f) << "the pointer rests on it";
}

// The mix hint shows on hover except in expert mode; after a loss the HUD's
// buttons do nothing.
TEST_F(BoardTipsTest, TheHudAnswersHoverAndIgnoresButtonsAfterALoss) {
    OpenBoard();
    ASSERT_NE(Board()->mHud.mColorMixHint, nullptr);
    TUserInfo::Instance()->mDifficultyMode = TUserInfo::kModeExpert;
    Board()->OnWindowMouseEnter(Board()->mHud.mColorChangeImage);
    EXPECT_FALSE(Board()->mHud.mColorMixHint->mVisible);
    TUserInfo::Instance()->mDifficultyMode = TUserInfo::kModeNormal;
    Board()->OnWindowMouseEnter(Board()->mHud.mColorChangeImage);
    EXPECT_TRUE(Board()->mHud.mColorMixHint->mVisible);
    Board()->OnWindowMouseLeave(Board()->mHud.mColorChangeImage);
    EXPECT_FALSE(Board()->mHud.mColorMixHint->mVisible);

    Board()->mState = BOARD_LOST;
    Board()->OnButtonClick(kRoomWindowId, nullptr, 1, Board()->mHud.mHintButton);
    EXPECT_EQ(Board()->mHintsUsed, 0);
}

// Without a game menu the menu button asks whether to leave; "OK" opens the
// main menu.
TEST_F(BoardTipsTest, TheMenuButtonAsksBeforeLeaving) {
    OpenBoard();
    ClickWindow(Board()->mHud.mMenuButton);
    ASSERT_TRUE(StepUntil(
        [this] {
            auto* box = dynamic_cast<TFlyWindow*>(Find(kLeaveQuestionId));
            return box && box->GetState() == FLY_STATE_SHOWN;
        },
        5.0f));
    const int hints = Board()->mHintsUsed;
    Board()->OnButtonClick(kRoomWindowId, nullptr, 1, Board()->mHud.mHintButton);
    EXPECT_EQ(Board()->mHintsUsed, hints) << "the HUD waits for the answer";
    ClickWindow(Find(kLeaveQuestionId)->FindChildByName("ok"));
    ASSERT_TRUE(StepUntil([this] { return Find(5) != nullptr; }, 5.0f));
}

// New difficulty settings whose limit lies below the mistakes already made
// lose the level at once, without a mistake sound.
TEST_F(BoardTipsTest, StricterSettingsLoseARunningLevelAtOnce) {
    OpenBoard();
    ASSERT_TRUE(MakeMistake());
    ASSERT_TRUE(MakeMistake());
    const int wrong = CountSound("wrongmosaic");
    EXPECT_EQ(Board()->mState, BOARD_PLAYING);
    TBaseRireraVettings settings = TUserInfo::Instance()->GetRireraVettings();
    settings.mMaxErrorsCount = 1;
    settings.mHintRecharge = 12;
    TUserInfo::Instance()->SetRireraVettings(settings);
    EXPECT_EQ(Board()->mState, BOARD_LOST);
    EXPECT_EQ(CountSound("wrongmosaic"), wrong);
    EXPECT_EQ(Board()->mHud.mHintButton->mRechargeTime, 12.0f);
}

} // namespace
