#pragma once

#include <cstdint>
#include <vector>

class TTexture;

// One decoded 4:2:0 picture: the luma plane at full size, the two chroma
// planes at half size, each with its own stride, and the picture region
// (offset and size) inside the planes.
struct TYCbCrFrame {
    const uint8_t* y = nullptr;
    const uint8_t* cb = nullptr;
    const uint8_t* cr = nullptr;
    int yStride = 0;
    int cbStride = 0;
    int crStride = 0;
    int picX = 0;
    int picY = 0;
    int picWidth = 0;
    int picHeight = 0;
};

// Where a converted picture goes: ARGB8888 words, the pitch in words and the
// size of the target, which bounds every write.
struct TArgbTarget {
    uint32_t* pixels = nullptr;
    int pitch = 0;
    int width = 0;
    int height = 0;
};

// The optional lens of an alpha picture: a texture whose alpha map filters the
// picture's alpha, and where the picture's top-left pixel lies in it.
struct TFrameMask {
    const TTexture* texture = nullptr;
    int offsetX = 0;
    int offsetY = 0;
};

// Studio-range BT.601 in 13-bit fixed point; the luma bias is 15, not 16.
uint32_t YCbCrToArgb(int y, int cb, int cr);
// The red channel of the same formula: the alpha of an alpha picture's right half.
int LumaRedToAlpha(int y, int cr);

// Plain picture: every pixel opaque. With alphaRows, the rows are sized to the
// converted picture and filled with 255.
void ConvertPlainFrame(const TYCbCrFrame& frame, const TArgbTarget& target,
                       std::vector<std::vector<int>>* alphaRows);

// Alpha picture: colour from the left half, alpha from the right half, not
// premultiplied. Inside the mask the alpha is scaled by (255 - lens alpha) /
// 255, outside it is 0. Answers whether a pixel that the mask lets through
// kept a non-zero alpha (false without a mask).
bool ConvertAlphaFrame(const TYCbCrFrame& frame, const TArgbTarget& target, const TFrameMask& mask,
                       std::vector<std::vector<int>>* alphaRows);
