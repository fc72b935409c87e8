/*
 * Tests TVideoWindow's Theora playback against movies that EncodeTheora builds on the fly and the
 * fixture writes under relative paths. Open must return the frame rate, and AdvanceTo must decode
 * the frame that covers a time. UpdateTexture or UpdateAlphaTexture then copy that frame into a
 * texture, which Shown reads back through a 64 x 64 software canvas. Flat per-frame colours let
 * one sampled pixel identify the frame, and Near absorbs lossy coding. Further cases cover looping
 * with a listener, the side-by-side alpha layout with a lens mask, the picture offset, small
 * textures, unplayable and damaged files, and the prebuilt demo movies.
 */
#include "engine/media/VideoWindow.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/Texture.h"
#include "engine/media/VideoFrame.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/media/TheoraWriter.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using mediatest::EncodeTheora;
using mediatest::TheoraMovieOptions;
using mediatest::Yuv;

// Frame k of the test movies is one flat colour that changes per frame.
Yuv FrameColour(int frame) {
    // For frames 0..3, the four of the default movie, every channel stays inside 0..255; frame 0
    // is (60, 100, 200) and frame 3 is (180, 160, 110).
    return {static_cast<uint8_t>(60 + 40 * frame), static_cast<uint8_t>(100 + 20 * frame),
            static_cast<uint8_t>(200 - 30 * frame)};
}

// The ARGB value the engine's own converter gives for frame k's flat colour, so the expectation
// goes through the same formula as the decoded picture.
uint32_t ExpectedColour(int frame) {
    const Yuv c = FrameColour(frame);
    return YCbCrToArgb(c.y, c.cb, c.cr);
}

// With default options this is 32 x 16, four frames at 10 fps, so the movie lasts 0.4 s.
std::string FlatMovie(TheoraMovieOptions options = {}) {
    return EncodeTheora(options, [](int frame, int, int) { return FrameColour(frame); });
}

// Lossy coding moves flat colours by a step or two.
::testing::AssertionResult Near(uint32_t actual, uint32_t expected, int tolerance = 4) {
    // Alpha and each colour byte are compared on their own, so every channel may be off by up to
    // tolerance; 0xFF102030 against 0xFF102035 fails at the default 4 because 0x35 - 0x30 = 5.
    for (int shift : {24, 16, 8, 0}) {
        const int a = static_cast<int>((actual >> shift) & 0xFF);
        const int e = static_cast<int>((expected >> shift) & 0xFF);
        if (std::abs(a - e) > tolerance) {
            char text[64];
            std::snprintf(text, sizeof(text), "0x%08X is not near 0x%08X", actual, expected);
            return ::testing::AssertionFailure() << text;
        }
    }
    return ::testing::AssertionSuccess();
}

// Keeps every loop count passed to OnVideoLoop, in order, so a test can compare the whole sequence
// at once.
class LoopRecorder final : public TVideoWindowDataListener {
public:
    void OnVideoLoop(int loopCount) override { loops.push_back(loopCount); }
    std::vector<int> loops;
};

// Each test gets a fresh canvas, a folder where movies are written by relative path, and a log
// capture that Contains searches for error text.
class VideoWindowTest : public ::testing::Test {
protected:
    // What the texture shows at a pixel, drawn on black.
    uint32_t Shown(const RefHandle<TTexture>& texture, int x, int y) {
        mCanvas.Clear();
        // Blending lets a texture's alpha darken the cleared black canvas, so transparent pixels
        // read back near 0xFF000000.
        SDL_SetTextureBlendMode(texture->GetSdlTexture(), SDL_BLENDMODE_BLEND);
        SDL_RenderCopy(mCanvas.Renderer(), texture->GetSdlTexture(), nullptr, nullptr);
        // Example: a 32-wide texture is stretched over 64 canvas columns, so texture column 5 maps
        // to (2 * 5 + 1) * 64 / 64 = 11, the middle of its two-pixel span 10..11.
        const int w = static_cast<int>(texture->GetWidth());
        const int h = static_cast<int>(texture->GetHeight());
        // The copy fills the canvas; map the texture pixel to its centre there.
        return mCanvas.At((2 * x + 1) * 64 / (2 * w), (2 * y + 1) * 64 / (2 * h));
    }

    korvtest::SoftwareCanvas mCanvas{64, 64};
    korvtest::FixtureAssets mAssets;
    korvtest::LogCapture mLog;
};

// The same checks run over one page per frame, several frames per page, and an extra interleaved
// stream, so packet framing must not change which frame is decoded.
TEST_F(VideoWindowTest, DecodesTheFrameThatCoversTheTime) {
    struct Case {
        bool pagePerFrame;
        bool otherStream;
    };
    for (const Case c : {Case{true, false}, Case{false, false}, Case{true, true}}) {
        SCOPED_TRACE(::testing::Message() << c.pagePerFrame << c.otherStream);
        TheoraMovieOptions options;
        options.pagePerFrame = c.pagePerFrame;
        options.otherStream = c.otherStream;
        mAssets.Write("movies/flat.ogv", FlatMovie(options));
        TVideoWindow reader;
        // The rate is fpsNumerator / fpsDenominator = 10 / 1.
        EXPECT_FLOAT_EQ(reader.Open("movies/flat.ogv"), 10.0f);
        EXPECT_EQ(reader.GetFrameWidth(), 32u);
        EXPECT_EQ(reader.GetPictureHeight(), 16u);
        EXPECT_FLOAT_EQ(reader.GetFrameDuration(), 0.1f);
        RefHandle<TTexture> texture = TTexture::CreateBlank(32, 16, 1);
        ASSERT_TRUE(texture);

        // No frame is marked ready until an AdvanceTo and an update have happened.
        EXPECT_FALSE(reader.mFrameReady);
        ASSERT_TRUE(reader.AdvanceTo(0.0f));
        reader.UpdateTexture(texture, false);
        EXPECT_TRUE(reader.mFrameReady);
        // Frame 0 spans 0.0 .. 0.1, so its end time is 0.1.
        EXPECT_FLOAT_EQ(reader.GetFrameEndTime(), 0.1f);
        EXPECT_TRUE(Near(Shown(texture, 5, 5), ExpectedColour(0)));

        // Frames 1 and 2 are decoded; frame 2 (0.2 .. 0.3) covers 0.25.
        ASSERT_TRUE(reader.AdvanceTo(0.25f));
        reader.UpdateTexture(texture, false);
        EXPECT_FLOAT_EQ(reader.GetFrameEndTime(), 0.3f);
        EXPECT_TRUE(Near(Shown(texture, 31, 15), ExpectedColour(2)));

        // Every call decodes at least the next frame.
        ASSERT_TRUE(reader.AdvanceTo(0.25f));
        // Frame 3 is expected here even though 0.25 lies before its start at 0.3, because a
        // repeated time still moves on.
        reader.UpdateTexture(texture, false);
        EXPECT_TRUE(Near(Shown(texture, 0, 0), ExpectedColour(3)));
        // The last of the four frames has been decoded, and the reader must still be good.
        EXPECT_TRUE(reader.mGood);
    }
}

// Each empty packet must still take 0.1 s, so advancing to 0.35 lands on frame 3 (0.3 .. 0.4)
// instead of running out of frames early.
TEST_F(VideoWindowTest, RepeatedFramesKeepTheirTime) {
    // Identical frames come out of the encoder as empty packets after the first.
    TheoraMovieOptions options;
    options.frames = 6;
    mAssets.Write("movies/still.ogv", EncodeTheora(options, [](int, int, int) {
                      return Yuv{120, 90, 200};
                  }));
    TVideoWindow reader;
    LoopRecorder recorder;
    reader.mListener = &recorder;
    ASSERT_FLOAT_EQ(reader.Open("movies/still.ogv"), 10.0f);
    ASSERT_TRUE(reader.AdvanceTo(0.0f));
    ASSERT_TRUE(reader.AdvanceTo(0.35f));
    EXPECT_FLOAT_EQ(reader.GetFrameEndTime(), 0.4f);
    // The six frames last 0.6 s, so 0.35 is well inside the first pass and no loop may be
    // reported.
    EXPECT_TRUE(recorder.loops.empty());
    RefHandle<TTexture> texture = TTexture::CreateBlank(32, 16, 1);
    reader.UpdateTexture(texture, false);
    // After the empty packets the texture must still show the still colour.
    EXPECT_TRUE(Near(Shown(texture, 4, 4), YCbCrToArgb(120, 90, 200)));
}

// A limit of 1 ends after the first pass and 3 after the third; -1 never stops, so in 21 steps it
// reports five loops and is still good.
TEST_F(VideoWindowTest, LoopLimitTellsTheListenerAndStopsOrRewinds) {
    mAssets.Write("movies/flat.ogv", FlatMovie());
    struct Case {
        int limit;
        std::vector<int> loops;
        bool goodAtEnd;
    };
    const Case cases[] = {
        {1, {1}, false},
        {3, {1, 2, 3}, false},
        {-1, {1, 2, 3, 4, 5}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.limit);
        TVideoWindow reader;
        LoopRecorder recorder;
        reader.mListener = &recorder;
        reader.mLoopLimit = c.limit;
        ASSERT_FLOAT_EQ(reader.Open("movies/flat.ogv"), 10.0f);
        RefHandle<TTexture> texture = TTexture::CreateBlank(32, 16, 1);
        // Stepping one frame each time as the video object does, its clock
        // back at 0 after each rewind: a pass ends on steps 5, 9, 13, 17, 21.
        float time = 0.0f;
        int rewinds = 0;
        // The loop stops early once the reader stops being good, which a finite limit causes at
        // the end of its last pass.
        for (int step = 0; step < 21 && reader.mGood; ++step) {
            EXPECT_TRUE(reader.AdvanceTo(time));
            time += 0.1f;
            // AdvanceTo raises mLooped on a rewind, and clearing it is left to the caller; the
            // test clears it and restarts its clock.
            if (reader.mLooped) {
                reader.mLooped = false;
                ++rewinds;
                time = 0.0f;
                // The first frame shows again after a rewind.
                reader.UpdateTexture(texture, false);
                EXPECT_TRUE(Near(Shown(texture, 3, 3), ExpectedColour(0)));
                EXPECT_FLOAT_EQ(reader.GetFrameEndTime(), 0.1f);
            }
        }
        EXPECT_EQ(recorder.loops, c.loops);
        EXPECT_EQ(reader.mGood, c.goodAtEnd);
        // A limit of n rewinds only n - 1 times, because the last pass ends by stopping: limit 3
        // reports loops {1, 2, 3} but has two rewinds. The endless case rewinds at each of its
        // five pass ends.
        EXPECT_EQ(rewinds, c.goodAtEnd ? 5 : c.limit - 1);
        // Once stopped, AdvanceTo keeps failing and adds no further loop reports.
        if (!reader.mGood) {
            EXPECT_FALSE(reader.AdvanceTo(time));
            EXPECT_EQ(recorder.loops, c.loops);
        }
    }
}

TEST_F(VideoWindowTest, AlphaLayoutTakesAlphaFromTheRightHalf) {
    TheoraMovieOptions options;
    options.width = 64;
    options.frames = 2;
    // Left half studio red; right half grey with luma 15 over its first eight
    // columns (transparent) and 235 elsewhere (opaque).
    mAssets.Write("movies/alpha.ogv", EncodeTheora(options, [](int, int x, int) -> Yuv {
                      if (x < 32) {
                          return {81, 90, 240};
                      }
                      return {static_cast<uint8_t>(x < 40 ? 15 : 235), 128, 128};
                  }));
    TVideoWindow reader;
    // Because this is set before Open, the reported frame width is half the coded 64, that is 32.
    reader.mAlphaLayout = true;
    ASSERT_FLOAT_EQ(reader.Open("movies/alpha.ogv"), 10.0f);
    EXPECT_EQ(reader.GetFrameWidth(), 32u);
    RefHandle<TTexture> texture = TTexture::CreateBlank(32, 16, 1);
    ASSERT_TRUE(reader.AdvanceTo(0.0f));
    reader.UpdateAlphaTexture(texture, true);
    EXPECT_TRUE(reader.mFrameReady);
    // Picture column 3 takes its alpha from coded column 32 + 3 = 35, where luma is 15, and column
    // 20 from column 52, where luma is 235; the bounds allow for lossy coding.
    EXPECT_LE(reader.GetAlphaAt(3, 8), 4);
    EXPECT_GE(reader.GetAlphaAt(20, 8), 251);
    // Opaque pixels show studio red, and transparent ones show the black canvas behind them.
    EXPECT_TRUE(Near(Shown(texture, 20, 8), 0xFFFF0000u));
    EXPECT_TRUE(Near(Shown(texture, 3, 8), 0xFF000000u));
    // Any coordinate outside the 32 x 16 picture gives alpha 0.
    for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {32, 0}, {0, 16}}) {
        EXPECT_EQ(reader.GetAlphaAt(x, y), 0) << x << "," << y;
    }
    // With no mask set, mMaskedVisible stays false.
    EXPECT_FALSE(reader.mMaskedVisible);

    // A lens opaque over its left half: only the frame's right half stays,
    // and only where the lens covers the frame.
    mAssets.Png("lens.png", 24, 16, [](int x, int) { return x < 16 ? 0xFF000000u : 0x00000000u; });
    reader.mMask = RefHandle<TTexture>(new TTexture("lens"));
    ASSERT_TRUE(reader.mMask->HasAlphaMap());
    // A new frame is decoded so that the conversion runs again with the mask in place.
    ASSERT_TRUE(reader.AdvanceTo(0.1f));
    reader.UpdateAlphaTexture(texture, true);
    // With a mask, this flag is raised because some pixels stay visible, here those at column 20.
    EXPECT_TRUE(reader.mMaskedVisible);
    EXPECT_EQ(reader.GetAlphaAt(10, 8), 0);
    EXPECT_GE(reader.GetAlphaAt(20, 8), 251);
    // Column 28 lies past the lens's 24 columns and so must be hidden.
    EXPECT_EQ(reader.GetAlphaAt(28, 8), 0);
}

// The 16 x 8 picture sits at (6, 4) inside the coded frame, covering coded columns 6..21 and rows
// 4..11. All four picture corners and the centre must come out dark, which only holds if the
// reader crops at that offset.
TEST_F(VideoWindowTest, AppliesThePictureOffset) {
    TheoraMovieOptions options;
    options.width = 16;
    options.height = 8;
    options.picX = 6;
    options.picY = 4;
    options.frames = 1;
    // Dark inside the picture, light around it.
    mAssets.Write("movies/offset.ogv", EncodeTheora(options, [](int, int x, int y) -> Yuv {
                      const bool inside = x >= 6 && x < 22 && y >= 4 && y < 12;
                      return {static_cast<uint8_t>(inside ? 50 : 220), 128, 128};
                  }));
    TVideoWindow reader;
    ASSERT_FLOAT_EQ(reader.Open("movies/offset.ogv"), 10.0f);
    EXPECT_EQ(reader.GetFrameWidth(), 16u);
    RefHandle<TTexture> texture = TTexture::CreateBlank(16, 8, 1);
    ASSERT_TRUE(reader.AdvanceTo(0.0f));
    reader.UpdateTexture(texture, false);
    for (auto [x, y] : {std::pair{0, 0}, {15, 0}, {0, 7}, {15, 7}, {8, 4}}) {
        // The tolerance is raised from 4 to 6 for sample points beside the light surround.
        EXPECT_TRUE(Near(Shown(texture, x, y), YCbCrToArgb(50, 128, 128), 6)) << x << "," << y;
    }
}

// An 8 x 4 texture takes only the part of the 32 x 16 frame that fits. Alpha lookups still cover
// the whole picture, so (31, 15) must be opaque.
TEST_F(VideoWindowTest, TextureSmallerThanTheFrameIsFilledWithoutOverflow) {
    mAssets.Write("movies/flat.ogv", FlatMovie());
    TVideoWindow reader;
    ASSERT_FLOAT_EQ(reader.Open("movies/flat.ogv"), 10.0f);
    RefHandle<TTexture> small = TTexture::CreateBlank(8, 4, 1);
    ASSERT_TRUE(reader.AdvanceTo(0.0f));
    reader.UpdateAlphaTexture(small, true);
    reader.UpdateTexture(small, true);
    EXPECT_TRUE(Near(Shown(small, 7, 3), ExpectedColour(0)));
    EXPECT_EQ(reader.GetAlphaAt(31, 15), 255);
}

TEST_F(VideoWindowTest, UnplayableFilesGiveNoRateAndStop) {
    TheoraMovieOptions sound;
    sound.theora = false;
    TheoraMovieOptions full;
    full.pixelFormat = 3;
    TheoraMovieOptions wide;
    wide.pixelFormat = 2;
    TheoraMovieOptions headersOnly;
    headersOnly.frames = 0;
    struct Case {
        const char* name;
        std::string bytes;
        bool written;
        const char* logged;
    };
    // The missing file cannot be opened at all. The empty file and the text that starts with the
    // Ogg capture pattern hold no picture stream. The 4:4:4 and 4:2:2 movies are rejected because
    // only 4:2:0 is played.
    const Case cases[] = {
        {"missing", "", false, "error opening file"},
        {"empty", "", true, "no playable picture stream"},
        {"sound only", FlatMovie(sound), true, "no playable picture stream"},
        {"4:4:4", FlatMovie(full), true, "not a 4:2:0 movie"},
        {"4:2:2", FlatMovie(wide), true, "not a 4:2:0 movie"},
        {"text", "OggS but not really a movie", true, "no playable picture stream"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mLog.Clear();
        const std::string path = std::string("movies/") + c.name + ".ogv";
        if (c.written) {
            mAssets.Write(path, c.bytes);
        }
        TVideoWindow reader;
        reader.mLoopLimit = -1;
        // Every failure makes Open return 0, and the reader then stays stopped, with no frame
        // ready and alpha 0 everywhere.
        EXPECT_EQ(reader.Open(path), 0.0f);
        EXPECT_TRUE(mLog.Contains(c.logged));
        EXPECT_FALSE(reader.AdvanceTo(0.0f));
        EXPECT_FALSE(reader.mGood);
        EXPECT_FALSE(reader.AdvanceTo(0.1f));
        RefHandle<TTexture> texture = TTexture::CreateBlank(32, 16, 1);
        reader.UpdateTexture(texture, true);
        EXPECT_FALSE(reader.mFrameReady);
        EXPECT_EQ(reader.GetAlphaAt(0, 0), 0);
    }

    // Headers and no frame: an endless loop finds no frame in a whole pass and stops.
    mAssets.Write("movies/headers.ogv", FlatMovie(headersOnly));
    TVideoWindow reader;
    LoopRecorder recorder;
    reader.mListener = &recorder;
    reader.mLoopLimit = -1;
    // The headers are valid, so Open succeeds at 10 fps. The first AdvanceTo finds no frame in a
    // whole pass, reports loop 1 and stops instead of looping forever.
    EXPECT_FLOAT_EQ(reader.Open("movies/headers.ogv"), 10.0f);
    EXPECT_TRUE(reader.AdvanceTo(0.0f));
    EXPECT_FALSE(reader.mGood);
    EXPECT_EQ(recorder.loops, std::vector<int>{1});
}

// Truncations at fixed and relative cuts, plus 40 copies with 1 to 4 byte flips each, all drawn
// from a fixed linear congruential sequence so that any failure repeats.
TEST_F(VideoWindowTest, DamagedFilesNeverCrashOrHang) {
    const std::string movie = FlatMovie();
    std::vector<std::string> damaged;
    for (size_t cut : {4ul, 27ul, 58ul, 100ul, movie.size() / 2, movie.size() - 3}) {
        damaged.push_back(movie.substr(0, cut));
    }
    uint32_t seed = 12345;
    for (int i = 0; i < 40; ++i) {
        std::string bytes = movie;
        for (int flips = 0; flips < 1 + i % 4; ++flips) {
            seed = seed * 1103515245u + 12345u;
            // The XOR value is 1 + (0..254), which is never 0, so each flip changes its byte.
            bytes[(seed >> 8) % bytes.size()] ^= static_cast<char>(1 + (seed >> 24) % 255);
        }
        damaged.push_back(bytes);
    }
    RefHandle<TTexture> texture = TTexture::CreateBlank(32, 16, 1);
    for (size_t i = 0; i < damaged.size(); ++i) {
        SCOPED_TRACE(i);
        mAssets.Write("movies/damaged.ogv", damaged[i]);
        TVideoWindow reader;
        // Thirty steps of 0.1 s are far more than three passes of the four-frame movie, so any
        // file that still plays must hit its limit and end not good.
        reader.mLoopLimit = 3;
        const float rate = reader.Open("movies/damaged.ogv");
        // Even with corrupted headers the rate must be a finite, non-negative number.
        EXPECT_TRUE(std::isfinite(rate));
        EXPECT_GE(rate, 0.0f);
        for (int step = 0; step < 30 && reader.AdvanceTo(0.1f * step); ++step) {
            reader.UpdateTexture(texture, true);
            reader.UpdateAlphaTexture(texture, true);
        }
        EXPECT_FALSE(reader.mGood);
    }
}

// The generated demo movies: colours of known frames and the alpha layout.
TEST(DemoMoviesTest, DecodeTheirKnownFrames) {
    korvtest::SoftwareCanvas canvas(128, 48);
    // Unlike Shown, the texture is copied at its own size to the canvas's top-left, so canvas
    // pixel (x, y) is texture pixel (x, y).
    const auto pixel = [&](const RefHandle<TTexture>& texture, int x, int y) {
        canvas.Clear();
        SDL_SetTextureBlendMode(texture->GetSdlTexture(), SDL_BLENDMODE_BLEND);
        SDL_Rect where{0, 0, static_cast<int>(texture->GetWidth()),
                       static_cast<int>(texture->GetHeight())};
        SDL_RenderCopy(canvas.Renderer(), texture->GetSdlTexture(), nullptr, &where);
        return canvas.At(x, y);
    };

    TVideoWindow plain;
    // These movies are opened by path without the fixture writing them, and they run at 12 fps.
    ASSERT_FLOAT_EQ(plain.Open("movies/demo.ogv"), 12.0f);
    ASSERT_EQ(plain.GetFrameWidth(), 64u);
    ASSERT_EQ(plain.GetPictureHeight(), 48u);
    RefHandle<TTexture> texture = TTexture::CreateBlank(64, 48, 1);
    ASSERT_TRUE(plain.AdvanceTo(0.0f));
    plain.UpdateTexture(texture, false);
    // Frame 0: the background (110, 179, 40), the ring at (46, 24).
    EXPECT_TRUE(Near(pixel(texture, 2, 2), 0xFF6EB328u, 8));
    EXPECT_TRUE(Near(pixel(texture, 46, 24), 0xFFFAF0D2u, 8));
    // Frame 3 covers 0.26 s: background (190, 70, 70), the ring at (32, 36).
    ASSERT_TRUE(plain.AdvanceTo(0.26f));
    plain.UpdateTexture(texture, false);
    // At 12 fps, 0.26 s falls in frame 3, which spans 3 / 12 = 0.25 .. 4 / 12 ≈ 0.333.
    EXPECT_TRUE(Near(pixel(texture, 2, 2), 0xFFBE4646u, 8));
    EXPECT_TRUE(Near(pixel(texture, 32, 36), 0xFFFAF0D2u, 8));

    TVideoWindow alpha;
    // With the alpha layout, the reported width of 64 is half the coded width.
    alpha.mAlphaLayout = true;
    ASSERT_FLOAT_EQ(alpha.Open("movies/demo_alpha.ogv"), 12.0f);
    ASSERT_EQ(alpha.GetFrameWidth(), 64u);
    RefHandle<TTexture> half = TTexture::CreateBlank(64, 48, 1);
    ASSERT_TRUE(alpha.AdvanceTo(0.0f));
    alpha.UpdateAlphaTexture(half, true);
    EXPECT_GE(alpha.GetAlphaAt(32, 24), 250);
    EXPECT_LE(alpha.GetAlphaAt(2, 2), 5);
    // The opaque centre shows its colour, while the transparent corner shows the black canvas.
    EXPECT_TRUE(Near(pixel(half, 32, 24), 0xFFEBFAFFu, 8));
    EXPECT_TRUE(Near(pixel(half, 2, 2), 0xFF000000u, 8));
}

} // namespace
