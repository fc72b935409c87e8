/*
 * Holds the grid of cells and derives from their solutions one colour record per distinct colour.
 * Each record keeps a bounding box and the runs of consecutive same-coloured cells in every row
 * and column. SetSolution fills solutions, BuildColorRegions derives the records, and
 * ActivatePicture marks the playing area. During play Paint changes cells, and
 * UpdateCompletedRegions, UpdateLineDoneFlags, IsComplete and GetCorrectPercent compare runs and
 * cells with what is shown. Each method that changes state bumps the change counter first.
 */
#include "game/mosaic/MosaicPuzzle.h"

#include "game/mosaic/MosaicLayoutData.h"

#include <algorithm>
#include <set>

namespace {

// Builds the runs of one line: count cells, found through cellAt.
template <typename CellAt>
void BuildRuns(std::vector<std::unique_ptr<MosaicRegion>>& out, int color, int count,
               bool horizontal, int fixed, CellAt cellAt) {
    // A start of -1 means no run is open.
    int start = -1;
    // The loop runs one step past the end with a null item, which closes a run that reaches the
    // line's end. With count 5 and colour at cells 3 and 4, step 5 emits a run at 3 of length 2.
    for (int i = 0; i <= count; ++i) {
        MosaicItem_t* item = i < count ? cellAt(i) : nullptr;
        const bool inRun = item && item->mSolution == color;
        if (inRun && start < 0) {
            start = i;
        }
        if (!inRun && start >= 0) {
            auto region = std::make_unique<MosaicRegion>();
            region->mColor = color;
            // The run's extra value comes from its last cell.
            region->mExtra = cellAt(i - 1)->mSolutionExtra;
            if (horizontal) {
                region->mX = start;
                region->mY = fixed;
                region->mW = i - start;
                region->mH = 1;
            } else {
                region->mX = fixed;
                region->mY = start;
                region->mW = 1;
                region->mH = i - start;
            }
            out.push_back(std::move(region));
            start = -1;
        }
    }
}

bool LineDone(const std::vector<std::vector<std::unique_ptr<MosaicRegion>>>& lines, int index) {
    // An index outside the lines counts as done, and so does a line without runs.
    if (index < 0 || index >= static_cast<int>(lines.size())) {
        return true;
    }
    for (const auto& region : lines[static_cast<size_t>(index)]) {
        if (!region->mComplete) {
            return false;
        }
    }
    return true;
}

std::vector<int> Lengths(const std::vector<std::vector<std::unique_ptr<MosaicRegion>>>& lines,
                         int index) {
    std::vector<int> out;
    if (index >= 0 && index < static_cast<int>(lines.size())) {
        for (const auto& region : lines[static_cast<size_t>(index)]) {
            out.push_back(region->Value());
        }
    }
    return out;
}

} // namespace

MosaicItem_t* TMosaicPuzzle::GetItem(int column, int row) const {
    if (row < 0 || row >= static_cast<int>(mItems.size())) {
        return nullptr;
    }
    const ItemRow& line = mItems[static_cast<size_t>(row)];
    if (column < 0 || column >= static_cast<int>(line.size())) {
        return nullptr;
    }
    return line[static_cast<size_t>(column)].get();
}

MosaicColorRecord* TMosaicPuzzle::GetColorRecord(int index) const {
    if (index < 0 || index >= static_cast<int>(mColors.size())) {
        return nullptr;
    }
    return mColors[static_cast<size_t>(index)].get();
}

int TMosaicPuzzle::ColorNumber(int index) const {
    const MosaicColorRecord* record = GetColorRecord(index);
    // Without a record the index is taken as zero-based colour numbering.
    return record ? record->mColor : index + 1;
}

void TMosaicPuzzle::SetSolution(const TMosaicLayoutData& data) {
    NoteChange();
    mColoredCount = 0;
    // Only cells inside both the grid and the data that HasCell accepts get a new solution; the
    // others keep theirs.
    for (int r = 0; r < data.mRows; ++r) {
        for (int c = 0; c < data.mColumns; ++c) {
            MosaicItem_t* item = GetItem(c, r);
            if (item && data.HasCell(c, r)) {
                item->mSolution = data.ColorAt(c, r);
            }
        }
    }
    // The count goes over the whole grid and takes only positive solutions, so -1 marks and empty
    // cells are left out.
    for (auto& line : mItems) {
        for (auto& item : line) {
            mColoredCount += item->mSolution > 0 ? 1 : 0;
        }
    }
}

void TMosaicPuzzle::BuildColorRegions() {
    NoteChange();
    mColors.clear();
    // The set drops duplicates and iterates in ascending order, so the records come out sorted by
    // colour number. Any nonzero solution value gets a record.
    std::set<int> colors;
    for (auto& line : mItems) {
        for (auto& item : line) {
            if (item->mSolution != 0) {
                colors.insert(item->mSolution);
            }
        }
    }
    for (int color : colors) {
        auto record = std::make_unique<MosaicColorRecord>();
        record->mColor = color;
        // The minimums start past the grid and the maximums at -1. If no cell matches, maxX stays
        // -1 and the record's box is left unset.
        int minX = mColumns, minY = mRows, maxX = -1, maxY = -1;
        for (auto& line : mItems) {
            for (auto& item : line) {
                if (item->mSolution == color) {
                    minX = std::min(minX, item->mColumn);
                    minY = std::min(minY, item->mRow);
                    maxX = std::max(maxX, item->mColumn);
                    maxY = std::max(maxY, item->mRow);
                }
            }
        }
        if (maxX >= 0) {
            record->mX = minX;
            record->mY = minY;
            record->mW = maxX - minX + 1;
            record->mH = maxY - minY + 1;
        }
        // Every row and column gets a run list, even an empty one, so record lists can be indexed
        // by line number.
        record->mRowRegions.resize(static_cast<size_t>(mRows));
        for (int r = 0; r < mRows; ++r) {
            BuildRuns(record->mRowRegions[static_cast<size_t>(r)], color, mColumns, true, r,
                      [this, r](int i) { return GetItem(i, r); });
        }
        record->mColRegions.resize(static_cast<size_t>(mColumns));
        for (int c = 0; c < mColumns; ++c) {
            BuildRuns(record->mColRegions[static_cast<size_t>(c)], color, mRows, false, c,
                      [this, c](int i) { return GetItem(c, i); });
        }
        mColors.push_back(std::move(record));
    }
}

TRect TMosaicPuzzle::PictureBox() const {
    TRect box{};
    for (const auto& record : mColors) {
        const TRect add{record->mX, record->mY, record->mW, record->mH};
        if (add.w <= 0 || add.h <= 0) {
            continue;
        }
        // The first non-empty box is taken as it is, so the empty starting box at the origin never
        // pulls the union toward (0, 0). Empty colour boxes are skipped.
        box = box.w > 0 && box.h > 0 ? UnionRect(box, add) : add;
    }
    return box;
}

void TMosaicPuzzle::ActivatePicture(const TRect& box) {
    NoteChange();
    mActiveCount = 0;
    for (auto& line : mItems) {
        for (auto& item : line) {
            // The box is half-open: a cell is inside when box.x <= column < box.x + box.w, and
            // likewise for rows.
            item->mActive = item->mColumn >= box.x && item->mColumn < box.x + box.w &&
                            item->mRow >= box.y && item->mRow < box.y + box.h;
            // An active cell with no colour gets -1, while inactive cells keep 0.
            // GetCorrectPercent skips both.
            if (item->mActive && item->mSolution == 0) {
                item->mSolution = -1;
            }
            mActiveCount += item->mActive ? 1 : 0;
        }
    }
}

void TMosaicPuzzle::Paint(MosaicItem_t* item, TMosaicColorRef color, bool record, int colorIndex) {
    if (!item) {
        return;
    }
    NoteChange();
    // The shown colour always changes. Without record the call returns here, leaving the player's
    // recorded colour and any marks untouched.
    item->mColor = color.mColor;
    item->mExtra = color.mExtra;
    if (!record) {
        return;
    }
    item->mRecorded = color;
    // A -1 colour stores a mark in the slot of the colour index instead of notifying the cell; an
    // index outside 0..kMosaicMaxColors-1 stores nothing.
    if (color.mColor == -1) {
        if (colorIndex >= 0 && colorIndex < kMosaicMaxColors) {
            item->mMarks[static_cast<size_t>(colorIndex)] = -1;
        }
    } else {
        item->OnColorChanged();
    }
}

void TMosaicPuzzle::ResetCells() {
    NoteChange();
    for (auto& line : mItems) {
        for (auto& item : line) {
            item->mColor = 0;
            item->mRecorded = TMosaicColorRef{};
            item->mMark = false;
            item->mReward = false;
            item->mRewardImageShown = false;
        }
    }
}

void TMosaicPuzzle::DeactivateCells() {
    NoteChange();
    for (auto& line : mItems) {
        for (auto& item : line) {
            item->mActive = false;
        }
    }
}

void TMosaicPuzzle::UpdateCompletedRegions(bool recheckAll) {
    NoteChange();
    std::vector<MosaicRegion*> gathered;
    for (auto& record : mColors) {
        for (auto* lists : {&record->mRowRegions, &record->mColRegions}) {
            for (auto& line : *lists) {
                for (auto& region : line) {
                    // Without recheckAll, complete runs are skipped, so they stay complete even if
                    // their cells change later.
                    if (!recheckAll && region->mComplete) {
                        continue;
                    }
                    bool complete = true;
                    for (int r = region->mY; complete && r < region->mY + region->mH; ++r) {
                        for (int c = region->mX; complete && c < region->mX + region->mW; ++c) {
                            MosaicItem_t* item = GetItem(c, r);
                            // A cell passes when it shows a colour of at least 1 and
                            // IsCorrect(false) holds. A cell missing from the grid fails the run.
                            complete = item && item->mColor >= 1 && item->IsCorrect(false);
                        }
                    }
                    // Only runs that became complete in this call are gathered for notification.
                    if (complete && !region->mComplete) {
                        gathered.push_back(region.get());
                    }
                    region->mComplete = complete;
                }
            }
        }
    }
    // The largest runs come first, and the stable sort keeps scan order among runs of equal value.
    std::stable_sort(
        gathered.begin(), gathered.end(),
        [](const MosaicRegion* a, const MosaicRegion* b) { return a->Value() > b->Value(); });
    std::vector<MosaicRegion*> kept;
    for (MosaicRegion* region : gathered) {
        // A run is dropped when a kept run of strictly larger value contains it. For example, a
        // one-cell row run at (2, 4) is dropped inside a column run at (2, 3) of height 3.
        // Overlapping runs of equal value are both kept.
        const bool inside =
            std::any_of(kept.begin(), kept.end(), [region](const MosaicRegion* big) {
                return big->Value() > region->Value() && region->mX >= big->mX &&
                       region->mY >= big->mY && region->mX + region->mW <= big->mX + big->mW &&
                       region->mY + region->mH <= big->mY + big->mH;
            });
        if (!inside) {
            kept.push_back(region);
        }
    }
    for (MosaicRegion* region : kept) {
        // A cell shared by two kept runs hears OnRegionComplete twice.
        for (int r = region->mY; r < region->mY + region->mH; ++r) {
            for (int c = region->mX; c < region->mX + region->mW; ++c) {
                if (MosaicItem_t* item = GetItem(c, r)) {
                    item->OnRegionComplete();
                }
            }
        }
    }
}

bool TMosaicPuzzle::IsRowDone(const MosaicColorRecord& record, int row) const {
    return LineDone(record.mRowRegions, row);
}

bool TMosaicPuzzle::IsColumnDone(const MosaicColorRecord& record, int column) const {
    return LineDone(record.mColRegions, column);
}

void TMosaicPuzzle::UpdateLineDoneFlags() {
    NoteChange();
    for (auto& record : mColors) {
        // The loops go over the clue-number lists, so a record whose numbers have not been built
        // yet is left unchanged.
        for (size_t r = 0; r < record->mRowNumbers.size(); ++r) {
            const bool done = IsRowDone(*record, static_cast<int>(r));
            for (auto& number : record->mRowNumbers[r]) {
                number->mLineDone = done;
            }
        }
        for (size_t c = 0; c < record->mColNumbers.size(); ++c) {
            const bool done = IsColumnDone(*record, static_cast<int>(c));
            for (auto& number : record->mColNumbers[c]) {
                number->mLineDone = done;
            }
        }
    }
}

bool TMosaicPuzzle::IsComplete() const {
    // Colour records are checked before cells; IsCorrect(true) is the stricter cell test.
    for (const auto& record : mColors) {
        if (!record->IsComplete()) {
            return false;
        }
    }
    for (const auto& line : mItems) {
        for (const auto& item : line) {
            if (!item->IsCorrect(true)) {
                return false;
            }
        }
    }
    return true;
}

int TMosaicPuzzle::GetCorrectPercent() const {
    int count = 0;
    int correct = 0;
    for (const auto& line : mItems) {
        for (const auto& item : line) {
            // Only active cells with a real colour count. Cells outside the picture (0) and cells
            // that must stay empty (-1) are skipped.
            if (!item->mActive || item->mSolution == 0 || item->mSolution == -1) {
                continue;
            }
            ++count;
            // A cell counts as correct only if a colour was recorded, not just shown.
            if (item->mRecorded.mColor != 0 && item->IsCorrect(false)) {
                ++correct;
            }
        }
    }
    // Integer division truncates, so 2 correct of 3 gives 66.
    return count == 0 ? 0 : correct * 100 / count;
}

std::vector<int> TMosaicPuzzle::RowClues(int colorIndex, int row) const {
    const MosaicColorRecord* record = GetColorRecord(colorIndex);
    // An unknown colour index gives empty clues, as does a row outside the grid.
    return record ? Lengths(record->mRowRegions, row) : std::vector<int>{};
}

std::vector<int> TMosaicPuzzle::ColumnClues(int colorIndex, int column) const {
    const MosaicColorRecord* record = GetColorRecord(colorIndex);
    return record ? Lengths(record->mColRegions, column) : std::vector<int>{};
}
