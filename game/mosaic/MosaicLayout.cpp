/*
 * MosaicLayout_t is the playing board. It loads a layout file into cells, colour records, clue
 * numbers, clue backgrounds, rewards and secret sub-boards, and keeps each cell's tile picture
 * matching its shown colour. The mPuzzle member holds the cells' solution, painting and completion
 * bookkeeping; this class places, draws and forwards. LoadFromElement fixes the build order:
 * parse, apply sizes and look, reset, build cells and runs, build numbers and backgrounds and size
 * the board, set up rewards and secrets, apply the tileset, then refresh the completion flags and
 * line tiles. Each secret is a child MosaicLayout_t owned by mSecrets; it points back at its cell
 * through mParentItem and shares this board's listener. Changes to what the board shows call
 * MarkBoardChanged or MarkBoardRebuilt.
 */
#include "game/mosaic/MosaicLayout.h"

#include "engine/core/File.h"
#include "engine/core/Logger.h"
#include "engine/core/XmlReader.h"
#include "engine/graphics/Renderer.h"
#include "engine/gui/SimpleTextImage.h"
#include "game/mosaic/LevelInfo.h"
#include "game/mosaic/MosaicLayoutData.h"
#include "game/mosaic/MosaicLayoutInfo.h"
#include "game/mosaic/MosaicLayoutListener.h"
#include "game/mosaic/Tileset.h"

#include <algorithm>
#include <cstdlib>

namespace {

// These limits only trigger log lines in BuildNumbers. Numbers past them are still built.
constexpr int kMaxRowClues = 8;
constexpr int kMaxColClues = 7;

// The box is in cell coordinates, with its right and bottom edges excluded.
bool InsideBox(const MosaicColorRecord& record, int column, int row) {
    return column >= record.mX && column < record.mX + record.mW && row >= record.mY &&
           row < record.mY + record.mH;
}

bool HasArea(const TRect& rect) {
    return rect.w > 0 && rect.h > 0;
}

// An empty addition leaves the area as it is, and an empty area is replaced outright. Example: an
// empty area plus {10, 10, 5, 5} gives {10, 10, 5, 5}.
TRect Grow(const TRect& area, const TRect& add) {
    if (!HasArea(add)) {
        return area;
    }
    return HasArea(area) ? UnionRect(area, add) : add;
}

} // namespace

// The qualified call names this class's Reset, which is also what a virtual call made from a
// constructor would reach.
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
    return mPuzzle.GetColorRecord(index);
}

MosaicItem_t* MosaicLayout_t::GetItem(int column, int row) {
    return mPuzzle.GetItem(column, row);
}

// Unlike MosaicItem_t::HitTest, this ignores mActive. The first cell hit in row-major order wins.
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

// Reaches only the secrets that already exist. LoadSecrets hands the listener to each new secret
// itself.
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

// mFileName is stored before the name check because ParseMosaicLayout and the log lines in later
// steps read it. The result is false for a refused name, a file without a root, or a failed parse.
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
    // mParentItem is cleared here, so LoadSecrets can only set a secret's parent cell after
    // LoadFromFile has returned.
    MarkBoardRebuilt();
    mCloseSecretOnOutsideClick = true;
    mParentItem = nullptr;
    mOpenSecret = nullptr;
    mSolved = false;
    mBomb = false;
    // The stroke and hint lists point into the cells about to be rebuilt.
    mStroke.clear();
    mHintCells.clear();

    // The board's current clue and separator sizes go in as defaults that the file may replace.
    TMosaicLayoutData data;
    data.mColNumbersHeight = mColNumbersHeight;
    data.mRowNumbersWidth = mRowNumbersWidth;
    data.mSeparatorSize = mSeparatorSize;
    data.mSeparatorPeriod = mSeparatorPeriod;
    if (!ParseMosaicLayout(root, mFileName, mono, data)) {
        return false;
    }
    // This must come before BuildPuzzle, because CreateItem and PlaceCells use the look, cell
    // sizes and separators it sets.
    ApplyLayoutData(data, level, look);
    PreLoad(root->FirstChildElement("info"));
    mColors.clear();
    Reset();
    LoadModeData(root);

    // The cells and runs must exist before LoadPictures builds the numbers from the runs and sizes
    // the board from the row and column counts.
    BuildPuzzle(data);
    LoadPictures(tileset);
    SetUpRewards(data, level, mono);

    mPressColumn = mPressRow = mCurrentColumn = mCurrentRow = -1;
    mCurrentColor = 0;
    // Secret loads made their own tilesets current.
    TTileset* again = ::GetTileset(tileset);
    ApplyTileset(again ? again : mTileset);
    // Order matters: run flags first, then line flags, then UpdateLines, which asks whether rows
    // and columns are done.
    UpdateCompletedRegions(false);
    UpdateLineDoneFlags();
    UpdateLines(true);
    // Zeroed after OnLoaded, so any mistake or correct cell counted while loading is discarded.
    mMistakes = 0;
    OnLoaded();
    mCorrectCount = 0;
    return true;
}

// The look comes from the argument if one is given. Otherwise it comes from the file's look id, or
// from the level's "info" when the file names none. Example: an empty file id and level info "x"
// look up "x".
void MosaicLayout_t::ApplyLayoutData(const TMosaicLayoutData& data, const TLevelInfoMosaic* level,
                                     TMosaicLayoutInfo* look) {
    mLayoutName = data.mName;
    mStartX = data.mStartX;
    mStartY = data.mStartY;
    mRows = data.mRows;
    mColumns = data.mColumns;
    if (look) {
        mLook = look;
    } else {
        mLook = FindMosaicLayoutInfo(data.mLookId.empty() && level ? level->mInfo : data.mLookId);
    }
    mOverImage.Load(mLook->mOver);
    mHighlightImage.Load(mLook->mHighlight);

    mCellHeight = data.mCellHeight;
    mCellWidth = data.mCellWidth;
    mColNumbersHeight = data.mColNumbersHeight;
    mRowNumbersWidth = data.mRowNumbersWidth;
    // The look's sizes replace the file's only when positive. Both are then kept within 0 to
    // kMosaicMaxCellSize.
    if (mLook->mCollNumbersHeight > 0) {
        mColNumbersHeight = mLook->mCollNumbersHeight;
    }
    if (mLook->mRowNumbersWidth > 0) {
        mRowNumbersWidth = mLook->mRowNumbersWidth;
    }
    mColNumbersHeight = std::clamp(mColNumbersHeight, 0, kMosaicMaxCellSize);
    mRowNumbersWidth = std::clamp(mRowNumbersWidth, 0, kMosaicMaxCellSize);
    mSeparatorSize = data.mSeparatorSize;
    mSeparatorPeriod = data.mSeparatorPeriod;
}

// Cells must exist before the solution is set, the runs come from the solution, and the picture
// box comes after the runs.
void MosaicLayout_t::BuildPuzzle(const TMosaicLayoutData& data) {
    mItems.clear();
    CreateItems(data.mRows, data.mColumns);
    PlaceCells(data.mRows, data.mColumns);
    mPuzzle.SetSolution(data);
    BuildColorRegions();
    mPictureBox = mPuzzle.PictureBox();
}

void MosaicLayout_t::LoadPictures(const std::string& tileset) {
    mClueArea = TRect{};
    BuildNumbers();
    BuildClueBackgrounds();

    // A period of 0 is treated as 1 so the divisions are defined. Example: 10 columns of 32 pixels
    // with separator 2 and period 5 give 320 + 2 * 2 + 5 * 0 = 324.
    const int period = mSeparatorPeriod == 0 ? 1 : mSeparatorPeriod;
    mBoardWidth =
        mColumns * mCellWidth + mSeparatorSize * (mColumns / period) + period * (mColumns % period);
    mBoardHeight =
        mRows * mCellHeight + mSeparatorSize * (mRows / period) + period * (mRows % period);
    TObject::SetPosition(static_cast<float>(mStartX), static_cast<float>(mStartY), false);
    mWidth = static_cast<float>(mBoardWidth);
    mHeight = static_cast<float>(mBoardHeight);
    mClueArea = Grow(mClueArea, TRect{mStartX, mStartY, mBoardWidth, mBoardHeight});

    // A missing tileset is logged, and the current one is used instead.
    TTileset* found = ::GetTileset(tileset);
    if (!found) {
        LogLine("Layout %s: no tileset '%s', the current one is used", mFileName.c_str(),
                tileset.c_str());
        found = GetCurrentTileset();
    }
    mTileset = found;

    // Once the picture's cells are activated, each inactive cell is painted -1 without recording
    // it.
    mPuzzle.ActivatePicture(mPictureBox);
    for (auto& line : mItems) {
        for (auto& item : line) {
            if (!item->mActive) {
                SetItemColor(item.get(), TMosaicColorRef{-1, 0}, false);
            }
        }
    }
}

void MosaicLayout_t::SetUpRewards(const TMosaicLayoutData& data, const TLevelInfoMosaic* level,
                                  bool mono) {
    ChooseRewards(data.mRewardCount, data.mRewardPoints);
    LoadSecrets(level, mono);
}

// Every active cell is repainted to 0 without recording, which wipes their shown colours. Inactive
// cells keep what they show.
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

// Collects active cells with a positive solution and shuffles them in place with std::rand, so the
// order follows the rand seed.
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

// Explicit points win over a count. Points are 0-based column and row, passed straight to GetItem,
// unlike the 1-based secret points. A point with no active colour cell is skipped without a log.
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

// The old secrets are dropped even when the new level has none.
void MosaicLayout_t::LoadSecrets(const TLevelInfoMosaic* level, bool mono) {
    mSecrets.clear();
    if (!level || level->mSecrets.empty()) {
        return;
    }
    const std::vector<MosaicItem_t*> cells = ShuffledColoredCells();
    // A cell holds one secret: one placed at random passes over the cells
    // the level places its other secrets on and those already taken, or it
    // would take a placed secret's cell and that secret would be lost.
    std::vector<const MosaicItem_t*> taken;
    // The taken list is seeded only from placed points that have a secret name. 1-based points are
    // converted: (3, 2) becomes GetItem(2, 1).
    for (size_t i = 0; i < level->mSecrets.size() && i < level->mSecretPoints.size(); ++i) {
        const std::pair<int, int>& point = level->mSecretPoints[i];
        if (point.first != -1 || point.second != -1) {
            taken.push_back(GetItem(point.first - 1, point.second - 1));
        }
    }
    auto isTaken = [&taken](const MosaicItem_t* cell) {
        return std::find(taken.begin(), taken.end(), cell) != taken.end();
    };
    for (size_t i = 0; i < level->mSecrets.size(); ++i) {
        std::pair<int, int> point{-1, -1};
        if (i < level->mSecretPoints.size()) {
            point = level->mSecretPoints[i];
        }
        MosaicItem_t* cell = nullptr;
        if (point.first == -1 && point.second == -1) {
            // A random secret takes the first untaken cell at or after position i of the shuffled
            // list.
            for (size_t k = i; k < cells.size() && !cell; ++k) {
                cell = isTaken(cells[k]) ? nullptr : cells[k];
            }
        } else {
            cell = GetItem(point.first - 1, point.second - 1);
        }
        // A secret whose cell is missing, inactive or outside the picture is skipped without a
        // log.
        if (!cell || !cell->mActive || cell->mSolution <= 0) {
            continue;
        }
        const std::string& name = level->mSecrets[i];
        if (cell->mSecretState != 0) {
            // Two placed on one cell: the first keeps it, or it would be lost
            // with its cell pointing at the other.
            LogLine("Secret layout '%s' skipped: its cell %d,%d holds another", name.c_str(),
                    point.first, point.second);
            continue;
        }
        if (!IsAssetName(name)) {
            LogLine("Secret layout name refused: '%s'", name.c_str());
            continue;
        }
        // The index is the sub-board's place in the list, so a skipped secret
        // never leaves a cell pointing past the end.
        taken.push_back(cell);
        cell->mSecretState = 1;
        cell->mSecretIndex = static_cast<int>(mSecrets.size());
        cell->mChainImage.Load(mLook ? mLook->mChain : std::string());
        auto secret = std::make_unique<MosaicLayout_t>();
        secret->mIsSecret = true;
        // The tileset falls back to the level's own tileset when the secret has no entry of its
        // own.
        const std::string tileset =
            i < level->mSecretTilesets.size() ? level->mSecretTilesets[i] : level->mTileset;
        const std::string lookId =
            i < level->mSecretInfos.size() ? level->mSecretInfos[i] : std::string();
        // Without a look from the level the sub-board keeps its own file's
        // look, sized for the pocket it opens in.
        secret->LoadFromFile("layouts/secrets/" + name, nullptr, tileset,
                             lookId.empty() ? nullptr : FindMosaicLayoutInfo(lookId), mono);
        // The parent cell is set only now, because the load just above cleared it.
        secret->mParentItem = cell;
        secret->SetListener(mLayoutListener);
        mSecrets.push_back(std::move(secret));
    }
}

std::unique_ptr<MosaicItem_t> MosaicLayout_t::CreateItem() {
    auto item = std::make_unique<MosaicItem_t>();
    // Each cell's stroke counter strip comes from the look, with a fixed texture when there is no
    // look.
    item->mCounterImage.Load(mLook ? mLook->mOverNumbers
                                   : std::string("textures/tilesets/overnumbers"));
    item->mCounterImage.SetVisible(false);
    return item;
}

void MosaicLayout_t::CreateItems(int rows, int columns) {
    mPuzzle.CreateCells(rows, columns, [this] { return CreateItem(); });
}

// Separators follow every mSeparatorPeriod cells. Example: width 32, separator 2 and period 5 put
// columns 0 to 4 at offsets 0 to 128, and column 5 at offset 162.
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
    mPuzzle.BuildColorRegions();
}

// Row clues sit right-aligned, 10 pixels left of the board, and column clues sit 10 pixels above
// it. Example: 3 runs, width 20 and mStartX 400 place the row numbers at x 330, 350 and 370.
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
        // Colours beyond the count of text images get no text image, so their numbers never draw
        // hint text.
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
            // The post-increment test logs only the first over-long row. The rest are counted for
            // the summary.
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
    // Example: four over-long rows give "3 more rows".
    if (longRows > 1 || longCols > 1) {
        LogLine("Too many clues in %s: %d more rows, %d more cols", mFileName.c_str(),
                longRows > 1 ? longRows - 1 : 0, longCols > 1 ? longCols - 1 : 0);
    }
}

// Without a look there are no backgrounds, and the clue area stays empty until LoadPictures adds
// the board. Backgrounds step by their sprite sizes, not the cell sizes. The rows + 1 and columns
// + 1 divider lines are centred on the cell boundaries.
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

// The tile is looked up by colour number and the current tile group. A missing tile leaves the
// cell with no texture. The position is refreshed on every call, and mPuzzle then applies the
// colour and, when record is set, records it.
void MosaicLayout_t::SetItemColor(MosaicItem_t* item, TMosaicColorRef color, bool record) {
    if (!item) {
        return;
    }
    TilesetTile* tile = FindTile(color.mColor, mTileGroup);
    item->mShownTile = tile;
    if (tile) {
        item->mTileImage.ShareTexture(tile->mImage);
    } else {
        // Release keeps a shared texture (it only drops named loads).
        item->mTileImage.mTexture = RefHandle<TTexture>();
    }
    item->mTileImage.SetPosition(static_cast<float>(item->mX), static_cast<float>(item->mY), false);
    mPuzzle.Paint(item, color, record, mCurrentColor);
}

// The same group returns early, so no cell is repainted.
void MosaicLayout_t::SetTileGroup(int group) {
    if (group == mTileGroup) {
        return;
    }
    mTileGroup = group;
    RedressCells();
}

// Null or the same tileset is ignored.
void MosaicLayout_t::SetTileset(TTileset* tileset) {
    if (!tileset || tileset == mTileset) {
        return;
    }
    mTileset = tileset;
    RedressCells();
    // The cached picture is drawn again whole, not only its changed cells.
    MarkBoardRebuilt();
}

void MosaicLayout_t::RedressCells() {
    // Inactive cells show a mark tile of the tileset too, so none is skipped.
    for (auto& line : mItems) {
        for (auto& item : line) {
            SetItemColor(item.get(), TMosaicColorRef{item->mColor, item->mExtra}, false);
        }
    }
}

// The search runs from the end, so the last matching tile wins. With no match, the first tile's
// texture is returned; an empty tileset gives an empty handle.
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
    return mPuzzle.ColorNumber(mCurrentColor);
}

TMosaicColorRef& MosaicLayout_t::GetCurrentColorRef(TMosaicColorRef& out) {
    out = TMosaicColorRef{CurrentColorNumber(), 0};
    return out;
}

TMosaicColorRef& MosaicLayout_t::MakeColorRef(TMosaicColorRef& out, int number) {
    out = TMosaicColorRef{number, 0};
    return out;
}

// Compares against the cell's solution, not its shown colour.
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
    mPuzzle.UpdateCompletedRegions(recheckAll);
}

bool MosaicLayout_t::IsRowDone(const MosaicColorRecord& record, int row) const {
    return mPuzzle.IsRowDone(record, row);
}

bool MosaicLayout_t::IsColumnDone(const MosaicColorRecord& record, int column) const {
    return mPuzzle.IsColumnDone(record, column);
}

void MosaicLayout_t::UpdateLineDoneFlags() {
    mPuzzle.UpdateLineDoneFlags();
}

// Repaints the active cells for the current colour slot, which must be below kMosaicMaxColors
// because it indexes the per-colour arrays. Without redraw, cells holding a recorded colour or
// mark are left alone. With redraw, a recorded colour is restored and a recorded -1 is kept when
// this slot's mark is -1. A mistake cross stays when its mistake for this slot is the current
// colour. Other cells show 0 inside the colour's box on unfinished lines, and -1 elsewhere. A
// crossed cell keeps mColor -2 even after it is painted 0 or -1.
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
            // The fade is compared before and after the cell's update to find the cells that
            // changed.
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
    // Of the secrets, only the open one is updated. The method returns false in every case.
    if (mOpenSecret) {
        mOpenSecret->Update(dt);
    }
    return false;
}

void MosaicLayout_t::Reset() {
    MarkBoardRebuilt();
    mPuzzle.ResetCells();
}

void MosaicLayout_t::Clear() {
    MarkBoardRebuilt();
    mPuzzle.DeactivateCells();
}

// Only the input and timing state is cleared; the cells and the mistake count are left as they
// are.
void MosaicLayout_t::ResetState() {
    MarkBoardRebuilt();
    mPlayTime = 0.0f;
    mPressColumn = mPressRow = mCurrentColumn = mCurrentRow = -1;
    mPressClosedSecret = false;
    mCurrentColor = 0;
    mStroke.clear();
}

// Covers the board rectangle plus the row and column backgrounds. The divider lines and any number
// outside the backgrounds do not hit.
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
    // A secret grows from its parent cell's position at 0.2 scale to its own start at full scale
    // over 0.3 seconds. Without a parent cell it starts at its own start point.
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

// A call from any effector other than the current one is ignored. The current one snaps the board
// to its exact start point.
void MosaicLayout_t::OnShowPocketEffectorListenerDone(TShowPocketEffector* effector) {
    if (effector != mPocketEffector.get()) {
        return;
    }
    TObject::SetPosition(static_cast<float>(mStartX), static_cast<float>(mStartY), true);
}

int MosaicLayout_t::GetCorrectPercent() {
    return mPuzzle.GetCorrectPercent();
}
