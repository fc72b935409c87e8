#include "game/mosaic/MosaicLayout.h"

#include "engine/core/File.h"
#include "engine/core/Logger.h"
#include "engine/core/XmlReader.h"
#include "engine/graphics/Renderer.h"
#include "engine/gui/SimpleTextImage.h"
#include "game/mosaic/LevelInfo.h"
#include "game/mosaic/MosaicLayoutInfo.h"
#include "game/mosaic/MosaicLayoutListener.h"
#include "game/mosaic/Tileset.h"

#include <algorithm>
#include <cstdlib>
#include <set>

namespace {

constexpr int kDefaultStartX = 312;
constexpr int kDefaultStartY = 155;
constexpr int kMaxPlacement = 10000;
constexpr int kMaxCellSize = 1000;
// Far beyond any board a screen can show; keeps a garbled size from asking
// for millions of cells.
constexpr int kMaxGridSide = 100;
constexpr int kMaxRowClues = 8;
constexpr int kMaxColClues = 7;

bool InsideBox(const MosaicColorRecord& record, int column, int row) {
    return column >= record.mX && column < record.mX + record.mW && row >= record.mY &&
           row < record.mY + record.mH;
}

bool HasArea(const TRect& rect) {
    return rect.w > 0 && rect.h > 0;
}

TRect Grow(const TRect& area, const TRect& add) {
    if (!HasArea(add)) {
        return area;
    }
    return HasArea(area) ? UnionRect(area, add) : add;
}

// The colour digit of a line character; 0 for no colour.
int DigitColor(char c) {
    return (c >= '1' && c <= '9') ? c - '0' : 0;
}

// Builds the runs of one line: cells from first, step apart, count long.
template <typename CellAt>
void BuildRuns(std::vector<std::unique_ptr<MosaicRegion>>& out, int color, int count,
               bool horizontal, int fixed, CellAt cellAt) {
    int start = -1;
    for (int i = 0; i <= count; ++i) {
        MosaicItem_t* item = i < count ? cellAt(i) : nullptr;
        const bool inRun = item && item->mSolution == color;
        if (inRun && start < 0) {
            start = i;
        }
        if (!inRun && start >= 0) {
            auto region = std::make_unique<MosaicRegion>();
            region->mColor = color;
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

} // namespace

MosaicLayout_t::MosaicLayout_t() {
    for (auto& text : mTextImages) {
        text = std::make_unique<TSimpleTextImage>();
        text->SetFont("defaultnumbers");
    }
    mOverImage.Load("textures/tilesets/over");
    mHighlightImage.Load("textures/tilesets/highlight");
    MosaicLayout_t::Reset();
}

MosaicLayout_t::~MosaicLayout_t() = default;

MosaicColorRecord* MosaicLayout_t::GetColorRecord(int index) {
    if (index < 0 || index >= static_cast<int>(mColors.size())) {
        return nullptr;
    }
    return mColors[static_cast<size_t>(index)].get();
}

MosaicItem_t* MosaicLayout_t::GetItem(int column, int row) {
    if (row < 0 || row >= static_cast<int>(mItems.size())) {
        return nullptr;
    }
    ItemRow& line = mItems[static_cast<size_t>(row)];
    if (column < 0 || column >= static_cast<int>(line.size())) {
        return nullptr;
    }
    return line[static_cast<size_t>(column)].get();
}

MosaicItem_t* MosaicLayout_t::FindCellAt(int x, int y) {
    for (auto& line : mItems) {
        for (auto& item : line) {
            if (x >= item->mX && y >= item->mY && x < item->mX + item->mW &&
                y < item->mY + item->mH) {
                return item.get();
            }
        }
    }
    return nullptr;
}

void MosaicLayout_t::SetListener(MosaicLayoutListener* listener) {
    mLayoutListener = listener;
    for (auto& secret : mSecrets) {
        secret->SetListener(listener);
    }
}

void MosaicLayout_t::SetCloseSecretOnOutsideClick(bool close) {
    mCloseSecretOnOutsideClick = close;
    for (auto& secret : mSecrets) {
        secret->SetCloseSecretOnOutsideClick(close);
    }
}

bool MosaicLayout_t::LoadFromFile(const std::string& fileName, const TLevelInfoMosaic* level,
                                  const std::string& tileset, TMosaicLayoutInfo* look, bool mono) {
    mSolved = false;
    mBomb = false;
    mFileName = fileName;
    if (!IsAssetName(fileName)) {
        LogLine("Layout file name refused: '%s'", fileName.c_str());
        return false;
    }
    // A document of its own: secret sub-boards load while the parent's is open.
    TXmlFile file(fileName);
    return file.Root() && LoadFromElement(file.Root(), level, tileset, look, mono);
}

bool MosaicLayout_t::LoadFromElement(TiXmlElement* root, const TLevelInfoMosaic* level,
                                     const std::string& tileset, TMosaicLayoutInfo* look,
                                     bool mono) {
    MarkBoardRebuilt();
    mCloseSecretOnOutsideClick = true;
    mParentItem = nullptr;
    mOpenSecret = nullptr;
    mSolved = false;
    mBomb = false;
    // The stroke and hint lists point into the cells about to be rebuilt.
    mStroke.clear();
    mHintCells.clear();

    TiXmlElement* info = root ? root->FirstChildElement("info") : nullptr;
    if (!info) {
        LogLine("Layout %s has no info element", mFileName.c_str());
        return false;
    }
    std::vector<TiXmlElement*> lines;
    GetChildElements(root, "line", lines);
    const int rows = std::clamp(GetIntAttribute(info, "rows", 0), 0, kMaxGridSide);
    const int columns = std::clamp(GetIntAttribute(info, "cols", 0), 0, kMaxGridSide);

    // The per-colour arrays hold six colours: a seventh would change the puzzle
    // if dropped, so the file is refused before anything changes.
    if (!mono) {
        std::set<int> colors;
        for (int r = 0; r < rows && r < static_cast<int>(lines.size()); ++r) {
            const std::string text = GetAttribute(lines[static_cast<size_t>(r)], "line", "");
            for (int c = 0; c < columns && c < static_cast<int>(text.size()); ++c) {
                if (int color = DigitColor(text[static_cast<size_t>(c)]); color > 0) {
                    colors.insert(color);
                }
            }
        }
        if (colors.size() > static_cast<size_t>(kMosaicMaxColors)) {
            LogLine("Layout %s has %d colours, at most %d are allowed", mFileName.c_str(),
                    static_cast<int>(colors.size()), kMosaicMaxColors);
            return false;
        }
    }

    mLayoutName = GetAttribute(info, "name", "");
    // Placement numbers are held to ranges far beyond any screen, so that
    // positions summed over a hundred rows never overflow.
    mStartX = std::clamp(GetIntAttribute(info, "startx", 0), -kMaxPlacement, kMaxPlacement);
    mStartY = std::clamp(GetIntAttribute(info, "starty", 0), -kMaxPlacement, kMaxPlacement);
    if (mStartX == 0) {
        mStartX = kDefaultStartX;
    }
    if (mStartY == 0) {
        mStartY = kDefaultStartY;
    }
    mRows = rows;
    mColumns = columns;
    const std::string lookId = GetAttribute(info, "info", "");
    if (look) {
        mLook = look;
    } else {
        mLook = FindMosaicLayoutInfo(lookId.empty() && level ? level->mInfo : lookId);
    }
    mOverImage.Load(mLook->mOver);
    mHighlightImage.Load(mLook->mHighlight);

    mCellHeight = std::clamp(GetIntAttribute(info, "collheight", 40), 0, kMaxCellSize);
    mCellWidth = std::clamp(GetIntAttribute(info, "collwidth", 40), 0, kMaxCellSize);
    mColNumbersHeight = GetIntAttribute(info, "collnumbersheight", mColNumbersHeight);
    mRowNumbersWidth = GetIntAttribute(info, "rownumberswidth", mRowNumbersWidth);
    if (mLook->mCollNumbersHeight > 0) {
        mColNumbersHeight = mLook->mCollNumbersHeight;
    }
    if (mLook->mRowNumbersWidth > 0) {
        mRowNumbersWidth = mLook->mRowNumbersWidth;
    }
    mColNumbersHeight = std::clamp(mColNumbersHeight, 0, kMaxCellSize);
    mRowNumbersWidth = std::clamp(mRowNumbersWidth, 0, kMaxCellSize);
    mSeparatorSize =
        std::clamp(GetIntAttribute(info, "mosaicseparatorsize", mSeparatorSize), 0, kMaxCellSize);
    // Held like the sizes: the board's width multiplies by it.
    mSeparatorPeriod =
        std::clamp(GetIntAttribute(info, "mosaicseparator", mSeparatorPeriod), 0, kMaxCellSize);
    int rewardCount = GetIntAttribute(info, "rewardscount", 0);
    std::vector<std::pair<int, int>> rewardPoints;
    GetIntPairListAttribute(info, "rewards", rewardPoints);
    for (auto& point : rewardPoints) {
        point.first = std::max(0, point.first - 1);
        point.second = std::max(0, point.second - 1);
    }
    if (!rewardPoints.empty()) {
        rewardCount = static_cast<int>(rewardPoints.size());
    }

    PreLoad(info);
    mColors.clear();
    Reset();

    LoadModeData(root);
    mItems.clear();
    CreateItems(rows, columns);
    PlaceCells(rows, columns);

    mColoredCount = 0;
    for (int r = 0; r < rows && r < static_cast<int>(lines.size()); ++r) {
        const std::string text = GetAttribute(lines[static_cast<size_t>(r)], "line", "");
        for (int c = 0; c < columns && c < static_cast<int>(text.size()); ++c) {
            int color = DigitColor(text[static_cast<size_t>(c)]);
            if (mono && color > 0) {
                color = 1;
            }
            GetItem(c, r)->mSolution = color;
        }
    }
    for (auto& line : mItems) {
        for (auto& item : line) {
            mColoredCount += item->mSolution > 0 ? 1 : 0;
        }
    }

    mClueArea = TRect{};
    BuildColorRegions();
    BuildNumbers();
    BuildClueBackgrounds();

    mPictureBox = TRect{};
    for (auto& record : mColors) {
        mPictureBox = Grow(mPictureBox, TRect{record->mX, record->mY, record->mW, record->mH});
    }
    const int period = mSeparatorPeriod == 0 ? 1 : mSeparatorPeriod;
    mBoardWidth =
        columns * mCellWidth + mSeparatorSize * (columns / period) + period * (columns % period);
    mBoardHeight = rows * mCellHeight + mSeparatorSize * (rows / period) + period * (rows % period);
    TObject::SetPosition(static_cast<float>(mStartX), static_cast<float>(mStartY), false);
    mWidth = static_cast<float>(mBoardWidth);
    mHeight = static_cast<float>(mBoardHeight);
    mClueArea = Grow(mClueArea, TRect{mStartX, mStartY, mBoardWidth, mBoardHeight});

    TTileset* found = ::GetTileset(tileset);
    if (!found) {
        LogLine("Layout %s: no tileset '%s', the current one is used", mFileName.c_str(),
                tileset.c_str());
        found = GetCurrentTileset();
    }
    mTileset = found;

    for (auto& line : mItems) {
        for (auto& item : line) {
            MosaicItem_t* cell = item.get();
            const bool inside =
                cell->mColumn >= mPictureBox.x && cell->mColumn < mPictureBox.x + mPictureBox.w &&
                cell->mRow >= mPictureBox.y && cell->mRow < mPictureBox.y + mPictureBox.h;
            if (inside) {
                cell->mActive = true;
                if (cell->mSolution == 0) {
                    cell->mSolution = -1;
                }
            } else {
                cell->mActive = false;
                SetItemColor(cell, TMosaicColorRef{-1, 0}, false);
            }
        }
    }

    ChooseRewards(rewardCount, rewardPoints);
    LoadSecrets(level, mono);

    mPressColumn = mPressRow = mCurrentColumn = mCurrentRow = -1;
    mActiveCount = 0;
    for (auto& line : mItems) {
        for (auto& item : line) {
            mActiveCount += item->mActive ? 1 : 0;
        }
    }
    mCurrentColor = 0;
    // Secret loads made their own tilesets current.
    TTileset* again = ::GetTileset(tileset);
    ApplyTileset(again ? again : mTileset);
    UpdateCompletedRegions(false);
    UpdateLineDoneFlags();
    UpdateLines(true);
    mMistakes = 0;
    OnLoaded();
    mCorrectCount = 0;
    return true;
}

void MosaicLayout_t::ApplyTileset(TTileset* tileset) {
    MarkBoardRebuilt();
    mTileset = tileset;
    for (auto& line : mItems) {
        for (auto& item : line) {
            if (item->mActive) {
                SetItemColor(item.get(), TMosaicColorRef{0, 0}, false);
            }
        }
    }
}

std::vector<MosaicItem_t*> MosaicLayout_t::ShuffledColoredCells() {
    std::vector<MosaicItem_t*> cells;
    for (auto& line : mItems) {
        for (auto& item : line) {
            if (item->mActive && item->mSolution > 0) {
                cells.push_back(item.get());
            }
        }
    }
    for (size_t i = cells.size(); i > 1; --i) {
        const size_t j = static_cast<size_t>(std::rand()) % i;
        std::swap(cells[i - 1], cells[j]);
    }
    return cells;
}

void MosaicLayout_t::ChooseRewards(int count, const std::vector<std::pair<int, int>>& points) {
    MarkBoardRebuilt();
    std::vector<std::pair<int, int>> chosen = points;
    if (chosen.empty() && count > 0) {
        const std::vector<MosaicItem_t*> cells = ShuffledColoredCells();
        const size_t take = std::min(cells.size(), static_cast<size_t>(count));
        for (size_t i = 0; i < take; ++i) {
            chosen.emplace_back(cells[i]->mColumn, cells[i]->mRow);
        }
    }
    for (const auto& [column, row] : chosen) {
        MosaicItem_t* cell = GetItem(column, row);
        if (cell && cell->mActive && cell->mSolution > 0) {
            cell->mReward = true;
            cell->mRewardImageShown = true;
            cell->mRewardImage.Load("textures/items/rewardover");
        }
    }
}

void MosaicLayout_t::LoadSecrets(const TLevelInfoMosaic* level, bool mono) {
    mSecrets.clear();
    if (!level || level->mSecrets.empty()) {
        return;
    }
    const std::vector<MosaicItem_t*> cells = ShuffledColoredCells();
    for (size_t i = 0; i < level->mSecrets.size(); ++i) {
        std::pair<int, int> point{-1, -1};
        if (i < level->mSecretPoints.size()) {
            point = level->mSecretPoints[i];
        }
        MosaicItem_t* cell = nullptr;
        if (point.first == -1 && point.second == -1) {
            cell = i < cells.size() ? cells[i] : nullptr;
        } else {
            cell = GetItem(point.first - 1, point.second - 1);
        }
        if (!cell || !cell->mActive || cell->mSolution <= 0) {
            continue;
        }
        const std::string& name = level->mSecrets[i];
        if (!IsAssetName(name)) {
            LogLine("Secret layout name refused: '%s'", name.c_str());
            continue;
        }
        // The index is the sub-board's place in the list, so a skipped secret
        // never leaves a cell pointing past the end.
        cell->mSecretState = 1;
        cell->mSecretIndex = static_cast<int>(mSecrets.size());
        cell->mChainImage.Load(mLook ? mLook->mChain : std::string());
        auto secret = std::make_unique<MosaicLayout_t>();
        secret->mIsSecret = true;
        const std::string tileset =
            i < level->mSecretTilesets.size() ? level->mSecretTilesets[i] : level->mTileset;
        const std::string lookId =
            i < level->mSecretInfos.size() ? level->mSecretInfos[i] : std::string();
        // Without a look from the level the sub-board keeps its own file's
        // look, sized for the pocket it opens in.
        secret->LoadFromFile("layouts/secrets/" + name, nullptr, tileset,
                             lookId.empty() ? nullptr : FindMosaicLayoutInfo(lookId), mono);
        secret->mParentItem = cell;
        secret->SetListener(mLayoutListener);
        mSecrets.push_back(std::move(secret));
    }
}

std::unique_ptr<MosaicItem_t> MosaicLayout_t::CreateItem() {
    auto item = std::make_unique<MosaicItem_t>();
    item->mCounterImage.Load(mLook ? mLook->mOverNumbers
                                   : std::string("textures/tilesets/overnumbers"));
    item->mCounterImage.SetVisible(false);
    return item;
}

void MosaicLayout_t::CreateItems(int rows, int columns) {
    mItems.clear();
    mItems.resize(static_cast<size_t>(std::max(0, rows)));
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            mItems[static_cast<size_t>(r)].push_back(CreateItem());
        }
    }
}

void MosaicLayout_t::PlaceCells(int rows, int columns) {
    MarkBoardRebuilt();
    int y = mStartY;
    for (int r = 0; r < rows && r < static_cast<int>(mItems.size()); ++r) {
        int x = mStartX;
        for (int c = 0; c < columns; ++c) {
            if (MosaicItem_t* item = GetItem(c, r)) {
                item->SetPlace(x, y, r, c, mCellWidth, mCellHeight);
            }
            x += mCellWidth;
            if (mSeparatorPeriod > 0 && (c + 1) % mSeparatorPeriod == 0) {
                x += mSeparatorSize;
            }
        }
        y += mCellHeight;
        if (mSeparatorPeriod > 0 && (r + 1) % mSeparatorPeriod == 0) {
            y += mSeparatorSize;
        }
    }
}

void MosaicLayout_t::BuildColorRegions() {
    mColors.clear();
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

void MosaicLayout_t::BuildNumbers() {
    MarkBoardRebuilt();
    mColNumberStrip.Load(mLook ? mLook->mBaseNumbers : std::string());
    mRowNumberStrip.Load(mLook ? mLook->mBaseNumbersLines : std::string());
    // Over-long lines are logged once per layout: the first of each kind,
    // then how many more there were (a large board could log thousands).
    int longRows = 0;
    int longCols = 0;
    for (size_t k = 0; k < mColors.size(); ++k) {
        MosaicColorRecord& record = *mColors[k];
        TSimpleTextImage* text = k < mTextImages.size() ? mTextImages[k].get() : nullptr;
        record.mRowNumbers.clear();
        record.mColNumbers.clear();
        record.mRowNumbers.resize(static_cast<size_t>(mRows));
        record.mColNumbers.resize(static_cast<size_t>(mColumns));
        int y = mStartY;
        for (int r = 0; r < mRows; ++r) {
            auto& runs = record.mRowRegions[static_cast<size_t>(r)];
            const int m = static_cast<int>(runs.size());
            for (int j = 0; j < m; ++j) {
                const int x = mStartX - 10 - (m - j) * mRowNumbersWidth;
                record.mRowNumbers[static_cast<size_t>(r)].push_back(
                    std::make_unique<TMosaicNumberItem>(runs[static_cast<size_t>(j)].get(), x, y,
                                                        mRowNumbersWidth, mCellHeight, text,
                                                        &mRowNumberStrip, mLook, false));
            }
            if (m > kMaxRowClues && longRows++ == 0) {
                LogLine("Too many rows in %s  col=%d rowscount= %d  color count %d",
                        mFileName.c_str(), r + 1, m, record.mColor);
            }
            y += mCellHeight;
            if (mSeparatorPeriod > 0 && (r + 1) % mSeparatorPeriod == 0) {
                y += mSeparatorSize;
            }
        }
        int x = mStartX;
        for (int c = 0; c < mColumns; ++c) {
            auto& runs = record.mColRegions[static_cast<size_t>(c)];
            const int m = static_cast<int>(runs.size());
            for (int j = 0; j < m; ++j) {
                const int top = mStartY - 10 - (m - j) * mColNumbersHeight;
                record.mColNumbers[static_cast<size_t>(c)].push_back(
                    std::make_unique<TMosaicNumberItem>(runs[static_cast<size_t>(j)].get(), x, top,
                                                        mCellWidth, mColNumbersHeight, text,
                                                        &mColNumberStrip, mLook, true));
            }
            if (m > kMaxColClues && longCols++ == 0) {
                LogLine("Too many cols in %s  col=%d rowscount= %d  color count %d",
                        mFileName.c_str(), c + 1, m, record.mColor);
            }
            x += mCellWidth;
            if (mSeparatorPeriod > 0 && (c + 1) % mSeparatorPeriod == 0) {
                x += mSeparatorSize;
            }
        }
    }
    if (longRows > 1 || longCols > 1) {
        LogLine("Too many clues in %s: %d more rows, %d more cols", mFileName.c_str(),
                longRows > 1 ? longRows - 1 : 0, longCols > 1 ? longCols - 1 : 0);
    }
}

void MosaicLayout_t::BuildClueBackgrounds() {
    MarkBoardRebuilt();
    mRowBacks.clear();
    mColBacks.clear();
    mRowBackLines.clear();
    mColBackLines.clear();
    if (!mLook) {
        return;
    }
    auto make = [](const std::string& name) {
        auto sprite = std::make_unique<StaticImage>();
        sprite->Load(name);
        return sprite;
    };
    auto gap = [this](int index) {
        return mSeparatorPeriod > 0 && (index + 1) % mSeparatorPeriod == 0 ? mSeparatorSize : 0;
    };
    int y = mStartY;
    for (int r = 0; r < mRows; ++r) {
        auto sprite = make(mLook->mRowBack);
        const int w = sprite->GetWidth();
        const int h = sprite->GetHeight();
        sprite->SetPosition(static_cast<float>(mStartX - w), static_cast<float>(y), false);
        mClueArea = Grow(mClueArea, TRect{mStartX - w, y, w, h});
        mRowBacks.push_back(std::move(sprite));
        y += h + gap(r);
    }
    int x = mStartX;
    for (int c = 0; c < mColumns; ++c) {
        auto sprite = make(mLook->mColBack);
        const int w = sprite->GetWidth();
        const int h = sprite->GetHeight();
        sprite->SetPosition(static_cast<float>(x), static_cast<float>(mStartY - h), false);
        mClueArea = Grow(mClueArea, TRect{x, mStartY - h, w, h});
        mColBacks.push_back(std::move(sprite));
        x += w + gap(c);
    }
    int boundary = mStartY;
    for (int r = 0; r <= mRows; ++r) {
        auto sprite = make(mLook->mRowBackLine);
        sprite->SetPosition(static_cast<float>(mStartX - sprite->GetWidth()),
                            static_cast<float>(boundary - sprite->GetHeight() / 2), false);
        mRowBackLines.push_back(std::move(sprite));
        boundary += mCellHeight + gap(r);
    }
    boundary = mStartX;
    for (int c = 0; c <= mColumns; ++c) {
        auto sprite = make(mLook->mColBackLine);
        sprite->SetPosition(static_cast<float>(boundary - sprite->GetWidth() / 2),
                            static_cast<float>(mStartY - sprite->GetHeight()), false);
        mColBackLines.push_back(std::move(sprite));
        boundary += mCellWidth + gap(c);
    }
}

TilesetTile* MosaicLayout_t::FindTile(int color, int group) {
    if (!mTileset) {
        return nullptr;
    }
    return mTileset->GetColorTile(group, color);
}

void MosaicLayout_t::SetItemColor(MosaicItem_t* item, TMosaicColorRef color, bool record) {
    if (!item) {
        return;
    }
    MarkBoardChanged();
    TilesetTile* tile = FindTile(color.mColor, mTileGroup);
    item->mShownTile = tile;
    item->mColor = color.mColor;
    item->mExtra = color.mExtra;
    if (tile) {
        item->mTileImage.ShareTexture(tile->mImage);
    } else {
        // Release keeps a shared texture (it only drops named loads).
        item->mTileImage.mTexture = RefHandle<TTexture>();
    }
    item->mTileImage.SetPosition(static_cast<float>(item->mX), static_cast<float>(item->mY), false);
    if (record) {
        item->mRecorded = color;
        if (color.mColor == -1) {
            if (mCurrentColor >= 0 && mCurrentColor < kMosaicMaxColors) {
                item->mMarks[static_cast<size_t>(mCurrentColor)] = -1;
            }
        } else {
            item->OnColorChanged();
        }
    }
}

void MosaicLayout_t::SetTileGroup(int group) {
    if (group == mTileGroup) {
        return;
    }
    mTileGroup = group;
    for (auto& line : mItems) {
        for (auto& item : line) {
            if (item->mActive) {
                SetItemColor(item.get(), TMosaicColorRef{item->mColor, item->mExtra}, false);
            }
        }
    }
}

RefHandle<TTexture> MosaicLayout_t::GetTileTexture(int colorId, int group) {
    if (!mTileset || mTileset->mTiles.empty()) {
        return RefHandle<TTexture>();
    }
    for (size_t i = mTileset->mTiles.size(); i-- > 0;) {
        const TilesetTile& tile = *mTileset->mTiles[i];
        if (tile.mGroup == group && tile.mMast == colorId) {
            return tile.mImage.GetTexture();
        }
    }
    return mTileset->mTiles.front()->mImage.GetTexture();
}

int MosaicLayout_t::CurrentColorNumber() {
    // A picture's colours need not be 1..n (a picture of colours 2, 3 and 5
    // has three records): the current record says which number it paints.
    const MosaicColorRecord* record = GetColorRecord(mCurrentColor);
    return record ? record->mColor : mCurrentColor + 1;
}

TMosaicColorRef& MosaicLayout_t::GetCurrentColorRef(TMosaicColorRef& out) {
    out = TMosaicColorRef{CurrentColorNumber(), 0};
    return out;
}

TMosaicColorRef& MosaicLayout_t::MakeColorRef(TMosaicColorRef& out, int number) {
    out = TMosaicColorRef{number, 0};
    return out;
}

bool MosaicLayout_t::IsItemColor(MosaicItem_t* item, const TMosaicColorRef& color) {
    return item && item->mSolution == color.mColor;
}

void MosaicLayout_t::ClearNumberHover() {
    for (auto& record : mColors) {
        for (auto* lists : {&record->mRowNumbers, &record->mColNumbers}) {
            for (auto& line : *lists) {
                for (auto& number : line) {
                    if (number->mHover) {
                        // A hovered clue shows its hint text.
                        MarkBoardChanged();
                    }
                    number->ClearHover();
                }
            }
        }
    }
}

void MosaicLayout_t::UpdateCompletedRegions(bool recheckAll) {
    MarkBoardChanged();
    std::vector<MosaicRegion*> gathered;
    for (auto& record : mColors) {
        for (auto* lists : {&record->mRowRegions, &record->mColRegions}) {
            for (auto& line : *lists) {
                for (auto& region : line) {
                    if (!recheckAll && region->mComplete) {
                        continue;
                    }
                    bool complete = true;
                    for (int r = region->mY; complete && r < region->mY + region->mH; ++r) {
                        for (int c = region->mX; complete && c < region->mX + region->mW; ++c) {
                            MosaicItem_t* item = GetItem(c, r);
                            complete = item && item->mColor >= 1 && item->IsCorrect(false);
                        }
                    }
                    if (complete && !region->mComplete) {
                        gathered.push_back(region.get());
                    }
                    region->mComplete = complete;
                }
            }
        }
    }
    std::stable_sort(
        gathered.begin(), gathered.end(),
        [](const MosaicRegion* a, const MosaicRegion* b) { return a->Value() > b->Value(); });
    std::vector<MosaicRegion*> kept;
    for (MosaicRegion* region : gathered) {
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
        for (int r = region->mY; r < region->mY + region->mH; ++r) {
            for (int c = region->mX; c < region->mX + region->mW; ++c) {
                if (MosaicItem_t* item = GetItem(c, r)) {
                    item->OnRegionComplete();
                }
            }
        }
    }
}

bool MosaicLayout_t::IsRowDone(const MosaicColorRecord& record, int row) const {
    if (row < 0 || row >= static_cast<int>(record.mRowRegions.size())) {
        return true;
    }
    for (const auto& region : record.mRowRegions[static_cast<size_t>(row)]) {
        if (!region->mComplete) {
            return false;
        }
    }
    return true;
}

bool MosaicLayout_t::IsColumnDone(const MosaicColorRecord& record, int column) const {
    if (column < 0 || column >= static_cast<int>(record.mColRegions.size())) {
        return true;
    }
    for (const auto& region : record.mColRegions[static_cast<size_t>(column)]) {
        if (!region->mComplete) {
            return false;
        }
    }
    return true;
}

void MosaicLayout_t::UpdateLineDoneFlags() {
    MarkBoardChanged();
    for (auto& record : mColors) {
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

void MosaicLayout_t::UpdateLines(bool redraw) {
    MarkBoardChanged();
    MosaicColorRecord* record = GetColorRecord(mCurrentColor);
    if (!record || mCurrentColor >= kMosaicMaxColors) {
        return;
    }
    const auto slot = static_cast<size_t>(mCurrentColor);
    const int current = CurrentColorNumber();
    for (auto& line : mItems) {
        for (auto& owned : line) {
            MosaicItem_t* item = owned.get();
            if (!item->mActive) {
                continue;
            }
            if (item->mRecorded.mColor != 0) {
                if (!redraw) {
                    continue;
                }
                if (item->mRecorded.mColor >= 1) {
                    SetItemColor(item, item->mRecorded, false);
                    continue;
                }
                if (item->mRecorded.mColor == -1 && item->mMarks[slot] == -1) {
                    SetItemColor(item, TMosaicColorRef{-1, 0}, false);
                    continue;
                }
                SetItemColor(item, TMosaicColorRef{0, 0}, false);
            }
            if (item->mColor == -2 && item->mMistakes[slot].mColor == current) {
                SetItemColor(item, TMosaicColorRef{-2, 0}, false);
                continue;
            }
            const bool open = InsideBox(*record, item->mColumn, item->mRow) &&
                              !IsRowDone(*record, item->mRow) &&
                              !IsColumnDone(*record, item->mColumn);
            const bool crossed = item->mColor == -2;
            SetItemColor(item, TMosaicColorRef{open ? 0 : -1, 0}, false);
            if (crossed) {
                item->mColor = -2;
            }
        }
    }
}

bool MosaicLayout_t::Update(float dt) {
    // The alpha step is the change of one 60 Hz frame, so the board appears
    // and vanishes in the same time whatever the display's rate.
    const float fadeStep = mAlphaStep * std::max(dt, 0.0f) * 60.0f;
    if (mAppearState == 0) {
        mAlpha += fadeStep;
        if (mAlpha >= 1.0f) {
            mAlpha = 1.0f;
            mAppearState = 2;
        }
    } else if (mAppearState == 1) {
        mAlpha -= fadeStep;
        if (mAlpha <= 0.0f) {
            mAlpha = 0.0f;
            mAppearState = 2;
        }
    } else if (mAppearState == 2) {
        mPlayTime += dt;
    }
    for (auto& line : mItems) {
        for (auto& item : line) {
            const float fade = item->mFade.GetValue();
            item->Update(dt);
            if (item->mFade.GetValue() != fade) {
                // A fading cell changes what the cache holds every frame.
                MarkBoardChanged();
            }
        }
    }
    if (mPocketEffector) {
        mPocketEffector->Update(dt);
        // The zoom told this layout it is done: it goes now that its update is over.
        if (mPocketEffector->mDone) {
            mPocketEffector.reset();
        }
    }
    if (mOpenSecret) {
        mOpenSecret->Update(dt);
    }
    return false;
}

void MosaicLayout_t::Reset() {
    MarkBoardRebuilt();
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

void MosaicLayout_t::Clear() {
    MarkBoardRebuilt();
    for (auto& line : mItems) {
        for (auto& item : line) {
            item->mActive = false;
        }
    }
}

void MosaicLayout_t::ResetState() {
    MarkBoardRebuilt();
    mPlayTime = 0.0f;
    mPressColumn = mPressRow = mCurrentColumn = mCurrentRow = -1;
    mCurrentColor = 0;
    mStroke.clear();
}

bool MosaicLayout_t::HitTest(TObjectMouseEvent* event) {
    if (!event) {
        return false;
    }
    const float x = static_cast<float>(event->x);
    const float y = static_cast<float>(event->y);
    if (x >= mX && y >= mY && x < mX + mWidth && y < mY + mHeight) {
        return true;
    }
    for (const auto* list : {&mRowBacks, &mColBacks}) {
        for (const auto& sprite : *list) {
            const float left = sprite->mX;
            const float top = sprite->mY;
            if (x >= left && y >= top && x < left + static_cast<float>(sprite->GetWidth()) &&
                y < top + static_cast<float>(sprite->GetHeight())) {
                return true;
            }
        }
    }
    return false;
}

void MosaicLayout_t::ShowInPocket() {
    mPocketEffector = std::make_unique<TShowPocketEffector>();
    const float startX =
        mParentItem ? static_cast<float>(mParentItem->mX) : static_cast<float>(mStartX);
    const float startY =
        mParentItem ? static_cast<float>(mParentItem->mY) : static_cast<float>(mStartY);
    const float endX = static_cast<float>(mStartX);
    // Only a renderer whose target textures come out upside down needs the
    // end point mirrored; none of SDL2's drivers does.
    const float endY = TRenderer::RenderTargetsFlipped() ? -static_cast<float>(mStartY)
                                                         : static_cast<float>(mStartY);
    LogLine("startx=%f starty=%f  endx=%f endy=%f", static_cast<double>(startX),
            static_cast<double>(startY), static_cast<double>(endX), static_cast<double>(endY));
    TShowPocketEffector& effector = *mPocketEffector;
    effector.mStartX = startX;
    effector.mStartY = startY;
    effector.mEndX = endX;
    effector.mEndY = endY;
    effector.mStartScaleX = 0.2f;
    effector.mStartScaleY = 0.2f;
    effector.mEndScaleX = 1.0f;
    effector.mEndScaleY = 1.0f;
    effector.mDuration = 0.3f;
    effector.Start();
    effector.SetOwner(this);
    effector.mMotion = TShowPocketEffector::kShow;
    effector.mDoneListener = this;
    SetScale(0.2f);
    TObject::SetPosition(startX, startY, true);
}

void MosaicLayout_t::OnShowPocketEffectorListenerDone(TShowPocketEffector* effector) {
    if (effector != mPocketEffector.get()) {
        return;
    }
    TObject::SetPosition(static_cast<float>(mStartX), static_cast<float>(mStartY), true);
}

int MosaicLayout_t::GetCorrectPercent() {
    int count = 0;
    int correct = 0;
    for (auto& line : mItems) {
        for (auto& item : line) {
            if (!item->mActive || item->mSolution == 0 || item->mSolution == -1) {
                continue;
            }
            ++count;
            if (item->mRecorded.mColor != 0 && item->IsCorrect(false)) {
                ++correct;
            }
        }
    }
    return count == 0 ? 0 : correct * 100 / count;
}
