/*
 * Checks the timing and drawing of an EffectOneBomb burst. Its scale starts at the given start
 * value, and it ends within 64 to 71 steps of 1/64 s, staying invisible after the first second.
 * Equal start and end scales finish on the first update. The picture is drawn centred, swells and
 * fades, and an empty image name draws nothing.
 */
#include "game/mosaic/EffectOneBomb.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/mosaic/EffectTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using effecttest::StepUntil;

// 64 updates make one second, so 71 steps is about 1.11 s.
constexpr float kStep = 1.0f / 64.0f;

TEST(MarkBurstTest, TheBoardsMarksEndBetweenOneAndOneTenthSeconds) {
    struct Case {
        const char* image;
        float from;
        float to;
    };
    const Case cases[] = {{EffectOneBomb::kBombImage, 0.5f, 1.0f},
                          {EffectOneBomb::kMistakeImage, 1.0f, 1.5f},
                          {"", 1.0f, 1.5f}};
    for (const Case& c : cases) {
        for (unsigned seed : {1u, 2u, 3u, 40u}) {
            // Seeding rand makes each seed's run repeat exactly.
            std::srand(seed);
            EffectOneBomb mark(120.0f, 80.0f, 1.0f, c.from, c.to, c.image);
            EXPECT_FLOAT_EQ(mark.GetScaleValue(), c.from);
            const int end = StepUntil(200, [&](int n) {
                const bool finished = mark.Update(kStep);
                // From step 64 on, a burst still running must already have alpha zero.
                if (n >= 64 && !finished) {
                    EXPECT_FLOAT_EQ(mark.GetAlphaValue(), 0.0f) << n;
                }
                return finished;
            });
            EXPECT_GE(end, 64) << c.image << " " << seed;
            EXPECT_LE(end, 71) << c.image << " " << seed;
            EXPECT_TRUE(mark.IsFinished());
            EXPECT_TRUE(mark.Update(kStep));
        }
    }
}

TEST(MarkBurstTest, EqualScalesEndInTheFirstUpdate) {
    EffectOneBomb mark(0.0f, 0.0f, 1.0f, 1.0f, 1.0f, "");
    EXPECT_TRUE(mark.Update(kStep));
}

TEST(MarkBurstTest, ThePictureSwellsCentredOnTheCellAndFades) {
    korvtest::SoftwareCanvas canvas(64, 64);
    korvtest::FixtureAssets assets;
    assets.SolidPng("textures/items/mistake.png", 20, 20, 0xFFFF0000u);
    EffectOneBomb mark(32.0f, 32.0f, 1.0f, 1.0f, 1.5f, EffectOneBomb::kMistakeImage);
    canvas.Clear();
    mark.Draw(1.0f);
    // At scale 1 the 20x20 picture covers exactly 400 pixels, spanning 22 to 41 around the centre
    // 32.
    EXPECT_EQ(canvas.Count(0xFFFF0000u, 0, 0, 64, 64), 20 * 20);
    EXPECT_EQ(canvas.At(22, 22), 0xFFFF0000u);
    for (int n = 0; n < 32; ++n) { // half way: alpha 0.5, scale about 1.25
        mark.Update(kStep);
    }
    canvas.Clear();
    mark.Draw(1.0f);
    const uint32_t centre = canvas.At(32, 32);
    // Half alpha over the black clear colour gives red near 0x80, with green and blue zero.
    EXPECT_NEAR(static_cast<int>((centre >> 16) & 0xFF), 0x80, 2);
    EXPECT_EQ(centre & 0xFFFFu, 0u);
    // At scale about 1.25 the picture is 25 pixels wide and reaches about x 19.5, so column 20 is
    // now covered.
    EXPECT_NE(canvas.At(20, 32), 0xFF000000u);
    StepUntil(200, [&](int) { return mark.Update(kStep); });
    canvas.Clear();
    mark.Draw(1.0f);
    // A finished burst draws nothing at all.
    EXPECT_EQ(canvas.CountAll(0xFF000000u), 64 * 64);
}

TEST(MarkBurstTest, AnEmptyNameDrawsNothing) {
    korvtest::SoftwareCanvas canvas(32, 32);
    EffectOneBomb mark(16.0f, 16.0f, 1.0f, 0.5f, 1.0f, "");
    canvas.Clear();
    mark.Draw(1.0f);
    EXPECT_EQ(canvas.CountAll(0xFF000000u), 32 * 32);
}

} // namespace
