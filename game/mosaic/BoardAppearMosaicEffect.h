#pragma once

#include "engine/graphics/IncValue.h"
#include "engine/graphics/LineMover.h"
#include "engine/graphics/StaticImage.h"

#include <memory>
#include <vector>

class MosaicItem_t;
class MosaicLayout_t;

// Told by the cell-move effect; every operation defaults to nothing.
class BoardAppearMosaicEffectListener {
public:
    virtual ~BoardAppearMosaicEffectListener() = default;
    virtual void OnAppearStart() {}
    virtual void OnAppearStep() {}
    // Called in every update once every tile has arrived. The effect's owner
    // removes it once Update reports it done; a listener that deletes it here
    // must not touch it afterwards.
    virtual void OnAppearDone() {}
};

// One blank tile flying from its parent's cell into its own.
struct BoardAppearMosaicTile {
    IncValue progress; // 0 to 1 over the flight: the tile's alpha
    StaticImage picture;
    TLineMover mover; // the tile's top-left corner
    float fromX = 0.0f;
    float fromY = 0.0f;
    int stepColumn = 0; // own column minus the parent's; 0 once arrived
    int stepRow = 0;
    int column = 0;
    int row = 0;
    float toX = 0.0f;
    float toY = 0.0f;
    bool started = false;
    int startUpdate = 0; // the update that started it; it first moves in the next
    std::vector<BoardAppearMosaicTile*> children; // owned by the effect's list
};

// Opens every level: blank tiles spread from one random cell of the picture
// box over every active cell reachable through side neighbours, each flying
// in from its neighbour's cell, to the sound "cellmove". The layout's cells
// must keep their shape while the effect lives.
class BoardAppearMosaicEffect final {
public:
    static constexpr float kFlightTime = 0.02f;

    BoardAppearMosaicEffect(MosaicLayout_t* layout, BoardAppearMosaicEffectListener* listener);
    ~BoardAppearMosaicEffect();
    BoardAppearMosaicEffect(const BoardAppearMosaicEffect&) = delete;
    BoardAppearMosaicEffect& operator=(const BoardAppearMosaicEffect&) = delete;

    // True once every tile has arrived (and then in every later update). May
    // call OnAppearDone: nothing of the effect is touched after that call.
    bool Update(float dt);
    // The started tiles, until the effect is done.
    void Draw();

    bool IsDone() const { return mDone; }
    const std::vector<std::unique_ptr<BoardAppearMosaicTile>>& GetTiles() const { return mTiles; }

private:
    MosaicItem_t* CellAt(int column, int row) const;
    bool Qualifies(int column, int row) const;
    // Makes the tiles of the parent's free neighbours in a random order.
    void MakeChildren(BoardAppearMosaicTile* parent);
    // Depth first from the first tile, in the same order as a recursive spread.
    void Spread(BoardAppearMosaicTile* first);

    std::vector<std::unique_ptr<BoardAppearMosaicTile>> mTiles; // in creation order
    int mFirstColumn = 0;
    int mFirstRow = 0;
    int mColumnCount = 0;
    int mRowCount = 0;
    bool mDone = false;
    int mUpdates = 0;
    std::vector<std::vector<MosaicItem_t*>> mRows;
    MosaicLayout_t* mLayout = nullptr;
    BoardAppearMosaicEffectListener* mListener = nullptr;
};
