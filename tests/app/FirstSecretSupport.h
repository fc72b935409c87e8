// A new player's first secret board in the whole game, on The Tide Pool:
// the level played up to its first secret, the crab, opened under the hint
// tip, for the tests of the tips over a secret and of the clicks beside it.
#pragma once

#include "engine/gui/TutorialWindow.h"
#include "engine/scene/ObjectRecords.h"
#include "game/mosaic/BoardMahjong.h"
#include "game/mosaic/MosaicItem.h"
#include "game/mosaic/MosaicLayout.h"
#include "game/screens/UserInfo.h"
#include "tests/app/LevelPlaySupport.h"
#include "tests/mosaic/LayoutTestSupport.h"

#include <gtest/gtest.h>

namespace korvtest {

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
        Click(kBesideTheBoardX, kBesideTheBoardY);
        EXPECT_EQ(mLayout->mOpenSecret, mCrab) << "a click beside closed the crab under its tip";
        EXPECT_TRUE(Seen("TipLogicMode"));
        EXPECT_FALSE(TipShown("TipLogicMode"));
    }

    // From the hint tip over the crab: the hint tip read on its box, the
    // secret's tip read beside the crab, and "TipClickToCloseBoard" up.
    void BringTheCloseTip() {
        DismissTip();
        ReadTheSecretTipBesideTheCrab();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(StepUntil([]() { return TipShown("TipClickToCloseBoard"); }, 60));
        ASSERT_EQ(mLayout->mOpenSecret, mCrab);
    }

    // Every cell of the open crab painted but one, stroke by stroke at the
    // crab itself and in no time: painted by pointer, the clicks would read
    // the tips the test waits for. The cell left is returned, its colour
    // current.
    MosaicItem_t* PaintTheCrabButOne() {
        const int lastRecord = mCrab->GetColorCount() - 1;
        MosaicItem_t* last =
            lastRecord < 0
                ? nullptr
                : layouttest::CellToPaint(*mCrab, mCrab->GetColorRecord(lastRecord)->mColor);
        if (!last) {
            ADD_FAILURE() << "the crab has no cells left to paint";
            return nullptr;
        }
        layouttest::PaintPicture(*mCrab, last);
        mCrab->SetCurrentColor(TMosaicColorRef{lastRecord + 1, 0});
        EXPECT_EQ(last->mColor, 0);
        EXPECT_FALSE(mCrab->IsSolved());
        return last;
    }

    // The crab solved under a tip, or by a stroke held while one came: it
    // closes, and the secret's tip due (`key`: "TipLogicMode" or
    // "TipClickToCloseBoard") stays away unread while no secret is open. The
    // shell, the next secret opened, shows it.
    void ExpectTheTipWaitsForTheShell(const std::string& key) {
        ASSERT_TRUE(StepUntil([this]() { return mLayout->mOpenSecret == nullptr; }, 120));
        EXPECT_EQ(mChained->mSecretState, 2) << "the crab closed unsolved";
        ASSERT_TRUE(StepUntil([]() { return TipGone(); }, 60))
            << "the secret's tip stays over the main board";
        Steps(120);
        EXPECT_TRUE(TipGone()) << "a secret's tip came over no secret";
        EXPECT_FALSE(Seen(key.c_str()));
        EXPECT_FALSE(Seen("TipClickToCloseBoard"));

        MosaicLayout_t* shell = OpenSecret(1);
        ASSERT_NE(shell, nullptr);
        if (key == "TipLogicMode") {
            ASSERT_TRUE(StepUntil([]() { return TipShown("TipLogicMode"); }, 120))
                << "the secret's tip did not come with the next secret";
            Click(kBesideTheBoardX, kBesideTheBoardY);
            EXPECT_EQ(mLayout->mOpenSecret, shell) << "a click beside closed it under its tip";
            EXPECT_TRUE(Seen("TipLogicMode"));
        }
        ASSERT_TRUE(StepUntil([]() { return TipShown("TipClickToCloseBoard"); }, 120))
            << "the close tip did not come with the next secret";
        EXPECT_EQ(mLayout->mOpenSecret, shell);
        Click(kBesideTheBoardX, kBesideTheBoardY);
        EXPECT_EQ(mLayout->mOpenSecret, nullptr);
        EXPECT_TRUE(Seen("TipClickToCloseBoard"));
        ExpectKeptAsRead();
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

} // namespace korvtest
