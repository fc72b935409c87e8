/*
 * Tests a ghost-catching tool built from a <tool> element. The fixture writes a 40 x 30 lens
 * picture, a 4 x 4 eye picture and an alpha movie under the tool's folder, and Load parses each
 * element and hands its root to LoadFromXml. The tests follow the tool through four stages:
 * loading names and images, SetCatchProgress choosing lit eyes and target intensity, Apply
 * starting a six-burst catch effect and restarting the movie, and Update driving the finger, glow
 * and movie timers. A single burst is also run alone to pin down its timing and sparkle lifetime.
 */
#include "engine/objects/GhostCatcherTool.h"
#include "engine/graphics/MoveObj.h"
#include "engine/graphics/Particle.h"
#include "engine/graphics/Trajectory.h"
#include "engine/media/VideoWindow.h"
#include "engine/objects/ObjectKinds.h"
#include "tests/objects/ObjectsTestSupport.h"
#include "tests/scene/SceneTestSupport.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <tinyxml.h>

namespace {

class GhostCatcherToolTest : public ::testing::Test {
protected:
    // The assets go under textures/tools/catcher/ because Load always passes folder="catcher/",
    // and the names checked in the first test carry that prefix.
    GhostCatcherToolTest() {
        mAssets.SolidPng("textures/tools/catcher/lens.png", 40, 30, 0x00000000u);
        mAssets.SolidPng("textures/tools/catcher/eye.png", 4, 4, 0xFFFF0000u);
        mAssets.Write("textures/tools/catcher/catch.ogv", objectstest::AlphaMovie(3));
    }

    // Wraps the given attributes and child elements in a <tool> with a fixed id, type and folder.
    // A failed ASSERT inside a helper only leaves the helper, so after a parse error the calling
    // test goes on with a tool that was never loaded.
    void Load(TGhostCatcherTool& tool, const std::string& attributes,
              const std::string& children = "") {
        TiXmlDocument document;
        document.Parse(("<tool id=\"catcher\" type=\"ghostcatcher\" folder=\"catcher/\" " +
                        attributes + ">" + children + "</tool>")
                           .c_str());
        ASSERT_FALSE(document.Error());
        tool.LoadFromXml(document.RootElement());
    }

    korvtest::SoftwareCanvas mCanvas;
    korvtest::FixtureAssets mAssets;
    objectstest::GameEventRecorder mEvents;
};

TEST_F(GhostCatcherToolTest, ReadsItsDescriptionAndIsMadeByType) {
    RegisterObjectToolKinds();
    // Tools are created by their type string. The kinds are cleared straight afterwards so the
    // registration does not carry into later tests, and the tool already made stays usable.
    std::unique_ptr<TTool> made = TToolsManager::Global().CreateTool("ghostcatcher");
    TToolsManager::ClearToolKinds();
    ASSERT_EQ(made->GetToolKind(), 3);
    auto* tool = dynamic_cast<TGhostCatcherTool*>(made.get());
    ASSERT_NE(tool, nullptr);
    // shape, target and finger gain the folder prefix and glow="" stays empty. The nameless second
    // <eye/> still adds an eye, whose image name is empty.
    Load(*tool,
         "shape=\"lens\" target=\"aim\" finger=\"hand\" glow=\"\" fingerx=\"3\" fingery=\"4\" "
         "eyex=\"5\" eyey=\"6\" glowx=\"7\" glowy=\"8\" videox=\"9\" videoy=\"10\" "
         "video=\"catch.ogv\" runeffect=\"1\"",
         "<eye name=\"eye\" x=\"1\" y=\"2\"/><eye/>");
    EXPECT_EQ(tool->GetCurrentId(), "catcher");
    EXPECT_EQ(tool->mLensName, "textures/tools/catcher/lens");
    EXPECT_EQ(tool->mTargetName, "textures/tools/catcher/aim");
    EXPECT_EQ(tool->mFingerName, "textures/tools/catcher/hand");
    EXPECT_EQ(tool->mGlowName, "");
    EXPECT_EQ(tool->mFinger.mX, 3.0f);
    EXPECT_EQ(tool->mEyeY, 6);
    EXPECT_EQ(tool->mGlowX, 7);
    EXPECT_EQ(tool->mVideoY, 10);
    ASSERT_EQ(tool->mEyes.size(), 2u);
    EXPECT_EQ(tool->mEyes[0]->image.GetImageName(), "textures/tools/catcher/eye");
    EXPECT_EQ(tool->mEyes[0]->y, 2);
    EXPECT_EQ(tool->mEyes[1]->image.GetImageName(), "");
    // The movie name keeps the extension given in video=, while the picture names are given and
    // stored without one.
    EXPECT_EQ(tool->mMovie.mTextureName, "textures/tools/catcher/catch.ogv");
    EXPECT_TRUE(tool->mMovie.mWithAlpha);
    EXPECT_EQ(tool->mMovie.mMaxCountActive, 10000000);
    EXPECT_TRUE(tool->mRunEffect);

    // The lens is the "shape" picture.
    tool->LoadImages();
    // LoadImages also opens a movie reader, which ReleaseImages must drop again.
    EXPECT_EQ(tool->GetLensImage(), &tool->mLens);
    EXPECT_EQ(tool->GetLensImage()->GetWidth(), 40);
    EXPECT_EQ(tool->mEyes[0]->image.GetWidth(), 4);
    EXPECT_NE(tool->mMovie.GetReader(), nullptr);
    tool->ReleaseImages();
    EXPECT_EQ(tool->mMovie.GetReader(), nullptr);
}

// Progress acts as if clamped to [0, 1]: intensity is one less that value, and lit eyes are that
// value times the eye count. So 0.5 of 4 eyes lights 2 at intensity 0.5, while 10000 and -3 behave
// as 1 and 0. With no eyes the intensity still follows the progress and nothing lights.
TEST_F(GhostCatcherToolTest, CatchProgressLightsEyesAndFadesTheTarget) {
    struct Case {
        int eyes;
        float progress;
        float intensity;
        int lit;
    };
    const Case cases[] = {
        {4, 0.5f, 0.5f, 2}, {4, 1.0f, 0.0f, 4},  {4, 10000.0f, 0.0f, 4},
        {4, 0.0f, 1.0f, 0}, {4, -3.0f, 1.0f, 0}, {0, 0.5f, 0.5f, 0},
    };
    for (const Case& c : cases) {
        TGhostCatcherTool tool;
        std::string eyes;
        for (int i = 0; i < c.eyes; ++i) {
            eyes += "<eye/>";
        }
        Load(tool, "", eyes);
        tool.SetCatchProgress(c.progress);
        EXPECT_FLOAT_EQ(tool.mIntensity, c.intensity) << c.progress;
        EXPECT_EQ(tool.mLitEyes, c.lit) << c.progress;
        tool.DrawFront(0, 0, 0, 0);
    }
}

// At (400, 300) each burst path starts 10, 30 or 50 below the point and ends 250 further down at
// the same x, and its middle point bows sideways by that same 250.
TEST_F(GhostCatcherToolTest, ApplyStartsSixBowedBursts) {
    TGhostCatcherTool tool;
    Load(tool, "runeffect=\"1\"");
    tool.Apply(400, 300, 0);
    TEffectCatchGhostFull* effect = tool.GetCatchEffect();
    ASSERT_NE(effect, nullptr);
    ASSERT_EQ(effect->GetBursts().size(), 6u);
    const int offsets[] = {10, 30, 50, 10, 30, 50};
    for (size_t i = 0; i < 6; ++i) {
        const TTrajectory* path = effect->GetBursts()[i]->GetPath();
        ASSERT_EQ(path->mPoints.size(), 3u);
        EXPECT_EQ(path->mPoints.front().x, 400);
        EXPECT_EQ(path->mPoints.front().y, 300 + offsets[i]);
        EXPECT_EQ(path->mPoints.back().x, 400);
        EXPECT_EQ(path->mPoints.back().y, 550 + offsets[i]);
    }
    // The first three bow to one side by the distance, the last three to the other.
    for (size_t i = 0; i < 3; ++i) {
        const int bow = effect->GetBursts()[i]->GetPath()->mPoints[1].x - 400;
        const int other = effect->GetBursts()[i + 3]->GetPath()->mPoints[1].x - 400;
        EXPECT_EQ(std::abs(bow), 250);
        EXPECT_EQ(other, -bow);
    }

    // Applying again replaces the effect with a fresh one.
    tool.Update(0.1f);
    tool.Apply(10, 20, 1);
    ASSERT_NE(tool.GetCatchEffect(), nullptr);
    // 20 plus the first offset 10 gives 30. A lone burst holds one sparkle after one 0.1 s update,
    // so an empty list shows these bursts are new.
    EXPECT_EQ(tool.GetCatchEffect()->GetBursts()[0]->GetPath()->mPoints.front().y, 30);
    EXPECT_TRUE(tool.GetCatchEffect()->GetBursts()[0]->GetSparkles().empty());

    // With runeffect="0", Apply starts no effect, even after an update.
    TGhostCatcherTool quiet;
    Load(quiet, "runeffect=\"0\"");
    quiet.Apply(400, 300, 0);
    quiet.Update(0.1f);
    EXPECT_EQ(quiet.GetCatchEffect(), nullptr);
}

// A burst from (100, 100) to (100, 350) lays one sparkle on each 0.1 s update while its head
// travels. Its Update returns false through all of these updates.
TEST_F(GhostCatcherToolTest, BurstRunsOneSecondAndEndsWithItsLastSparkle) {
    TEffectCatchGhost burst(1, TCatchPoint{100, 100}, TCatchPoint{100, 350});
    for (int step = 1; step <= 9; ++step) {
        EXPECT_FALSE(burst.Update(0.1f));
        EXPECT_FALSE(burst.GetHead()->IsAtEnd()) << step;
        EXPECT_EQ(burst.GetSparkles().size(), static_cast<size_t>(step));
    }
    // The head arrives after one second: no sparkle from then on.
    EXPECT_FALSE(burst.Update(0.1f));
    EXPECT_TRUE(burst.GetHead()->IsAtEnd());
    EXPECT_EQ(burst.GetSparkles().size(), 9u);
    const Particle& first = *burst.GetSparkles().front();
    EXPECT_FLOAT_EQ(first.mScale, 2.5f);
    EXPECT_EQ(first.mFrameCount, 14);
    EXPECT_TRUE(first.mAdditive);
    // Laid where the head was after its first step along the arc.
    EXPECT_NE(first.mPosX, 100.0f);
    EXPECT_GT(first.mPosY, 100.0f);
    burst.DrawEffect();
    // The last sparkle was laid on update 9 and fades over 34 updates.
    int step = 10;
    while (!burst.IsFinished() && step < 100) {
        burst.Update(0.1f);
        ++step;
    }
    // step counts the updates run so far: 9 updates plus 34 fading ones end the burst at 43. The
    // cap of 100 bounds the loop.
    EXPECT_EQ(step, 43);

    TEffectCatchGhost still(1, TCatchPoint{5, 5}, TCatchPoint{5, 5});
    // When start and end are the same point, the very first update reports the burst done.
    EXPECT_TRUE(still.Update(0.1f));
}

// The finger stays hidden for four 0.1 s updates and shows on the fifth, at 0.5 s. At that moment
// catching has ended and the glow is lit; the glow is out by 0.6 s and stays out. No progress was
// set, so no eye lights.
TEST_F(GhostCatcherToolTest, FingerAndGlowFollowTheCatchTimers) {
    TGhostCatcherTool tool;
    Load(tool, "");
    tool.Apply(50, 50, 0);
    EXPECT_FALSE(tool.mFinger.IsVisible());
    for (int step = 1; step <= 4; ++step) {
        tool.Update(0.1f);
        EXPECT_FALSE(tool.mFinger.IsVisible()) << step;
    }
    tool.Update(0.1f);
    EXPECT_TRUE(tool.mFinger.IsVisible());
    EXPECT_FALSE(tool.mCatching);
    EXPECT_GT(tool.mGlow.mAlpha, 0.0f);
    tool.Update(0.1f);
    EXPECT_EQ(tool.mGlow.mAlpha, 0.0f); // back at 0 after 0.6 s
    for (int step = 0; step < 5; ++step) {
        tool.Update(0.1f);
        EXPECT_EQ(tool.mGlow.mAlpha, 0.0f);
    }
    EXPECT_EQ(tool.mLitEyes, 0);
}

TEST_F(GhostCatcherToolTest, StartApplyPlaysNoSoundAndCutsACatchShort) {
    TGhostCatcherTool tool;
    Load(tool, "soundtake=\"take\" runeffect=\"1\"");
    tool.Apply(50, 50, 0);
    tool.Update(0.1f);
    // Created after the first Apply and Update, so it records only what StartApply plays.
    scenetest::SoundRecorder sounds;
    tool.StartApply();
    EXPECT_TRUE(sounds.sounds.empty());
    EXPECT_EQ(tool.GetCatchEffect(), nullptr);
    EXPECT_TRUE(tool.mFinger.IsVisible());
    EXPECT_FALSE(tool.mCatching);
    EXPECT_EQ(tool.mGlow.mAlpha, 0.0f);
    tool.Update(0.1f);
    EXPECT_EQ(tool.mGlow.mAlpha, 0.0f);

    tool.Apply(50, 50, 0);
    tool.mIntensity = 0.7f;
    tool.Reset();
    EXPECT_EQ(tool.mIntensity, 0.0f);
    EXPECT_EQ(tool.GetCatchEffect(), nullptr);
    EXPECT_FALSE(tool.mCatching);
}

TEST_F(GhostCatcherToolTest, ApplyRestartsTheMovieCentredOnThePoint) {
    TGhostCatcherTool tool;
    Load(tool, "video=\"catch.ogv\"");
    tool.LoadImages();
    TVideoWindow* first = tool.mMovie.GetReader();
    ASSERT_NE(first, nullptr);
    // Into the movie, so a restart shows: the old reader dies with Apply and
    // its address may be reused, so only the state of the new one is compared.
    ASSERT_TRUE(first->AdvanceTo(0.25f));
    const float played = first->GetFrameEndTime();
    EXPECT_GT(played, 0.2f);
    tool.Apply(400, 300, 0);
    const TVideoWindow* restarted = tool.mMovie.GetReader();
    ASSERT_NE(restarted, nullptr);
    EXPECT_FALSE(restarted->mFrameReady);
    EXPECT_LT(restarted->GetFrameEndTime(), played);
    EXPECT_EQ(tool.mMovie.mActivations, 1);
    EXPECT_EQ(tool.mMovie.mMovieTime, 0.0f);
    EXPECT_TRUE(tool.mMovie.mActive);
    // 32 x 16 visible: centred once on the point.
    EXPECT_FLOAT_EQ(tool.mMovie.mX, 384.0f);
    EXPECT_FLOAT_EQ(tool.mMovie.mY, 292.0f);
    tool.Update(0.1f);
    // One 0.1 s update is enough to decode a frame.
    EXPECT_TRUE(tool.mMovie.mFrameDecoded);
    tool.DrawBack(400, 300, 0, 0);
    tool.DrawFront(400, 300, 0, 0);
    for (int step = 0; step < 10; ++step) {
        tool.Update(0.1f);
    }
    EXPECT_FALSE(tool.mMovie.mActive); // one pass, then the run ends

    // A missing movie file yields no frame texture, and its run ends after the first update.
    TGhostCatcherTool missing;
    Load(missing, "video=\"none.ogv\"");
    missing.LoadImages();
    missing.Apply(400, 300, 0);
    missing.Update(0.1f);
    EXPECT_FALSE(missing.mMovie.GetFrameTexture());
    EXPECT_FALSE(missing.mMovie.mActive); // the run that cannot play has ended
}

} // namespace
