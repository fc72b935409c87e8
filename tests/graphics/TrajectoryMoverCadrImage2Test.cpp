/*
 * Drives TrajectoryMoverCadrImage2 from inline XML and checks where it places its picture over
 * time: timed point segments with rests and offsets, restart after a delay, a fixed added angle,
 * an inactive strip, item sequences, named library paths and particle layering. Most tests load a
 * mover with LoadMover, advance it in 0.05 s steps with StepTo, and read the path position, the
 * picture angle and the strip or sequence the mover owns. Tests on the NamedPath fixture rely on
 * its SetUp putting a path into the global trajectory library and on TearDown clearing it again.
 * The last tests cover the event generator's timing, counts and stop/restart, and AnimObject2's
 * play states.
 */
#include "engine/graphics/TrajectoryMoverCadrImage2.h"

#include "engine/graphics/AnimObject2.h"
#include "engine/graphics/EventGenerator.h"
#include "engine/graphics/ParticleSystem.h"
#include "engine/graphics/Trajectory.h"
#include "tests/graphics/GraphicsTestSupport.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

// 90 degrees in radians; addangle is written in degrees and read back as this value.
constexpr float kQuarterTurn = 1.5707963f;

// Parses inline XML and loads a mover from its root element.
void LoadMover(TrajectoryMoverCadrImage2& mover, const std::string& xml) {
    TiXmlDocument doc;
    doc.Parse(xml.c_str());
    // ASSERT_NE only returns from this helper, so the calling test goes on with an unloaded mover;
    // the XML text is printed with the failure.
    ASSERT_NE(doc.RootElement(), nullptr) << xml;
    mover.LoadFromXml(doc.RootElement());
}

// Steps the mover until the time reaches t (dt 0.05); returns the last answer.
bool StepTo(TrajectoryMoverCadrImage2& mover, float& now, float t) {
    bool result = false;
    // The 1e-4 slack keeps rounding in the summed 0.05 steps from adding a step past t; when now
    // already reaches t, no update runs and false is returned.
    while (now + 1e-4f < t) {
        result = mover.Update(0.05f);
        now += 0.05f;
    }
    return result;
}

// A strip of four 8x8 frames travelling the segments of the timeline example.
const std::string kSegments =
    R"(<m trtype="1" points="0,0;100,0;100,0;100,50" movetime="1;2" delayafter="0.5")"
    R"( offx="10" offy="20" frames="4" cadrw="8" cadrh="8" tw="32" th="8" speed="0.1")";

// A straight named path 100 units long, in the program's library while it lives.
class NamedPath : public testing::Test {
protected:
    // Points at x 0, 50 and 100 with default y make two 50-unit segments, so the path is 100 long
    // once lengths are computed; the library takes ownership.
    void SetUp() override {
        auto path = std::make_unique<TTrajectory>();
        path->mName = "kinds_line";
        for (int x : {0, 50, 100}) {
            TTrajectoryPoint p;
            p.x = x;
            path->mPoints.push_back(p);
        }
        path->mPointCount = 3;
        path->ComputeSegmentLengths();
        path->ComputeLength();
        TTrajectoryLibrary::Global().Add(std::move(path));
    }
    // Clearing the global library keeps this path from being found by other tests.
    void TearDown() override { TTrajectoryLibrary::Global().Clear(); }
};

// The first segment runs 0 to 100 in 1 s, so at 0.5 s x is 50 plus offx 10, while y stays at offy
// 20.
TEST(TrajectoryMoverCadrImage2Test, SegmentTimelineWithRestAndOffsets) {
    TrajectoryMoverCadrImage2 mover;
    LoadMover(mover, kSegments + "/>");
    ASSERT_TRUE(mover.UsesStrip());
    EXPECT_TRUE(mover.mStrip.IsPlaying());
    float now = 0.0f;
    StepTo(mover, now, 0.5f);
    EXPECT_NEAR(mover.GetPathX(), 60.0f, 0.5f);
    EXPECT_NEAR(mover.GetPathY(), 20.0f, 0.01f);
    StepTo(mover, now, 1.0f);
    EXPECT_NEAR(mover.GetPathX(), 110.0f, 0.01f);
    StepTo(mover, now, 1.2f); // resting at the corner
    EXPECT_NEAR(mover.GetPathX(), 110.0f, 0.01f);
    EXPECT_NEAR(mover.GetPathY(), 20.0f, 0.01f);
    // If the second segment starts when the 0.5 s rest ends at 1.5 s, it is half done at 2.5 s: 25
    // plus 20 is 45, inside the bounds.
    StepTo(mover, now, 2.5f);
    EXPECT_GT(mover.GetPathY(), 40.0f);
    EXPECT_LT(mover.GetPathY(), 55.0f);
    // After 3.5 s both segments are done: 100 + 10 and 50 + 20.
    StepTo(mover, now, 4.0f);
    EXPECT_NEAR(mover.GetPathX(), 110.0f, 0.01f);
    EXPECT_NEAR(mover.GetPathY(), 70.0f, 0.01f);
    // Without a restart delay it stays at the end, still animating.
    StepTo(mover, now, 10.0f);
    EXPECT_NEAR(mover.GetPathY(), 70.0f, 0.01f);
    EXPECT_FALSE(mover.IsWaitingToRestart());
    EXPECT_TRUE(mover.mStrip.IsPlaying());
}

TEST(TrajectoryMoverCadrImage2Test, RestartsThePathAndTheStripAfterTheDelay) {
    TrajectoryMoverCadrImage2 mover;
    LoadMover(mover, kSegments + R"( startagaintime="3"/>)");
    float now = 0.0f;
    // Stepping one tick at a time fixes the end time to within 0.05 s.
    while (!mover.IsWaitingToRestart() && now < 10.0f) {
        StepTo(mover, now, now + 0.05f);
    }
    const float end = now;
    EXPECT_NEAR(mover.GetPathY(), 70.0f, 0.01f);
    // Moving the strip to its last frame lets the check after the restart see that the strip was
    // rewound.
    mover.mStrip.SetFrame(3);
    while (mover.IsWaitingToRestart() && now < 20.0f) {
        StepTo(mover, now, now + 0.05f);
        if (mover.IsWaitingToRestart()) {
            EXPECT_NEAR(mover.GetPathY(), 70.0f, 0.01f) << now; // waits at the end
        }
    }
    // The wait equals startagaintime, 3 s, to within one step.
    EXPECT_NEAR(now - end, 3.0f, 0.06f);
    StepTo(mover, now, now + 0.1f);
    // x below 60 shows the mover went back toward x 10 instead of staying at 110.
    EXPECT_LT(mover.GetPathX(), 60.0f); // back on the first segment
    EXPECT_NEAR(mover.GetPathY(), 20.0f, 0.01f);
    EXPECT_TRUE(mover.mStrip.IsPlaying());
    EXPECT_LT(mover.mStrip.GetCurrentFrame(), 3);
}

// The added 90 degrees hold at 0.5 s on the horizontal first segment and at 2 and 3 s on the
// vertical second one, for the mover and its strip alike.
TEST(TrajectoryMoverCadrImage2Test, AddedAngleOnSegmentsNeverTurnsWithThePath) {
    TrajectoryMoverCadrImage2 mover;
    LoadMover(mover, kSegments + R"( addangle="90"/>)");
    float now = 0.0f;
    for (float t : {0.5f, 2.0f, 3.0f}) {
        StepTo(mover, now, t);
        EXPECT_NEAR(mover.GetPictureAngle(), kQuarterTurn, 1e-5f) << t;
        EXPECT_NEAR(mover.mStrip.GetAngle(), kQuarterTurn, 1e-5f) << t;
    }
}

// active 0 leaves the strip stopped while the path still moves as in the timeline test.
TEST(TrajectoryMoverCadrImage2Test, InactivePictureTravelsUnstarted) {
    TrajectoryMoverCadrImage2 mover;
    LoadMover(mover, kSegments + R"( active="0"/>)");
    EXPECT_FALSE(mover.mStrip.IsPlaying());
    float now = 0.0f;
    StepTo(mover, now, 0.5f);
    EXPECT_NEAR(mover.GetPathX(), 60.0f, 0.5f);
    EXPECT_FALSE(mover.mStrip.IsPlaying());
}

// Item children make the mover play a sequence instead of a strip even though filename and frames
// are given; one 0.5 s update covers half of the 10-unit path with movetime 1.
TEST(TrajectoryMoverCadrImage2Test, ItemChildrenMakeASequence) {
    TrajectoryMoverCadrImage2 mover;
    LoadMover(mover, R"(<m trtype="1" points="0,0;10,0" movetime="1" filename="strip" frames="4")"
                     R"( time="0.1"><item name="a"/><item name="b"/></m>)");
    EXPECT_FALSE(mover.UsesStrip());
    EXPECT_EQ(mover.mSequence.GetItemCount(), 2);
    EXPECT_TRUE(mover.mSequence.IsPlaying());
    mover.Update(0.5f);
    EXPECT_NEAR(mover.GetPathX(), 5.0f, 0.01f);
}

// Here movetime 50 carries the mover 50 units in the first second of the 100-unit path: 50 plus
// offx 5 is 55. Unlike on segments, the picture angle follows the path: the added quarter turn
// minus the path angle.
TEST_F(NamedPath, FollowsANamedTrajectoryAndTurnsWithIt) {
    TrajectoryMoverCadrImage2 mover;
    LoadMover(mover, R"(<m tr="kinds_line" movetime="50" addangle="90" offx="5"/>)");
    float now = 0.0f;
    StepTo(mover, now, 1.0f);
    EXPECT_NEAR(mover.GetPathX(), 55.0f, 1.0f);
    EXPECT_NEAR(mover.GetPictureAngle(), kQuarterTurn - mover.mPathMover.GetAngle(), 1e-5f);
    EXPECT_FALSE(mover.mPathMover.mFixedAngle);
}

// At 50 units a second the path ends at 2 s, so every update up to 2.2 s reports the end; those
// repeated reports must not keep pushing the restart back, or it would not have happened by 3.3 s.
TEST_F(NamedPath, EndReportedOnEveryUpdateArmsTheRestartOnce) {
    TrajectoryMoverCadrImage2 mover;
    LoadMover(mover, R"(<m tr="kinds_line" movetime="50" startagaintime="1"/>)");
    float now = 0.0f;
    EXPECT_TRUE(StepTo(mover, now, 2.2f));
    EXPECT_TRUE(mover.IsWaitingToRestart());
    EXPECT_NEAR(mover.GetPathX(), 100.0f, 0.5f);
    StepTo(mover, now, 3.3f);
    EXPECT_FALSE(mover.IsWaitingToRestart());
    EXPECT_LT(mover.GetPathX(), 20.0f);
}

// An unknown name is logged and leaves the picture fixed at offx 7 and offy 9, even after the 1 s
// restart delay has passed.
TEST_F(NamedPath, UnknownTrajectoryStandsStillAndSaysSo) {
    korvtest::LogCapture log;
    TrajectoryMoverCadrImage2 mover;
    LoadMover(mover, R"(<m tr="nowhere" movetime="50" offx="7" offy="9" startagaintime="1"/>)");
    EXPECT_TRUE(log.Contains("nowhere"));
    float now = 0.0f;
    StepTo(mover, now, 3.0f);
    EXPECT_FLOAT_EQ(mover.GetPathX(), 7.0f);
    EXPECT_FLOAT_EQ(mover.GetPathY(), 9.0f);
}

TEST(TrajectoryMoverCadrImage2Test, ParticlesOfLayerMinusOneDrawUnderThePictureAndZeroOver) {
    // Resetting the particle random table keeps the emission the same on every run.
    ParticleRandomTable::ResetForTests();
    korvtest::SoftwareCanvas canvas(64, 32);
    korvtest::FixtureAssets assets;
    assets.SolidPng("fx/white.png", 4, 4, 0xFFFFFFFFu);
    assets.SolidPng("fx/red.png", 8, 8, 0xFFFF0000u);
    // One still white particle a second, as in the particle item tests.
    assets.Write("fx/still.ini",
                 "[Default]\nnEmission=1\nfParticleLifeMin=50\nfParticleLifeMax=50\n"
                 "ImageFile=fx/white\nfSpeedMin=0\nfSpeedMax=0\nfSizeVar=0\nSrcAreaType=1\n"
                 "colColorStartR=1\ncolColorStartG=1\ncolColorStartB=1\ncolColorStartA=1\n"
                 "colColorEndR=1\ncolColorEndG=1\ncolColorEndB=1\ncolColorEndA=1\n");
    for (const int z : {-1, 0}) {
        canvas.Clear();
        TrajectoryMoverCadrImage2 mover;
        // Path type 2 does not move: the picture stands at the offsets.
        LoadMover(mover,
                  R"(<m trtype="2" offx="20" offy="16" filename="fx/red" frames="1" cadrw="8")"
                  R"( cadrh="8"><object particle="fx/still.ini" active="1" z=")" +
                      std::to_string(z) + R"("/></m>)");
        // Update before Draw lets the emitter produce its particle; with a 50 s life it is still
        // alive when drawn.
        mover.Update(1.0f);
        mover.Draw(1.0f);
        // The counted box is the 8x8 red picture at the offsets, 64 pixels; a 4x4 white particle
        // drawn over it (z 0) covers 16, leaving 48 red, while drawn under it (z -1) it is hidden
        // and all 64 stay red.
        const int white = canvas.Count(0xFFFFFFFFu, 16, 12, 24, 20);
        const int red = canvas.Count(0xFFFF0000u, 16, 12, 24, 20);
        EXPECT_EQ(white, z == 0 ? 16 : 0) << z;
        EXPECT_EQ(red, z == 0 ? 48 : 64) << z;
    }
}

// Counts events and calls Stop from inside the callback when the count reaches stopAt; the default
// -1 is never reached because counts start at 1.
class CountingGeneratorListener final : public TEventGeneratorListener {
public:
    void OnGenerateEvent(TEventGenerator* generator) override {
        ++events;
        if (stopAt == events) {
            generator->Stop();
        }
    }
    int events = 0;
    int stopAt = -1;
};

void LoadGenerator(TEventGenerator& generator, const std::string& xml) {
    TiXmlDocument doc;
    doc.Parse(xml.c_str());
    ASSERT_NE(doc.RootElement(), nullptr);
    generator.LoadFromXml(doc.RootElement());
}

TEST(EventGeneratorTest, FirstEventFallsInsideTheJitteredWindow) {
    // Reseeding std::rand with seeds 1 to 12 varies the random jitter; each time the first event
    // must fall between 2.5 and 3.5 s, that is 3 plus or minus 0.5, with 0.02 s slack for the 0.01
    // s steps.
    for (unsigned seed = 1; seed <= 12; ++seed) {
        std::srand(seed);
        TEventGenerator generator;
        CountingGeneratorListener listener;
        LoadGenerator(generator,
                      R"(<g time="2" duration="0.5" delay="1" delayduration="0" play="1"/>)");
        generator.mListener = &listener;
        float now = 0.0f;
        while (listener.events == 0 && now < 10.0f) {
            generator.Update(0.01f);
            now += 0.01f;
        }
        EXPECT_GE(now, 2.5f - 0.02f) << seed;
        EXPECT_LE(now, 3.5f + 0.02f) << seed;
        EXPECT_FALSE(generator.IsRunning()) << seed; // count 1
    }
}

// 200 updates of 0.1 s cover 20 s: a 0.5 s period gives 40 events when count is -1, stops after 3
// when count is 3, and fires nothing without play="1".
TEST(EventGeneratorTest, CountsStopAndRestart) {
    const struct {
        const char* xml;
        int expected;
        bool running;
    } cases[] = {
        {R"(<g time="0.5" count="3" play="1"/>)", 3, false},
        {R"(<g time="0.5" count="-1" play="1"/>)", 40, true},
        {R"(<g time="0.5" count="3"/>)", 0, false},
    };
    for (const auto& c : cases) {
        TEventGenerator generator;
        CountingGeneratorListener listener;
        LoadGenerator(generator, c.xml);
        generator.mListener = &listener;
        for (int i = 0; i < 200; ++i) {
            generator.Update(0.1f);
        }
        EXPECT_EQ(listener.events, c.expected) << c.xml;
        EXPECT_EQ(generator.IsRunning(), c.running) << c.xml;
    }
    // Stop clears the fired count and Start runs the generator even without play="1"; two more
    // events make 2 of 3, so it is still running.
    TEventGenerator generator;
    LoadGenerator(generator, R"(<g time="0.5" count="3" play="1"/>)");
    generator.Update(0.6f);
    EXPECT_EQ(generator.GetFired(), 1);
    generator.Stop();
    EXPECT_EQ(generator.GetFired(), 0);
    generator.Start();
    generator.Update(0.6f);
    generator.Update(0.6f);
    EXPECT_EQ(generator.GetFired(), 2);
    EXPECT_TRUE(generator.IsRunning());
}

// A Stop called inside the second event's callback holds: no more events come during the remaining
// updates.
TEST(EventGeneratorTest, ListenerMayStopTheGeneratorInsideTheEvent) {
    TEventGenerator generator;
    CountingGeneratorListener listener;
    listener.stopAt = 2;
    LoadGenerator(generator, R"(<g time="0.5" count="-1" play="1"/>)");
    generator.mListener = &listener;
    for (int i = 0; i < 50; ++i) {
        generator.Update(0.1f);
    }
    EXPECT_EQ(listener.events, 2);
    EXPECT_FALSE(generator.IsRunning());
}

// A new object is stopped but not playing; Start jumps to mStartFrame, and Finish ends play
// without returning to the stopped state.
TEST(AnimObject2Test, StartFinishAndInertUpdate) {
    AnimObject2 anim;
    EXPECT_TRUE(anim.IsStopped());
    EXPECT_FALSE(anim.IsPlaying());
    anim.mStartFrame = 3;
    anim.Start();
    EXPECT_FALSE(anim.IsStopped());
    EXPECT_TRUE(anim.IsPlaying());
    EXPECT_EQ(anim.mCurrentFrame, 3);
    DrawObject& drawable = anim;
    // Called through the DrawObject base, Update answers false.
    EXPECT_FALSE(drawable.Update(1.0f));
    drawable.Draw(1.0f);
    anim.Finish();
    EXPECT_FALSE(anim.IsPlaying());
    EXPECT_FALSE(anim.IsStopped());
    anim.SetPositionInt(4, 5);
    EXPECT_FLOAT_EQ(anim.mPosX, 4.0f);
    EXPECT_FLOAT_EQ(anim.mPosY, 5.0f);
}

} // namespace
