#pragma once

#include "engine/graphics/LineMover.h"
#include "engine/graphics/StaticImage.h"
#include "engine/scene/Object.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Told when a tile has finished sliding into its cell.
class TTagListener {
public:
    virtual ~TTagListener() = default;
    virtual void OnTileMoved() = 0;
};

// One cell of the 4 x 4 frame; cell k is row k / 4, column k % 4.
struct TTagCell {
    int homeValue = 0;
    int x = 0; // the tile's centre
    int y = 0;
    std::unique_ptr<StaticImage> picture;
    int value = 0; // 0: empty
    TTagListener* listener = nullptr;
    TLineMover slide;
};

// "tag_object": the fifteen puzzle. Presses slide a tile next to the empty
// cell into it; the puzzle is solved when the tiles read 1..15 with the empty
// cell last (event reactions 0 and "onwin"). Tile 13 starts hidden in cell 3
// until the object is unlocked. Data that is not sixteen cells with the values
// 0..15 once each leaves the puzzle inert.
class TTagObject final : public TObject, public TTagListener {
public:
    static constexpr int kType = 38;
    static constexpr int kCells = 16;

    TTagObject();
    ~TTagObject() override;
    TTagObject(const TTagObject&) = delete;
    TTagObject& operator=(const TTagObject&) = delete;

    bool Update(float dt) override;
    int GetType() override { return kType; }
    bool OnMouseDown(TObjectMouseEvent* event) override;
    void LoadGraphics() override;
    void ReleaseGraphics() override;
    // Tile pictures are taken only by the names the room file lists.
    void LoadState(TBaseBuffer& buffer) override;
    void LoadFromXml(const TiXmlElement* element, const std::string& folder) override;
    void SaveState(TBaseBuffer& buffer) override;
    void OnShow() override;
    // Hides cell 12's tile and counts the hint on; no plain activation.
    void ActivateAt(int number, int x, int y) override;
    // Also shows the tile of cell 3 for good.
    void Unlock() override;
    virtual void DrawFullAlpha();
    // The locked hint at the hint index while locked, else empty.
    virtual std::string GetLockedHint();
    // Plays "onwin" and runs event 0 when every tile is home.
    void OnTileMoved() override;

    // A source like rand() for the shuffle; tests script it. Empty: rand().
    static void SetRandomSource(std::function<int()> source);
    // Shuffles (name, value) entries until the tiles are solvable, with 13 in
    // entry 3 and 0 last.
    struct TEntry {
        std::string name;
        int value = 0;
    };
    static void Shuffle(std::vector<TEntry>& entries);
    static int CountInversions(const std::vector<TEntry>& entries);

    // Slides the tile of cell s into the empty cell d; false when refused.
    bool Slide(int from, int to);
    // The empty neighbour (up, down, left, right), or -1.
    int EmptyNeighbour(int cell) const;
    bool TilesHome() const;

    std::array<TTagCell, kCells> mCells;
    int mHintIndex = 0;
    std::string mMoveSound;
    bool mShown = false;
    bool mValid = false;
    std::vector<std::string> mTileNames; // the pictures the room file lists

private:
    void PlayRootSound(const std::string& soundId);
};
