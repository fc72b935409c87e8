/*
 * Checks EffectBlinkColls, the glint sweep over those cells of a layout that carry a recorded
 * colour. It tests how marked cells are grouped along anti-diagonals, that each group's images sit
 * on their cells, draw additively and hide once played, when a follower group starts and when the
 * sweep ends. The effect reads the layout when it is built, so each case calls Setup before
 * constructing it, and the groups are checked straight after construction.
 */
#include "game/mosaic/EffectBlinkColls.h"
#include "game/mosaic/MosaicItem.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/mosaic/EffectTestSupport.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using effecttest::LayoutFixture;
using effecttest::StepUntil;

// Each Update advances the glints one frame, so the expected counts below are update counts.
constexpr float kStep = 1.0f / 60.0f;

class BlinkEffectTest : public LayoutFixture {
protected:
    // Loads a picture and records a colour on the cells marked 'x'.
    void Setup(const std::vector<std::string>& marks) {
        // Every cell gets the same colour in the loaded picture; only the 'x' marks decide which
        // cells glint.
        std::vector<std::string> lines(marks.size(), std::string(marks.front().size(), '1'));
        ASSERT_TRUE(Load(lines));
        for (size_t r = 0; r < marks.size(); ++r) {
            for (size_t c = 0; c < marks[r].size(); ++c) {
                if (marks[r][c] == 'x') {
                    // GetItem takes the column first, then the row.
                    mLayout.GetItem(static_cast<int>(c), static_cast<int>(r))->mRecorded =
                        TMosaicColorRef{1, 0};
                }
            }
        }
    }
};

TEST_F(BlinkEffectTest, GroupsRunAlongAntiDiagonals) {
    struct Case {
        std::vector<std::string> marks;
        std::vector<std::vector<int>> groups;
    };
    // A cell's index is row * columns + column, decoded that way below; in the 3 x 3 case cells 1
    // (row 0, column 1) and 3 (row 1, column 0) share anti-diagonal 1. Early groups list their
    // cells top row first and later groups bottom row first, as {7, 5} shows. Unmarked cells are
    // dropped and empty diagonals give no group, so {2, 6} forms one group, while cells 2 and 7
    // lie on diagonals 2 and 3 and form two.
    const Case cases[] = {
        {{"xxx", "xxx", "xxx"}, {{0}, {1, 3}, {2, 4, 6}, {7, 5}, {8}}},
        // Where both passes cover a diagonal, a cell is taken once.
        {{"xx", "xx"}, {{0}, {1, 2}, {3}}},
        // Diagonals M + 1 .. R - 2 belong to no group: (row 2, column 0) never glints.
        {{"x.", "..", "x.", "..", ".."}, {{0}}},
        {{"..x", "...", "x.."}, {{2, 6}}},
        {{"..x", "...", ".x."}, {{2}, {7}}},
        {{"...", "...", "..."}, {}},
    };
    for (const Case& c : cases) {
        Setup(c.marks);
        EffectBlinkColls effect(&mLayout);
        EXPECT_EQ(effect.GetIndexGroups(), c.groups) << c.marks.front();
        ASSERT_EQ(effect.GetImageGroups().size(), c.groups.size());
        for (size_t g = 0; g < c.groups.size(); ++g) {
            ASSERT_EQ(effect.GetImageGroups()[g].size(), c.groups[g].size());
            for (size_t i = 0; i < c.groups[g].size(); ++i) {
                const int index = c.groups[g][i];
                MosaicItem_t* cell =
                    mLayout.GetItem(index % mLayout.mColumns, index / mLayout.mColumns);
                TCadrImage& image = *effect.GetImageGroups()[g][i];
                EXPECT_EQ(image.GetSprite().GetX(), static_cast<float>(cell->mX));
                EXPECT_EQ(image.GetSprite().GetY(), static_cast<float>(cell->mY));
                EXPECT_EQ(image.GetFrameCount(), EffectBlinkColls::kFrames);
                EXPECT_EQ(image.GetSprite().GetBlendMode(), BlendMode::Additive);
            }
        }
        // With no group the effect is finished from the start.
        EXPECT_EQ(effect.IsFinished(), c.groups.empty());
    }
}

// One frame per update: a lead group plays out in 9 updates; a follower
// starts in the update its lead shows frame 5. With an even number of groups
// the last group only follows, and the sweep ends when it has played.
TEST_F(BlinkEffectTest, TheSweepEndsWhenItsLastGroupHasPlayed) {
    struct Case {
        std::vector<std::string> marks;
        int groups;
        int endUpdate;
    };
    // From the table: one group ends at update 9, each follower adds 4 (9 to 13, 18 to 22) and
    // each further lead adds 5 (13 to 18, 22 to 27).
    const Case cases[] = {
        {{"x."}, 1, 9}, {{"xx"}, 2, 13}, {{"xxx"}, 3, 18}, {{"xxxx"}, 4, 22}, {{"xxxxx"}, 5, 27},
    };
    for (const Case& c : cases) {
        Setup(c.marks);
        EffectBlinkColls effect(&mLayout);
        ASSERT_EQ(static_cast<int>(effect.GetIndexGroups().size()), c.groups);
        const int end = StepUntil(100, [&](int) { return effect.Update(kStep); });
        EXPECT_EQ(end, c.endUpdate) << c.marks.front();
        EXPECT_TRUE(effect.IsFinished());
        // Once finished, further updates keep returning true.
        EXPECT_TRUE(effect.Update(kStep));
        for (const auto& group : effect.GetImageGroups()) {
            for (const auto& image : group) {
                EXPECT_FALSE(image->IsVisible()) << "every glint hides after its pass";
            }
        }
    }
}

TEST_F(BlinkEffectTest, FollowersStartAtFrameFive) {
    Setup({"xxx"});
    EffectBlinkColls effect(&mLayout);
    const auto& groups = effect.GetImageGroups();
    // In updates 1 to 4 the lead is below frame 5, so the follower waits and GetNext stays 0.
    for (int update = 1; update <= 4; ++update) {
        effect.Update(kStep);
        EXPECT_FALSE(groups[1][0]->IsPlaying()) << update;
        EXPECT_EQ(effect.GetNext(), 0);
    }
    effect.Update(kStep);
    EXPECT_EQ(groups[0][0]->GetCurrentFrame(), 5);
    EXPECT_EQ(effect.GetNext(), 1);
    // The follower starts and advances in the same update, so it already shows frame 1.
    EXPECT_TRUE(groups[1][0]->IsPlaying());
    EXPECT_EQ(groups[1][0]->GetCurrentFrame(), 1);
    for (int update = 6; update <= 9; ++update) {
        effect.Update(kStep);
    }
    // After update 9 the lead has played out and the sweep has moved on to group 2.
    EXPECT_EQ(effect.GetCurrent(), 2);
    EXPECT_TRUE(groups[2][0]->IsPlaying());
}

TEST_F(BlinkEffectTest, GlintsDrawAdditivelyOverTheirCells) {
    korvtest::SoftwareCanvas canvas(800, 600);
    Setup({"x."});
    korvtest::FixtureAssets assets;
    // A strip of 40-pixel frames in which only the third tile, frame 2, is coloured.
    assets.Png("textures/items/cellblink.png", 360, 40,
               [](int x, int) { return x / 40 == 2 ? 0xFF402000u : 0x00000000u; });
    EffectBlinkColls effect(&mLayout);
    MosaicItem_t* cell = mLayout.GetItem(0, 0);
    canvas.Clear(0xFF102030u);
    effect.Draw(1.0f);
    EXPECT_EQ(canvas.At(cell->mX + 5, cell->mY + 5), 0xFF102030u); // frame 0 is empty
    // Two updates bring the glint to frame 2.
    effect.Update(kStep);
    effect.Update(kStep);
    canvas.Clear(0xFF102030u);
    effect.Draw(1.0f);
    // The additive blend sums the channels: 0x102030 + 0x402000 = 0x504030.
    EXPECT_EQ(canvas.At(cell->mX + 5, cell->mY + 5), 0xFF504030u);
    // 45 pixels in is past the 40-pixel glint, so the background stays.
    EXPECT_EQ(canvas.At(cell->mX + 45, cell->mY + 5), 0xFF102030u);
}

} // namespace
