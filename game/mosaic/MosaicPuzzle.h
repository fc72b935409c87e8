#pragma once

#include "game/mosaic/MosaicItem.h"

#include <cstdint>
#include <memory>
#include <vector>

struct TMosaicLayoutData;

// The puzzle a mosaic layout shows, without any of its pictures: the grid of
// cells with their solution and what the player put on them, the colour
// records with their runs and clue numbers, and the completion of runs, lines
// and the whole picture. The layout makes the cells (their kind is the game
// type's) and draws what this holds; every change of a cell, run or clue made
// here counts up the change counter, which tells the drawing what to redo.
class TMosaicPuzzle final {
public:
    using ItemRow = std::vector<std::unique_ptr<MosaicItem_t>>;

    TMosaicPuzzle() = default;
    TMosaicPuzzle(const TMosaicPuzzle&) = delete;
    TMosaicPuzzle& operator=(const TMosaicPuzzle&) = delete;

    // Rows × columns new cells from make, row by row, each knowing its
    // column and row; the old cells go. Where they are drawn is the layout's.
    template <typename Maker> void CreateCells(int rows, int columns, Maker make) {
        NoteChange();
        mRows = rows > 0 ? rows : 0;
        mColumns = columns > 0 ? columns : 0;
        mItems.clear();
        mItems.resize(static_cast<size_t>(mRows));
        for (int r = 0; r < mRows; ++r) {
            for (int c = 0; c < mColumns; ++c) {
                std::unique_ptr<MosaicItem_t> item = make();
                item->mColumn = c;
                item->mRow = r;
                mItems[static_cast<size_t>(r)].push_back(std::move(item));
            }
        }
    }
    // Null outside the grid.
    MosaicItem_t* GetItem(int column, int row) const;
    // The record of a colour index, or null.
    MosaicColorRecord* GetColorRecord(int index) const;
    int GetColorCount() const { return static_cast<int>(mColors.size()); }
    // The colour number a colour index paints; index + 1 when there is no
    // such record (a picture's colours need not be 1..n).
    int ColorNumber(int index) const;

    // Puts the picture of the parsed level on the cells (the grid's size is
    // the data's) and counts the coloured cells.
    void SetSolution(const TMosaicLayoutData& data);
    // The colour records, sorted by colour number, with their boxes and runs.
    void BuildColorRegions();
    // The bounding box of every colour, in cells.
    TRect PictureBox() const;
    // Cells inside the box join the picture (an empty one needs a -1 mark);
    // the others leave it. Counts the active cells.
    void ActivatePicture(const TRect& box);

    // Shows a colour on a cell; record also stores it as the player's and
    // notes a -1 mark for the colour index. The tile is the layout's to set.
    void Paint(MosaicItem_t* item, TMosaicColorRef color, bool record, int colorIndex);
    // Every cell back to nothing shown or recorded, no mark, no reward.
    void ResetCells();
    // Every cell leaves the picture.
    void DeactivateCells();

    // Run completion: a run is complete when its cells show their colours.
    // Without recheckAll a complete run stays complete. The cells of each
    // run completed now, not inside a larger one, hear of it.
    void UpdateCompletedRegions(bool recheckAll);
    // Every run of the colour in that row (column) is complete; a line
    // without runs, or outside the grid, is.
    bool IsRowDone(const MosaicColorRecord& record, int row) const;
    bool IsColumnDone(const MosaicColorRecord& record, int column) const;
    // The line done flag of every clue number, from its line's runs.
    void UpdateLineDoneFlags();
    // Every run complete and every cell correct, secrets done.
    bool IsComplete() const;
    // Correct coloured cells among the active coloured cells, in percent; 0 without any.
    int GetCorrectPercent() const;
    // The run lengths of a colour's row (column), in order; empty outside.
    std::vector<int> RowClues(int colorIndex, int row) const;
    std::vector<int> ColumnClues(int colorIndex, int column) const;

    // Counts up on every change of anything drawn from the puzzle; changes
    // made to cells from outside are noted through NoteChange.
    uint64_t GetChanges() const { return mChanges; }
    void NoteChange() { ++mChanges; }

    int mRows = 0;
    int mColumns = 0;
    std::vector<ItemRow> mItems;
    int mColoredCount = 0;
    int mActiveCount = 0;
    std::vector<std::unique_ptr<MosaicColorRecord>> mColors;

private:
    uint64_t mChanges = 0;
};
