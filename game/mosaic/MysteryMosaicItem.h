#pragma once

#include "game/mosaic/MosaicItem.h"

class StaticImage;

// A cell of the mystery lands and the labyrinth: it hides a piece of the
// level's picture under a tile. A cell showing no colour (untouched, marked
// empty or crossed) is covered by the tileset's tile for that state; a
// coloured cell loses its cover, so its piece of the picture, or the scenery
// beneath, shows through.
class MysteryMosaicItem_t final : public MosaicItem_t {
public:
    MysteryMosaicItem_t() = default;
    ~MysteryMosaicItem_t() override;

    // The base placement; the picture piece is the cell's rectangle in the
    // picture, counted in whole cells.
    void SetPlace(int x, int y, int row, int column, int width, int height) override;
    // First pass: the picture piece (and the reward mark) under the scenery.
    void Draw(float alpha) override;
    // Second pass: the cover, a closed secret's chain and the stroke counter
    // over the scenery.
    void DrawOver(float alpha) override;
    void DrawMark(float alpha) override { (void)alpha; }

    // The picture piece, in picture pixels.
    TRect mPicturePart;
    // The layout's shared picture sprite, or null; not owned.
    StaticImage* mPicture = nullptr;
    // The sprite of the tile that covers the cell, or null; not owned.
    StaticImage* mCover = nullptr;
};
