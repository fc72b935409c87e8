/*
 * Builds the Roman-numeral clue items for every colour record. Each run of each row gets a numeral
 * to the left of the board, and each run of each column gets one above it. The numerals all draw
 * frames from the layout's one mRomeStrip, so that image must outlive them. Rows carrying more
 * than eight clues are reported in at most two log lines per build.
 */
#include "game/mosaic/MosaicLayoutRome.h"

#include "engine/core/Logger.h"
#include "engine/gui/SimpleTextImage.h"

namespace {

// After every fifth row and every fifth column the next position steps on by mSeparatorSize as
// well as by the cell size, so the numerals line up with the board's gaps.
constexpr int kRomeGapPeriod = 5;
constexpr int kMaxRowClues = 8;

} // namespace

TMosaicNumberRomeItem::TMosaicNumberRomeItem(MosaicRegion* region, StaticImage* strip,
                                             TSimpleTextImage* text, const TMosaicLayoutInfo* look,
                                             int x, int y, int width, int height)
    // The look's hint settings and crossed marks do not apply to numerals.
    : TMosaicNumberItem(region, x, y, width, height, text, strip, nullptr, false) {
    (void)look;
    // Each item loads its own crossed mark and sets it at the item's top-left corner, whether the
    // item belongs to a row or a column.
    mCrossImage.Load("textures/tilesets/numbercrosshorzrome");
    mCrossImage.SetPosition(static_cast<float>(x), static_cast<float>(y), false);
}

void TMosaicNumberRomeItem::Draw(float alpha) {
    DrawStripAndCross();
    // The hint text is drawn at offsets 10 and 22, measured from the item's position.
    DrawHintText(alpha, 10, 22);
}

MosaicLayoutRome_t::~MosaicLayoutRome_t() = default;

void MosaicLayoutRome_t::BuildNumbers() {
    mRomeStrip.Load("textures/tilesets/romannumbers");
    const int cw = mCellWidth;
    const int ch = mCellHeight;
    // Over-long rows are logged once per layout: the first, then how many
    // more there were (a large board could log thousands).
    int longRows = 0;
    for (size_t k = 0; k < mColors.size(); ++k) {
        MosaicColorRecord& record = *mColors[k];
        // A colour with no matching text image gets null text, so its numerals have no hint.
        TSimpleTextImage* text = k < mTextImages.size() ? mTextImages[k].get() : nullptr;
        // Clearing first, then resizing to mRows and mColumns, lets the build run again without
        // piling up items; each line gets one list, even when it has no runs.
        record.mRowNumbers.clear();
        record.mColNumbers.clear();
        record.mRowNumbers.resize(static_cast<size_t>(mRows));
        record.mColNumbers.resize(static_cast<size_t>(mColumns));
        int y = mStartY;
        for (int r = 1; r <= mRows; ++r) {
            auto& runs = record.mRowRegions[static_cast<size_t>(r - 1)];
            auto& numbers = record.mRowNumbers[static_cast<size_t>(r - 1)];
            const int n = static_cast<int>(runs.size());
            for (int j = 0; j < n; ++j) {
                // Row numerals end just left of the board, and the j-th of n runs sits at mStartX
                // - 10 - (n - j) * cw. With n = 3 and cw = 20 that gives mStartX - 70, - 50 and -
                // 30. Each numeral is centred vertically in its row by (ch - kNumeralHeight) / 2.
                numbers.push_back(std::make_unique<TMosaicNumberRomeItem>(
                    runs[static_cast<size_t>(j)].get(), &mRomeStrip, text, mLook,
                    mStartX - 10 - (n - j) * cw, y + (ch - kNumeralHeight) / 2, cw,
                    kNumeralHeight));
            }
            // The post-increment makes the comparison true only for the first long row, but every
            // long row is still counted for the summary.
            if (n > kMaxRowClues && longRows++ == 0) {
                LogLine("Too many rows in %s  col=%d rowscount= %d", mFileName.c_str(), r, n);
            }
            y += ch;
            if (r % kRomeGapPeriod == 0) {
                y += mSeparatorSize;
            }
        }
        int x = mStartX;
        for (int c = 1; c <= mColumns; ++c) {
            auto& runs = record.mColRegions[static_cast<size_t>(c - 1)];
            auto& numbers = record.mColNumbers[static_cast<size_t>(c - 1)];
            const int n = static_cast<int>(runs.size());
            for (int j = 0; j < n; ++j) {
                // Column numerals stack upward, the last run nearest the board. With n = 2 they
                // sit at mStartY - 55 and mStartY - 35.
                numbers.push_back(std::make_unique<TMosaicNumberRomeItem>(
                    runs[static_cast<size_t>(j)].get(), &mRomeStrip, text, mLook, x,
                    mStartY - 15 - (n - j) * kNumeralHeight, cw, kNumeralHeight));
            }
            x += cw;
            if (c % kRomeGapPeriod == 0) {
                x += mSeparatorSize;
            }
        }
    }
    // Only the extra long rows after the logged one are reported here.
    if (longRows > 1) {
        LogLine("Too many clues in %s: %d more rows, 0 more cols", mFileName.c_str(), longRows - 1);
    }
}
