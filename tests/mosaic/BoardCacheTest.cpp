// The board cache against live drawing, with the game's own pictures: the
// tileset's soft-edged tiles, the clue backgrounds, the number strips and the
// Roman numerals, over a background that shows any blending fault.
#include "engine/graphics/Renderer.h"
#include "game/mosaic/MosaicLayout.h"
#include "game/mosaic/MosaicLayoutInfo.h"
#include "game/mosaic/MosaicLayoutRome.h"
#include "game/mosaic/Tileset.h"
#include "game/screens/UserInfo.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/mosaic/LayoutTestSupport.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

namespace {

// Every pixel of this canvas is read back and compared, so the whole board, its clues and the
// background are checked.
constexpr int kWidth = 1000;
constexpr int kHeight = 720;

// Each test loads the tileset registry afresh and clears it afterwards, so no test sees another
// test's tilesets.
class BoardCacheTest : public testing::Test {
protected:
    void SetUp() override {
        ClearTilesets();
        LoadTilesets("tilesets/tilesets.xml");
        // The layout below is loaded with this same tileset name.
        SelectTilesetByName("meadow");
    }
    void TearDown() override { ClearTilesets(); }

    // A picture with every colour, runs of several lengths and empty cells.
    static std::vector<std::string> Picture() {
        // 7 columns by 6 rows of colours 1 to 3, with 0 for the empty cells.
        return {"1122003", "1020301", "0333110", "2200112", "1011021", "3300221"};
    }

    void Load(MosaicLayout_t& layout) {
        TiXmlDocument document;
        // startx and starty place the board's origin at (330, 190).
        document.Parse(layouttest::LayoutXml(Picture(), "startx=\"330\" starty=\"190\"").c_str());
        ASSERT_TRUE(layout.LoadFromElement(document.RootElement(), nullptr, "meadow",
                                           FindMosaicLayoutInfo(""), false));
        // The state is reset after loading, and the colour guide is switched on so that its
        // highlights are part of every frame compared.
        layout.ResetState();
        layout.mColorGuide = true;
    }

    // A background of stripes in several colours: a fault in how the cache
    // blends shows on every one of them.
    void Background() {
        mCanvas.Clear(0xFF204060u);
        SDL_Renderer* renderer = mCanvas.Renderer();
        // BLENDMODE_NONE makes each stripe overwrite the fill instead of blending with it.
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        for (int x = 0; x < kWidth; x += 24) {
            // The red channel x * 7 wraps past 255 as a Uint8, so the stripes differ in red as
            // well as in blue; each stripe is 9 pixels wide and one starts every 24.
            SDL_SetRenderDrawColor(renderer, static_cast<Uint8>(x * 7), 200,
                                   static_cast<Uint8>(255 - x / 4), 255);
            const SDL_Rect stripe{x, 0, 9, kHeight};
            SDL_RenderFillRect(renderer, &stripe);
        }
    }

    std::vector<uint32_t> Frame(MosaicLayout_t& layout, bool cached) {
        Background();
        // The cached path draws the whole board through its cache; the live path draws the clues,
        // then the cells, straight to the canvas.
        if (cached) {
            layout.DrawBoard();
        } else {
            layout.DrawNumbers();
            layout.DrawItems();
        }
        std::vector<uint32_t> pixels;
        pixels.reserve(static_cast<size_t>(kWidth) * kHeight);
        // Row-major order: pixel (x, y) lands at y * kWidth + x, which the failure messages decode
        // with % and /.
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                pixels.push_back(mCanvas.At(x, y));
            }
        }
        return pixels;
    }

    // The largest difference of any channel between two frames.
    static int Worst(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int& off,
                     int& firstOff) {
        int worst = 0;
        off = 0;
        firstOff = -1;
        for (size_t i = 0; i < a.size(); ++i) {
            int most = 0;
            // Alpha (shift 24) is not compared, only the red, green and blue bytes. For 0xFF204060
            // against 0xFF214063 the worst channel differs by 3.
            for (int shift : {0, 8, 16}) {
                most = std::max(most, std::abs(static_cast<int>((a[i] >> shift) & 0xFF) -
                                               static_cast<int>((b[i] >> shift) & 0xFF)));
            }
            if (most > 0 && firstOff < 0) {
                firstOff = static_cast<int>(i);
            }
            // off counts the pixels with any channel difference; firstOff stays -1 when the frames
            // match.
            off += most > 0 ? 1 : 0;
            worst = std::max(worst, most);
        }
        return worst;
    }

    // The cached frame, built and then reused, against the live one: no
    // channel off by more than 3. The software renderer blends with shifts
    // rather than divisions, and a part-covered pixel of the cache is rounded
    // once more on its way to straight alpha; a blending fault (colour
    // multiplied by alpha twice) is off by tens.
    void ExpectCachedEqualsLive(MosaicLayout_t& layout) {
        // The live frame is drawn once, and both cached passes are compared with it.
        const std::vector<uint32_t> live = Frame(layout, false);
        int drawn = 0;
        for (uint32_t pixel : live) {
            drawn += pixel != 0xFF204060u ? 1 : 0;
        }
        // At least a tenth of the canvas must differ from the plain fill colour.
        ASSERT_GT(drawn, kWidth * kHeight / 10) << "the board is drawn at all";
        // Pass 0 builds the cache and pass 1 reuses it, so both the freshly built picture and the
        // reused one are held to the same bound.
        for (int pass = 0; pass < 2; ++pass) {
            SCOPED_TRACE(pass == 0 ? "building frame" : "reused frame");
            const std::vector<uint32_t> cached = Frame(layout, true);
            int off = 0;
            int firstOff = -1;
            const int worst = Worst(live, cached, off, firstOff);
            // firstOff % kWidth and firstOff / kWidth give the column and row of the first
            // differing pixel.
            EXPECT_LE(worst, 3) << off << " pixels differ, the first at (" << firstOff % kWidth
                                << ", " << firstOff / kWidth << ")";
        }
    }

    korvtest::SoftwareCanvas mCanvas{kWidth, kHeight};
};

TEST_F(BoardCacheTest, CachedFrameEqualsLiveForPlainAndRomanBoardsAndAfterChanges) {
    MosaicLayout_t plain;
    MosaicLayoutRome_t rome;
    // The plain and Roman boards go through the same checks via the base class.
    for (MosaicLayout_t* layout :
         {static_cast<MosaicLayout_t*>(&plain), static_cast<MosaicLayout_t*>(&rome)}) {
        SCOPED_TRACE(layout == &plain ? "plain" : "roman");
        Load(*layout);
        ExpectCachedEqualsLive(*layout);
        // The two cached frames in ExpectCachedEqualsLive led to one build: the second frame
        // reused the first.
        ASSERT_EQ(layout->GetBoardCache().GetBuildCount(), 1);

        // Cells coloured, a mistake shown, a run completed and a clue crossed.
        layout->SetItemColor(layout->GetItem(0, 0), TMosaicColorRef{1, 0}, true);
        layout->SetItemColor(layout->GetItem(1, 0), TMosaicColorRef{1, 0}, true);
        layout->SetItemColor(layout->GetItem(4, 0), TMosaicColorRef{-2, 0}, false);
        layout->SetItemColor(layout->GetItem(6, 0), TMosaicColorRef{-1, 0}, true);
        layout->UpdateCompletedRegions(false);
        layout->UpdateLines(true);
        ExpectCachedEqualsLive(*layout);

        // The pointer on a cell: row, column and cell highlights over the cache.
        layout->mCurrentColumn = 2;
        layout->mCurrentRow = 3;
        ExpectCachedEqualsLive(*layout);

        // Another colour's clues and guide.
        layout->SetCurrentColor(TMosaicColorRef{3, 0});
        ExpectCachedEqualsLive(*layout);
    }
}

TEST_F(BoardCacheTest, RebuiltWholeOnlyForGlobalChangesAndInPartsForCellsAndClues) {
    MosaicLayout_t layout;
    Load(layout);
    // The cache counts whole builds and part updates separately.
    auto builds = [&layout]() { return layout.GetBoardCache().GetBuildCount(); };
    auto updates = [&layout]() { return layout.GetBoardCache().GetUpdateCount(); };
    for (int i = 0; i < 5; ++i) {
        Frame(layout, true);
    }
    EXPECT_EQ(builds(), 1) << "unchanged frames reuse the picture";
    EXPECT_EQ(updates(), 0);

    struct Step {
        const char* what;
        std::function<void()> change;
        int rebuilds;
        int partUpdates;
    };
    TObjectMouseEvent overClue;
    // The first row clue of colour record 0; a pointer 2 pixels inside its corner rests on it.
    const TMosaicNumberItem& clue = *layout.GetColorRecord(0)->mRowNumbers[0][0];
    overClue.x = clue.mX + 2;
    overClue.y = clue.mY + 2;
    TObjectMouseEvent overCell = layouttest::At(layout, 3, 3, 0);
    // Each step runs on the state the earlier steps left. For instance, setting cell (0, 0) to the
    // colour it already shows, even with the last argument changed, updates nothing.
    const Step steps[] = {
        {"the pointer moves over cells",
         [&] {
             layout.mCurrentColumn = 1;
             layout.mCurrentRow = 2;
         },
         0, 0},
        {"a cell is coloured",
         [&] {
             layout.SetItemColor(layout.GetItem(0, 0), TMosaicColorRef{1, 0}, true);
         },
         0, 1},
        {"a cell is set to what it shows",
         [&] {
             layout.SetItemColor(layout.GetItem(0, 0), TMosaicColorRef{1, 0}, false);
         },
         0, 0},
        {"runs and lines are checked, nothing seen changes",
         [&] {
             layout.UpdateCompletedRegions(false);
             layout.UpdateLineDoneFlags();
             layout.UpdateLines(true);
         },
         0, 0},
        {"a run is completed and its clue crossed",
         [&] {
             layout.SetItemColor(layout.GetItem(1, 0), TMosaicColorRef{1, 0}, true);
             layout.UpdateCompletedRegions(false);
             layout.UpdateLineDoneFlags();
             layout.UpdateLines(true);
         },
         0, 1},
        {"the pointer rests on a clue", [&] { layout.UpdateNumberHover(&overClue); }, 0, 1},
        {"the pointer stays on it", [&] { layout.UpdateNumberHover(&overClue); }, 0, 0},
        {"the pointer leaves it", [&] { layout.UpdateNumberHover(&overCell); }, 0, 1},
        {"no hover to clear", [&] { layout.ClearNumberHover(); }, 0, 0},
        {"a stroke shows counters", [&] { layout.BuildStroke(true, 0, 1, 3, 1); }, 0, 1},
        {"the counters are cleared", [&] { layout.ClearStrokeCounters(); }, 0, 1},
        {"no counters to clear", [&] { layout.ClearStrokeCounters(); }, 0, 0},
        {"a cell is painted through the puzzle alone: its guide highlight goes",
         [&] {
             // Painting through the puzzle directly, not through the layout, still costs one part
             // update.
             layout.GetPuzzle().Paint(layout.GetItem(0, 1), TMosaicColorRef{1, 0}, true, 0);
         },
         0, 1},
        {"a row of cells changes: one part around them",
         [&] {
             // A whole row of cells changed at once is one part update, not seven.
             for (auto& item : layout.mItems[4]) {
                 layout.SetItemColor(item.get(), TMosaicColorRef{2, 0}, false);
             }
         },
         0, 1},
        {"every cell changes: the cells are one part, the clues stay",
         [&] {
             // All 42 cells changed: still one part update and no rebuild.
             for (auto& line : layout.mItems) {
                 for (auto& item : line) {
                     layout.SetItemColor(item.get(), TMosaicColorRef{3, 0}, false);
                 }
             }
         },
         0, 1},
        {"the colour changes",
         [&] {
             // The global changes (colour, guide, the renderer's targets and a reload) each cost
             // one whole build and no part update.
             layout.SetCurrentColor(TMosaicColorRef{2, 0});
         },
         1, 0},
        {"the guide is switched off", [&] { layout.mColorGuide = false; }, 1, 0},
        {"the renderer's targets are reset", [&] { TRenderer::NoteTargetsReset(); }, 1, 0},
        {"the layout is reloaded", [&] { Load(layout); }, 1, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        const int before = builds();
        const int updatedBefore = updates();
        // Two frames follow each change: the first does the work and the second must reuse it, so
        // each count moves at most once.
        step.change();
        Frame(layout, true);
        Frame(layout, true);
        EXPECT_EQ(builds() - before, step.rebuilds);
        EXPECT_EQ(updates() - updatedBefore, step.partUpdates);
    }
}

TEST_F(BoardCacheTest, MovingBoardsAreDrawnLiveAndMatchAfterwards) {
    MosaicLayout_t layout;
    Load(layout);
    Frame(layout, true);
    ASSERT_EQ(layout.GetBoardCache().GetBuildCount(), 1);

    // Fading in: live every frame, no builds, the half-faded board shown.
    layout.mAppearState = 0;
    layout.mAlpha = 0.5f;
    const std::vector<uint32_t> fading = Frame(layout, true);
    EXPECT_EQ(fading, Frame(layout, false));
    EXPECT_EQ(layout.GetBoardCache().GetBuildCount(), 1);

    // A scaled target (no canvas): live as well.
    layout.mAppearState = 2;
    layout.mAlpha = 1.0f;
    // At render scale 2 the cached call also draws live.
    SDL_RenderSetScale(mCanvas.Renderer(), 2.0f, 2.0f);
    const std::vector<uint32_t> scaled = Frame(layout, true);
    EXPECT_EQ(scaled, Frame(layout, false));
    // The scale is restored before the cached picture is checked again.
    SDL_RenderSetScale(mCanvas.Renderer(), 1.0f, 1.0f);
    EXPECT_EQ(layout.GetBoardCache().GetBuildCount(), 1);

    // Still and unscaled again: the picture from before is still right.
    ExpectCachedEqualsLive(layout);
    EXPECT_EQ(layout.GetBoardCache().GetBuildCount(), 1);
}

TEST_F(BoardCacheTest, ChangedCellsAreShownAfterALiveSpell) {
    MosaicLayout_t layout;
    Load(layout);
    Frame(layout, true);
    // A cell changes while the board fades: the next still frame shows it.
    layout.mAlpha = 0.5f;
    layout.mAppearState = 0;
    layout.SetItemColor(layout.GetItem(2, 2), TMosaicColorRef{3, 0}, true);
    Frame(layout, true);
    layout.mAlpha = 1.0f;
    layout.mAppearState = 2;
    ExpectCachedEqualsLive(layout);
    // The pending change is applied as one part update on the first still frame, with no rebuild.
    EXPECT_EQ(layout.GetBoardCache().GetBuildCount(), 1);
    EXPECT_EQ(layout.GetBoardCache().GetUpdateCount(), 1);
}

// A change redrawn in parts gives the pixels a whole rebuild gives, and those
// of live drawing: cells at the corners and edges of the board (their reach
// runs past the board and into the clues), a clue crossed, a hint shown.
TEST_F(BoardCacheTest, PartUpdatesEqualAWholeRebuildAndLiveDrawing) {
    MosaicLayout_t plain;
    MosaicLayoutRome_t rome;
    for (MosaicLayout_t* layout :
         {static_cast<MosaicLayout_t*>(&plain), static_cast<MosaicLayout_t*>(&rome)}) {
        SCOPED_TRACE(layout == &plain ? "plain" : "roman");
        Load(*layout);
        Frame(*layout, true);
        // The first column clue of colour record 0, used by the hint step.
        const TMosaicNumberItem& clue = *layout->GetColorRecord(0)->mColNumbers[0][0];
        TObjectMouseEvent overClue;
        overClue.x = clue.mX + 2;
        overClue.y = clue.mY + 2;
        struct Step {
            const char* what;
            std::function<void()> change;
        };
        // The steps build on each other, and each one starts from the whole rebuild that ended the
        // step before.
        const Step steps[] = {
            {"the top left corner cell",
             [&] {
                 layout->SetItemColor(layout->GetItem(0, 0), TMosaicColorRef{2, 0}, true);
             }},
            {"the bottom right corner cell",
             [&] {
                 layout->SetItemColor(layout->GetItem(6, 5), TMosaicColorRef{-1, 0}, true);
             }},
            {"a cell on the top edge and one on the right edge",
             [&] {
                 layout->SetItemColor(layout->GetItem(3, 0), TMosaicColorRef{3, 0}, true);
                 layout->SetItemColor(layout->GetItem(6, 2), TMosaicColorRef{-2, 0}, false);
             }},
            {"a mark and stroke counters",
             [&] {
                 // mMark is set directly, together with the stroke counters, in the same step.
                 layout->GetItem(2, 3)->mMark = true;
                 layout->BuildStroke(true, 0, 4, 2, 4);
             }},
            {"a run completed: its clue line crossed",
             [&] {
                 layout->ClearStrokeCounters();
                 layout->SetItemColor(layout->GetItem(0, 0), TMosaicColorRef{1, 0}, true);
                 layout->SetItemColor(layout->GetItem(1, 0), TMosaicColorRef{1, 0}, true);
                 layout->UpdateCompletedRegions(false);
                 layout->UpdateLineDoneFlags();
                 layout->UpdateLines(true);
             }},
            {"a clue's hint shown", [&] { layout->UpdateNumberHover(&overClue); }},
        };
        for (const Step& step : steps) {
            SCOPED_TRACE(step.what);
            const int builds = layout->GetBoardCache().GetBuildCount();
            const int updates = layout->GetBoardCache().GetUpdateCount();
            step.change();
            const std::vector<uint32_t> parts = Frame(*layout, true);
            // The change must cost exactly one part update and no whole build.
            ASSERT_EQ(layout->GetBoardCache().GetBuildCount(), builds) << "not rebuilt whole";
            ASSERT_EQ(layout->GetBoardCache().GetUpdateCount(), updates + 1) << "updated in parts";
            int off = 0;
            int firstOff = -1;
            // The part-updated picture is compared with live drawing, within 3 per channel.
            const int live = Worst(parts, Frame(*layout, false), off, firstOff);
            EXPECT_LE(live, 3) << "against live: " << off << " pixels differ, the first at ("
                               << firstOff % kWidth << ", " << firstOff / kWidth << ")";
            // Forces a whole rebuild, whose picture must equal the part-updated one exactly (a
            // difference of 0), unlike the tolerance of 3 against live drawing.
            layout->MarkBoardRebuilt();
            const std::vector<uint32_t> whole = Frame(*layout, true);
            ASSERT_EQ(layout->GetBoardCache().GetBuildCount(), builds + 1);
            const int rebuilt = Worst(parts, whole, off, firstOff);
            EXPECT_EQ(rebuilt, 0) << "against a rebuild: " << off
                                  << " pixels differ, the first at (" << firstOff % kWidth << ", "
                                  << firstOff / kWidth << ")";
        }
    }
}

} // namespace
