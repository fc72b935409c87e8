#pragma once

#include "engine/graphics/IncValue.h"
#include "engine/graphics/StaticImage.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TMosaicLayoutInfo;
class TSimpleTextImage;
struct TilesetTile;

// A colour of the mosaic: 1..9 picture colours, 0 nothing set (outside the
// picture in a solution), -1 no cell of the current colour here (a picture
// cell without colour in a solution), -2 the mistake cross (only ever shown).
struct TMosaicColorRef {
    int32_t mColor = 0;
    int32_t mExtra = 0;

    bool operator==(const TMosaicColorRef&) const = default;
};

// A layout holds at most this many colours; the per-colour arrays of a cell
// have one entry each.
inline constexpr int kMosaicMaxColors = 6;

// One cell of a mosaic layout.
class MosaicItem_t {
public:
    MosaicItem_t();
    MosaicItem_t(const MosaicItem_t&) = delete;
    MosaicItem_t& operator=(const MosaicItem_t&) = delete;
    virtual ~MosaicItem_t();

    // A cell whose solution is 0 or -1 is correct whatever it shows; others
    // when they show their solution. Strict: a secret cell also needs its
    // secret done.
    virtual bool IsCorrect(bool strict);
    virtual bool IsExtraMatched();
    // Stores the rectangle and grid place and moves the images to (x, y).
    virtual void SetPlace(int x, int y, int row, int column, int width, int height);
    // Active and inside the rectangle (right and bottom edges excluded).
    virtual bool HitTest(int x, int y);
    virtual void Update(float dt);
    // Tile, reward marker, chain marker and stroke counter, in that order.
    virtual void Draw(float alpha);
    virtual void DrawOver(float alpha);
    // A red outline from the cell's centre while the mark flag is set.
    virtual void DrawMark(float alpha);
    // Raised when a colour other than -1 is recorded on the cell.
    virtual void OnColorChanged() {}
    // Raised on every cell once the layout is solved.
    virtual void OnSolved() {}
    // Raised on the cells of a run that has just become complete.
    virtual void OnRegionComplete() {}

    // Shows frame k - 1 of the stroke counter strip; k < 1 hides it.
    void SetStrokeCounter(int k);

    bool mActive = false;
    int mColumn = 0;
    int mRow = 0;
    int mColor = 0;    // shown colour; the solution test compares it
    int mSolution = 0; // solution colour
    std::array<TMosaicColorRef, kMosaicMaxColors> mMistakes{};
    TMosaicColorRef mRecorded; // the last colour or mark the player put here
    int mX = 0;
    int mY = 0;
    int mW = 0;
    int mH = 0;
    int mExtra = 0;
    int mSolutionExtra = 0;
    std::array<int, kMosaicMaxColors> mMarks{};
    bool mMark = false;
    bool mReward = false;
    bool mRewardImageShown = false;
    bool mOverNotified = false;
    // Set by the cell-move effect on the cells it has reached; nothing else reads it.
    bool mVisited = false;
    StaticImage mCounterImage;
    StaticImage mTileImage;
    StaticImage mRewardImage;
    StaticImage mChainImage;
    TilesetTile* mShownTile = nullptr;
    int mSecretState = 0; // 0 none, 1 closed, 2 done
    int mSecretIndex = -1;
    IncValue mFade;
};

class TMosaicNumberItem;

// One run of cells of one colour in a row (h 1) or a column (w 1), in cells.
struct MosaicRegion {
    int mX = 0;
    int mY = 0;
    int mW = 0;
    int mH = 0;
    bool mComplete = false;
    int mColor = 0;
    int mExtra = 0;

    int Value() const { return mW * mH; }
};

// Everything one colour of the picture gives: its box, runs and clue numbers.
struct MosaicColorRecord {
    MosaicColorRecord();
    ~MosaicColorRecord();
    MosaicColorRecord(const MosaicColorRecord&) = delete;
    MosaicColorRecord& operator=(const MosaicColorRecord&) = delete;

    // Every row run and every column run is complete.
    bool IsComplete() const;

    int mColor = 0;
    int mX = 0;
    int mY = 0;
    int mW = 0;
    int mH = 0;
    std::vector<std::vector<std::unique_ptr<MosaicRegion>>> mRowRegions;
    std::vector<std::vector<std::unique_ptr<MosaicRegion>>> mColRegions;
    std::vector<std::vector<std::unique_ptr<TMosaicNumberItem>>> mRowNumbers;
    std::vector<std::vector<std::unique_ptr<TMosaicNumberItem>>> mColNumbers;
};

// One clue number: the length of a run, drawn from a strip of number pictures.
class TMosaicNumberItem {
public:
    // column selects the look's "crossvert" mark, otherwise "crosshorz".
    TMosaicNumberItem(MosaicRegion* region, int x, int y, int width, int height,
                      TSimpleTextImage* text, StaticImage* strip, const TMosaicLayoutInfo* look,
                      bool column);
    TMosaicNumberItem(const TMosaicNumberItem&) = delete;
    TMosaicNumberItem& operator=(const TMosaicNumberItem&) = delete;
    virtual ~TMosaicNumberItem();

    virtual void SetHover() { mHover = true; }
    virtual void ClearHover() { mHover = false; }
    virtual void Spare() {}
    // Called for the numbers of the current colour only.
    virtual void Draw(float alpha);
    // Inside the rectangle, right and bottom edges excluded.
    virtual bool HitTest(int x, int y);

    // A number is drawn crossed once its run is complete and either numbers
    // cross at once (setnumbersnow 1) or its whole line is complete.
    static bool IsDoneFor(bool runComplete, bool lineDone, int setNumbersNow);
    bool IsDone() const;
    // The strip frame of a value: frames stacked top down, value 1 first.
    static TRectF StripFrame(int value, int width, int height);

    MosaicRegion* mRegion = nullptr;
    int mX = 0;
    int mY = 0;
    int mW = 0;
    int mH = 0;
    TSimpleTextImage* mTextImage = nullptr;
    std::string mText;
    std::wstring mWText; // the text as the text image takes it, made once
    int mValue = 0;
    bool mHover = false;
    bool mDrawHints = false;
    int mHintX = 10;
    int mHintY = 22;
    StaticImage mCrossImage;
    bool mLineDone = false;
    StaticImage* mStrip = nullptr;

protected:
    // The strip frame of the value, faded and crossed once done.
    void DrawStripAndCross();
    // Puts the hint text at the offsets and draws it in green.
    void DrawHintText(float alpha, int offsetX, int offsetY);
};
