/*
 * Reads one mosaic level's layout element into a TMosaicLayoutData and answers which colour digit
 * each grid cell holds. ParseMosaicLayout sets the grid size first, then the row texts. It then
 * runs ColorAt over them to count distinct colours, and refuses the file before the name,
 * placement, sizes and rewards are written. Every size and placement number read is clamped to a
 * fixed range, so later products and sums stay bounded. ColorAt goes through HasCell, so short
 * rows, or fewer line elements than rows, read as empty cells rather than out of range.
 */
#include "game/mosaic/MosaicLayoutData.h"

#include "engine/core/Logger.h"
#include "engine/core/XmlReader.h"
#include "game/mosaic/MosaicItem.h"

#include <algorithm>
#include <set>

namespace {

// Used when the file's start is 0 or left out: a 0 written in the file cannot be told from a
// missing attribute.
constexpr int kDefaultStartX = 312;
constexpr int kDefaultStartY = 155;
// Bound for startx and starty in both directions.
constexpr int kMaxPlacement = 10000;
// Far beyond any board a screen can show; keeps a garbled size from asking
// for millions of cells.
constexpr int kMaxGridSide = 100;

} // namespace

// Checks the declared size and the stored text both. The row must be under mRows and under the
// count of mLines, and the column under mColumns and the length of that row's text. Example:
// mColumns 10 with a 7-character row gives false for columns 7 to 9.
bool TMosaicLayoutData::HasCell(int column, int row) const {
    return row >= 0 && row < mRows && row < static_cast<int>(mLines.size()) && column >= 0 &&
           column < mColumns && column < static_cast<int>(mLines[static_cast<size_t>(row)].size());
}

int TMosaicLayoutData::ColorAt(int column, int row) const {
    if (!HasCell(column, row)) {
        return 0;
    }
    const char c = mLines[static_cast<size_t>(row)][static_cast<size_t>(column)];
    // Only the digits 1 to 9 are colours; any other character is 0. Example: '3' gives 3, 'x'
    // gives 0.
    const int color = (c >= '1' && c <= '9') ? c - '0' : 0;
    // In mono data every coloured cell reads 1, so a mono picture counts as one colour whatever
    // digits its rows hold.
    return mMono && color > 0 ? 1 : color;
}

// A null root is treated like a root without an info element.
bool ParseMosaicLayout(const TiXmlElement* root, const std::string& fileName, bool mono,
                       TMosaicLayoutData& data) {
    const TiXmlElement* info = root ? root->FirstChildElement("info") : nullptr;
    if (!info) {
        LogLine("Layout %s has no info element", fileName.c_str());
        return false;
    }
    data.mMono = mono;
    // A missing or negative row count gives 0, an empty grid; anything above kMaxGridSide is cut
    // to it.
    data.mRows = std::clamp(GetIntAttribute(info, "rows", 0), 0, kMaxGridSide);
    data.mColumns = std::clamp(GetIntAttribute(info, "cols", 0), 0, kMaxGridSide);
    std::vector<TiXmlElement*> lines;
    GetChildElements(root, "line", lines);
    data.mLines.clear();
    // Stops at the smaller of the row count and the line elements. Surplus lines are ignored, and
    // rows with no line hold no text, which HasCell treats as empty.
    for (int r = 0; r < data.mRows && r < static_cast<int>(lines.size()); ++r) {
        data.mLines.push_back(GetAttribute(lines[static_cast<size_t>(r)], "line", ""));
    }

    // The per-colour arrays hold six colours: a seventh would change the puzzle
    // if dropped, so the file is refused before anything changes.
    if (!mono) {
        // A set, so a colour used in many cells counts once.
        std::set<int> colors;
        for (int r = 0; r < data.mRows; ++r) {
            for (int c = 0; c < data.mColumns; ++c) {
                if (const int color = data.ColorAt(c, r); color > 0) {
                    colors.insert(color);
                }
            }
        }
        if (colors.size() > static_cast<size_t>(kMosaicMaxColors)) {
            LogLine("Layout %s has %d colours, at most %d are allowed", fileName.c_str(),
                    static_cast<int>(colors.size()), kMosaicMaxColors);
            return false;
        }
    }

    data.mName = GetAttribute(info, "name", "");
    data.mLookId = GetAttribute(info, "info", "");
    // Placement numbers are held to ranges far beyond any screen, so that
    // positions summed over a hundred rows never overflow.
    data.mStartX = std::clamp(GetIntAttribute(info, "startx", 0), -kMaxPlacement, kMaxPlacement);
    data.mStartY = std::clamp(GetIntAttribute(info, "starty", 0), -kMaxPlacement, kMaxPlacement);
    // A start of 0, given or defaulted, is replaced by the default, so a board is never placed at
    // 0 on either axis.
    if (data.mStartX == 0) {
        data.mStartX = kDefaultStartX;
    }
    if (data.mStartY == 0) {
        data.mStartY = kDefaultStartY;
    }
    data.mCellHeight = std::clamp(GetIntAttribute(info, "collheight", 40), 0, kMosaicMaxCellSize);
    data.mCellWidth = std::clamp(GetIntAttribute(info, "collwidth", 40), 0, kMosaicMaxCellSize);
    // Unlike the sizes around them, these two are not clamped.
    data.mColNumbersHeight = GetIntAttribute(info, "collnumbersheight", data.mColNumbersHeight);
    data.mRowNumbersWidth = GetIntAttribute(info, "rownumberswidth", data.mRowNumbersWidth);
    data.mSeparatorSize = std::clamp(
        GetIntAttribute(info, "mosaicseparatorsize", data.mSeparatorSize), 0, kMosaicMaxCellSize);
    // Held like the sizes: the board's width multiplies by it.
    data.mSeparatorPeriod = std::clamp(
        GetIntAttribute(info, "mosaicseparator", data.mSeparatorPeriod), 0, kMosaicMaxCellSize);
    // Only a fallback: a non-empty rewards list below replaces it with its own count.
    data.mRewardCount = GetIntAttribute(info, "rewardscount", 0);
    data.mRewardPoints.clear();
    GetIntPairListAttribute(info, "rewards", data.mRewardPoints);
    // File coordinates are 1-based; each is shifted to 0-based, with 0 and negatives floored at 0.
    // Example: (3, 1) becomes (2, 0), and (0, 5) becomes (0, 4).
    for (auto& point : data.mRewardPoints) {
        point.first = std::max(0, point.first - 1);
        point.second = std::max(0, point.second - 1);
    }
    if (!data.mRewardPoints.empty()) {
        data.mRewardCount = static_cast<int>(data.mRewardPoints.size());
    }
    return true;
}
