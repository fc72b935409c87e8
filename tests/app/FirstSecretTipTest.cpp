// A new player's first secret board in the whole game driven by pointer
// input, on The Tide Pool: the stroke that opens the crab brings the hint
// tip, and the tip that teaches the secret ("TipLogicMode") is due a second
// later while the hint tip is still up. A click beside the crab keeps it open
// only while that tip is really shown: with the hint tip up the click closes
// the crab, and the secret's tip comes once the hint tip has gone with the
// crab still open. Its dismissal brings "TipClickToCloseBoard", and the
// profile keeps every tip read.
#include "engine/gui/TutorialWindow.h"
#include "game/mosaic/BoardMahjong.h"
#include "game/mosaic/MosaicItem.h"
#include "game/mosaic/MosaicLayout.h"
#include "game/screens/UserInfo.h"
#include "tests/app/LevelPlaySupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Beside the open crab, on no control and under no tip's box.
constexpr int kBesideX = 1300;
constexpr int kBesideY = 400;

class FirstSecretTipTest : public korvtest::LevelPlayTest {
protected:
    // A new player on The Tide Pool: the first stroke paints the crab's
    // chained cell and brings the tile-look tip, which is read on its own
    // box; the next click on the cell opens the crab and brings the hint tip.
    // Left a second and a half later, when the secret's tip was due.
    void OpenTheCrabUnderTheHintTip() {
        StartNewPlayerToMap(2, "Tove");
        Steps(120);
        DismissTip();
        OpenLevel(2, 5); // The Tide Pool
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(TipGone());
        mLayout = Board()->GetLayout();
        ASSERT_FALSE(mLayout->GetSecrets().empty());
        mCrab = mLayout->GetSecrets()[0].get();
        mChained = SecretCell(0);
        ASSERT_NE(mChained, nullptr);
        PickColour(mLayout, mChained->mSolution);
        ClickCell(mChained);
        ASSERT_EQ(mChained->mColor, mChained->mSolution);
        ASSERT_EQ(mLayout->mOpenSecret, nullptr);
        ASSERT_TRUE(StepUntil([]() { return TipShown("TipChangeTileset"); }, 300));
        DismissTip();
        ASSERT_TRUE(StepUntil([]() { return TipGone(); }, 120));

        ClickCell(mChained);
        ASSERT_EQ(mLayout->mOpenSecret, mCrab);
        ASSERT_TRUE(StepUntil([]() { return TipShown("TipHint"); }, 300));
        Steps(90);
        ASSERT_EQ(mLayout->mOpenSecret, mCrab);
        ASSERT_TRUE(TipShown("TipHint")) << "the hint tip is read by a click";
    }

    static bool Seen(const char* key) { return TUserInfo::Instance()->HasPair("IHelpShown", key); }

    // The secret's tip up, a click beside the crab: the crab stays open and
    // the tip is read; the next tip follows 0.3 s later.
    void ReadTheSecretTipBesideTheCrab() {
        ASSERT_TRUE(StepUntil([]() { return TipShown("TipLogicMode"); }, 120));
        ASSERT_EQ(mLayout->mOpenSecret, mCrab);
        Click(kBesideX, kBesideY);
        EXPECT_EQ(mLayout->mOpenSecret, mCrab) << "a click beside closed the crab under its tip";
        EXPECT_TRUE(Seen("TipLogicMode"));
        EXPECT_FALSE(TipShown("TipLogicMode"));
    }

    // Closed and started again: every tip read is in the profile read from its file.
    void ExpectKeptAsRead() {
        CloseTheWindow();
        ASSERT_TRUE(StartUp());
        for (const char* key :
             {"TipHint", "TipChangeTileset", "TipLogicMode", "TipClickToCloseBoard"}) {
            EXPECT_TRUE(Seen(key)) << key;
        }
    }

    MosaicLayout_t* mLayout = nullptr;
    MosaicLayout_t* mCrab = nullptr;
    MosaicItem_t* mChained = nullptr;
};

// The hint tip up over the crab: a click beside it closes the crab, as it
// does whenever the secret's tip is not shown, and reads the hint tip. The
// secret's tip then stays away while the crab is closed, and comes with the
// crab opened again, over which a click beside keeps the crab until it is
// read; then "TipClickToCloseBoard", and a click beside closes the crab.
TEST_F(FirstSecretTipTest, AClickBesideClosesTheCrabWhileTheHintTipIsUp) {
    OpenTheCrabUnderTheHintTip();
    ASSERT_FALSE(HasFatalFailure());
    Click(kBesideX, kBesideY);
    EXPECT_EQ(mLayout->mOpenSecret, nullptr) << "the crab held by a tip that is not shown";
    EXPECT_TRUE(Seen("TipHint"));
    ASSERT_TRUE(StepUntil([]() { return TipGone(); }, 120));
    Steps(120);
    EXPECT_TRUE(TipGone()) << "the secret's tip came with no secret open";
    EXPECT_FALSE(Seen("TipLogicMode"));

    ClickCell(mChained);
    ASSERT_EQ(mLayout->mOpenSecret, mCrab);
    ReadTheSecretTipBesideTheCrab();
    ASSERT_TRUE(StepUntil([]() { return TipShown("TipClickToCloseBoard"); }, 60));
    Click(kBesideX, kBesideY);
    EXPECT_EQ(mLayout->mOpenSecret, nullptr);
    EXPECT_TRUE(Seen("TipClickToCloseBoard"));
    ExpectKeptAsRead();
}

// The hint tip read on its own box with the crab left open: the secret's tip
// comes in its place, and a click beside the crab keeps it exactly while
// that tip is shown. After it, a click beside closes the crab at once, or
// once "TipClickToCloseBoard" has come.
struct AfterTheTipCase {
    const char* name;
    bool waitForTheNextTip;
};

class SecretTipAfterTheHintTipTest : public FirstSecretTipTest,
                                     public testing::WithParamInterface<AfterTheTipCase> {};

TEST_P(SecretTipAfterTheHintTipTest, TheSecretTipComesOnceTheHintTipGoes) {
    OpenTheCrabUnderTheHintTip();
    ASSERT_FALSE(HasFatalFailure());
    DismissTip();
    EXPECT_TRUE(Seen("TipHint"));
    EXPECT_EQ(mLayout->mOpenSecret, mCrab);
    ReadTheSecretTipBesideTheCrab();
    ASSERT_FALSE(HasFatalFailure());

    if (GetParam().waitForTheNextTip) {
        ASSERT_TRUE(StepUntil([]() { return TipShown("TipClickToCloseBoard"); }, 60));
    } else {
        ASSERT_TRUE(TipGone());
    }
    Click(kBesideX, kBesideY);
    EXPECT_EQ(mLayout->mOpenSecret, nullptr) << "the crab held after its tip was read";
    // The chain goes on either way.
    ASSERT_TRUE(StepUntil(
        []() { return Seen("TipClickToCloseBoard") || TipShown("TipClickToCloseBoard"); }, 60));
    DismissTip();
    ExpectKeptAsRead();
}

INSTANTIATE_TEST_SUITE_P(BesideTheCrab, SecretTipAfterTheHintTipTest,
                         testing::Values(AfterTheTipCase{"AtOnce", false},
                                         AfterTheTipCase{"AfterTheNextTip", true}),
                         [](const testing::TestParamInfo<AfterTheTipCase>& row) {
                             return std::string(row.param.name);
                         });

} // namespace
