// A new player's first secret board in the whole game, on The Tide Pool: a
// level left with a secret's tip due takes the tip with it, unread, and the
// tip comes over the secret opened again.
#include "tests/app/FirstSecretSupport.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using korvtest::FirstSecretTipTest;

// The level left by the game menu while a secret's tip is due, its timer held
// by the menu: "TipLogicMode" (the hint tip read by the click on the menu
// button), the close tip (the secret's tip read so) or the skip tip (the
// shell, the second secret, just opened). No secret's tip comes over the menu,
// on the way out, over the map or the main menu; it stays unread, in the
// profile read again too, and comes over the crab opened again.
enum class DueTip { Logic, Close, Skip };
enum class LeaveBy { Map, MainMenu };

struct LeaveCase {
    DueTip due;
    LeaveBy by;
};

const char* const kDueKeys[] = {"TipLogicMode", "TipClickToCloseBoard", "TipSecretSkip"};

std::string Name(const LeaveCase& row) {
    return std::string(kDueKeys[static_cast<int>(row.due)]) +
           (row.by == LeaveBy::Map ? "ThenMap" : "ThenMainMenu");
}

void PrintTo(const LeaveCase& row, std::ostream* os) {
    *os << Name(row);
}

class LeaveWithATipDueTest : public FirstSecretTipTest,
                             public testing::WithParamInterface<LeaveCase> {
protected:
    // One of the secret's tips is up.
    static bool SecretTipUp() {
        TMyTutorialWindow* tip = TMyTutorialWindow::Peek();
        if (!tip || !tip->mVisible || tip->mAlpha == 0.0f) {
            return false;
        }
        for (const char* key : kDueKeys) {
            if (tip->GetCurrentKey() == key) {
                return true;
            }
        }
        return false;
    }
    // Frames stepped until the condition holds, none with a secret's tip up.
    void StepWithNoSecretTipUntil(const std::function<bool()>& condition, int frames,
                                  const char* where) {
        for (int i = 0; i < frames && !condition(); ++i) {
            Step();
            ASSERT_FALSE(SecretTipUp()) << "a secret's tip came " << where;
        }
        ASSERT_TRUE(condition()) << where;
    }
    void StepWithNoSecretTipFor(int frames, const char* where) {
        for (int i = 0; i < frames; ++i) {
            Step();
            ASSERT_FALSE(SecretTipUp()) << "a secret's tip came " << where;
        }
    }
};

TEST_P(LeaveWithATipDueTest, TheDueTipWaitsUnreadForTheCrabOpenedAgain) {
    const LeaveCase row = GetParam();
    const char* key = kDueKeys[static_cast<int>(row.due)];
    OpenTheCrabUnderTheHintTip();
    ASSERT_FALSE(HasFatalFailure());
    TBoardMahjong* board = Board();
    if (row.due != DueTip::Logic) {
        DismissTip();
        ASSERT_TRUE(StepUntil([]() { return TipShown("TipLogicMode"); }, 120));
    }
    if (row.due == DueTip::Skip) {
        // The secret's tip read beside the crab, the close tip beside it too,
        // which closes the crab; then the shell, the second secret opened.
        Click(kBesideTheBoardX, kBesideTheBoardY);
        ASSERT_TRUE(StepUntil([]() { return TipShown("TipClickToCloseBoard"); }, 60));
        Click(kBesideTheBoardX, kBesideTheBoardY);
        ASSERT_EQ(mLayout->mOpenSecret, nullptr);
        ASSERT_TRUE(StepUntil([]() { return TipGone(); }, 60));
        MosaicItem_t* shell = SecretCell(1);
        ASSERT_NE(shell, nullptr);
        // Opened without the steps of its flight: the skip tip is due half a
        // second after.
        PickColour(mLayout, shell->mSolution);
        ClickCell(shell);
        ASSERT_EQ(shell->mColor, shell->mSolution);
        DismissTip();
        ClickCell(shell);
        ASSERT_NE(mLayout->mOpenSecret, nullptr);
        ASSERT_GE(TUserInfo::Instance()->mSecretsOpened, 2);
    }
    ASSERT_FALSE(TipShown(key)) << "the tip came before the menu";
    MosaicLayout_t* open = mLayout->mOpenSecret;
    ASSERT_NE(open, nullptr);

    // The tip up, if any, is read by this click; the next is due.
    Click(board->mHud.mMenuButton);
    ASSERT_TRUE(StepUntil([]() { return ShownDialog(WINDOW_ID_GAME_MENU) != nullptr; }));
    StepWithNoSecretTipFor(90, "over the game menu");
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(mLayout->mOpenSecret, open);

    if (row.by == LeaveBy::Map) {
        Click(ChildWithId(ShownDialog(WINDOW_ID_GAME_MENU), 9));
        StepWithNoSecretTipUntil([]() { return ScreenShown(WINDOW_ID_MAP); }, 2000,
                                 "on the way to the map");
        ASSERT_FALSE(HasFatalFailure());
        StepWithNoSecretTipFor(150, "over the map");
    } else {
        Click(ChildWithId(ShownDialog(WINDOW_ID_GAME_MENU), 3));
        StepWithNoSecretTipUntil([]() { return ShownDialog(WINDOW_ID_QUIT_GAME) != nullptr; }, 600,
                                 "over the question");
        ASSERT_FALSE(HasFatalFailure());
        Click(ChildWithId(ShownDialog(WINDOW_ID_QUIT_GAME), 1));
        StepWithNoSecretTipUntil([]() { return ScreenShown(WINDOW_ID_MAIN_MENU); }, 2000,
                                 "on the way to the main menu");
        ASSERT_FALSE(HasFatalFailure());
        StepWithNoSecretTipFor(150, "over the main menu");
    }
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_FALSE(Seen(key)) << "the tip was read where it did not belong";

    // Closed and started again: still unread, and the secret's first tip
    // unread comes over the crab opened again. The way by the map saved the
    // profile, so that is this one; the main menu read the profile stored
    // before the level, which may lack tips read in it too.
    CloseTheWindow();
    ASSERT_TRUE(StartUp());
    ASSERT_TRUE(SkipSplashesToMainMenu());
    EXPECT_FALSE(Seen(key));
    const char* next = !Seen("TipLogicMode")           ? "TipLogicMode"
                       : !Seen("TipClickToCloseBoard") ? "TipClickToCloseBoard"
                                                       : "TipSecretSkip";
    if (row.by == LeaveBy::Map) {
        EXPECT_STREQ(next, key) << "the tips read before the level was left were lost";
    }
    Click(TopScreen()->FindChildByName("main_play"));
    ASSERT_TRUE(StepUntil([]() { return ScreenShown(WINDOW_ID_MAP); }, 2000));
    Steps(30);
    OpenLevel(2, 5);
    ASSERT_FALSE(HasFatalFailure());
    mLayout = Board()->GetLayout();
    mCrab = mLayout->GetSecrets()[0].get();
    ASSERT_EQ(OpenSecret(0), mCrab);
    // The stroke that opened it may have brought a tip of the main board's
    // (the hint tip, to a profile read before it): read on its box first.
    if (!TipGone() && !SecretTipUp()) {
        DismissTip();
    }
    ASSERT_TRUE(StepUntil([next]() { return TipShown(next); }, 120))
        << next << " did not come over the crab opened again";
    EXPECT_EQ(mLayout->mOpenSecret, mCrab);
}

std::vector<LeaveCase> EveryDueTipAndWayOut() {
    std::vector<LeaveCase> rows;
    for (DueTip due : {DueTip::Logic, DueTip::Close, DueTip::Skip}) {
        for (LeaveBy by : {LeaveBy::Map, LeaveBy::MainMenu}) {
            rows.push_back({due, by});
        }
    }
    return rows;
}

INSTANTIATE_TEST_SUITE_P(FirstSecret, LeaveWithATipDueTest,
                         testing::ValuesIn(EveryDueTipAndWayOut()),
                         [](const testing::TestParamInfo<LeaveCase>& row) {
                             return Name(row.param);
                         });

} // namespace
