/*
 * Tests the mystery-land layout on a software canvas. Each test writes a layout file with scene
 * elements into fixture assets and loads it with the tileset s. It then checks the scene lists,
 * generators and effectors, and pixels read back after DrawItems. Every image is a solid colour of
 * its own, so one pixel tells which image was drawn where. The default info places the board at
 * (100, 50) with no separator, so the two 40-unit cells of a two-cell line cover x 100 to 180 and
 * y 50 to 90.
 */
#include "engine/core/File.h"
#include "engine/graphics/CadrImage2.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/TrajectoryMoverCadrImage2.h"
#include "engine/scene/CloudsObject.h"
#include "engine/scene/Effector.h"
#include "engine/scene/MorphingObject.h"
#include "game/mosaic/MosaicLayoutMysteryLand.h"
#include "game/mosaic/MysteryMosaicItem.h"
#include "game/mosaic/Tileset.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/mosaic/LayoutTestSupport.h"
#include "tests/support/TestSupport.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Each image gets a distinct opaque fill and kBackground is the clear colour, so a sampled pixel
// names exactly one source.
constexpr uint32_t kBackground = 0xFF000000u;
constexpr uint32_t kCover = 0xFF808080u;
constexpr uint32_t kMarked = 0xFF202020u;
constexpr uint32_t kCrossed = 0xFFFF00FFu;
constexpr uint32_t kLeftPiece = 0xFF0000FFu;
constexpr uint32_t kRightPiece = 0xFFFFFF00u;
constexpr uint32_t kBack = 0xFF00FF00u;
constexpr uint32_t kCloud = 0xFFFFFFFFu;
constexpr uint32_t kChain = 0xFF00FFFFu;

// Restart calls of a scene element, by id.
class StartCounter final : public DrawObject {
public:
    // Sets the id a generator matches against and counts each restart.
    explicit StartCounter(int id) { mId = id; }
    void Start() override { ++mStarts; }
    int mStarts = 0;
};

// Opens the scene lists to the tests.
class ProbeLayout final : public MosaicLayoutMysteryLand_t {
public:
    using MosaicLayoutMysteryLand_t::BindEffectors;
    using MosaicLayoutMysteryLand_t::mBackObjects;
    using MosaicLayoutMysteryLand_t::mFrontObjects;
};

// A software canvas and a tileset of solid 40-unit covers; the board starts
// at (100, 50) and its cells hide an 80 x 40 picture, blue left and yellow right.
class MysteryLandTest : public testing::Test {
protected:
    void SetUp() override {
        // Tilesets from an earlier test are cleared before this test's tileset s is loaded and
        // selected.
        ClearTilesets();
        mAssets.SolidPng("t/empty.png", 40, 40, kCover);
        mAssets.SolidPng("t/none.png", 40, 40, kMarked);
        mAssets.SolidPng("t/cross.png", 40, 40, kCrossed);
        // No test expects this red, because a cell with code 1 shows its picture piece instead.
        mAssets.SolidPng("t/red.png", 40, 40, 0xFFFF0000u);
        mAssets.SolidPng("t/chain.png", 40, 40, kChain);
        // An 80 × 40 picture over two 40-unit cells gives each cell one solid piece; x below 40
        // belongs to the left cell.
        mAssets.Png("m/pic.png", 80, 40,
                    [](int x, int) { return x < 40 ? kLeftPiece : kRightPiece; });
        mAssets.SolidPng("m/back.png", 20, 10, kBack);
        // Written under textures/, where the cloud element's imgclouds value m/cloud is looked up.
        mAssets.SolidPng("textures/m/cloud.png", 400, 40, kCloud);
        mAssets.Write("tilesets/tilesets.xml",
                      "<t><tileset name=\"s\" path=\"tilesets/s.xml\"/></t>");
        // Only the first tile has type 0, so code 0 finds it by either reading.
        mAssets.Write("tilesets/s.xml",
                      "<tileset><tile group=\"9\" type=\"0\" sprite=\"t/empty\"/>"
                      "<tile group=\"9\" type=\"-1\" sprite=\"t/none\"/>"
                      "<tile group=\"9\" type=\"-2\" sprite=\"t/cross\"/>"
                      "<tile group=\"0\" type=\"1\" sprite=\"t/red\"/></tileset>");
        LoadTilesets("tilesets/tilesets.xml");
        SelectTileset(0);
    }
    void TearDown() override {
        // Tilesets and the assets root are global, so both are reset and later tests see the demo
        // assets.
        ClearTilesets();
        SetAssetsRoot(korvtest::DemoAssetsRoot());
    }

    // A layout file with these lines and scene elements.
    bool Load(MosaicLayoutMysteryLand_t& layout, const std::vector<std::string>& lines,
              const std::string& scene,
              const std::string& info = "startx=\"100\" starty=\"50\" mosaicseparator=\"0\"") {
        std::string xml = layouttest::LayoutXml(lines, info);
        // The scene text goes just before the closing </mosaic> tag, so LayoutXml must end with
        // exactly that tag.
        xml.insert(xml.size() - std::string("</mosaic>").size(), scene);
        mAssets.Write("layouts/m.xml", xml);
        // Loads by the logical name just written, using tileset s.
        return layout.LoadFromFile("layouts/m.xml", nullptr, "s", nullptr, false);
    }

    uint32_t DrawnAt(MosaicLayoutMysteryLand_t& layout, int x, int y) {
        // Cleared each time, so the pixel shows only this frame.
        mCanvas.Clear(kBackground);
        layout.DrawItems();
        return mCanvas.At(x, y);
    }

    korvtest::SoftwareCanvas mCanvas{400, 300};
    korvtest::FixtureAssets mAssets;
};

TEST_F(MysteryLandTest, SceneElementsGoToTheirListsByKindAndDepth) {
    ProbeLayout layout;
    // Checked before any file is read, so it holds for a freshly made layout.
    EXPECT_EQ(layout.mSeparatorSize, 0) << "cells sit edge to edge";
    // This load places the board at (312, 155) instead of the default.
    ASSERT_TRUE(Load(layout, {"12"},
                     "<object filename=\"m/back\" z=\"-1\"/>"
                     "<object type=\"cadr2\" time=\"1\"/>"
                     "<object type=\"dragon\"/>"
                     "<object type=\"cloud\" speed=\"1\"/>"
                     "<object type=\"cloud\" speed=\"2\"/>"
                     "<object type=\"hiddenwater\" time=\"3\"/>"
                     "<object type=\"hiddenwater\" time=\"4\"/>"
                     "<object type=\"usual\" id=\"u\" x=\"10\" y=\"20\"/>"
                     "<object type=\"hidden\" id=\"h\" x=\"10\" y=\"20\" z=\"-1\"/>"
                     "<object type=\"animation\" id=\"3\" offx=\"10\" offy=\"20\"/>"
                     "<object filename=\"m/pic\" x=\"300\" y=\"200\" z=\"5\"/>"
                     "<gener id=\"3\" time=\"2\"/><gener type=\"x\" id=\"4\"/>"
                     "<effector name=\"e\"/><effector type=\"shake\" name=\"s\"/>",
                     "startx=\"312\" starty=\"155\" mosaicseparator=\"0\""));
    // Back holds the two z = -1 elements: the m/back picture and the hidden object. Front holds
    // cadr2, usual, animation and the z = 5 picture. Clouds, water, dragon, generators and
    // effectors go into neither list.
    ASSERT_EQ(layout.mBackObjects.size(), 2u);
    ASSERT_EQ(layout.mFrontObjects.size(), 4u) << "cadr2, usual, animation, picture";
    // The tag value carries the z depth.
    EXPECT_EQ(layout.mBackObjects[0]->mTagValue, -1.0f);
    EXPECT_EQ(layout.mFrontObjects[3]->mTagValue, 5.0f);
    EXPECT_EQ(layout.GetBackdrop(), layout.mFrontObjects[0].get()) << "a first-front sequence";
    ASSERT_NE(layout.GetClouds(), nullptr);
    EXPECT_EQ(layout.GetClouds()->mSettings.speeds[0], 2.0f) << "a later cloud replaces";
    ASSERT_NE(layout.GetWater(), nullptr);
    EXPECT_EQ(layout.GetWater()->mTime, 4.0f) << "a later water replaces";
    // Scene objects stand on the board; the rest are in screen units.
    EXPECT_EQ(layout.mFrontObjects[1]->GetX(), 322.0f);
    EXPECT_EQ(layout.mFrontObjects[1]->GetY(), 175.0f);
    EXPECT_EQ(layout.mBackObjects[1]->GetX(), 322.0f);
    auto* mover = dynamic_cast<TrajectoryMoverCadrImage2*>(layout.mFrontObjects[2].get());
    ASSERT_NE(mover, nullptr);
    EXPECT_EQ(mover->mId, 3);
    EXPECT_EQ(mover->mOffsetX, 10) << "an animation keeps its own coordinates";
    EXPECT_EQ(layout.GetPicture(), layout.mFrontObjects[3].get()) << "the last front picture";
    ASSERT_EQ(layout.GetGenerators().size(), 1u) << "a typed generator is skipped";
    EXPECT_EQ(layout.GetGenerators()[0]->mId, 3);
    ASSERT_EQ(layout.GetEffectors().size(), 1u) << "a typed effector is skipped";
    EXPECT_EQ(layout.GetEffectors()[0]->GetName(), "e");

    // Loading the next file discards the scene; a file without one has none.
    ASSERT_TRUE(Load(layout, {"12"}, ""));
    EXPECT_TRUE(layout.mFrontObjects.empty());
    EXPECT_TRUE(layout.mBackObjects.empty());
    EXPECT_EQ(layout.GetClouds(), nullptr);
    EXPECT_EQ(layout.GetWater(), nullptr);
    EXPECT_EQ(layout.GetPicture(), nullptr);
    EXPECT_TRUE(layout.GetGenerators().empty());
    EXPECT_TRUE(layout.GetEffectors().empty());
}

TEST_F(MysteryLandTest, EffectorsBindToFrontSceneObjectsAndTheirChildren) {
    ProbeLayout layout;
    ASSERT_TRUE(Load(layout, {"1"},
                     "<object type=\"usual\" id=\"front\" effector=\"e\"/>"
                     "<object type=\"usual\" id=\"back\" effector=\"e\" z=\"-1\"/>"
                     "<object type=\"usual\" id=\"parent\"/>"
                     "<effector name=\"e\"/><effector name=\"kid\"/>"));
    auto* front = dynamic_cast<TObject*>(layout.mFrontObjects[0].get());
    auto* back = dynamic_cast<TObject*>(layout.mBackObjects[0].get());
    ASSERT_NE(front, nullptr);
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(front->mEffector, layout.GetEffectors()[0].get());
    EXPECT_EQ(back->mEffector, nullptr) << "back objects get no effector";

    auto* parent = dynamic_cast<TObject*>(layout.mFrontObjects[1].get());
    ASSERT_NE(parent, nullptr);
    // A child added after loading is bound only when BindEffectors runs again. Binding reaches
    // into the children of front objects, so the child's name kid finds the second effector, while
    // the parent, which names none, stays unbound.
    auto child = std::make_unique<TObject>();
    child->mEffectorName = "kid";
    TObject* kid = child.get();
    ASSERT_TRUE(parent->AddChild(std::move(child)));
    layout.BindEffectors();
    EXPECT_EQ(parent->mEffector, nullptr);
    EXPECT_EQ(kid->mEffector, layout.GetEffectors()[1].get()) << "offered down the children";
}

TEST_F(MysteryLandTest, GeneratorsRestartTheElementsWithTheirId) {
    ProbeLayout layout;
    ASSERT_TRUE(Load(layout, {"1"}, "<gener id=\"3\"/><gener/>"));
    std::vector<StartCounter*> probes;
    // Probes are pushed straight into both lists: ids 3 and 0, front then back.
    for (auto [id, back] : {std::pair{3, false}, {0, false}, {3, true}, {0, true}}) {
        auto probe = std::make_unique<StartCounter>(id);
        probes.push_back(probe.get());
        (back ? layout.mBackObjects : layout.mFrontObjects).push_back(std::move(probe));
    }
    // The id-3 generator restarts both id-3 probes, front and back, and leaves the id-0 ones.
    layout.OnGenerateEvent(layout.GetGenerators()[0].get());
    EXPECT_EQ(probes[0]->mStarts, 1);
    EXPECT_EQ(probes[1]->mStarts, 0);
    EXPECT_EQ(probes[2]->mStarts, 1) << "back objects too";
    // The generator read without an id matches the probes with id 0 and leaves the id-3 probes at
    // one start.
    layout.OnGenerateEvent(layout.GetGenerators()[1].get());
    EXPECT_EQ(probes[1]->mStarts, 1) << "a generator without id restarts elements without id";
    EXPECT_EQ(probes[3]->mStarts, 1);
    EXPECT_EQ(probes[0]->mStarts, 1);
    // A null generator must be accepted without failing.
    layout.OnGenerateEvent(nullptr);
}

TEST_F(MysteryLandTest, PlayBeginningStartsGeneratorsAndKeepsThePlayState) {
    MosaicLayoutMysteryLand_t layout;
    ASSERT_TRUE(Load(layout, {"12"}, "<gener id=\"1\" time=\"1\"/><gener id=\"2\" play=\"1\"/>"));
    ASSERT_EQ(layout.GetGenerators().size(), 2u);
    EXPECT_FALSE(layout.GetGenerators()[0]->IsRunning()) << "waits for play to begin";
    EXPECT_TRUE(layout.GetGenerators()[1]->IsRunning()) << "runs as it is read";
    // Play state is set before ResetState to show it survives. The waiting generator starts, while
    // the current colour and press column keep 1.
    layout.mCurrentColor = 1;
    layout.mPressColumn = 1;
    layout.ResetState();
    EXPECT_TRUE(layout.GetGenerators()[0]->IsRunning());
    EXPECT_EQ(layout.mCurrentColor, 1);
    EXPECT_EQ(layout.mPressColumn, 1);
}

TEST_F(MysteryLandTest, CoversFollowTheShownCodeAndColouredCellsShowTheirPiece) {
    MosaicLayoutMysteryLand_t layout;
    ASSERT_TRUE(Load(layout, {"11"}, "<object filename=\"m/pic\" x=\"200\" y=\"200\" z=\"1\"/>"));
    MosaicItem_t* left = layout.GetItem(0, 0);
    MosaicItem_t* right = layout.GetItem(1, 0);
    ASSERT_NE(dynamic_cast<MysteryMosaicItem_t*>(left), nullptr);
    EXPECT_EQ(dynamic_cast<MysteryMosaicItem_t*>(right)->mPicturePart, (TRect{40, 0, 40, 40}));
    EXPECT_EQ(right->mX, 140) << "no gap between the cells";

    struct Case {
        int code;
        uint32_t shown;
    } cases[] = {{0, kCover}, {-1, kMarked}, {-2, kCrossed}, {1, kLeftPiece}, {0, kCover}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        layout.SetItemColor(left, TMosaicColorRef{c.code, 0}, true);
        EXPECT_EQ(DrawnAt(layout, 120, 70), c.shown);
        EXPECT_EQ(left->mRecorded.mColor, c.code);
    }
    // The right cell is coloured but not recorded. It shows its piece, while the left cell, last
    // set to 0, is covered.
    layout.SetItemColor(right, TMosaicColorRef{1, 0}, false);
    EXPECT_EQ(DrawnAt(layout, 120, 70), kCover);
    EXPECT_EQ(DrawnAt(layout, 160, 70), kRightPiece) << "each cell shows its own piece";
    EXPECT_EQ(right->mRecorded.mColor, 0) << "shown, not recorded";
    EXPECT_EQ(DrawnAt(layout, 220, 220), kBackground) << "a depth-1 picture is never drawn whole";

    // A closed secret shows its chain over the revealed piece.
    right->mSecretState = 1;
    // The chain image is loaded straight into the cell; state 1 draws it over the piece, and state
    // 2 shows the piece again.
    right->mChainImage.Load("t/chain");
    EXPECT_EQ(DrawnAt(layout, 160, 70), kChain);
    right->mSecretState = 2;
    EXPECT_EQ(DrawnAt(layout, 160, 70), kRightPiece);
}

TEST_F(MysteryLandTest, TheSceneIsDrawnInItsPassesClippedToTheBoard) {
    MosaicLayoutMysteryLand_t layout;
    ASSERT_TRUE(Load(layout, {"10"},
                     "<object filename=\"m/back\" z=\"-1\"/>"
                     "<object filename=\"m/pic\" x=\"60\" y=\"50\"/>"));
    // Cell 1 lies outside the picture: covered as marked for good.
    layout.SetItemColor(layout.GetItem(0, 0), TMosaicColorRef{1, 0}, true);
    mCanvas.Clear(kBackground);
    SDL_Renderer* renderer = TRenderer::Get();
    // An enclosing clip is set first, so the test can check that DrawItems narrows it to the board
    // and then puts this one back.
    const SDL_Rect enclosing{0, 0, 300, 200};
    SDL_RenderSetClipRect(renderer, &enclosing);
    layout.DrawItems();
    EXPECT_EQ(mCanvas.At(120, 70), kRightPiece)
        << "a depth-0 picture is drawn whole over the pieces";
    EXPECT_EQ(mCanvas.At(160, 70), kMarked) << "covers go over it";
    EXPECT_EQ(mCanvas.At(80, 70), kBackground) << "clipped to the board";
    // No pixel of the back picture shows, because the left cell's piece and the marked cover hide
    // all of the board.
    EXPECT_EQ(mCanvas.Count(kBack, 0, 0, 400, 300), 0) << "the back picture is under the cells";
    SDL_Rect after{};
    ASSERT_TRUE(SDL_RenderIsClipEnabled(renderer));
    SDL_RenderGetClipRect(renderer, &after);
    EXPECT_EQ(after.w, 300) << "the enclosing clip comes back";
    EXPECT_EQ(after.h, 200);
    // The clip is cleared so later draws on this canvas are not limited.
    SDL_RenderSetClipRect(renderer, nullptr);

    // Stretched over the board: 20 x 10 onto 80 x 40.
    ASSERT_TRUE(Load(layout, {"10"}, "<object filename=\"m/back\" z=\"-1\"/>"));
    // Both cells are coloured but not recorded, and with no picture the stretched back image shows
    // through. 20 × 10 scaled to the 80 × 40 board covers x 100 to 180, so 178 is inside and 181
    // outside.
    layout.SetItemColor(layout.GetItem(0, 0), TMosaicColorRef{1, 0}, false);
    layout.SetItemColor(layout.GetItem(1, 0), TMosaicColorRef{1, 0}, false);
    EXPECT_EQ(DrawnAt(layout, 101, 51), kBack) << "without a picture the scenery shows";
    EXPECT_EQ(DrawnAt(layout, 178, 88), kBack);
    EXPECT_EQ(mCanvas.At(181, 70), kBackground);
}

TEST_F(MysteryLandTest, FittingSkipsScalingWhereASizeIsMissing) {
    ProbeLayout layout;
    // Each element lacks a size to fit by: a missing image, a cadr2 sequence with no items, and
    // water with no picture.
    ASSERT_TRUE(Load(layout, {"11"},
                     "<object filename=\"m/missing\" z=\"-1\"/>"
                     "<object filename=\"m/back\" z=\"-1\"/>"
                     "<object type=\"cadr2\" time=\"1\"/>"
                     "<object type=\"hiddenwater\"/>"));
    EXPECT_EQ(layout.mBackObjects[0]->GetScaleX(), 1.0f) << "no picture: no scale";
    // m/back, 20 × 10, fits the 80 × 40 board by a scale of 4 each way and starts at the board's x
    // of 100.
    EXPECT_EQ(layout.mBackObjects[1]->GetScaleX(), 4.0f);
    EXPECT_EQ(layout.mBackObjects[1]->GetScaleY(), 4.0f);
    EXPECT_EQ(layout.mBackObjects[1]->GetX(), 100.0f);
    ASSERT_NE(layout.GetBackdrop(), nullptr);
    EXPECT_EQ(layout.GetBackdrop()->GetScaleX(), 1.0f) << "a sequence without items";
    ASSERT_NE(layout.GetWater(), nullptr);
    EXPECT_EQ(layout.GetWater()->GetScaleX(), 1.0f) << "water without a picture";
    EXPECT_TRUE(layout.GetWater()->mActive);
    // A few updates and draws run these size-less elements through the frame loop; the test passes
    // if nothing fails.
    for (int i = 0; i < 3; ++i) {
        layout.Update(0.1f);
        DrawnAt(layout, 0, 0);
    }
}

TEST_F(MysteryLandTest, CloudsAreOpaqueWhileTheBoardFadesIn) {
    MosaicLayoutMysteryLand_t layout;
    ASSERT_TRUE(Load(layout, {"11"}, "<object type=\"cloud\" imgclouds=\"m/cloud\" speed=\"0\"/>"));
    TCloudsObject* clouds = layout.GetClouds();
    ASSERT_NE(clouds, nullptr);
    // The clouds work over the board: start (100, 50), 80 wide and 40 high.
    EXPECT_EQ(clouds->GetWorkingRect(), (TRect{100, 50, 80, 40})) << "the board";
    for (auto& line : layout.mItems) {
        for (auto& item : line) {
            // Every cell is coloured without recording, as in the test above where the scenery
            // then shows through.
            layout.SetItemColor(item.get(), TMosaicColorRef{1, 0}, false);
        }
    }
    // Alpha 0 with appear state 0 is the board fading in. The clouds still draw at full strength
    // rather than fading toward the background.
    layout.mAlpha = 0.0f;
    layout.mAppearState = 0;
    EXPECT_EQ(DrawnAt(layout, 120, 70), kCloud);
    EXPECT_EQ(mCanvas.At(190, 70), kBackground) << "clipped to the board";
}

// The shipped tilesets agree with both readings of code 0: only the first
// tile has type 0, so a lookup by type and the first-tile rule give the same cover.
TEST(MysteryTilesets, OnlyTheFirstTileHasTypeZero) {
    // Reads the two shipped tilesets through the current assets root, which the fixtures above
    // restore to the demo root after each test.
    for (const char* name : {"tilesets/meadow.xml", "tilesets/night.xml"}) {
        SCOPED_TRACE(name);
        TTileset tileset;
        tileset.LoadFile(name);
        ASSERT_FALSE(tileset.mTiles.empty());
        EXPECT_EQ(tileset.mTiles.front()->mType, 0);
        for (size_t i = 1; i < tileset.mTiles.size(); ++i) {
            EXPECT_NE(tileset.mTiles[i]->mType, 0) << i;
        }
        // The type lookup of 0 and the colour-tile lookup of 0, 0 agree on the first tile, while
        // the mark and cross types find other tiles.
        EXPECT_EQ(tileset.GetTypeTile(0), tileset.GetColorTile(0, 0));
        EXPECT_NE(tileset.GetTypeTile(-1), tileset.mTiles.front().get());
        EXPECT_NE(tileset.GetTypeTile(-2), tileset.mTiles.front().get());
    }
}

} // namespace
