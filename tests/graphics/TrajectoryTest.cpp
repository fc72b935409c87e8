/*
 * Builds trajectory library files byte by byte and checks how TTrajectoryLibrary loads, finds and
 * rejects them, then tests the geometry helpers: arcs, natural splines, origin shifts, measured
 * lengths and the bounds-checked float array. Library writes a trajectory count followed by
 * records from Trajectory, each holding a point count, a 20-byte NUL-padded name, and for each
 * point two ints and five floats, the last float being the segment length. Each damaged-file case
 * loads a good file first, so it can check that a failed load keeps the old content and logs
 * exactly one line.
 */
#include "engine/graphics/Trajectory.h"

#include "tests/graphics/GraphicsTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace {

struct PointSpec {
    int x, y;
    float length;
};

// Writes a 32-bit integer low byte first.
void PutInt(std::string& out, int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<char>((u >> (8 * i)) & 0xFF));
    }
}

// Copies the float's bits unchanged into an integer and writes them as one.
void PutFloat(std::string& out, float f) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    PutInt(out, static_cast<int32_t>(u));
}

std::string Trajectory(const std::string& name, const std::vector<PointSpec>& points) {
    std::string out;
    PutInt(out, static_cast<int32_t>(points.size()));
    std::string padded = name;
    padded.resize(20, '\0');
    out += padded;
    for (const auto& p : points) {
        PutInt(out, p.x);
        PutInt(out, p.y);
        PutFloat(out, 1.0f);
        PutFloat(out, 0.0f);
        PutFloat(out, 1.0f);
        PutFloat(out, 1.0f);
        PutFloat(out, p.length);
    }
    return out;
}

std::string Library(const std::vector<std::string>& trajectories) {
    std::string out;
    PutInt(out, static_cast<int32_t>(trajectories.size()));
    for (const auto& t : trajectories) {
        out += t;
    }
    return out;
}

// Segment lengths 100, 50 and 0 add up to the 150 the loader reports; the last point starts no
// segment.
const std::string kLoop = Trajectory("loop", {{0, 0, 100.0f}, {100, 0, 50.0f}, {100, 50, 0.0f}});

TEST(TrajectoryLibraryTest, LoadsAndFindsByExactName) {
    korvtest::FixtureAssets assets;
    // A 20-character name fills the whole name field with no NUL and must still load at its full
    // length.
    const std::string longName(20, 'n');
    assets.Write("t.dat", Library({kLoop, Trajectory(longName, {{5, 6, 0.0f}})}));
    TTrajectoryLibrary library;
    ASSERT_TRUE(library.Load("t.dat"));
    ASSERT_EQ(library.Count(), 2);
    TTrajectory* loop = library.Find("loop");
    ASSERT_NE(loop, nullptr);
    EXPECT_FLOAT_EQ(loop->mLength, 150.0f);
    EXPECT_EQ(loop->mPointCount, 3);
    EXPECT_EQ(loop->mPoints[2].y, 50);
    // Find matches whole names only and is case-sensitive: "Loop" and the prefix "loo" both miss.
    EXPECT_EQ(library.Find("Loop"), nullptr);
    EXPECT_EQ(library.Find("loo"), nullptr);
    TTrajectory* named = library.Find(longName);
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->mName.size(), 20u);
    EXPECT_FLOAT_EQ(named->mLength, 0.0f);
}

TEST(TrajectoryLibraryTest, DamagedFilesAreRejectedAndTheOldContentKept) {
    korvtest::FixtureAssets assets;
    assets.Write("good.dat", Library({kLoop}));
    const std::string full = Library({kLoop});
    std::string negativeN;
    PutInt(negativeN, -1);
    std::string hugeP;
    // One trajectory that claims 0x7FFFFFFF points but is followed only by its name.
    PutInt(hugeP, 1);
    PutInt(hugeP, 0x7FFFFFFF);
    hugeP += std::string(20, 'x');
    std::string negativeP;
    PutInt(negativeP, 1);
    PutInt(negativeP, -3);
    negativeP += std::string(20, 'x');
    std::string hugeN;
    // Claims 100000 trajectories but holds one.
    PutInt(hugeN, 100000);
    hugeN += kLoop;
    // Cutting at 10 bytes leaves the two counts and only 2 of the 20 name bytes; cutting 3 bytes
    // off the end splits the last point's length.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"cut inside a point", full.substr(0, full.size() - 3)},
        {"cut inside the name", full.substr(0, 10)},
        {"negative trajectory count", negativeN},
        {"trajectory count beyond the file", hugeN},
        {"point count beyond the file", hugeP},
        {"negative point count", negativeP},
    };
    for (const auto& c : cases) {
        TTrajectoryLibrary library;
        ASSERT_TRUE(library.Load("good.dat"));
        assets.Write("bad.dat", c.bytes);
        korvtest::LogCapture log;
        EXPECT_FALSE(library.Load("bad.dat")) << c.name;
        EXPECT_EQ(log.Lines().size(), 1u) << c.name;
        ASSERT_EQ(library.Count(), 1) << c.name;
        EXPECT_NE(library.Find("loop"), nullptr) << c.name;
    }
    TTrajectoryLibrary library;
    korvtest::LogCapture log;
    EXPECT_FALSE(library.Load("absent.dat"));
    EXPECT_TRUE(log.Contains("absent.dat"));
}

TEST(TrajectoryLibraryTest, DemoLibraryHoldsAClosedLoop) {
    TTrajectoryLibrary& global = TTrajectoryLibrary::Global();
    // Loads the demo trajectories.dat from the assets into the shared library; the Clear at the
    // end leaves the global library empty for later tests.
    ASSERT_TRUE(global.Load("trajectories.dat"));
    EXPECT_GE(global.Count(), 3);
    TTrajectory* loop = TTrajectoryLibrary::FindGlobal("loop");
    ASSERT_NE(loop, nullptr);
    ASSERT_GE(loop->mPoints.size(), 3u);
    EXPECT_EQ(loop->mPoints.front().x, loop->mPoints.back().x);
    EXPECT_EQ(loop->mPoints.front().y, loop->mPoints.back().y);
    EXPECT_GT(loop->mLength, 0.0f);
    global.Clear();
    EXPECT_EQ(TTrajectoryLibrary::FindGlobal("loop"), nullptr);
}

// The middle point lies bow units off the chord midpoint along (-dy, dx): from (0,0) to (0,100)
// with bow 10 that is (-10, 50). A zero-length chord keeps the midpoint (7, 9) and must not give a
// NaN length.
TEST(ArcTest, MiddlePointsAndClosedArc) {
    const struct {
        int x1, y1, x2, y2;
        float bow;
        int mx, my;
    } cases[] = {
        {0, 0, 100, 0, 20.0f, 50, 20},
        {0, 0, 100, 0, -20.0f, 50, -20},
        {7, 9, 7, 9, 20.0f, 7, 9},
        {0, 0, 0, 100, 10.0f, -10, 50},
    };
    for (const auto& c : cases) {
        std::unique_ptr<TTrajectory> arc = MakeArcTrajectory(c.x1, c.y1, c.x2, c.y2, c.bow);
        ASSERT_EQ(arc->mPoints.size(), 3u);
        EXPECT_EQ(arc->mPoints[1].x, c.mx) << c.bow;
        EXPECT_EQ(arc->mPoints[1].y, c.my) << c.bow;
        EXPECT_EQ(arc->mPoints[2].x, c.x2);
        EXPECT_FALSE(std::isnan(arc->mLength));
    }
    TTrajectoryLibrary library;
    // AddArc5 closes the shape: start, bulge to one side, end, bulge to the other side, back to
    // start, which is longer than the 200 of the chord travelled twice.
    TTrajectory* loop = library.AddArc5(0, 0, 100, 0, 30.0f);
    ASSERT_EQ(library.Count(), 1);
    const int expected[5][2] = {{0, 0}, {50, 30}, {100, 0}, {50, -30}, {0, 0}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(loop->mPoints[static_cast<size_t>(i)].x, expected[i][0]);
        EXPECT_EQ(loop->mPoints[static_cast<size_t>(i)].y, expected[i][1]);
    }
    EXPECT_GT(loop->mLength, 200.0f);
}

TEST(SplineTest, NaturalSplineSegments) {
    const int32_t line[] = {0, 10};
    // One segment from 0 to 10 is a straight line, so only a and b are non-zero.
    const std::vector<CubicSegment> straight = SolveNaturalSpline(1, line);
    ASSERT_EQ(straight.size(), 1u);
    EXPECT_FLOAT_EQ(straight[0].a, 0.0f);
    EXPECT_FLOAT_EQ(straight[0].b, 10.0f);
    EXPECT_FLOAT_EQ(straight[0].c, 0.0f);
    EXPECT_FLOAT_EQ(straight[0].d, 0.0f);

    const int32_t peak[] = {0, 10, 0};
    const std::vector<CubicSegment> bump = SolveNaturalSpline(2, peak);
    ASSERT_EQ(bump.size(), 2u);
    EXPECT_NEAR(bump[0].At(1.0f), 10.0f, 1e-5f);
    // The slope at the end of the first segment, b + 2c + 3d, is zero at the top of the symmetric
    // bump.
    EXPECT_NEAR(bump[0].b + 2.0f * bump[0].c + 3.0f * bump[0].d, 0.0f, 1e-5f);
    EXPECT_NEAR(bump[1].At(1.0f), 0.0f, 1e-5f);

    // Zero segments give no coefficients.
    EXPECT_TRUE(SolveNaturalSpline(0, peak).empty());
}

TEST(TrajectoryTest, OriginAndMeasuredLengths) {
    TTrajectory t;
    t.mPoints = {TTrajectoryPoint{5, 7}, TTrajectoryPoint{15, 3}};
    t.mPointCount = 2;
    // SetOrigin shifts the points so their smallest x and y land on the given origin: the minimum
    // (5, 3) becomes (10, 20), a shift of (5, 17).
    t.SetOrigin(10, 20);
    EXPECT_EQ(t.mPoints[0].x, 10);
    EXPECT_EQ(t.mPoints[0].y, 24);
    EXPECT_EQ(t.mPoints[1].x, 20);
    EXPECT_EQ(t.mPoints[1].y, 20);

    TTrajectory straight;
    straight.mPoints = {TTrajectoryPoint{0, 0}, TTrajectoryPoint{30, 40}};
    straight.mPointCount = 2;
    // A 30-by-40 line measures 50, within a tolerance that allows an approximate measurement; each
    // point holds the length of the segment starting there, so the last point holds 0.
    straight.ComputeSegmentLengths();
    straight.ComputeLength();
    EXPECT_NEAR(straight.mPoints[0].length, 50.0f, 0.05f);
    EXPECT_FLOAT_EQ(straight.mPoints[1].length, 0.0f);
    EXPECT_NEAR(straight.mLength, 50.0f, 0.05f);
}

TEST(CheckedFloatArrayTest, ErrorsAreLoggedAndAnswerASafeSlot) {
    korvtest::LogCapture log;
    CheckedFloatArray array(3);
    array.At(1) = 4.0f;
    EXPECT_FLOAT_EQ(array.At(1), 4.0f);
    EXPECT_TRUE(log.Lines().empty());
    // An index past the end logs a bounds error and answers slot 0, so At(3) reads back the 2 just
    // stored there.
    array.At(0) = 2.0f;
    EXPECT_FLOAT_EQ(array.At(3), 2.0f);
    EXPECT_TRUE(log.Contains("ARRAY ERROR"));
    EXPECT_TRUE(log.Contains("Bounds error!"));
    log.Clear();
    // A zero-size array logs a size error when it is built.
    CheckedFloatArray empty(0);
    EXPECT_TRUE(log.Contains("Array size error!"));
    empty.At(0) = 9.0f; // a spare slot, not memory of someone else
    EXPECT_EQ(empty.Size(), 0);
}

} // namespace
