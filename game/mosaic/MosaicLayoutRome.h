#pragma once

#include "engine/graphics/StaticImage.h"
#include "game/mosaic/MosaicItem.h"
#include "game/mosaic/MosaicLayout.h"

// A clue number shown as a Roman numeral: one frame of the layout's numeral
// strip. Every Roman clue, in a row or a column, wears the same crossed mark,
// and its hint text shows whenever the pointer rests on it.
class TMosaicNumberRomeItem final : public TMosaicNumberItem {
public:
    TMosaicNumberRomeItem(MosaicRegion* region, StaticImage* strip, TSimpleTextImage* text,
                          const TMosaicLayoutInfo* look, int x, int y, int width, int height);

    void Draw(float alpha) override;
};

// The mosaic of game type 5: an ordinary colour mosaic whose clues are Roman numerals.
class MosaicLayoutRome_t final : public MosaicLayout_t {
public:
    MosaicLayoutRome_t() = default;
    ~MosaicLayoutRome_t() override;

    void BuildNumbers() override;

    // Numeral frames: the strip is one cell wide, each frame this high.
    static constexpr int kNumeralHeight = 20;

    StaticImage mRomeStrip;
};
