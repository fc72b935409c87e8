/*
 * Tests the trajectory, frame-strip and shake effectors. Each test loads an effector from an XML
 * string, attaches it to an owner object and calls Update with fixed steps, then checks the
 * owner's position, angle, visibility or frame strip. The helpers also write a small binary
 * trajectory file, so file-based paths can be tested with no prepared assets. The ellipse tests
 * share one open XML prefix, and each test closes it with its own attributes. In every test
 * LoadFromXml runs before SetOwner, and any motion is seen only through later Update calls.
 */
#include "engine/scene/PathEffectors.h"

#include "engine/graphics/CadrImage.h"
#include "engine/scene/CadrObject.h"
#include "engine/scene/Object.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/scene/SceneTestSupport.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Parses the text and hands the root element to the effector. A failed ASSERT here returns from
// this helper only, so the calling test still runs and reports the parse failure.
template <typename Effector> void LoadEffector(Effector& effector, const std::string& xml) {
    TiXmlDocument doc;
    doc.Parse(xml.c_str());
    ASSERT_NE(doc.RootElement(), nullptr) << xml;
    effector.LoadFromXml(doc.RootElement());
}

// Writes the 32-bit pattern least significant byte first, whatever the host byte order. For
// example, 258 becomes the bytes 02 01 00 00.
void PutInt(std::string& out, int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<char>((u >> (8 * i)) & 0xFF));
    }
}

// memcpy copies the float's IEEE bit pattern into an integer without aliasing through pointers.
// PutInt then writes it little-endian, so 1.0f (bits 0x3F800000) is stored as 00 80 3F at the end
// after a leading 00.
void PutFloat(std::string& out, float f) {
    uint32_t u = 0;
    std::memcpy(&u, &f, 4);
    PutInt(out, static_cast<int32_t>(u));
}

// A trajectory file of straight two-point paths, each (x0, y0) -> (x1, y1).
std::string TrajectoryFile(const std::vector<std::vector<int>>& paths) {
    // The file starts with the path count. Each path then has a point count of 2, a 20-byte name,
    // and two points. Each point is two ints followed by five floats.
    std::string out;
    PutInt(out, static_cast<int32_t>(paths.size()));
    for (const auto& p : paths) {
        PutInt(out, 2);
        // The name is padded with zero bytes to exactly 20 bytes, so every path record has the
        // same fixed size.
        std::string name = "p";
        name.resize(20, '\0');
        out += name;
        // This is the straight-line length of the segment. For example, {0, 0, 30, 40} gives
        // hypot(30, 40) = 50 and {10, 20, 110, 20} gives 100.
        const float length =
            std::hypot(static_cast<float>(p[2] - p[0]), static_cast<float>(p[3] - p[1]));
        // Point k = 0 takes p[0], p[1] and point k = 1 takes p[2], p[3]. Only the first point
        // carries the segment length in its last float; the second gets 0.
        for (int k = 0; k < 2; ++k) {
            PutInt(out, p[static_cast<size_t>(2 * k)]);
            PutInt(out, p[static_cast<size_t>(2 * k + 1)]);
            PutFloat(out, 1.0f);
            PutFloat(out, 0.0f);
            PutFloat(out, 1.0f);
            PutFloat(out, 1.0f);
            PutFloat(out, k == 0 ? length : 0.0f);
        }
    }
    return out;
}

// The XML is left unclosed on purpose, so each test appends its own extra attributes and the
// closing "/>".
const std::string kEllipse = R"(<effector name="e" trajfile="ellipse" elipsex1="100")"
                             R"( elipsey1="100" elipsew="200" elipseh="0" amplituda="50" time="4")";

// Returns the Euclidean distance between the owner's stored mX, mY and the point (x, y).
float Distance(TObject& object, float x, float y) {
    return std::hypot(object.mX - x, object.mY - y);
}

// Steps in 0.01 s ticks. A waypoint counts as reached once the owner comes within 3 units of it,
// and only in the listed order. All four must be reached, and the last one close to the 4 s set by
// time="4".
TEST(TrajectoryEffector, EllipseRoundInFourSecondsThenAgain) {
    TObject owner;
    TTrajectoryEffector effector;
    LoadEffector(effector, kEllipse + "/>");
    effector.SetOwner(&owner);
    const float waypoints[][2] = {{200, 150}, {300, 100}, {200, 50}, {100, 100}};
    size_t next = 0;
    float now = 0.0f;
    float arrived = 0.0f;
    // The 4.1 s cap ends the search if a waypoint is never reached. Summing 0.01 steps in a float
    // drifts a little, hence the 0.1 tolerance on the arrival time.
    while (now < 4.1f && next < 4) {
        effector.Update(0.01f);
        now += 0.01f;
        if (Distance(owner, waypoints[next][0], waypoints[next][1]) < 3.0f) {
            ++next;
            arrived = now;
        }
    }
    EXPECT_EQ(next, 4u);
    EXPECT_NEAR(arrived, 4.0f, 0.1f);
    // The default loop runs it again.
    next = 0;
    while (now < 8.2f && next < 4) {
        effector.Update(0.01f);
        now += 0.01f;
        if (Distance(owner, waypoints[next][0], waypoints[next][1]) < 3.0f) {
            ++next;
        }
    }
    EXPECT_EQ(next, 4u);
    EXPECT_TRUE(owner.mVisible);
}

// loop="1" asks for one round. 450 steps of 0.01 s take 4.5 s, past the 4 s round, so the run has
// ended by then.
TEST(TrajectoryEffector, SingleRunHidesTheOwnerAndStartShowsIt) {
    TObject owner;
    TTrajectoryEffector effector;
    LoadEffector(effector, kEllipse + R"( loop="1"/>)");
    effector.SetOwner(&owner);
    EXPECT_TRUE(effector.HidesOwnerAtEnd());
    for (int i = 0; i < 450; ++i) {
        effector.Update(0.01f);
    }
    EXPECT_FALSE(owner.mVisible);
    EXPECT_FALSE(effector.mMover.IsMoving());
    // Start after the end must both restart the mover and make the owner visible again.
    effector.Start();
    EXPECT_TRUE(owner.mVisible);
    EXPECT_TRUE(effector.mMover.IsMoving());
}

// Each setting gets a fresh owner and effector. turned latches the first frame in which mAngle
// leaves 0 during 3 s of motion.
TEST(TrajectoryEffector, AngleFollowsThePathOnlyWhenAsked) {
    for (const bool calc : {false, true}) {
        TObject owner;
        TTrajectoryEffector effector;
        // calc == true uses the default, with no calc_angle attribute. calc == false sets
        // calc_angle="0".
        LoadEffector(effector, kEllipse + (calc ? "/>" : R"( calc_angle="0"/>)"));
        effector.SetOwner(&owner);
        bool turned = false;
        for (int i = 0; i < 300; ++i) {
            effector.Update(0.01f);
            turned = turned || owner.mAngle != 0.0f;
        }
        EXPECT_EQ(turned, calc);
    }
}

// The three paths are horizontal with length 100, vertical with length 100, and diagonal with
// length 50. time="2;0;3" gives one time per path, and the zero middle entry comes out as 2.0.
// normalize with x=5, y=7 shifts each path so its smallest x is 5 and smallest y is 7. For
// example, (10,20)-(110,20) becomes (5,7)-(105,7).
TEST(TrajectoryEffector, FileTimesNormalizeAndRefusals) {
    korvtest::FixtureAssets assets;
    assets.Write("paths.dat",
                 TrajectoryFile({{10, 20, 110, 20}, {50, 60, 50, 160}, {0, 0, 30, 40}}));
    TTrajectoryEffector effector;
    LoadEffector(effector, R"(<effector name="e" trajfile="paths.dat" time="2;0;3" play="0")"
                           R"( normalize="1" x="5" y="7"/>)");
    ASSERT_EQ(effector.mMover.GetLibrary().Count(), 3);
    EXPECT_EQ(effector.mMover.GetTimes(), (std::vector<float>{2.0f, 2.0f, 3.0f}));
    for (int i = 0; i < 3; ++i) {
        const TTrajectory* path = effector.mMover.GetLibrary().At(i);
        // min() is needed because normalizing must not depend on which point of the path holds the
        // smaller coordinate.
        EXPECT_EQ(std::min(path->mPoints[0].x, path->mPoints[1].x), 5) << i;
        EXPECT_EQ(std::min(path->mPoints[0].y, path->mPoints[1].y), 7) << i;
    }

    // Each case must leave the mover stopped and the owner unmoved after 2.5 s (50 × 0.05). It
    // must also log text containing the given fragment. The cases are: index 3 when only indices 0
    // to 2 exist, a negative index, an explicit zero time, a missing time attribute (also reported
    // as time 0), and a file that does not exist.
    const struct {
        const char* xml;
        const char* log;
    } refusals[] = {
        {R"(<effector name="e" trajfile="paths.dat" time="2" trajindex="3"/>)",
         "trajectory 3 of 3"},
        {R"(<effector name="e" trajfile="paths.dat" time="2" trajindex="-1"/>)", "trajectory -1"},
        {R"(<effector name="e" trajfile="paths.dat" time="0"/>)", "with time 0"},
        {R"(<effector name="e" trajfile="paths.dat"/>)", "with time 0"},
        {R"(<effector name="e" trajfile="absent.dat" time="2"/>)", "absent.dat"},
    };
    for (const auto& c : refusals) {
        korvtest::LogCapture log;
        TObject owner;
        // Starting from a non-zero x means any write to the position would show up as a change.
        owner.mX = 1.0f;
        TTrajectoryEffector refused;
        LoadEffector(refused, c.xml);
        refused.SetOwner(&owner);
        for (int i = 0; i < 50; ++i) {
            refused.Update(0.05f);
        }
        EXPECT_FALSE(refused.mMover.IsMoving()) << c.xml;
        EXPECT_FLOAT_EQ(owner.mX, 1.0f) << c.xml;
        EXPECT_TRUE(log.Contains(c.log)) << c.xml;
    }
}

// The clone must keep the one-path ellipse library, the disabled angle setting and the moving
// state. It must also actually move a new owner.
TEST(TrajectoryEffector, CloneKeepsTheEllipseIndexAndAngleSetting) {
    TTrajectoryEffector effector;
    LoadEffector(effector, kEllipse + R"( calc_angle="0"/>)");
    std::unique_ptr<TEffector> copy = effector.Clone();
    auto* clone = dynamic_cast<TTrajectoryEffector*>(copy.get());
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->mMover.GetLibrary().Count(), 1);
    EXPECT_FALSE(clone->mMover.mCalcAngle);
    EXPECT_TRUE(clone->mMover.IsMoving());
    TObject owner;
    clone->SetOwner(&owner);
    for (int i = 0; i < 100; ++i) {
        clone->Update(0.01f);
    }
    // The owner must end up more than 50 units from (0,0), so the clone moved it. mAngle stays
    // exactly 0 because calc_angle="0" was copied.
    EXPECT_GT(Distance(owner, 0, 0), 50.0f);
    EXPECT_FLOAT_EQ(owner.mAngle, 0.0f);
}

// A plain TObject is only recorded as the owner; its position is left untouched. A TCadrObject
// gets its strip rebuilt: frames 6, frame time 0.2 from speed, texture width 48 from tw.
TEST(CadrEffector, ReframesOnlyAFrameStripObject) {
    TCadrEffector effector;
    LoadEffector(effector, R"(<effector name="e" cadr_width="16" cadr_height="8" frames="6")"
                           R"( speed="0.2" tw="48" th="16"/>)");
    TObject plain;
    plain.mX = 3.0f;
    effector.SetOwner(&plain);
    EXPECT_FLOAT_EQ(plain.mX, 3.0f);
    EXPECT_EQ(effector.mOwner, &plain);

    // The strip is loaded with 2 frames, so the change to 6 proves the effector rewrote it.
    TCadrObject strip;
    scenetest::LoadObject(strip, R"(<object anim="strip" frames="2" speed="1"/>)");
    effector.SetOwner(&strip);
    EXPECT_EQ(strip.GetStrip()->GetFrameCount(), 6);
    EXPECT_FLOAT_EQ(strip.GetStrip()->mFrameTime, 0.2f);
    EXPECT_EQ(strip.GetStrip()->mTextureWidth, 48);

    // The second effector has no cadr_width or cadr_height. It logs and leaves the strip as it
    // was, still 6 frames from the first effector.
    korvtest::LogCapture log;
    TCadrEffector unsized;
    LoadEffector(unsized, R"(<effector name="e" frames="6"/>)");
    unsized.SetOwner(&strip);
    EXPECT_EQ(strip.GetStrip()->GetFrameCount(), 6);
    EXPECT_TRUE(log.Contains("kept the strip's frames"));
}

// Runs for both draw types and reads the rest point through GetX/GetY. srand(11) makes the random
// waypoint durations the same on every run.
TEST(ShakeEffector, ShakesAroundTheRestPointAndReturnsWithoutDrift) {
    for (const int drawType : {kDrawTopLeft, kDrawCentre}) {
        std::srand(11);
        TObject owner;
        owner.mDrawType = drawType;
        owner.mX = 100.0f;
        owner.mY = 50.0f;
        owner.mWidth = 40.0f;
        owner.mHeight = 20.0f;
        owner.mCheckOnlyBounds = true;
        const float restX = owner.GetX();
        const float restY = owner.GetY();
        TShakeEffector effector;
        LoadEffector(effector, R"(<effector name="e"/>)");
        effector.SetOwner(&owner);
        effector.Update(0.0f); // the start waited for the owner
        // Five waypoints are built. The first goes 10 units right of the truncated rest x at the
        // same y; with a top-left rest of 100 that is 110.
        ASSERT_EQ(effector.mPath.mWaypoints.size(), 5u);
        EXPECT_FLOAT_EQ(effector.mPath.mWaypoints[0].toX, std::trunc(restX) + 10.0f);
        EXPECT_FLOAT_EQ(effector.mPath.mWaypoints[0].toY, std::trunc(restY));
        // One round's total duration must fall between 1 s and 1.5 s.
        float round = 0.0f;
        for (const auto& w : effector.mPath.mWaypoints) {
            round += w.duration;
        }
        EXPECT_GE(round, 1.0f);
        EXPECT_LE(round, 1.5f);
        for (int i = 0; i < 200; ++i) {
            effector.Update(0.05f);
            EXPECT_LE(std::fabs(owner.GetX() - restX), 16.0f) << drawType;
            EXPECT_LE(std::fabs(owner.GetY() - restY), 16.0f) << drawType;
        }
        // After Stop, 0.25 s is enough to land exactly on the truncated rest point. Another 2 s
        // must leave mX, mY at the original 100, 50, so no offset builds up.
        effector.Stop();
        for (int i = 0; i < 5; ++i) {
            effector.Update(0.05f);
        }
        EXPECT_FLOAT_EQ(owner.GetX(), std::trunc(restX)) << drawType;
        EXPECT_FLOAT_EQ(owner.GetY(), std::trunc(restY)) << drawType;
        for (int i = 0; i < 40; ++i) {
            effector.Update(0.05f);
        }
        EXPECT_FLOAT_EQ(owner.mX, 100.0f) << drawType;
        EXPECT_FLOAT_EQ(owner.mY, 50.0f) << drawType;
    }
}

// Update(0) is required before Clone, because that is when the rest point (30, 40) and the
// five-waypoint path are set up for the clone to copy.
TEST(ShakeEffector, CloneCopiesThePathAndRestPoint) {
    TObject owner;
    owner.mX = 30.0f;
    owner.mY = 40.0f;
    TShakeEffector effector;
    LoadEffector(effector, R"(<effector name="e"/>)");
    effector.SetOwner(&owner);
    effector.Update(0.0f);
    std::unique_ptr<TEffector> copy = effector.Clone();
    auto* clone = dynamic_cast<TShakeEffector*>(copy.get());
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->mRestX, 30);
    EXPECT_EQ(clone->mRestY, 40);
    EXPECT_EQ(clone->mPath.mWaypoints.size(), 5u);
    EXPECT_TRUE(clone->IsShaking());
}

} // namespace
