/*
 * Tests the labyrinth layout, where a maze scene appended to a mosaic layout file is laid over the
 * board's cells. The fixture writes a layout with a scene and loads it with a recording listener
 * attached. It drives the layout with paired mouse-down and mouse-up presses and Update calls.
 * Before the mosaic is solved, presses colour cells. After it, they roll the ball, and the level
 * counts as solved only once the ball reaches the end cell. A second group loads the shipped
 * second-city levels and checks their pictures exist, the hidden picture spans the board and the
 * maze end is reachable.
 */
#include "engine/core/File.h"
#include "engine/core/XmlReader.h"
#include "engine/scene/HiddenObject.h"
#include "engine/scene/LabyrinthObject.h"
#include "game/mosaic/MosaicLayoutLabyrinth.h"
#include "game/mosaic/Tileset.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/mosaic/LayoutTestSupport.h"
#include "tests/mosaic/MosaicFixture.h"
#include "tests/scene/MazeRouteSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>
#include <vector>

namespace {

using layouttest::At;
using layouttest::RecordingListener;

// A maze of one row, three cells, free from start to end: the ball, then the
// start and end markers.
const char* const kMaze = "<objectlab rows=\"1\" cols=\"3\">"
                          "<rect width=\"10\" height=\"10\"/>"
                          "<map_desc start_i=\"0\" start_j=\"0\" end_i=\"0\" end_j=\"2\">"
                          "<map row=\"0 0 0\"/></map_desc>"
                          "<object type=\"cadrobj\" id=\"ball\" w=\"8\" h=\"8\" drawtype=\"1\"/>"
                          "<object type=\"hidden\" id=\"start\" w=\"40\" h=\"40\"/>"
                          "<object type=\"hidden\" id=\"end\" w=\"40\" h=\"40\"/>"
                          "<object type=\"hidden\" id=\"ignored\"/>"
                          "</objectlab>";

// Tilesets are cleared on both sides of each test so none carry over. The listener is attached
// once here and stays attached across reloads.
class LabyrinthTest : public mosaictest::AssetsFixture {
protected:
    void SetUp() override {
        AssetsFixture::SetUp();
        ClearTilesets();
        mLayout.SetListener(&mListener);
    }
    void TearDown() override {
        ClearTilesets();
        AssetsFixture::TearDown();
    }
    bool Load(const std::vector<std::string>& lines, const std::string& scene) {
        std::string xml = layouttest::LayoutXml(lines, "startx=\"100\" starty=\"50\"");
        // Inserts the scene just before the closing </mosaic> tag, so the layout XML must end with
        // exactly that tag.
        xml.insert(xml.size() - std::string("</mosaic>").size(), scene);
        Write("layouts/lab.xml", xml);
        return mLayout.LoadFromFile("layouts/lab.xml", nullptr, "", nullptr, false);
    }
    // Paints every open cell of the picture, then asks, as the board does after each move.
    bool SolveMosaic() {
        for (int r = 0; r < mLayout.mRows; ++r) {
            for (int c = 0; c < mLayout.mColumns; ++c) {
                // Only cells not yet at colour 1 are pressed, so each of them gets a single press.
                if (mLayout.GetItem(c, r)->mColor != 1) {
                    Press(c, r);
                }
            }
        }
        return mLayout.IsSolved();
    }
    void Press(int column, int row = 0) {
        TObjectMouseEvent event = At(mLayout, column, row, 1);
        mLayout.OnMouseDown(&event);
        event = At(mLayout, column, row, 1);
        mLayout.OnMouseUp(&event);
    }
    // Counts the recorded events equal to the given text, for example how many "done 0" reports
    // arrived.
    int Count(const std::string& event) const {
        int n = 0;
        for (const std::string& e : mListener.mEvents) {
            n += e == event ? 1 : 0;
        }
        return n;
    }

    MosaicLayoutLabyrinth_t mLayout;
    RecordingListener mListener;
};

TEST_F(LabyrinthTest, TheMazeIsLaidOverTheCellsWithItsBallAndMarkers) {
    // The default separator size is checked before any load.
    EXPECT_EQ(mLayout.mSeparatorSize, 2);
    ASSERT_TRUE(Load({"111"}, kMaze));
    ASSERT_TRUE(mLayout.HasMaze());
    TLabyrinthObject* maze = mLayout.GetMaze();
    const TLabyrinthObject::Cell* last = maze->GetCell(0, 2);
    ASSERT_NE(last, nullptr);
    // Maze cell (0,2) takes the x and 40-pixel width of the board cell in column 2, not the file's
    // 10-pixel rect.
    EXPECT_EQ(last->x, mLayout.GetItem(2, 0)->mX) << "the board's cells, not the file's";
    EXPECT_EQ(last->width, 40);
    ASSERT_NE(maze->GetBall(), nullptr);
    // With startx 100 and 40-pixel cells, start cell (0,0) centres at 100 + 40/2 = 120.
    EXPECT_EQ(maze->GetBall()->GetX(), 120.0f) << "on the centre of the start cell";
    ASSERT_NE(mLayout.GetStartMarker(), nullptr);
    ASSERT_NE(mLayout.GetEndMarker(), nullptr);
    EXPECT_EQ(mLayout.GetStartMarker()->mName, "start");
    EXPECT_EQ(mLayout.GetEndMarker()->mName, "end");
    EXPECT_EQ(mLayout.GetEndMarker()->GetX(), static_cast<float>(last->x));
    // Markers load hidden and become active only with the solve.
    EXPECT_FALSE(mLayout.GetStartMarker()->mActive);
    // Only the ball and two markers are taken from the scene's objects.
    EXPECT_EQ(maze->FindObject("ignored"), nullptr) << "a fourth object is ignored";

    // Loading again gives a fresh maze.
    ASSERT_TRUE(Load({"111"}, ""));
    // Reloading without a scene still yields a maze object, but an empty one with no ball or
    // markers, so HasMaze reads false.
    EXPECT_NE(mLayout.GetMaze(), nullptr);
    EXPECT_EQ(mLayout.GetMaze()->GetBall(), nullptr);
    EXPECT_EQ(mLayout.GetStartMarker(), nullptr);
    EXPECT_FALSE(mLayout.HasMaze());
}

TEST_F(LabyrinthTest, TheMazeTakesOverOnceTheMosaicIsSolved) {
    ASSERT_TRUE(Load({"111"}, kMaze));
    TLabyrinthObject* maze = mLayout.GetMaze();
    // Before the solve, a press on column 2 paints that cell and leaves the ball at column 0.
    Press(2);
    EXPECT_EQ(maze->GetBallCol(), 0) << "the mosaic takes presses first";
    EXPECT_EQ(mLayout.GetItem(2, 0)->mColor, 1);
    mLayout.Update(1.0f);
    EXPECT_FALSE(mLayout.GetStartMarker()->mActive);
    // The line highlight is shown while the mosaic is being played.
    EXPECT_TRUE(mLayout.ShowsLineHighlight());

    // The mosaic part is done here: mSolved is set and one "solved" event is sent. IsSolved still
    // reads false because the ball sits at column 0, away from the end at column 2.
    EXPECT_FALSE(SolveMosaic()) << "the ball has not reached the end";
    EXPECT_EQ(Count("solved"), 1);
    EXPECT_FALSE(mLayout.IsSolved());
    EXPECT_TRUE(mLayout.mSolved);
    EXPECT_TRUE(mLayout.GetStartMarker()->mActive) << "markers appear with the solve";
    EXPECT_TRUE(mLayout.GetEndMarker()->mActive);
    EXPECT_FALSE(mLayout.ShowsLineHighlight());

    // Events are cleared so the counts below see only what the maze phase sends.
    mListener.mEvents.clear();
    Press(1);
    // After the solve, the same press input moves the ball; column 1 is one step along the free
    // row.
    EXPECT_EQ(maze->GetBallCol(), 1) << "presses roll the ball";
    mLayout.Update(0.5f);
    EXPECT_FALSE(mLayout.IsSolved());
    EXPECT_EQ(Count("done 0"), 0);
    Press(2);
    mLayout.Update(0.5f);
    // The ball now reaches end cell (0,2), and the layout reports solved with one "done 0" event.
    EXPECT_TRUE(mLayout.IsSolved());
    EXPECT_EQ(Count("done 0"), 1);
    mLayout.Update(0.016f);
    // Each further Update while solved sends another "done 0", so the count rises once per frame.
    EXPECT_EQ(Count("done 0"), 2) << "told on every frame while done";
    // Having no "colored" event since the clear shows the maze presses leave the cells' colours
    // alone.
    EXPECT_TRUE(mListener.Only("colored").empty()) << "no cell coloured by the maze presses";
}

// A file without a playable maze ends with the mosaic instead of locking the level.
TEST_F(LabyrinthTest, WithoutAMazeOrABallTheLevelEndsWithTheMosaic) {
    // Three scenes: none at all; an objectlab with objects but no ball and no map; and a bare
    // objectlab with no children.
    const std::string cases[] = {
        "",
        "<objectlab rows=\"1\" cols=\"3\"><rect width=\"10\" height=\"10\"/>"
        "<object type=\"hidden\" id=\"notaball\"/><object type=\"hidden\" id=\"start\"/>"
        "</objectlab>",
        "<objectlab rows=\"1\" cols=\"3\"/>",
    };
    for (const std::string& scene : cases) {
        SCOPED_TRACE(scene);
        // A fresh capture per case, so each case must log its own fallback message.
        korvtest::LogCapture log;
        ASSERT_TRUE(Load({"111"}, scene));
        EXPECT_FALSE(mLayout.HasMaze());
        EXPECT_TRUE(log.Contains("the level ends with the mosaic"));
        // With no playable maze, painting every cell is enough for IsSolved.
        EXPECT_TRUE(SolveMosaic());
        // Presses, updates, drawing and Clear after the solve must also run without a maze.
        Press(1);
        mLayout.Update(0.5f);
        mLayout.DrawItems();
        // Clear runs between cases because the same layout object is loaded again.
        mLayout.Clear();
    }
}

TEST_F(LabyrinthTest, ASmallerMazeSkipsTheCellsBeyondItAndClampsItsEnds) {
    korvtest::LogCapture log;
    // A 2x3 board (two rows of "111") gets a 1x2 maze whose end (4,9) lies outside its grid.
    ASSERT_TRUE(Load({"111", "111"},
                     "<objectlab rows=\"1\" cols=\"2\"><rect width=\"10\" height=\"10\"/>"
                     "<map_desc start_i=\"0\" start_j=\"0\" end_i=\"4\" end_j=\"9\">"
                     "<map row=\"0 0\"/></map_desc>"
                     "<object type=\"cadrobj\" id=\"ball\"/><object type=\"hidden\"/>"
                     "<object type=\"hidden\"/></objectlab>"));
    EXPECT_TRUE(log.Contains("smaller than the 2x3 board"));
    EXPECT_TRUE(log.Contains("outside the 1x2 grid"));
    TLabyrinthObject* maze = mLayout.GetMaze();
    // The end column is clamped to 1, the maze's last column, and the end marker follows it to
    // board column 1.
    EXPECT_EQ(maze->mEndCol, 1);
    EXPECT_EQ(maze->GetCell(0, 1)->x, mLayout.GetItem(1, 0)->mX);
    EXPECT_EQ(mLayout.GetEndMarker()->GetX(), static_cast<float>(mLayout.GetItem(1, 0)->mX));
}

} // namespace

namespace {

// Whether the ball can roll from the start to the end cell by straight moves
// over free cells (the move rule of the maze).
bool EndIsReachable(TLabyrinthObject& maze) {
    // A ball already on the end needs no route; otherwise an empty route from MazeRoute means the
    // end cannot be reached.
    const bool atEnd = maze.GetBallRow() == maze.mEndRow && maze.GetBallCol() == maze.mEndCol;
    return atEnd || !korvtest::MazeRoute(maze).empty();
}

// Every picture a scene element names is shipped ("name" and the cloud
// layers under "textures/", the others as they stand).
void ExpectPicturesShipped(const TiXmlElement* element) {
    // Walks the scene tree depth first, checking each child element and then recursing into it.
    for (const TiXmlElement* child = element->FirstChildElement(); child;
         child = child->NextSiblingElement()) {
        for (const char* key : {"filename", "anim", "mname", "name", "imgclouds", "imgclouds2"}) {
            const char* value = child->Attribute(key);
            // "name" is treated as a picture only on object and objectlab elements and is skipped
            // elsewhere.
            if (!value || (std::string(key) == "name" && child->ValueStr() != "object" &&
                           child->ValueStr() != "objectlab")) {
                continue;
            }
            const std::string plain(key);
            const bool underTextures =
                plain == "name" || plain == "imgclouds" || plain == "imgclouds2";
            // For example, name="x" checks textures/x.png, while filename="y" checks y.png.
            const std::string path = (underTextures ? "textures/" : "") + std::string(value);
            EXPECT_TRUE(FileExists(path + ".png")) << key << "=" << value;
        }
        ExpectPicturesShipped(child);
    }
}

// The second city's levels: every picture their scenes name is shipped, the
// hidden picture covers the board, and the labyrinth's maze can be walked.
TEST(SecondCityScenes, EveryLevelHasItsSceneryAndAWalkableMaze) {
    // The canvas is created first and kept for the whole test while the levels load their
    // textures.
    korvtest::SoftwareCanvas canvas(64, 64);
    struct Level {
        const char* file;
        bool labyrinth;
        const char* tileset;
    } levels[] = {{"layouts/amberfield/mill.xml", true, "meadow"},
                  {"layouts/amberfield/orchard.xml", false, "night"},
                  {"layouts/amberfield/barn.xml", false, "night"},
                  {"layouts/amberfield/well.xml", false, "night"}};
    for (const Level& level : levels) {
        SCOPED_TRACE(level.file);
        korvtest::LogCapture log;
        // Both layout kinds are held through the MysteryLand pointer, which requires the labyrinth
        // layout to derive from it.
        std::unique_ptr<MosaicLayoutMysteryLand_t> layout;
        if (level.labyrinth) {
            layout = std::make_unique<MosaicLayoutLabyrinth_t>();
        } else {
            layout = std::make_unique<MosaicLayoutMysteryLand_t>();
        }
        ASSERT_TRUE(layout->LoadFromFile(level.file, nullptr, level.tileset, nullptr, false));
        // Any "not found" line logged during the load fails the level.
        for (const std::string& line : log.Lines()) {
            EXPECT_EQ(line.find("not found"), std::string::npos) << line;
        }
        TXmlFile file(level.file);
        ASSERT_NE(file.Root(), nullptr);
        ExpectPicturesShipped(file.Root());
        ASSERT_NE(layout->GetPicture(), nullptr);
        ASSERT_NE(layout->GetPicture()->GetTexturePtr(), nullptr);
        // The hidden picture's texture must be exactly as wide as the columns times the cell
        // width.
        EXPECT_EQ(layout->GetPicture()->GetTexturePtr()->GetWidth(),
                  layout->mColumns * layout->mCellWidth);
        EXPECT_FALSE(layout->GetBackObjects().empty()) << "a back landscape";
        if (level.labyrinth) {
            // This branch built a labyrinth layout, so the downcast matches the object.
            auto* labyrinth = static_cast<MosaicLayoutLabyrinth_t*>(layout.get());
            ASSERT_TRUE(labyrinth->HasMaze());
            EXPECT_NE(labyrinth->GetStartMarker(), nullptr);
            EXPECT_NE(labyrinth->GetEndMarker(), nullptr);
            // The shipped maze must match the board's size exactly, unlike the smaller maze tested
            // above.
            EXPECT_EQ(labyrinth->GetMaze()->GetRows(), layout->mRows);
            EXPECT_EQ(labyrinth->GetMaze()->GetCols(), layout->mColumns);
            EXPECT_TRUE(EndIsReachable(*labyrinth->GetMaze()));
            // Row*100+col packs each position into one number, so the ball must not start on the
            // end cell; this packing assumes fewer than 100 columns.
            EXPECT_NE(labyrinth->GetMaze()->GetBallRow() * 100 + labyrinth->GetMaze()->GetBallCol(),
                      labyrinth->GetMaze()->mEndRow * 100 + labyrinth->GetMaze()->mEndCol);
        }
    }
}

} // namespace
