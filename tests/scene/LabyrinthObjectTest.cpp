/*
 * Tests a maze object: its move rules, ball motion, solving, locking, sounds and the loading of
 * malformed descriptions. Maze builds XML for a grid of 40x40 cells placed at (100, 50), in which
 * a 1 in a map row marks a wall. MazeRig adds a TCadrObject named "ball" as a child, then loads
 * graphics, attaches a listener and calls OnShow. Tests press cell centres and step in 0.05 s
 * updates, counting the gate reactions the maze sends.
 */
#include "engine/scene/LabyrinthObject.h"

#include "engine/scene/CadrObject.h"
#include "tests/scene/SceneTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using namespace scenetest;

namespace {

// Counts exact matches, unlike a substring search.
int Count(const std::vector<std::string>& lines, const std::string& line) {
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

// A maze of 40x40 cells at (100, 50) with a frame-strip ball named "ball".
std::string Maze(const std::string& rows, int rowCount, int colCount, const std::string& desc) {
    // desc is pasted into the map_desc tag as extra attributes, such as the start and end cells,
    // and rows become its children.
    return R"(<object id="maze" x="100" y="50" ballobj="ball" aobjafterevent="gate" rows=")" +
           std::to_string(rowCount) + R"(" cols=")" + std::to_string(colCount) +
           R"("><rect width="40" height="40"/><map_desc )" + desc + ">" + rows +
           "</map_desc></object>";
}

struct MazeRig {
    // The ball is added as an inactive, centre-drawn child before LoadGraphics and OnShow run;
    // with withBall false the maze has no child of that name.
    explicit MazeRig(const std::string& xml, bool withBall = true) {
        LoadObject(maze, xml);
        if (withBall) {
            auto ballObject = std::make_unique<TCadrObject>();
            ballObject->mName = "ball";
            ballObject->mDrawType = kDrawCentre;
            ballObject->mActive = false;
            ball = ballObject.get();
            maze.AddChild(std::move(ballObject));
        }
        maze.LoadGraphics();
        maze.SetObjectListener(&listener);
        maze.OnShow();
    }
    // A left press on the centre of cell (i, j).
    bool Press(int i, int j, int buttons = 1) {
        // The centre of cell (i, j) is at x = 100 + 40j + 20, y = 50 + 40i + 20, so cell (0, 1) is
        // pressed at (160, 70). Out-of-grid indices give points outside the grid.
        TObjectMouseEvent event = EventAt(100 + j * 40 + 20, 50 + i * 40 + 20);
        event.buttons = buttons;
        return maze.OnMouseDown(&event);
    }
    void Step(float seconds) {
        // Step(0.2) runs four 0.05 s updates; the slack keeps float sums from adding a fifth.
        for (float t = 0.0f; t + 1e-4f < seconds; t += 0.05f) {
            maze.Update(0.05f);
        }
    }
    int Reactions() const { return Count(listener.calls, "aobj gate by maze"); }

    SoundRecorder sounds;
    RecordingListener listener;
    TLabyrinthObject maze;
    TCadrObject* ball = nullptr;
};

// Four cells in one row with a wall in the third; the ball starts at (0, 0) and the end cell is
// (0, 1).
const std::string kOneRow = Maze(R"(<map row="0 0 1 0"/>)", 1, 4, R"(end_i="0" end_j="1")");

// A move is allowed only along a straight line of free cells. It may not land on the ball's own
// cell, on a wall, past a wall or outside the grid. A refused press plays need_tool and leaves the
// ball where it is; an allowed press changes GetBallCol at once.
TEST(LabyrinthObject, MoveRulesOnOneRow) {
    MazeRig rig(kOneRow);
    EXPECT_TRUE(rig.maze.CanMoveTo(0, 1));
    EXPECT_FALSE(rig.maze.CanMoveTo(0, 0)); // the ball's own cell
    EXPECT_FALSE(rig.maze.CanMoveTo(0, 2)); // a wall
    EXPECT_FALSE(rig.maze.CanMoveTo(0, 3)); // behind a wall
    EXPECT_FALSE(rig.maze.CanMoveTo(1, 0)); // outside the grid
    rig.Press(0, 3);
    EXPECT_TRUE(rig.maze.IsMoveRefused());
    EXPECT_EQ(Count(rig.sounds.sounds, "play need_tool"), 1);
    EXPECT_EQ(rig.maze.GetBallCol(), 0);
    rig.Press(0, 1);
    EXPECT_FALSE(rig.maze.IsMoveRefused());
    EXPECT_EQ(rig.maze.GetBallCol(), 1);
}

TEST(LabyrinthObject, MoveRulesAcrossRowsAndColumns) {
    // Ball at (1, 1); walls at (0, 1) and (2, 2).
    MazeRig rig(Maze(R"(<map row="0 1 0"/><map row="0 0 0"/><map row="0 0 1"/>)", 3, 3,
                     R"(start_i="1" start_j="1")"));
    const struct {
        int i, j;
        bool allowed;
    } cases[] = {
        {0, 1, false},                               // up into a wall
        {2, 1, true},                                // down
        {1, 0, true},  {1, 2, true},  {0, 0, false}, // diagonal, although a path with a turn exists
        {2, 2, false}, {1, 1, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rig.maze.CanMoveTo(c.i, c.j), c.allowed) << c.i << "," << c.j;
    }
}

// The ball starts on the centre of (0, 0), at x 120, y 70. A press on (0, 4) activates it and
// moves it 4 cells at 0.1 s each: after 0.2 s it is two cells on, at 200, and after 0.4 s it rests
// at 280, inactive, with the maze no longer moving.
TEST(LabyrinthObject, AMoveTakesATenthPerCellAndCarriesTheBall) {
    MazeRig rig(Maze(R"(<map row="0 0 0 0 0"/>)", 1, 5, R"(end_i="0" end_j="2")"));
    EXPECT_FLOAT_EQ(rig.ball->mX, 120.0f);
    EXPECT_FLOAT_EQ(rig.ball->mY, 70.0f);
    EXPECT_FALSE(rig.ball->IsActive());
    rig.Press(0, 4);
    EXPECT_TRUE(rig.ball->IsActive());
    EXPECT_EQ(Count(rig.sounds.sounds, "play move"), 0); // no owner: the object's own sound
    rig.Step(0.2f);
    EXPECT_NEAR(rig.ball->mX, 200.0f, 1.0f);
    EXPECT_TRUE(rig.ball->IsActive());
    rig.Step(0.2f);
    EXPECT_FLOAT_EQ(rig.ball->mX, 280.0f);
    EXPECT_FALSE(rig.ball->IsActive());
    EXPECT_FALSE(rig.maze.IsMoving());
    // Passing over the end cell does not solve the maze.
    EXPECT_FALSE(rig.maze.IsSolved());
    EXPECT_EQ(rig.Reactions(), 0);
}

// Stopping on the end cell solves the maze and reacts once, and further updates add nothing.
// Leaving and coming back reacts once more.
TEST(LabyrinthObject, EndingOnTheEndCellSolvesOnce) {
    MazeRig rig(kOneRow);
    rig.Press(0, 1);
    rig.Step(0.5f);
    EXPECT_TRUE(rig.maze.IsSolved());
    EXPECT_EQ(rig.Reactions(), 1);
    rig.Step(1.0f);
    EXPECT_EQ(rig.Reactions(), 1);
    // Moves stay possible; coming back solves again once per move.
    rig.Press(0, 0);
    rig.Step(0.5f);
    rig.Press(0, 1);
    rig.Step(0.5f);
    EXPECT_EQ(rig.Reactions(), 2);
}

// A right press (buttons 2) does not move the ball, and while the maze is locked a left press is
// not handled and nothing reaches the listener. insert(8) puts sound="roll" right after the 8
// characters of "<object ". With an owner a move plays "move"; without one it plays roll.
TEST(LabyrinthObject, RightButtonLockAndSounds) {
    MazeRig rig(kOneRow);
    rig.Press(0, 1, 2);
    EXPECT_EQ(rig.maze.GetBallCol(), 0);
    EXPECT_FALSE(rig.maze.IsMoving());

    rig.maze.Lock();
    EXPECT_FALSE(rig.Press(0, 1));
    EXPECT_EQ(rig.maze.GetBallCol(), 0);
    EXPECT_TRUE(rig.listener.calls.empty());
    rig.maze.Unlock();

    FakeSpace space("room");
    MazeRig owned(Maze(R"(<map row="0 0 1 0"/>)", 1, 4, "").insert(8, R"(sound="roll" )"));
    owned.maze.mOwner = &space;
    owned.Press(0, 1);
    EXPECT_EQ(Count(owned.sounds.sounds, "play move"), 1);
    EXPECT_EQ(Count(owned.sounds.sounds, "play roll"), 0);
    // Clearing the owner before the return move makes that move play the object's own roll sound.
    owned.maze.mOwner = nullptr;
    owned.Step(0.5f);
    owned.Press(0, 0);
    EXPECT_EQ(Count(owned.sounds.sounds, "play roll"), 1);
}

// Every malformed description must load with the listed grid size and a ball at (0, 0), then
// survive presses on and around the grid and a second of updates. Extra rows and items are
// dropped, and a start outside the grid falls back to (0, 0). Negative sizes and a 1000x1000 grid
// give an empty grid, while a missing rect, map or ball keeps the given size.
TEST(LabyrinthObject, MalformedDescriptionsLoadSafely) {
    const struct {
        const char* name;
        std::string xml;
        bool withBall;
        int rows, cols, startRow, startCol;
    } cases[] = {
        {"extra rows and items",
         Maze(R"(<map row="0 1 0 1 1"/><map row="1"/><map row="1 1"/>)", 1, 2, ""), true, 1, 2, 0,
         0},
        {"start outside the grid", Maze(R"(<map row="0 0"/>)", 1, 2, R"(start_i="5" start_j="-3")"),
         true, 1, 2, 0, 0},
        {"negative sizes", Maze("", -4, -2, ""), true, 0, 0, 0, 0},
        {"no rect and no map", R"(<object id="maze" rows="2" cols="2"/>)", true, 2, 2, 0, 0},
        {"no ball", Maze(R"(<map row="0 0 0"/>)", 1, 3, ""), false, 1, 3, 0, 0},
        {"words in a row", Maze(R"(<map row="x 1.0 2"/>)", 1, 3, ""), true, 1, 3, 0, 0},
        {"a grid no screen holds", Maze("", 1000, 1000, ""), true, 0, 0, 0, 0},
        {"cells past the int range",
         R"(<object id="maze" rows="2" cols="3" ballobj="ball"><rect width="2000000000")"
         R"( height="2000000000"/></object>)",
         true, 2, 3, 0, 0},
    };
    for (const auto& c : cases) {
        korvtest::LogCapture log;
        MazeRig rig(c.xml, c.withBall);
        EXPECT_EQ(rig.maze.GetRows(), c.rows) << c.name;
        EXPECT_EQ(rig.maze.GetCols(), c.cols) << c.name;
        EXPECT_EQ(rig.maze.GetBallRow(), c.startRow) << c.name;
        EXPECT_EQ(rig.maze.GetBallCol(), c.startCol) << c.name;
        // Presses reach one cell beyond each side of a 2x3 grid, negative indices included.
        for (int i = -1; i <= 2; ++i) {
            for (int j = -1; j <= 3; ++j) {
                rig.Press(i, j);
            }
        }
        rig.Step(1.0f);
    }
    MazeRig words(Maze(R"(<map row="x 1.0 2"/>)", 1, 3, ""));
    EXPECT_TRUE(words.maze.CanMoveTo(0, 2)); // only the integer 1 is a wall
    korvtest::LogCapture log;
    MazeRig outside(Maze(R"(<map row="0 0"/>)", 1, 2, R"(start_i="5")"));
    // The rejected start is logged as row 5, column 0.
    EXPECT_TRUE(log.Contains("start cell 5,0"));
    // Column 5 lies outside the two columns, so no cell is returned. Cell (0, 1) has x 140 = 100 +
    // 1 × 40, its left edge.
    EXPECT_EQ(outside.maze.GetCell(0, 5), nullptr);
    ASSERT_NE(outside.maze.GetCell(0, 1), nullptr);
    EXPECT_EQ(outside.maze.GetCell(0, 1)->x, 140);
}

} // namespace
