#include "engine/media/VideoFrame.h"
#include "engine/graphics/Texture.h"
#include "tests/graphics/GraphicsTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Planes of a picture whose chroma planes have their own strides, filled from
// functions of the luma / chroma coordinates.
struct Planes {
    int width;
    int height;
    std::vector<uint8_t> y;
    std::vector<uint8_t> cb;
    std::vector<uint8_t> cr;
    int cbStride;
    int crStride;

    Planes(int w, int h, uint8_t luma, uint8_t blue = 128, uint8_t red = 128)
        : width(w), height(h), y(static_cast<size_t>(w * h), luma), cbStride(w / 2 + 3),
          crStride(w / 2 + 7) {
        cb.assign(static_cast<size_t>(cbStride * h / 2), blue);
        cr.assign(static_cast<size_t>(crStride * h / 2), red);
    }

    TYCbCrFrame Frame() const {
        TYCbCrFrame frame;
        frame.y = y.data();
        frame.cb = cb.data();
        frame.cr = cr.data();
        frame.yStride = width;
        frame.cbStride = cbStride;
        frame.crStride = crStride;
        frame.picWidth = width;
        frame.picHeight = height;
        return frame;
    }
};

TEST(VideoFrameTest, ConvertsStudioRangeColours) {
    struct Case {
        int y, cb, cr;
        uint32_t argb;
    };
    const Case cases[] = {
        {16, 128, 128, 0xFF010101u},  // the luma bias is 15: 16 is not black
        {15, 128, 128, 0xFF000000u},  //
        {0, 128, 128, 0xFF000000u},   // clamped below
        {255, 128, 128, 0xFFFFFFFFu}, // clamped above
        {81, 90, 240, 0xFFFE0000u},   // studio red
        {145, 54, 34, 0xFF00FF00u},   // studio green
        {41, 240, 110, 0xFF0000FFu},  // studio blue
    };
    for (const Case& c : cases) {
        const uint32_t argb = YCbCrToArgb(c.y, c.cb, c.cr);
        SCOPED_TRACE(::testing::Message() << c.y << "," << c.cb << "," << c.cr);
        for (int shift : {16, 8, 0}) {
            EXPECT_NEAR(static_cast<int>((argb >> shift) & 0xFF),
                        static_cast<int>((c.argb >> shift) & 0xFF), 1);
        }
        EXPECT_EQ(argb >> 24, 0xFFu);
    }
    EXPECT_EQ(YCbCrToArgb(16, 128, 128), 0xFF010101u);
    EXPECT_EQ(LumaRedToAlpha(15, 128), 0);
    EXPECT_EQ(LumaRedToAlpha(235, 128), 255);
    EXPECT_EQ(LumaRedToAlpha(126, 128), 129);
}

TEST(VideoFrameTest, PlainFrameUsesEachChromaStrideAndThePictureOffset) {
    Planes planes(8, 4, 16);
    // Pixels of the picture (offset 2, 2 in the planes) read chroma row 1,
    // columns 1 and 2; only the red plane's own stride reaches them.
    planes.y[2 * 8 + 2] = 200;
    planes.cr[1 * planes.crStride + 1] = 240;
    TYCbCrFrame frame = planes.Frame();
    frame.picX = 2;
    frame.picY = 2;
    frame.picWidth = 4;
    frame.picHeight = 2;
    std::vector<uint32_t> pixels(4 * 2, 0);
    std::vector<std::vector<int>> alpha;
    ConvertPlainFrame(frame, {pixels.data(), 4, 4, 2}, &alpha);
    EXPECT_EQ(pixels[0], YCbCrToArgb(200, 128, 240));
    EXPECT_EQ(pixels[1], YCbCrToArgb(16, 128, 240));
    EXPECT_EQ(pixels[2], YCbCrToArgb(16, 128, 128));
    ASSERT_EQ(alpha.size(), 2u);
    EXPECT_EQ(alpha[1], std::vector<int>(4, 255));
}

TEST(VideoFrameTest, ConversionNeverWritesPastTheTarget) {
    Planes planes(16, 8, 100);
    // A 5 x 3 target inside a buffer whose pitch leaves guard words.
    std::vector<uint32_t> buffer(7 * 5, 0xDEADBEEFu);
    ConvertPlainFrame(planes.Frame(), {buffer.data(), 7, 5, 3}, nullptr);
    ConvertAlphaFrame(planes.Frame(), {buffer.data(), 7, 5, 3}, {}, nullptr);
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 7; ++x) {
            const bool inside = x < 5 && y < 3;
            EXPECT_EQ(buffer[static_cast<size_t>(y * 7 + x)] == 0xDEADBEEFu, !inside)
                << x << "," << y;
        }
    }
}

TEST(VideoFrameTest, AlphaFrameTakesAlphaFromTheRightHalf) {
    // 640 wide: colour left, alpha right; the right half is grey (Cr 128) with
    // luma 15 in its first column pair and 235 elsewhere.
    Planes planes(640, 2, 81, 90, 240);
    for (int x = 320; x < 640; ++x) {
        for (int y = 0; y < 2; ++y) {
            planes.y[static_cast<size_t>(y * 640 + x)] = x < 322 ? 15 : 235;
        }
    }
    for (int cx = 160; cx < 320; ++cx) {
        planes.cb[static_cast<size_t>(cx)] = 128;
        planes.cr[static_cast<size_t>(cx)] = 128;
    }
    std::vector<uint32_t> pixels(320 * 2, 0);
    std::vector<std::vector<int>> alpha;
    EXPECT_FALSE(ConvertAlphaFrame(planes.Frame(), {pixels.data(), 320, 320, 2}, {}, &alpha));
    ASSERT_EQ(alpha.size(), 2u);
    ASSERT_EQ(alpha[0].size(), 320u);
    EXPECT_EQ(alpha[0][0], 0);
    EXPECT_EQ(alpha[1][2], 255);
    EXPECT_EQ(pixels[0], YCbCrToArgb(81, 90, 240) & 0x00FFFFFFu);
    EXPECT_EQ(pixels[2], YCbCrToArgb(81, 90, 240));
}

TEST(VideoFrameTest, MaskScalesAlphaInsideAndHidesOutside) {
    korvtest::SoftwareCanvas canvas;
    korvtest::FixtureAssets assets;
    // Lens 4 x 1: alpha 0, 255, 51, 0.
    const uint32_t lens[] = {0x00000000u, 0xFF000000u, 0x33000000u, 0x00000000u};
    assets.Png("lens.png", 4, 1, [&](int x, int) { return lens[x]; });
    TTexture mask("lens");
    ASSERT_TRUE(mask.HasAlphaMap());

    Planes planes(12, 2, 81, 90, 240);
    for (int x = 6; x < 12; ++x) {
        planes.y[static_cast<size_t>(x)] = 235;
        planes.y[static_cast<size_t>(12 + x)] = 235;
    }
    for (int cx = 3; cx < 6; ++cx) {
        planes.cr[static_cast<size_t>(cx)] = 128;
    }
    std::vector<std::vector<int>> alpha;
    // The frame's pixel 0 lies at lens column 1, so the frame row is lens
    // columns 1..6 (4..6 outside) and the second row is outside.
    const bool visible =
        ConvertAlphaFrame(planes.Frame(), {nullptr, 0, 0, 0}, {&mask, 1, 0}, &alpha);
    EXPECT_TRUE(visible);
    EXPECT_EQ(alpha[0], (std::vector<int>{0, 204, 255, 0, 0, 0}));
    EXPECT_EQ(alpha[1], std::vector<int>(6, 0));

    // A lens away from the frame hides every pixel.
    EXPECT_FALSE(ConvertAlphaFrame(planes.Frame(), {nullptr, 0, 0, 0}, {&mask, 1, -5}, &alpha));
    EXPECT_EQ(alpha[0], std::vector<int>(6, 0));
}

} // namespace
