#pragma once

#include <string>
#include <utility>
#include <vector>

class TiXmlElement;

// A cell's or a clue's size, and a separator period, are held below this:
// the board's width multiplies by them.
inline constexpr int kMosaicMaxCellSize = 1000;

// What a layout file says of one level, read before anything is built: the
// layout makes its cells, clues and pictures from these values.
struct TMosaicLayoutData {
    std::string mName;
    // The board look the file names ("info"); empty leaves the level's.
    std::string mLookId;
    int mRows = 0;
    int mColumns = 0;
    int mStartX = 312;
    int mStartY = 155;
    int mCellWidth = 40;
    int mCellHeight = 40;
    // Taken as they stand: a board look may override them before they are held.
    int mColNumbersHeight = 20;
    int mRowNumbersWidth = 28;
    int mSeparatorSize = 2;
    int mSeparatorPeriod = 5;
    int mRewardCount = 0;
    // 0-based cells; when any are given their count is the reward count.
    std::vector<std::pair<int, int>> mRewardPoints;
    // The "line" text of each row, as many as there are rows at most.
    std::vector<std::string> mLines;
    // A one-colour picture: every colour digit counts as colour 1.
    bool mMono = false;

    // The row's line holds a character at the column.
    bool HasCell(int column, int row) const;
    // The colour digit at a cell, 1 in a mono picture; 0 for none.
    int ColorAt(int column, int row) const;
};

// Reads a layout element into data. The number sizes and separators keep the
// values data holds when their attributes are left out. False, with a log
// line naming the file, for a root without an info element or a picture of
// more colours than a layout holds; data is then not to be used.
bool ParseMosaicLayout(const TiXmlElement* root, const std::string& fileName, bool mono,
                       TMosaicLayoutData& data);
