#pragma once

#include "engine/graphics/IncValue.h"
#include "engine/graphics/RenderCache.h"
#include "engine/graphics/StaticImage.h"
#include "engine/scene/Object.h"
#include "engine/scene/ShowPocketEffector.h"
#include "game/mosaic/MosaicItem.h"
#include "game/mosaic/MosaicPuzzle.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class MosaicLayoutListener;
class TLevelInfoMosaic;
class TMosaicLayoutInfo;
struct TMosaicLayoutData;
class TSimpleTextImage;
class TTileset;
class TTexture;
class TiXmlElement;

// The scene-object type code of every mosaic layout.
inline constexpr int kObjectMosaicLayout = 4;

// The puzzle on the board: a grid of cells hiding a picture of colour
// numbers, with the clue numbers of every colour beside its rows and columns.
// The player works one colour at a time, and the cells are shown in that
// colour's view. The puzzle itself (cells, runs, completion) is a model the
// layout owns; the layout loads it from a layout file, takes the pointer
// input, and draws it. Game-type variants override the virtual operations.
class MosaicLayout_t : public TObject, public TShowPocketEffectorListener {
public:
    using ItemRow = TMosaicPuzzle::ItemRow;

    MosaicLayout_t();
    ~MosaicLayout_t() override;

    // TObject.
    int GetType() override { return kObjectMosaicLayout; }
    bool Update(float dt) override;
    // Every cell back to nothing shown or recorded, no mark, no reward.
    void Reset() override;
    // Marks every cell inactive; the cells stay.
    void Clear() override;
    bool OnMouseDown(TObjectMouseEvent* event) override;
    bool OnMouseMove(TObjectMouseEvent* event, bool* handled) override;
    bool OnMouseUp(TObjectMouseEvent* event) override;
    bool OnMouseDrag(TObjectMouseEvent* event) override;
    using TObject::HitTest;

    // Loading. LoadFromFile answers whether the file opened and its content
    // loaded; mono makes a one-colour picture.
    virtual bool LoadFromFile(const std::string& fileName, const TLevelInfoMosaic* level,
                              const std::string& tileset, TMosaicLayoutInfo* look, bool mono);
    virtual bool LoadFromElement(TiXmlElement* root, const TLevelInfoMosaic* level,
                                 const std::string& tileset, TMosaicLayoutInfo* look, bool mono);
    // One random empty cell of the current colour; false when there is none.
    virtual bool CollectHintCells(std::vector<MosaicItem_t*>& out);
    virtual void DrawItems();
    virtual void DrawItemMarks();
    virtual void DrawNumbers();
    // What DrawNumbers and DrawItems draw. The clues, the cells and their
    // marks come from the board cache while nothing in them moves; the
    // pointer's line and cell highlights are drawn live on top.
    void DrawBoard();
    // Whether the layout's clues and cells may be cached at all: variants
    // whose drawing moves by itself say no and are drawn live.
    virtual bool CachesBoard() const { return true; }
    // A cell or a clue may look different: the next draw finds which and
    // redraws only their rectangles in the cache. For changes made to cells
    // from outside the puzzle's own operations, which note theirs.
    void MarkBoardChanged() { mPuzzle.NoteChange(); }
    // The board's make-up changed (cells, clues, backgrounds, tiles placed
    // anew): the cache is rebuilt whole before the next draw.
    void MarkBoardRebuilt() { mBoardCache.Invalidate(); }
    const TRenderCache& GetBoardCache() const { return mBoardCache; }
    // Called by the board on every update.
    virtual void OnBoardUpdate(float dt) { (void)dt; }
    // The point lies in the layout's rectangle or in a row or column clue background.
    virtual bool HitTest(TObjectMouseEvent* event);
    // Flies the sub-board in from its parent cell.
    virtual void ShowInPocket();
    // Raised on a sub-board when it is closed or left.
    virtual void HideFromPocket() {}
    virtual std::unique_ptr<MosaicItem_t> CreateItem();
    virtual void CreateItems(int rows, int columns);
    // Asked by the board for its colour buttons.
    virtual bool IsColorDone(int color, int current) {
        (void)color;
        (void)current;
        return false;
    }
    virtual bool ShowsLineHighlight() { return mLineHighlight; }
    virtual bool ShowsCellHighlight() { return true; }
    // Called by the board before a level restarts.
    virtual void OnReplay() {}
    virtual void ClearHintCells() { mHintCells.clear(); }
    bool IsSolved() override;
    virtual void OnSolved();
    // Shows a colour on a cell; record also stores it as the player's.
    virtual void SetItemColor(MosaicItem_t* item, TMosaicColorRef color, bool record);
    virtual void ResetState();
    virtual TTileset* GetTileset() { return mTileset; }
    // Called by the board when the level is complete.
    virtual void OnLevelComplete() {}
    // Load hooks for the variants: the info element, the root, the end of the load.
    virtual void LoadModeData(TiXmlElement* root) { (void)root; }
    virtual void PreLoad(TiXmlElement* info) { (void)info; }
    void OnLoaded() override {}
    // The per-colour view; redraw shows the recorded colours again.
    virtual void UpdateLines(bool redraw);
    virtual void BuildColorRegions();
    virtual void SetCurrentColor(TMosaicColorRef color) { mCurrentColor = color.mColor - 1; }
    virtual TMosaicColorRef& GetCurrentColor(TMosaicColorRef& out) {
        return GetCurrentColorRef(out);
    }
    virtual void UpdateCompletedRegions(bool recheckAll);
    virtual void DrawColorNumbers(int colorIndex, float alpha);
    virtual void BuildNumbers();
    virtual TMosaicColorRef& GetCurrentColorRef(TMosaicColorRef& out);
    // The colour number that the current colour record paints.
    int CurrentColorNumber();
    virtual TMosaicColorRef& MakeColorRef(TMosaicColorRef& out, int number);
    virtual bool IsItemColor(MosaicItem_t* item, const TMosaicColorRef& color);
    virtual void ClearNumberHover();
    virtual void SetSolved() { mSolved = true; }
    // The tile for a colour number in a tile group; null only for a tileset
    // without tiles (or no tileset).
    virtual TilesetTile* FindTile(int color, int group);

    // The listener of this layout and of every sub-board.
    void SetListener(MosaicLayoutListener* listener);
    MosaicLayoutListener* GetListener() const { return mLayoutListener; }
    void SetCloseSecretOnOutsideClick(bool close);
    void SetTileGroup(int group);
    int GetTileGroup() const { return mTileGroup; }
    // Dresses every cell in the tileset's tiles for what it shows now: the
    // painted, the empty and the inactive cells outside the picture alike.
    void SetTileset(TTileset* tileset);
    // The picture of a colour button: the last tile with that group and mast.
    RefHandle<TTexture> GetTileTexture(int colorId, int group);
    // Correct coloured cells among the active coloured cells, in percent; 0 without any.
    int GetCorrectPercent();
    // Draws the solution into a new texture held by the picture image.
    void RenderPictureToTexture();
    StaticImage& GetPictureImage() { return mPictureImage; }

    void PlaceCells(int rows, int columns);
    void BuildClueBackgrounds();
    void UpdateLineDoneFlags();
    // Whether every run of the colour in that row (column) is complete.
    bool IsRowDone(const MosaicColorRecord& record, int row) const;
    bool IsColumnDone(const MosaicColorRecord& record, int column) const;
    void BuildStroke(bool showCounters, int pressColumn, int pressRow, int currentColumn,
                     int currentRow);
    void ClearStrokeCounters();
    // The stroke under way, here and in the open secret, ends unapplied: no
    // press or current cell, no stroke numbers shown. For a press whose
    // release the board will not see, or one let go where it works nothing.
    void CancelStroke();
    MosaicItem_t* FindCellAt(int x, int y);
    MosaicItem_t* GetItem(int column, int row);
    void UpdateNumberHover(TObjectMouseEvent* event);
    void DrawLineHighlight(int row, int column, StaticImage& image, float factor);
    void DrawClueBackgrounds(float alpha);
    // The record of a colour index, or null.
    MosaicColorRecord* GetColorRecord(int index);
    int GetColorCount() const { return static_cast<int>(mColors.size()); }
    TMosaicPuzzle& GetPuzzle() { return mPuzzle; }
    const TMosaicPuzzle& GetPuzzle() const { return mPuzzle; }
    // The sub-board has arrived: the zoom is deleted and the board put in place.
    void OnShowPocketEffectorListenerDone(TShowPocketEffector* effector) override;
    TShowPocketEffector* GetPocketEffector() const { return mPocketEffector.get(); }
    const std::vector<std::unique_ptr<MosaicLayout_t>>& GetSecrets() const { return mSecrets; }

    // Geometry.
    int mStartX = 312;
    int mStartY = 155;
    int mCellWidth = 40;
    int mCellHeight = 40;
    int mRowNumbersWidth = 28;
    int mColNumbersHeight = 20;
    int mSeparatorSize = 2;
    int mSeparatorPeriod = 5;
    int mBoardWidth = 0;
    int mBoardHeight = 0;
    TRect mPictureBox;
    TRect mClueArea;

    // The puzzle: the grid and the colours below are its own, held here
    // under the names the board and the variants read.
    TMosaicPuzzle mPuzzle;

    // Grid.
    int& mRows = mPuzzle.mRows;
    int& mColumns = mPuzzle.mColumns;
    std::vector<ItemRow>& mItems = mPuzzle.mItems;
    int& mColoredCount = mPuzzle.mColoredCount;
    int& mActiveCount = mPuzzle.mActiveCount;

    // Colours.
    std::vector<std::unique_ptr<MosaicColorRecord>>& mColors = mPuzzle.mColors;
    int mCurrentColor = 0;

    // Stroke.
    int mPressColumn = -1;
    int mPressRow = -1;
    int mCurrentColumn = -1;
    int mCurrentRow = -1;
    std::vector<MosaicItem_t*> mStroke;
    int mCorrectCount = 0;
    // The press closed the open secret: its drags and its release, left or
    // right, work nothing more. Only with the closing on: with it off
    // (TipLogicMode) such a press does nothing and the secret stays open.
    bool mPressClosedSecret = false;

    // Play.
    int mMistakes = 0;
    bool mBomb = false;
    int mAppearState = 2; // 0 appearing, 1 vanishing, 2 shown
    float mAlphaStep = 0.1f;
    float mPlayTime = 0.0f;

    // Switches.
    bool mLineHighlight = true;
    bool mShowClueArea = true;
    bool mColorGuide = false;
    bool mCloseSecretOnOutsideClick = true;

    // Look.
    TMosaicLayoutInfo* mLook = nullptr;
    TTileset* mTileset = nullptr;
    int mTileGroup = 0;
    StaticImage mOverImage;
    StaticImage mHighlightImage;
    StaticImage mColNumberStrip;
    StaticImage mRowNumberStrip;
    std::array<std::unique_ptr<TSimpleTextImage>, kMosaicMaxColors> mTextImages;
    std::vector<std::unique_ptr<StaticImage>> mRowBacks;
    std::vector<std::unique_ptr<StaticImage>> mColBacks;
    std::vector<std::unique_ptr<StaticImage>> mRowBackLines;
    std::vector<std::unique_ptr<StaticImage>> mColBackLines;
    StaticImage mPictureImage;

    // Secrets.
    std::vector<std::unique_ptr<MosaicLayout_t>> mSecrets;
    MosaicLayout_t* mOpenSecret = nullptr;
    bool mIsSecret = false;
    MosaicItem_t* mParentItem = nullptr;
    std::unique_ptr<TShowPocketEffector> mPocketEffector;

    std::string mLayoutName;
    std::string mFileName;
    std::vector<MosaicItem_t*> mHintCells;

protected:
    // The cells with the colour guide's highlights: the part of DrawItems
    // that stays until a cell changes.
    void DrawCells();
    // The pointer's row and column highlight and its cell's over picture.
    void DrawPointerHighlights();
    // The rectangle everything DrawNumbers and DrawItems draw lies in.
    TRect BoardBounds();
    // Whether the cache may stand in for live drawing this frame.
    bool BoardCacheUsable();

    // The state the cached picture was drawn under, besides the cells and clues.
    struct TBoardCacheKey {
        int color = 0;
        bool guide = false;
        bool clueArea = false;
        bool visible = false;
        int setNumbersNow = 0;
        int difficulty = 0;

        bool operator==(const TBoardCacheKey&) const = default;
    };
    TBoardCacheKey CurrentBoardCacheKey();

    TRenderCache mBoardCache;
    TBoardCacheKey mBoardCacheKey;
    TRect mBoardArea;
    bool mBoardHasMarks = false;
    // The puzzle's change count the cache was last brought up to.
    uint64_t mBoardCacheChanges = 0;

    // What the cache shows of each cell and each clue of the current colour,
    // with the rectangle its drawing reaches: compared after a change to
    // find the rectangles to redraw.
    struct TCellLook {
        const void* tile = nullptr;
        float fade = 0.0f;
        float counter = -1.0f; // the counter frame's top, -1 hidden
        bool active = false;
        bool reward = false;
        bool chain = false;
        bool mark = false;
        bool guide = false;
        TRect reach;
        bool operator==(const TCellLook&) const = default;
    };
    struct TClueLook {
        TMosaicNumberItem* number = nullptr;
        bool done = false;
        bool hover = false;
        TRect reach;
        bool operator==(const TClueLook&) const = default;
    };
    TCellLook CellLook(MosaicItem_t& item, bool guide, int current);
    static TClueLook ClueLook(TMosaicNumberItem& number);
    // Notes what the cache now shows (sized here, so later looks allocate nothing).
    void TakeBoardLooks();
    // Finds the changed rectangles into mBoardParts; -1 when the cache is
    // better rebuilt whole (the make-up changed, or too much did).
    int FindChangedParts();
    // Redraws the parts found into the cache; false when it must be rebuilt.
    bool UpdateBoardCache();
    // Everything a full build draws that reaches into the rectangle, in its order.
    void DrawBoardPart(const TRect& part);
    std::vector<TCellLook> mCellLooks;
    std::vector<TClueLook> mClueLooks;
    std::array<TRect, TRenderCache::kMaxParts> mBoardParts{};

    // The steps of a load, in order. The file's names, placement and sizes,
    // and the board look (a look's number sizes win over the file's).
    void ApplyLayoutData(const TMosaicLayoutData& data, const TLevelInfoMosaic* level,
                         TMosaicLayoutInfo* look);
    // The cells with their places and the picture, and the colours' runs.
    void BuildPuzzle(const TMosaicLayoutData& data);
    // Clue numbers and backgrounds, the board's size and the tileset; the
    // cells outside the picture show its -1 tile.
    void LoadPictures(const std::string& tileset);
    // Reward cells and secret sub-boards.
    void SetUpRewards(const TMosaicLayoutData& data, const TLevelInfoMosaic* level, bool mono);

    // The layout's hit rectangle test shared by press, move, drag and release.
    bool SecretHolds(TObjectMouseEvent* event);
    // Closes the open sub-board after an outside press or release; its
    // stroke, if any, ends unapplied.
    void CloseOpenSecret();
    // Shows the tile of the current tileset on every active cell (colour 0).
    void ApplyTileset(TTileset* tileset);
    // Every cell shows its colour's tile of the tileset and group in force.
    void RedressCells();
    void ChooseRewards(int count, const std::vector<std::pair<int, int>>& points);
    void LoadSecrets(const TLevelInfoMosaic* level, bool mono);
    // The active cells whose solution is a colour, row by row, shuffled.
    std::vector<MosaicItem_t*> ShuffledColoredCells();
    void ApplyLeftStroke();
    void ApplyRightRelease();
    // The right button on a cell during a drag: a mark, or a punished fill.
    void RightMarkDuringDrag(MosaicItem_t* item);

    MosaicLayoutListener* mLayoutListener = nullptr;
};
