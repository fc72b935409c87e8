/*
 * Tests BoardAppearMosaicEffect on layouts loaded through LayoutFixture. The effect builds a tree
 * of tiles over the picture box: the first tile sits on a start cell picked with rand, and every
 * other tile is the child of a side neighbour. Update starts children when their parent arrives,
 * flies them in from the parent's cell and tells the listener through OnAppearDone. Tests seed
 * srand before each construction so the tree repeats. They check coverage and parent links, timing
 * and sound per update, boards that are degenerate or have no listener, deletion inside the
 * callback, and a large board.
 */
#include "game/mosaic/BoardAppearMosaicEffect.h"
#include "game/mosaic/MosaicItem.h"
#include "tests/mosaic/EffectTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace {

using effecttest::LayoutFixture;
using effecttest::SoundRecorder;
using effecttest::StepUntil;
using Cell = std::pair<int, int>; // column, row

// At this delta each flight takes exactly one update, and half of it moves a tile halfway, as
// TilesFlyFromTheirParentsCorner checks.
constexpr float kStep = 0.02f; // one flight per update

// Counts OnAppearDone calls. With mDeleteOnDone it deletes mEffect from inside the callback and
// nulls the pointer, so the test stops calling Update.
class CountingListener final : public BoardAppearMosaicEffectListener {
public:
    void OnAppearDone() override {
        ++mDone;
        if (mDeleteOnDone) {
            delete mEffect;
            mEffect = nullptr;
        }
    }

    int mDone = 0;
    bool mDeleteOnDone = false;
    BoardAppearMosaicEffect* mEffect = nullptr;
};

class AppearEffectTest : public LayoutFixture {
protected:
    // The active cells reachable from the start through active side neighbours.
    std::set<Cell> Reachable(Cell start) {
        // A depth-first flood fill from start over the four side neighbours, kept to cells inside
        // the picture box whose items exist and are active. The start is in the result whether or
        // not it is active.
        std::set<Cell> seen{start};
        std::vector<Cell> todo{start};
        const TRect box = mLayout.mPictureBox;
        while (!todo.empty()) {
            const Cell c = todo.back();
            todo.pop_back();
            for (Cell n : {Cell{c.first, c.second - 1}, Cell{c.first, c.second + 1},
                           Cell{c.first - 1, c.second}, Cell{c.first + 1, c.second}}) {
                MosaicItem_t* item = mLayout.GetItem(n.first, n.second);
                const bool inBox = n.first >= box.x && n.first < box.x + box.w &&
                                   n.second >= box.y && n.second < box.y + box.h;
                // insert(...).second is true only for a cell not seen before, so each cell is
                // queued once.
                if (inBox && item && item->mActive && seen.insert(n).second) {
                    todo.push_back(n);
                }
            }
        }
        return seen;
    }

    // Each listed (column, row) must exist in the loaded layout, because the item GetItem returns
    // is written through directly.
    void Deactivate(const std::vector<Cell>& cells) {
        for (Cell c : cells) {
            mLayout.GetItem(c.first, c.second)->mActive = false;
        }
    }
};

TEST_F(AppearEffectTest, EveryReachableActiveCellGetsExactlyOneTileFromANeighbour) {
    struct Case {
        std::vector<std::string> lines;
        std::vector<Cell> inactive;
    };
    // The cases are a full block; a 5 x 5 block with column 2 inactive on rows 0..3, joined only
    // through row 4; a block with scattered holes; a single column; and a single row with column 5
    // inactive.
    const Case cases[] = {
        {{"1111", "1111", "1111"}, {}},
        {{"11111", "11111", "11111", "11111", "11111"}, {{2, 0}, {2, 1}, {2, 2}, {2, 3}}},
        {{"111111", "111111", "111111", "111111"}, {{1, 1}, {2, 2}, {3, 1}, {4, 2}}},
        {{"1", "1", "1", "1"}, {}},
        {{"1111111"}, {{5, 0}}},
    };
    for (const Case& c : cases) {
        // Four seeds per case give different start cells and trees, and each is checked the same
        // way.
        for (unsigned seed : {1u, 7u, 42u, 2024u}) {
            ASSERT_TRUE(Load(c.lines));
            Deactivate(c.inactive);
            std::srand(seed);
            BoardAppearMosaicEffect effect(&mLayout, nullptr);
            const auto& tiles = effect.GetTiles();
            ASSERT_FALSE(tiles.empty());
            // The first tile is the root of the tree, and its cell is the start.
            const Cell start{tiles.front()->column, tiles.front()->row};
            // The last row and column of the box are never the start (a single line excepted).
            if (mLayout.mPictureBox.w > 1) {
                EXPECT_LT(start.first, mLayout.mPictureBox.x + mLayout.mPictureBox.w - 1);
            }
            if (mLayout.mPictureBox.h > 1) {
                EXPECT_LT(start.second, mLayout.mPictureBox.y + mLayout.mPictureBox.h - 1);
            }
            std::set<Cell> covered{start};
            std::map<const BoardAppearMosaicTile*, int> parents;
            // Every tile after the first must claim a cell no earlier tile holds.
            for (size_t i = 1; i < tiles.size(); ++i) {
                EXPECT_TRUE(covered.insert({tiles[i]->column, tiles[i]->row}).second)
                    << "a cell got two tiles, seed " << seed;
            }
            std::set<Cell> expected = Reachable(start);
            expected.insert(start); // the start gets its tile even when inactive
            // The covered cells must equal exactly the reachable set plus the start, with no tile
            // on an unreachable cell and no reachable cell left out.
            EXPECT_EQ(covered, expected) << "seed " << seed;
            for (const auto& tile : tiles) {
                for (const BoardAppearMosaicTile* child : tile->children) {
                    ++parents[child];
                    // Each child is one side step from its parent, and stepColumn and stepRow hold
                    // that step: a child at (3, 1) under a parent at (2, 1) has the step (1, 0).
                    EXPECT_EQ(std::abs(child->column - tile->column) +
                                  std::abs(child->row - tile->row),
                              1);
                    EXPECT_EQ(child->stepColumn, child->column - tile->column);
                    EXPECT_EQ(child->stepRow, child->row - tile->row);
                }
            }
            // Every tile but the root appears as a child exactly once, so the links form one tree
            // over all tiles.
            EXPECT_EQ(parents.size(), tiles.size() - 1);
            for (const auto& [tile, count] : parents) {
                EXPECT_EQ(count, 1);
            }
        }
    }
}

// Reseeding with 99 before each construction must give the same tile order both times.
TEST_F(AppearEffectTest, TheSameSeedSpreadsTheSameWay) {
    ASSERT_TRUE(Load({"11111", "11111", "11111", "11111"}));
    auto order = [&] {
        std::srand(99);
        BoardAppearMosaicEffect effect(&mLayout, nullptr);
        std::vector<Cell> cells;
        for (const auto& tile : effect.GetTiles()) {
            cells.emplace_back(tile->column, tile->row);
        }
        return cells;
    };
    EXPECT_EQ(order(), order());
}

// With every item inactive, nothing is reachable, so only the start's tile is left, and it is
// already started when construction ends.
TEST_F(AppearEffectTest, AnInactiveStartStillGetsTheFirstTile) {
    ASSERT_TRUE(Load({"111", "111", "111"}));
    for (auto& line : mLayout.mItems) {
        for (auto& item : line) {
            item->mActive = false;
        }
    }
    std::srand(5);
    CountingListener listener;
    BoardAppearMosaicEffect effect(&mLayout, &listener);
    ASSERT_EQ(effect.GetTiles().size(), 1u);
    EXPECT_TRUE(effect.GetTiles().front()->started);
    // A lone tile has arrived from the start: done in the first update.
    effect.Update(kStep);
    EXPECT_TRUE(effect.IsDone());
    EXPECT_EQ(listener.mDone, 1);
}

// These are single cells, single rows or columns, and an all-zero layout; each must still tell the
// listener it is done within 50 updates.
TEST_F(AppearEffectTest, BoxesWithoutAStartCellToPickAreSafe) {
    const std::vector<std::vector<std::string>> layouts = {
        {"1"}, {"111"}, {"1", "1", "1"}, {"000", "000"}};
    for (const auto& lines : layouts) {
        ASSERT_TRUE(Load(lines));
        CountingListener listener;
        BoardAppearMosaicEffect effect(&mLayout, &listener);
        // The board is never left waiting.
        EXPECT_GT(StepUntil(50,
                            [&](int) {
                                effect.Update(kStep);
                                return listener.mDone > 0;
                            }),
                  0)
            << lines.size() << "x" << lines.front();
    }
}

// A straight line of cells from its first cell: each tile starts when its
// parent arrives and flies in the next update; the effect is done one update
// after the last arrival, and says so in every update from then on.
TEST_F(AppearEffectTest, ALineOfCellsArrivesOneCellPerUpdate) {
    ASSERT_TRUE(Load({"1111111"}));
    SoundRecorder sound;
    sound.mLatch = true;
    unsigned seed = 0;
    // Seeds are searched for one whose start is column 0, so the tree is the chain 0, 1, ..., 6
    // and the timing below is exact.
    for (;; ++seed) {
        std::srand(seed);
        BoardAppearMosaicEffect probe(&mLayout, nullptr);
        if (probe.GetTiles().front()->column == 0) {
            break;
        }
    }
    std::srand(seed);
    CountingListener listener;
    BoardAppearMosaicEffect effect(&mLayout, &listener);
    ASSERT_EQ(effect.GetTiles().size(), 7u);
    for (int update = 1; update <= 7; ++update) {
        sound.mPlaying = false; // the last play has ended
        effect.Update(kStep);
        EXPECT_EQ(listener.mDone, 0) << update;
        // Tile k (column k) arrives in update k.
        for (const auto& tile : effect.GetTiles()) {
            // The root (column 0) counts as arrived after update 1, column 1 after update 2, and
            // so on, so all seven have arrived after update 7.
            const bool arrived = tile->stepColumn == 0 && tile->progress.mCurrent == 1.0f;
            EXPECT_EQ(arrived, tile->column < update) << "update " << update;
        }
    }
    sound.mPlaying = false;
    effect.Update(kStep);
    // Update 8, one after the last arrival, reports done.
    EXPECT_EQ(listener.mDone, 1);
    sound.mPlaying = false;
    effect.Update(kStep);
    // Update 9 reports done again, because the effect says so on every update once finished.
    EXPECT_EQ(listener.mDone, 2);
    // "cellmove" is played again in every update in which it has stopped, once.
    EXPECT_EQ(sound.Count("cellmove"), 9);
    effect.Update(kStep); // still playing
    // Update 10 finds the sound still playing and adds no play.
    EXPECT_EQ(sound.Count("cellmove"), 9);
}

TEST_F(AppearEffectTest, TilesFlyFromTheirParentsCorner) {
    // On a 2 x 2 board, two half steps leave the first children at the midpoint of their flight,
    // in both position and progress.
    ASSERT_TRUE(Load({"11", "11"}));
    std::srand(3);
    BoardAppearMosaicEffect effect(&mLayout, nullptr);
    effect.Update(kStep * 0.5f); // the first tile's children start
    effect.Update(kStep * 0.5f); // ... and fly half way
    for (const auto& tile : effect.GetTiles()) {
        // Tiles that have not started, and tiles with a zero step such as the root, are skipped.
        if (!tile->started || (tile->stepColumn == 0 && tile->stepRow == 0)) {
            continue;
        }
        // The flight is a straight line, so half progress gives the average of the from and to
        // coordinates.
        EXPECT_FLOAT_EQ(tile->mover.GetX(), (tile->fromX + tile->toX) / 2);
        EXPECT_FLOAT_EQ(tile->mover.GetY(), (tile->fromY + tile->toY) / 2);
        EXPECT_NEAR(tile->progress.mCurrent, 0.5f, 1e-5f);
        MosaicItem_t* cell = mLayout.GetItem(tile->column, tile->row);
        EXPECT_EQ(tile->toX, static_cast<float>(cell->mX));
        EXPECT_EQ(tile->toY, static_cast<float>(cell->mY));
    }
}

// Twenty updates are far more than a 3 x 2 board needs. With a null listener, Update must finish
// without calling out, and IsDone must hold.
TEST_F(AppearEffectTest, WithoutAListenerItEndsSilentlyAndStaysDone) {
    ASSERT_TRUE(Load({"111", "111"}));
    BoardAppearMosaicEffect effect(&mLayout, nullptr);
    for (int i = 0; i < 20; ++i) {
        effect.Update(kStep);
    }
    EXPECT_TRUE(effect.IsDone());
}

// The listener deletes the effect during the effect's own Update. The loop ends on the nulled
// pointer, and exactly one callback must have come first.
TEST_F(AppearEffectTest, TheListenerMayDeleteTheEffectInsideItsCallback) {
    ASSERT_TRUE(Load({"1111", "1111", "1111"}));
    CountingListener listener;
    listener.mDeleteOnDone = true;
    listener.mEffect = new BoardAppearMosaicEffect(&mLayout, &listener);
    for (int i = 0; i < 40 && listener.mEffect; ++i) {
        listener.mEffect->Update(kStep);
    }
    EXPECT_EQ(listener.mEffect, nullptr);
    EXPECT_EQ(listener.mDone, 1);
}

} // namespace

namespace {

// 60 x 60 = 3600 cells give 3600 tiles, and the effect must tell the listener it is done within
// 10000 updates.
TEST_F(AppearEffectTest, ALargeBoardSpreadsOverEveryCell) {
    const std::vector<std::string> lines(60, std::string(60, '1'));
    ASSERT_TRUE(Load(lines));
    std::srand(12);
    CountingListener listener;
    BoardAppearMosaicEffect effect(&mLayout, &listener);
    EXPECT_EQ(effect.GetTiles().size(), 3600u);
    EXPECT_GT(StepUntil(10000,
                        [&](int) {
                            effect.Update(kStep);
                            return listener.mDone > 0;
                        }),
              0);
}

} // namespace
