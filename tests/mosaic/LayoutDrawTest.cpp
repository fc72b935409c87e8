/*
 * Tests how a mosaic layout draws: the solved picture rendered into a texture, cells, hover and
 * chain images on a software canvas, and the clue-number helpers. The fixture writes solid-colour
 * PNGs and a tileset "s" and loads layouts against it. In the checks below, the group-9 tiles
 * serve as empty and none, and the two group-0 tiles show as colours 1 and 2 (red and green).
 * Pixels are read back as ARGB values from the canvas or the texture.
 */
#include "engine/core/File.h"
#include "engine/graphics/Renderer.h"
#include "game/mosaic/MosaicLayout.h"
#include "game/mosaic/Tileset.h"
#include "game/screens/UserInfo.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/mosaic/LayoutTestSupport.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

using layouttest::LayoutXml;

// Expected pixels in ARGB8888, the same format TexturePixel reads back.
constexpr uint32_t kEmpty = 0xFF808080u;
constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kGreen = 0xFF00FF00u;
constexpr uint32_t kBlue = 0xFF0000FFu;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kBlack = 0xFF000000u;

// A software canvas with a two-colour tileset of solid 40-pixel tiles.
class LayoutDrawTest : public testing::Test {
protected:
    void SetUp() override {
        ClearTilesets();
        mAssets.SolidPng("t/empty.png", 40, 40, kEmpty);
        mAssets.SolidPng("t/none.png", 40, 40, kBlack);
        mAssets.SolidPng("t/red.png", 40, 40, kRed);
        mAssets.SolidPng("t/green.png", 40, 40, kGreen);
        mAssets.SolidPng("t/over.png", 40, 40, kWhite);
        mAssets.SolidPng("t/chain.png", 40, 40, kBlue);
        mAssets.Write("tilesets/tilesets.xml",
                      "<t><tileset name=\"s\" path=\"tilesets/s.xml\"/></t>");
        mAssets.Write("tilesets/s.xml",
                      "<tileset><tile group=\"9\" type=\"0\" sprite=\"t/empty\"/>"
                      "<tile group=\"9\" type=\"-1\" sprite=\"t/none\"/>"
                      "<tile group=\"0\" type=\"1\" sprite=\"t/red\"/>"
                      "<tile group=\"0\" type=\"1\" sprite=\"t/green\"/></tileset>");
        LoadTilesets("tilesets/tilesets.xml");
    }
    void TearDown() override {
        ClearTilesets();
        // Points the assets root back at the demo assets, which later tests load from.
        SetAssetsRoot(korvtest::DemoAssetsRoot());
    }

    bool Load(MosaicLayout_t& layout, const std::vector<std::string>& lines,
              const std::string& extra) {
        mAssets.Write("layouts/p.xml", LayoutXml(lines, extra));
        return layout.LoadFromFile("layouts/p.xml", nullptr, "s", nullptr, false);
    }

    korvtest::SoftwareCanvas mCanvas{700, 700};
    korvtest::FixtureAssets mAssets;
};

// Reads one ARGB pixel by switching the render target to the texture, then back to the default
// target.
uint32_t TexturePixel(SDL_Texture* texture, int x, int y) {
    SDL_Renderer* renderer = TRenderer::Get();
    SDL_SetRenderTarget(renderer, texture);
    uint32_t pixel = 0;
    SDL_Rect rect{x, y, 1, 1};
    SDL_RenderReadPixels(renderer, &rect, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
    SDL_SetRenderTarget(renderer, nullptr);
    return pixel;
}

TEST_F(LayoutDrawTest, PictureIsRenderedCellByCellWithoutSeparatorsOrOffset) {
    // A 15x15 picture of colour 1 with colour 2 in two corners; row 7 keeps seven 1s followed by
    // eight cells of 0, meaning no colour.
    std::vector<std::string> lines(15, std::string(15, '1'));
    lines[0][0] = '2';
    lines[14][14] = '2';
    lines[7] = "1111111000000000";
    lines[7].resize(15);
    MosaicLayout_t layout;
    ASSERT_TRUE(
        Load(layout, lines,
             "startx=\"30\" starty=\"20\" mosaicseparator=\"5\" mosaicseparatorsize=\"6\""));
    layout.RenderPictureToTexture();
    TTexture* picture = layout.GetPictureImage().GetTexturePtr();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->GetWidth(), 600u);
    EXPECT_EQ(picture->GetHeight(), 600u);
    EXPECT_EQ(SDL_GetRenderTarget(TRenderer::Get()), nullptr) << "the target is given back";
    SDL_Texture* texture = picture->GetSdlTexture();
    EXPECT_EQ(TexturePixel(texture, 0, 0), kGreen);
    EXPECT_EQ(TexturePixel(texture, 39, 39), kGreen);
    EXPECT_EQ(TexturePixel(texture, 40, 0), kRed);
    // Cell (14,14) starts at 14*40 = 560, so 561 lies inside the green corner.
    EXPECT_EQ(TexturePixel(texture, 14 * 40 + 1, 14 * 40 + 1), kGreen);
    // Column 6 is row 7's last red cell. Column 8 lies past the 1s, and its alpha (the top byte)
    // must be zero.
    EXPECT_EQ(TexturePixel(texture, 6 * 40 + 5, 7 * 40 + 5), kRed);
    EXPECT_EQ(TexturePixel(texture, 8 * 40 + 5, 7 * 40 + 5) >> 24, 0u)
        << "a cell without colour stays clear";
    // The cells now show their solution; their tiles are back in place on the board.
    EXPECT_EQ(layout.GetItem(0, 0)->mColor, 2);
    // On the board, cell (0,0) sits at startx 30 and starty 20, so (31,21) is inside it and green.
    mCanvas.Clear();
    layout.GetItem(0, 0)->Draw(1.0f);
    EXPECT_EQ(mCanvas.At(31, 21), kGreen);
}

TEST_F(LayoutDrawTest, EmptyPictureLeavesNoTexture) {
    MosaicLayout_t layout;
    ASSERT_TRUE(Load(layout, {}, ""));
    layout.RenderPictureToTexture();
    EXPECT_EQ(layout.GetPictureImage().GetTexturePtr(), nullptr);
}

TEST_F(LayoutDrawTest, CellsHoverMarkAndChainAreDrawnWhereTheyBelong) {
    MosaicLayout_t layout;
    ASSERT_TRUE(Load(layout, {"12", "21"}, "startx=\"100\" starty=\"100\""));
    // The hover image is white and the highlight is released, so white pixels can only come from
    // the hover.
    layout.mOverImage.Load("t/over");
    layout.mHighlightImage.Release();
    mCanvas.Clear();
    layout.DrawItems();
    // Before any colouring, both cells of row 0 show the empty tile; x 145 falls in the second
    // cell.
    EXPECT_EQ(mCanvas.At(105, 105), kEmpty);
    EXPECT_EQ(mCanvas.At(145, 105), kEmpty);
    // Colouring (0,0) with colour 1 uses row 0's only colour-1 cell. After the region and line
    // updates, the rest of that row draws with the none tile.
    layout.SetItemColor(layout.GetItem(0, 0), TMosaicColorRef{1, 0}, true);
    layout.UpdateCompletedRegions(false);
    layout.UpdateLines(true);
    mCanvas.Clear();
    layout.DrawItems();
    EXPECT_EQ(mCanvas.At(105, 105), kRed);
    EXPECT_EQ(mCanvas.At(145, 105), kBlack) << "row 0 holds no more colour 1";
    EXPECT_EQ(mCanvas.CountAll(kWhite), 0) << "no current cell, no hover";
    // Setting the current cell to (1,1) makes the hover appear on that cell.
    layout.mCurrentColumn = 1;
    layout.mCurrentRow = 1;
    mCanvas.Clear();
    layout.DrawItems();
    EXPECT_EQ(mCanvas.At(145, 145), kWhite);
    EXPECT_EQ(mCanvas.At(105, 145), kBlack);

    // A secret cell shows its chain only while it is correct.
    MosaicItem_t* cell = layout.GetItem(0, 0);
    // Secret state 1 with a loaded chain image: the wrong colour -2 hides the chain, and colour 1
    // shows it.
    cell->mSecretState = 1;
    cell->mChainImage.Load("t/chain");
    layout.SetItemColor(cell, TMosaicColorRef{-2, 0}, false);
    mCanvas.Clear();
    cell->Draw(1.0f);
    EXPECT_NE(mCanvas.At(105, 105), kBlue);
    layout.SetItemColor(cell, TMosaicColorRef{1, 0}, true);
    mCanvas.Clear();
    cell->Draw(1.0f);
    EXPECT_EQ(mCanvas.At(105, 105), kBlue);
}

// Truth table: with setnumbersnow 1 a complete run is crossed at once; with 0, only a complete run
// in a done line is crossed.
TEST(LayoutNumberDrawTest, CrossedWhenTheRunOrTheWholeLineIsDone) {
    struct Case {
        bool runComplete;
        bool lineDone;
        int setNumbersNow;
        bool done;
    };
    const Case cases[] = {
        {false, false, 1, false}, {true, false, 1, true},   {true, true, 1, true},
        {false, true, 1, false},  {false, false, 0, false}, {true, false, 0, false},
        {true, true, 0, true},    {false, true, 0, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TMosaicNumberItem::IsDoneFor(c.runComplete, c.lineDone, c.setNumbersNow), c.done)
            << c.runComplete << c.lineDone << c.setNumbersNow;
    }
}

TEST(LayoutNumberDrawTest, StripFrameOfAValueCountsFromTheTop) {
    // Value v takes frame v-1 of a vertical strip, so value 7 with 40-pixel frames starts at 6*40
    // = 240.
    EXPECT_EQ(TMosaicNumberItem::StripFrame(1, 40, 20), (TRectF{0.0f, 0.0f, 40.0f, 20.0f}));
    EXPECT_EQ(TMosaicNumberItem::StripFrame(7, 28, 40), (TRectF{0.0f, 240.0f, 28.0f, 40.0f}));
    MosaicRegion run{0, 0, 7, 1, true, 1, 0};
    StaticImage strip;
    // A 28x40 number at (10,50) for a run whose frame, checked below, is value 7's.
    TMosaicNumberItem number(&run, 10, 50, 28, 40, nullptr, &strip, nullptr, false);
    // Resets the user settings to their defaults before drawing, which the alpha check relies on.
    TUserInfo::Instance()->SetRireraVettings(TBaseRireraVettings{});
    number.Draw(1.0f);
    EXPECT_FLOAT_EQ(strip.mDrawParams.srcRect.y, 6.0f * 40.0f);
    EXPECT_FLOAT_EQ(strip.mY, 48.0f) << "drawn 2 above its rectangle";
    EXPECT_FLOAT_EQ(strip.mAlpha, 0.5f) << "a complete run fades at once with setnumbersnow 1";
    // Marking the run incomplete brings the alpha back to full on the next draw.
    run.mComplete = false;
    number.Draw(1.0f);
    EXPECT_FLOAT_EQ(strip.mAlpha, 1.0f);
}

} // namespace
