#include "engine/core/MathUtils.h"
#include "game/mosaic/EffectChange3One.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/mosaic/EffectTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using effecttest::StepUntil;

constexpr float kStep = 1.0f / 64.0f;

// One pass's draws from the C library generator, in the burst's order.
struct PassDraws {
    std::string ring; // empty for a fixed picture
    float extra = 0.0f;
    float startScale = 0.0f;
};

PassDraws Draw(bool pickRing) {
    PassDraws d;
    if (pickRing) {
        d.ring = EffectChange3One::RingName(std::rand() % 3);
    }
    d.extra = RandomFloat(0.0f, 1.0f) * 0.1f;
    d.startScale = 0.35f + RandomFloat(0.0f, 1.0f) * 0.05f;
    return d;
}

TEST(RingBurstTest, APassGrowsFromASmallRandomScaleWhileFadingOut) {
    for (unsigned seed : {1u, 5u, 77u}) {
        std::srand(seed);
        const PassDraws expected = Draw(true);
        std::srand(seed);
        EffectChange3One ring(100, 100, 5, -5, 2.0f, 0.7f);
        EXPECT_EQ(ring.GetImage().GetImageName(), expected.ring);
        EXPECT_FLOAT_EQ(ring.GetScaleValue(), expected.startScale);
        EXPECT_GE(ring.GetScaleValue(), 0.35f);
        EXPECT_LT(ring.GetScaleValue(), 0.4f);
        EXPECT_FLOAT_EQ(ring.GetAlphaValue(), 1.0f);
        // The alpha is gone at 0.7 s; the pass ends when the scale does.
        const int end = StepUntil(200, [&](int) { return ring.Update(kStep); });
        const int expectedEnd =
            static_cast<int>(std::ceil((0.7f + expected.extra) * 64.0f - 1e-3f));
        EXPECT_NEAR(end, expectedEnd, 1) << seed;
        EXPECT_GE(end, 45); // 0.7 s
        EXPECT_LE(end, 52); // 0.8 s
        EXPECT_EQ(ring.GetPassesDone(), 1);
    }
}

TEST(RingBurstTest, ADurationOfZeroEndsWithinATenthOfASecond) {
    for (unsigned seed : {2u, 3u, 4u, 9u}) {
        std::srand(seed);
        EffectChange3One ring(0, 0, 0, 0, 3.0f, 0.0f);
        ring.Update(kStep);
        EXPECT_FLOAT_EQ(ring.GetAlphaValue(), 0.0f);
        const int end = StepUntil(100, [&](int) { return ring.Update(kStep); });
        EXPECT_GT(end, 0);
        EXPECT_LE(end, 7) << seed; // 0.1 s after the first update
    }
}

TEST(RingBurstTest, AnEndlessBurstPicksANewRingForEveryPass) {
    std::srand(21);
    std::vector<PassDraws> expected;
    for (int pass = 0; pass < 12; ++pass) {
        expected.push_back(Draw(true));
    }
    std::srand(21);
    EffectChange3One ring(10, 10, 0, 0, 3.0f, 1.0f);
    ring.mPassesWanted = -1;
    std::vector<std::string> rings{ring.GetImage().GetImageName()};
    for (int n = 0; n < 64 * 12; ++n) {
        ASSERT_FALSE(ring.Update(kStep));
        if (ring.GetElapsed() == 0.0f) {
            rings.push_back(ring.GetImage().GetImageName());
        }
    }
    ASSERT_GE(rings.size(), 8u);
    for (size_t i = 0; i < rings.size(); ++i) {
        EXPECT_EQ(rings[i], expected[i].ring) << i;
    }
    EXPECT_FALSE(ring.IsFinished());
}

// What the player sees of each set: every pass draws one of the set's own
// three picture files, never one of the other set's, and all three come up.
// The soft rings glow additively; the hint's edged rings blend with alpha,
// which alone shows their dark edges. Each file is a half-transparent plain
// colour of its own, so the pixel under the ring's centre tells which file
// was drawn and how it was blended over the grey floor.
TEST(RingBurstTest, EachRingSetDrawsItsOwnPictureFilesWithItsOwnBlending) {
    struct File {
        const char* path;
        uint32_t rgb;
    };
    const File files[] = {
        {"textures/rings/ringyellow", 0xC8C800u}, {"textures/rings/ringblue", 0x0000C8u},
        {"textures/rings/ringgreen", 0x00C800u},  {"textures/rings/hintyellow", 0xC8A000u},
        {"textures/rings/hintblue", 0x0050C8u},   {"textures/rings/hintgreen", 0x28C850u},
    };
    constexpr uint32_t kAlpha = 0x80u;
    constexpr uint32_t kFloor = 0x404040u;
    korvtest::SoftwareCanvas canvas(64, 64);
    korvtest::FixtureAssets assets;
    for (const File& file : files) {
        assets.SolidPng(std::string(file.path) + ".png", 40, 40, kAlpha << 24 | file.rgb);
    }
    // The colour a file shows over the floor, blended either way.
    auto shown = [&](uint32_t rgb, bool additive) {
        uint32_t out = 0xFF000000u;
        for (int shift : {16, 8, 0}) {
            const uint32_t c = (rgb >> shift) & 0xFFu;
            const uint32_t f = (kFloor >> shift) & 0xFFu;
            const uint32_t v = additive ? std::min(0xFFu, f + c * kAlpha / 255u)
                                        : (c * kAlpha + f * (255u - kAlpha)) / 255u;
            out |= v << shift;
        }
        return out;
    };
    auto near = [](uint32_t a, uint32_t b) {
        for (int shift : {16, 8, 0}) {
            if (std::abs(static_cast<int>((a >> shift) & 0xFFu) -
                         static_cast<int>((b >> shift) & 0xFFu)) > 3) {
                return false;
            }
        }
        return true;
    };
    // The file and blending the drawn centre shows, as "path additive|alpha".
    auto drawn = [&](EffectChange3One& ring) {
        canvas.Clear(0xFF000000u | kFloor);
        ring.Draw(1.0f);
        const uint32_t centre = canvas.At(32, 32);
        std::string found;
        for (const File& file : files) {
            for (const bool additive : {true, false}) {
                if (near(centre, shown(file.rgb, additive))) {
                    found += std::string(file.path) + (additive ? " additive" : " alpha");
                }
            }
        }
        return found.empty() ? testing::PrintToString(centre) : found;
    };

    const struct {
        EffectChange3One::Rings rings;
        std::vector<std::string> seen; // each pass shows one of these
    } cases[] = {
        {EffectChange3One::Rings::Soft,
         {"textures/rings/ringyellow additive", "textures/rings/ringblue additive",
          "textures/rings/ringgreen additive"}},
        {EffectChange3One::Rings::Hint,
         {"textures/rings/hintyellow alpha", "textures/rings/hintblue alpha",
          "textures/rings/hintgreen alpha"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seen.front());
        std::srand(21);
        EffectChange3One ring(32, 32, 0, 0, 1.0f, 0.2f, c.rings);
        ring.mPassesWanted = -1;
        std::vector<int> passes(c.seen.size(), 0);
        auto count = [&]() {
            const std::string what = drawn(ring);
            const auto at = std::find(c.seen.begin(), c.seen.end(), what);
            ASSERT_NE(at, c.seen.end()) << "drawn: " << what;
            ++passes[static_cast<size_t>(at - c.seen.begin())];
        };
        // A new pass starts at full alpha: its own picture shows plainly.
        count();
        for (int n = 0; n < 64 * 8; ++n) {
            ring.Update(kStep);
            if (ring.GetElapsed() == 0.0f) {
                count();
            }
        }
        for (size_t i = 0; i < passes.size(); ++i) {
            EXPECT_GT(passes[i], 0) << c.seen[i] << " never drawn";
        }
    }
}

TEST(RingBurstTest, StartSwapsThePictureAndKeepsTheTiming) {
    std::srand(8);
    EffectChange3One ring(40.0f, 50.0f, 1.5f, 2.0f, 0.7f, true);
    EXPECT_EQ(ring.GetImage().GetImageName(), EffectChange3One::kWhiteRing);
    EXPECT_FLOAT_EQ(ring.GetAlphaValue(), 0.7f);
    for (int n = 0; n < 32; ++n) {
        ring.Update(kStep);
    }
    const float scale = ring.GetScaleValue();
    const float alpha = ring.GetAlphaValue();
    ring.Start("textures/gui/levelcomplete/star");
    EXPECT_EQ(ring.GetImage().GetImageName(), "textures/gui/levelcomplete/star");
    EXPECT_FLOAT_EQ(ring.GetScaleValue(), scale);
    EXPECT_FLOAT_EQ(ring.GetAlphaValue(), alpha);
    EXPECT_FLOAT_EQ(ring.GetElapsed(), 0.5f);
    StepUntil(200, [&](int) { return ring.Update(kStep); });
    // The fixed picture stays through the restart at the end of the pass.
    EXPECT_EQ(ring.GetImage().GetImageName(), "textures/gui/levelcomplete/star");
}

TEST(RingBurstTest, NothingIsDrawnAfterTheEnd) {
    korvtest::SoftwareCanvas canvas(64, 64);
    korvtest::FixtureAssets assets;
    assets.SolidPng("textures/effect/rings/ringwhite.png", 20, 20, 0xFFFFFFFFu);
    EffectChange3One ring(32.0f, 32.0f, 0.5f, 1.0f, 1.0f, true);
    canvas.Clear();
    ring.Draw(1.0f);
    const uint32_t centre = canvas.At(32, 32);
    EXPECT_GT(centre & 0xFF, 0xF0u);               // additive white at alpha 1
    EXPECT_EQ(canvas.At(32 + 9, 32), 0xFF000000u); // drawn at scale < 0.4
    ASSERT_GT(StepUntil(100, [&](int) { return ring.Update(kStep); }), 0);
    canvas.Clear();
    ring.Draw(1.0f);
    EXPECT_EQ(canvas.CountAll(0xFF000000u), 64 * 64);
}

} // namespace
