#pragma once

#include "engine/graphics/DrawObject.h"
#include "engine/graphics/StaticImage.h"

// A sprite drawn inside a clip rectangle (design units); all zeros: no clipping.
class TClippingImage final : public StaticImage {
public:
    TClippingImage() = default;

    void DrawClipped();

    TRect mClipRect;
};
