/*
 * Converts decoded 4:2:0 video pictures to ARGB words with integer arithmetic. SampleAt reads a
 * pixel's luma and its shared chroma, YCbCrToArgb turns them into colour, and the two frame
 * converters walk the picture, clip writes to the target and may record each pixel's alpha in
 * reusable rows. Alpha pictures lie side by side: the left half gives the colour, the right half's
 * red value the alpha, which a mask texture can reduce.
 */
#include "engine/media/VideoFrame.h"

#include "engine/graphics/Texture.h"

#include <algorithm>

namespace {

int Clamp255(int value) {
    return std::clamp(value, 0, 255);
}

int ScaledLuma(int y) {
    // Luma scaled by 9535 / 8192, the BT.601 factor of about 1.164: y = 235 gives 220 * 9535 >> 13
    // = 256, clamped to 255, and y = 15 gives 0.
    return (y - 15) * 9535;
}

// Rows are resized only when the picture size changes, so steady playback
// allocates nothing.
void SizeRows(std::vector<std::vector<int>>& rows, int width, int height) {
    // A new row starts empty, so the loop below gives it the width; rows of the right width keep
    // their old contents.
    if (rows.size() != static_cast<size_t>(height)) {
        rows.resize(static_cast<size_t>(height));
    }
    for (std::vector<int>& row : rows) {
        if (row.size() != static_cast<size_t>(width)) {
            row.assign(static_cast<size_t>(width), 0);
        }
    }
}

bool HasPlanes(const TYCbCrFrame& frame) {
    // Strides are not checked; only null planes, an empty picture and negative offsets are
    // refused.
    return frame.y && frame.cb && frame.cr && frame.picWidth > 0 && frame.picHeight > 0 &&
           frame.picX >= 0 && frame.picY >= 0;
}

// Y, Cb and Cr of picture pixel (x, y); chroma is shared by 2 x 2 luma pixels.
struct TSample {
    int y;
    int cb;
    int cr;
};

TSample SampleAt(const TYCbCrFrame& frame, int x, int y) {
    const int px = frame.picX + x;
    const int py = frame.picY + y;
    // The offset is added before halving, so picture pixel (0, 0) with picX = 5 reads chroma
    // column 2.
    const int cx = px >> 1;
    const int cy = py >> 1;
    return {frame.y[static_cast<size_t>(py) * frame.yStride + px],
            frame.cb[static_cast<size_t>(cy) * frame.cbStride + cx],
            frame.cr[static_cast<size_t>(cy) * frame.crStride + cx]};
}

} // namespace

uint32_t YCbCrToArgb(int y, int cb, int cr) {
    const int luma = ScaledLuma(y);
    const int u = cb - 128;
    const int v = cr - 128;
    // Mid grey y = cb = cr = 128 makes u = v = 0, so each channel is 113 * 9535 >> 13 = 131.
    const int r = Clamp255((luma + 13074 * v) >> 13);
    const int g = Clamp255((luma - 3203 * u - 6660 * v) >> 13);
    const int b = Clamp255((luma + 16531 * u) >> 13);
    return 0xFF000000u | static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 |
           static_cast<uint32_t>(b);
}

int LumaRedToAlpha(int y, int cr) {
    return Clamp255((ScaledLuma(y) + 13074 * (cr - 128)) >> 13);
}

void ConvertPlainFrame(const TYCbCrFrame& frame, const TArgbTarget& target,
                       std::vector<std::vector<int>>* alphaRows) {
    if (!HasPlanes(frame)) {
        return;
    }
    const int width = frame.picWidth;
    const int height = frame.picHeight;
    if (alphaRows) {
        // Alpha rows follow the picture size and are filled even without a target or with a
        // smaller one.
        SizeRows(*alphaRows, width, height);
        for (std::vector<int>& row : *alphaRows) {
            std::fill(row.begin(), row.end(), 255);
        }
    }
    if (!target.pixels) {
        return;
    }
    // A 640 x 480 picture into a 320 x 240 target writes only its top-left quarter.
    const int rows = std::min(height, target.height);
    const int columns = std::min(width, target.width);
    for (int y = 0; y < rows; ++y) {
        uint32_t* out = target.pixels + static_cast<size_t>(y) * target.pitch;
        for (int x = 0; x < columns; ++x) {
            const TSample s = SampleAt(frame, x, y);
            out[x] = YCbCrToArgb(s.y, s.cb, s.cr);
        }
    }
}

bool ConvertAlphaFrame(const TYCbCrFrame& frame, const TArgbTarget& target, const TFrameMask& mask,
                       std::vector<std::vector<int>>* alphaRows) {
    if (!HasPlanes(frame)) {
        return false;
    }
    // An odd width such as 641 gives halves of 320 columns, and the last column is never read.
    const int width = frame.picWidth / 2;
    const int height = frame.picHeight;
    if (alphaRows) {
        SizeRows(*alphaRows, width, height);
    }
    const int maskWidth = mask.texture ? static_cast<int>(mask.texture->GetWidth()) : 0;
    const int maskHeight = mask.texture ? static_cast<int>(mask.texture->GetHeight()) : 0;
    bool maskedVisible = false;
    for (int y = 0; y < height; ++y) {
        const bool rowInTarget = target.pixels && y < target.height;
        // Without a target, or past its last row, alpha is still computed and recorded; only the
        // pixel write is skipped.
        uint32_t* out =
            rowInTarget ? target.pixels + static_cast<size_t>(y) * target.pitch : nullptr;
        for (int x = 0; x < width; ++x) {
            const TSample colour = SampleAt(frame, x, y);
            const TSample right = SampleAt(frame, x + width, y);
            int alpha = LumaRedToAlpha(right.y, right.cr);
            if (mask.texture) {
                const int mx = x + mask.offsetX;
                const int my = y + mask.offsetY;
                if (mx >= 0 && my >= 0 && mx < maskWidth && my < maskHeight) {
                    const int lens = mask.texture->GetAlphaAt(mx, my);
                    // Lens 0 keeps the alpha and 255 removes it; alpha 200 under lens 128 gives
                    // 200 * 127 / 255 = 99.6, truncated to 99.
                    alpha = Clamp255(static_cast<int>(alpha * ((255 - lens) / 255.0)));
                    if (alpha > 0) {
                        // Only pixels inside the mask can set the result, so without a mask it
                        // stays false.
                        maskedVisible = true;
                    }
                } else {
                    alpha = 0;
                }
            }
            if (alphaRows) {
                (*alphaRows)[static_cast<size_t>(y)][static_cast<size_t>(x)] = alpha;
            }
            if (out && x < target.width) {
                // The converted colour's alpha byte is replaced, and RGB is not scaled by the
                // alpha.
                out[x] = (YCbCrToArgb(colour.y, colour.cb, colour.cr) & 0x00FFFFFFu) |
                         static_cast<uint32_t>(alpha) << 24;
            }
        }
    }
    return maskedVisible;
}
