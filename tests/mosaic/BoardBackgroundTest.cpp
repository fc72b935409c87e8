#include "game/mosaic/BoardBackground.h"
#include "tests/graphics/GraphicsTestSupport.h"

#include <gtest/gtest.h>

namespace {

constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kGreen = 0xFF00FF00u;
constexpr uint32_t kBlue = 0xFF0000FFu;
constexpr float kStep = 0.25f; // exact in binary, so clocks add up without drift

class BoardBackgroundTest : public testing::Test {
protected:
    void SetUp() override {
        mAssets.SolidPng("b/red.png", 8, 8, kRed);
        mAssets.SolidPng("b/green.png", 8, 8, kGreen);
        mAssets.SolidPng("b/blue.png", 8, 8, kBlue);
        mAssets.SolidPng("h/one.png", 4, 4, 0xFFFFFFFFu);
        mAssets.SolidPng("h/two.png", 4, 4, 0xFFFFFFFFu);
    }

    void Run(float seconds) {
        for (float t = 0.0f; t < seconds; t += kStep) {
            mBack.Update(kStep);
        }
    }

    korvtest::SoftwareCanvas mCanvas{16, 16};
    korvtest::FixtureAssets mAssets;
    TBoardBackground mBack;
};

TEST_F(BoardBackgroundTest, NothingIsShownBeforeTheFirstShow) {
    EXPECT_EQ(mBack.GetState(), 0);
    EXPECT_FALSE(mBack.HasBothBacks());
    mCanvas.Clear();
    mBack.Draw();
    EXPECT_EQ(mCanvas.CountAll(0xFF000000u), 16 * 16);
}

TEST_F(BoardBackgroundTest, FirstShowPutsItsBackOnScreenAtOnce) {
    mBack.Show("b/red", "h/one");
    EXPECT_EQ(mBack.GetState(), 1);
    EXPECT_FLOAT_EQ(mBack.mBack0.mAlpha, 1.0f);
    EXPECT_FLOAT_EQ(mBack.mBack1.mAlpha, 0.0f);
    EXPECT_FLOAT_EQ(mBack.mHero0.mAlpha, 0.0f);
    EXPECT_FLOAT_EQ(mBack.mHero1.mAlpha, 0.0f);
    EXPECT_FALSE(mBack.HasBothBacks());
    mCanvas.Clear();
    mBack.Draw();
    EXPECT_EQ(mCanvas.At(3, 3), kRed);
    EXPECT_EQ(mCanvas.At(12, 12), 0xFF000000u); // the picture is 8 x 8 from (0, 0)
}

TEST_F(BoardBackgroundTest, SwitchAskedBeforeAnyShowWaitsForIt) {
    mBack.RequestSwitch();
    Run(5.0f);
    EXPECT_TRUE(mBack.IsSwitchRequested());
    EXPECT_EQ(mBack.GetState(), 0);
    mBack.Show("b/red", "");
    mBack.Show("b/green", "");
    mBack.Update(kStep);
    EXPECT_FALSE(mBack.IsSwitchRequested());
    EXPECT_EQ(mBack.GetState(), 3);
    Run(10.0f);
    EXPECT_FLOAT_EQ(mBack.mBack0.mAlpha, 0.0f);
    EXPECT_FLOAT_EQ(mBack.mBack1.mAlpha, 1.0f);
    mCanvas.Clear();
    mBack.Draw();
    EXPECT_EQ(mCanvas.At(3, 3), kGreen);
}

TEST_F(BoardBackgroundTest, SwitchesAlternateBetweenThePairs) {
    mBack.Show("b/red", "");
    const char* backs[] = {"b/green", "b/blue", "b/red", "b/green"};
    const uint32_t shown[] = {kGreen, kBlue, kRed, kGreen};
    int expectedState = 3;
    for (int level = 0; level < 4; ++level) {
        mBack.Show(backs[level], "");
        ASSERT_TRUE(mBack.HasBothBacks());
        mBack.RequestSwitch();
        Run(10.5f);
        EXPECT_EQ(mBack.GetState(), expectedState) << level;
        mCanvas.Clear();
        mBack.Draw();
        EXPECT_EQ(mCanvas.At(3, 3), shown[level]) << level;
        expectedState = expectedState == 3 ? 1 : 3;
    }
}

TEST_F(BoardBackgroundTest, ThirdShowWithoutSwitchReplacesTheShownBack) {
    mBack.Show("b/red", "");
    mBack.Show("b/green", "");
    mBack.Show("b/blue", "");
    EXPECT_EQ(mBack.GetState(), 1);
    EXPECT_EQ(mBack.mBack0.GetImageName(), "b/blue");
    EXPECT_EQ(mBack.mBack1.GetImageName(), "b/green");
    mCanvas.Clear();
    mBack.Draw();
    EXPECT_EQ(mCanvas.At(3, 3), kBlue);
}

// The new pair's hero after a switch at the start of play: it starts 69.5 s
// later (the 60 s mark of a hero clock that restarted at -10 s, less the
// half-second window), is fully in 10 s on, starts to leave 90 s after its
// fade began and is gone 10 s later, once per Show. The update that starts a
// fade also moves it, so each fade ends one step early.
TEST_F(BoardBackgroundTest, HeroFadesInHoldsAndLeavesOnTheBoardsTimes) {
    mBack.Show("b/red", "h/one");
    mBack.Show("b/green", "h/two");
    mBack.mHeroAppearTime = 60.0f;
    mBack.mHeroHoldTime = 90.0f;
    mBack.RequestSwitch();
    mBack.Update(kStep);
    ASSERT_EQ(mBack.GetState(), 3);
    struct Mark {
        float at; // seconds after the switch
        float low;
        float high;
    };
    // A fade moves in the update that starts it.
    const Mark marks[] = {
        {69.25f, 0.0f, 0.0f},     {69.5f, 0.025f, 0.025f}, {79.0f, 0.975f, 0.975f},
        {79.25f, 1.0f, 1.0f},     {159.25f, 1.0f, 1.0f},   {159.5f, 0.975f, 0.975f},
        {169.0f, 0.025f, 0.025f}, {169.25f, 0.0f, 0.0f},   {400.0f, 0.0f, 0.0f},
    };
    float now = 0.0f;
    for (const Mark& mark : marks) {
        while (now < mark.at) {
            mBack.Update(kStep);
            now += kStep;
        }
        EXPECT_GE(mBack.mHero1.mAlpha, mark.low - 1e-5f) << mark.at;
        EXPECT_LE(mBack.mHero1.mAlpha, mark.high + 1e-5f) << mark.at;
        EXPECT_FLOAT_EQ(mBack.mHero0.mAlpha, 0.0f) << mark.at;
    }
}

TEST_F(BoardBackgroundTest, AStepOverTheAppearWindowSkipsTheHero) {
    mBack.Show("b/red", "h/one");
    mBack.Update(59.0f);
    mBack.Update(2.0f); // hero clock 59 -> 61 jumps the 59.5 .. 60.5 window
    Run(200.0f);
    EXPECT_FLOAT_EQ(mBack.mHero0.mAlpha, 0.0f);
}

TEST_F(BoardBackgroundTest, ResetShowsTheNextBackAtOnceAndKeepsTheOtherPicture) {
    mBack.Show("b/red", "");
    mBack.Show("b/green", "");
    mBack.RequestSwitch();
    Run(11.0f);
    mBack.Reset();
    EXPECT_EQ(mBack.GetState(), 0);
    EXPECT_FLOAT_EQ(mBack.mBackFadeTime, 10.0f);
    mBack.Show("b/blue", "");
    EXPECT_EQ(mBack.GetState(), 1);
    EXPECT_FLOAT_EQ(mBack.mBack0.mAlpha, 1.0f);
    EXPECT_FLOAT_EQ(mBack.mBack1.mAlpha, 0.0f);
    // The stale picture still counts, so the first start of play cross-fades to it.
    EXPECT_EQ(mBack.mBack1.GetImageName(), "b/green");
    EXPECT_TRUE(mBack.HasBothBacks());
    mCanvas.Clear();
    mBack.Draw();
    EXPECT_EQ(mCanvas.At(3, 3), kBlue);
}

TEST_F(BoardBackgroundTest, EmptyNamesLeaveTheLayersBlank) {
    mBack.Show("b/red", "h/one");
    mBack.Show("", "");
    EXPECT_EQ(mBack.mBack1.GetTexturePtr(), nullptr);
    EXPECT_EQ(mBack.mHero1.GetTexturePtr(), nullptr);
    EXPECT_FALSE(mBack.HasBothBacks());
}

} // namespace
