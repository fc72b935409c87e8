/*
 * Builds and plays the opening spread of blank tiles over a mosaic layout. The constructor takes a
 * pointer grid of every layout cell, clears their visited marks, picks a start cell and builds the
 * whole tile tree at once through Spread and MakeChildren. Update then releases the tree one
 * generation at a time: a tile that has arrived at full alpha starts its children, which first
 * move in the next update. Draw paints the started tiles until the effect is done.
 */
#include "game/mosaic/BoardAppearMosaicEffect.h"

#include "game/mosaic/MosaicItem.h"
#include "game/mosaic/MosaicLayout.h"
#include "game/screens/GameHost.h"

#include <cstdlib>
#include <utility>

namespace {

constexpr const char* kTileImage = "textures/items/tilesets/empty";
constexpr const char* kMoveSound = "cellmove";

// The classic random shuffle over the C library generator, so a seeded run
// spreads the same way every time.
void ShuffleTiles(std::vector<BoardAppearMosaicTile*>& tiles) {
    for (size_t i = 1; i < tiles.size(); ++i) {
        // j falls in 0..i, so each tile may stay or swap with any earlier one; a single child is
        // left as it is.
        const size_t j = static_cast<size_t>(std::rand()) % (i + 1);
        std::swap(tiles[i], tiles[j]);
    }
}

// A random offset below count - 1; 0 when the box has a single line (the
// last line is never the start, and one line leaves nothing to pick).
int StartOffset(int count) {
    // Example: count 5 gives rand() % 4, an offset of 0 to 3; count 2 gives rand() % 1, so a
    // two-line box always starts on its first line.
    return count > 1 ? std::rand() % (count - 1) : 0;
}

} // namespace

BoardAppearMosaicEffect::BoardAppearMosaicEffect(MosaicLayout_t* layout,
                                                 BoardAppearMosaicEffectListener* listener)
    : mLayout(layout), mListener(listener) {
    if (!layout) {
        return;
    }
    // Cells outside the picture box are copied too, so mRows is indexed by the layout's own row
    // and column numbers; clearing mVisited lets the spread claim each cell once.
    for (auto& line : layout->mItems) {
        std::vector<MosaicItem_t*> row;
        row.reserve(line.size());
        for (auto& item : line) {
            item->mVisited = false;
            row.push_back(item.get());
        }
        mRows.push_back(std::move(row));
    }
    mFirstColumn = layout->mPictureBox.x;
    mFirstRow = layout->mPictureBox.y;
    mColumnCount = layout->mPictureBox.w;
    mRowCount = layout->mPictureBox.h;
    // An empty box has nothing to build: the effect is done in its first update.
    if (mColumnCount <= 0 || mRowCount <= 0) {
        return;
    }
    // Offsets count from the box corner, so the start lies inside the box; CellAt still gives null
    // when the layout's rows are shorter than the box.
    const int startRow = mFirstRow + StartOffset(mRowCount);
    const int startColumn = mFirstColumn + StartOffset(mColumnCount);
    MosaicItem_t* cell = CellAt(startColumn, startRow);
    if (!cell) {
        return;
    }
    // The root starts where it ends, at full alpha and already started, so its first update finds
    // it arrived and releases its children.
    auto first = std::make_unique<BoardAppearMosaicTile>();
    first->column = startColumn;
    first->row = startRow;
    first->fromX = first->toX = static_cast<float>(cell->mX);
    first->fromY = first->toY = static_cast<float>(cell->mY);
    first->mover.SetPosition(cell->mX, cell->mY);
    first->progress.SetValue(1.0f);
    first->picture.Load(kTileImage);
    first->started = true;
    cell->mVisited = true;
    BoardAppearMosaicTile* root = first.get();
    mTiles.push_back(std::move(first));
    // Every active cell reachable from the start through side neighbours inside the box gets
    // exactly one tile here.
    Spread(root);
}

BoardAppearMosaicEffect::~BoardAppearMosaicEffect() = default;

MosaicItem_t* BoardAppearMosaicEffect::CellAt(int column, int row) const {
    if (row < 0 || row >= static_cast<int>(mRows.size())) {
        return nullptr;
    }
    const std::vector<MosaicItem_t*>& line = mRows[static_cast<size_t>(row)];
    if (column < 0 || column >= static_cast<int>(line.size())) {
        return nullptr;
    }
    return line[static_cast<size_t>(column)];
}

bool BoardAppearMosaicEffect::Qualifies(int column, int row) const {
    // A neighbour outside the picture box never gets a tile, even when the layout has an active
    // cell there.
    if (column < mFirstColumn || column >= mFirstColumn + mColumnCount || row < mFirstRow ||
        row >= mFirstRow + mRowCount) {
        return false;
    }
    const MosaicItem_t* cell = CellAt(column, row);
    return cell && cell->mActive && !cell->mVisited;
}

void BoardAppearMosaicEffect::MakeChildren(BoardAppearMosaicTile* parent) {
    static constexpr int kSteps[4][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}}; // column, row
    const MosaicItem_t* parentCell = CellAt(parent->column, parent->row);
    for (const auto& step : kSteps) {
        const int column = parent->column + step[0];
        const int row = parent->row + step[1];
        if (!Qualifies(column, row)) {
            continue;
        }
        MosaicItem_t* cell = CellAt(column, row);
        // Marked when the tile is made, not when it arrives, so the first MakeChildren to reach a
        // cell claims it and no second tile is made for it.
        cell->mVisited = true;
        auto tile = std::make_unique<BoardAppearMosaicTile>();
        tile->column = column;
        tile->row = row;
        tile->fromX = static_cast<float>(parentCell->mX);
        tile->fromY = static_cast<float>(parentCell->mY);
        tile->toX = static_cast<float>(cell->mX);
        tile->toY = static_cast<float>(cell->mY);
        tile->stepColumn = step[0];
        tile->stepRow = step[1];
        tile->mover.Move(tile->fromX, tile->fromY, tile->toX, tile->toY, kFlightTime, 0.0f, 0,
                         false);
        tile->progress.StartUnit(kFlightTime);
        tile->picture.Load(kTileImage);
        parent->children.push_back(tile.get());
        mTiles.push_back(std::move(tile));
    }
    // Shuffling after the children are made randomises the descent order, and with it the tree:
    // the first child descended into claims free cells before its siblings' subtrees can.
    ShuffleTiles(parent->children);
}

void BoardAppearMosaicEffect::Spread(BoardAppearMosaicTile* first) {
    // A stack of (tile, next child) in place of recursion: a big board would
    // otherwise go one call deeper per cell.
    std::vector<std::pair<BoardAppearMosaicTile*, size_t>> stack;
    MakeChildren(first);
    stack.emplace_back(first, 0);
    while (!stack.empty()) {
        auto& [tile, next] = stack.back();
        if (next >= tile->children.size()) {
            stack.pop_back();
            continue;
        }
        BoardAppearMosaicTile* child = tile->children[next++];
        MakeChildren(child);
        stack.emplace_back(child, 0);
    }
}

bool BoardAppearMosaicEffect::Update(float dt) {
    ++mUpdates;
    // Recomputed from the state before this update's moves, so completion shows one update after
    // the last tile arrives; an empty effect is done in its first update.
    mDone = true;
    for (auto& tile : mTiles) {
        if (tile->started && !tile->progress.mPaused && !tile->progress.mDone) {
            tile->progress.Update(dt);
        }
        if (tile->stepColumn != 0 || tile->stepRow != 0 || tile->progress.mCurrent != 1.0f) {
            mDone = false;
        }
    }
    for (auto& tile : mTiles) {
        // A tile started by its parent in this update first moves in the next.
        if (!tile->started || tile->startUpdate == mUpdates) {
            continue;
        }
        if (tile->stepColumn != 0 || tile->stepRow != 0) {
            // The move's report or its done flag ends the flight; the zeroed step marks the tile
            // arrived.
            if (tile->mover.Update(dt) || tile->mover.mDone) {
                tile->stepColumn = 0;
                tile->stepRow = 0;
            }
        }
        if (tile->stepColumn == 0 && tile->stepRow == 0 && tile->progress.mCurrent == 1.0f) {
            if (!GameIsSoundPlaying(kMoveSound)) {
                GamePlaySound(kMoveSound);
            }
            for (BoardAppearMosaicTile* child : tile->children) {
                if (!child->started) {
                    child->started = true;
                    // Children sit later in mTiles than their parent, so without this stamp this
                    // same pass would move them at once.
                    child->startUpdate = mUpdates;
                }
            }
        }
    }
    if (!mDone) {
        return false;
    }
    if (mListener) {
        // Last: a listener may delete the effect, so nothing follows the call.
        mListener->OnAppearDone();
    }
    return true;
}

void BoardAppearMosaicEffect::Draw() {
    // The tiles vanish in the update that reports completion.
    if (mDone) {
        return;
    }
    for (auto& tile : mTiles) {
        if (!tile->started) {
            continue;
        }
        tile->picture.SetPosition(tile->mover.GetX(), tile->mover.GetY(), false);
        tile->picture.mAlpha = tile->progress.mCurrent;
        tile->picture.Draw(1.0f);
    }
}
