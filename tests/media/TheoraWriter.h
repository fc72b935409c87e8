#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace mediatest {

// Y, Cb and Cr of one pixel.
struct Yuv {
    uint8_t y = 16;
    uint8_t cb = 128;
    uint8_t cr = 128;
};

struct TheoraMovieOptions {
    int width = 32; // picture size
    int height = 16;
    int picX = 0; // picture offset inside the coded frame
    int picY = 0;
    int frames = 4;
    uint32_t fpsNumerator = 10;
    uint32_t fpsDenominator = 1;
    // 0 4:2:0, 2 4:2:2, 3 4:4:4 (libtheora's th_pixel_fmt values).
    int pixelFormat = 0;
    bool theora = true;
    // A second, non-picture stream (a Vorbis-like header and data) beside it.
    bool otherStream = false;
    // One page per frame; otherwise pages fill up with several frames.
    bool pagePerFrame = true;
};

// The colour of coded-frame pixel (x, y) of a frame; chroma is taken at even
// coordinates for subsampled formats.
using PixelFunction = std::function<Yuv(int frame, int x, int y)>;

// An Ogg file made with libtheoraenc at the best quality.
std::string EncodeTheora(const TheoraMovieOptions& options, const PixelFunction& pixel);

} // namespace mediatest
