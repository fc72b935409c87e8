/*
 * Tests ParticleSystem, an emitter built from the Default section of an ini file and an optional
 * mask texture. Loading reads settings into Info and holds each number to a range. Fire starts
 * emission, Update emits by rate into a fixed pool while carrying the fractional residue,
 * UpdateParticles moves existing particles, and Render draws them at an offset. Area types,
 * polygons, masks and texture rectangles choose where particles start and which cell of a sheet
 * they show. A last suite loads every shipped demo emitter to check that the ranges leave it
 * unchanged.
 */
#include "engine/graphics/ParticleSystem.h"

#include "engine/core/IniFile.h"
#include "engine/graphics/Texture.h"
#include "tests/graphics/GraphicsTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

class ParticleSystemTest : public testing::Test {
protected:
    void SetUp() override { ParticleRandomTable::ResetForTests(); }

    // An emitter from the given "Default" lines.
    std::unique_ptr<ParticleSystem> Make(const std::string& lines, RefHandle<TTexture> mask = {}) {
        assets.Write("fx/test.ini", "[Default]\n" + lines);
        return std::make_unique<ParticleSystem>("fx/test.ini", mask);
    }

    korvtest::FixtureAssets assets;
};

TEST_F(ParticleSystemTest, MissingFileOrSectionKeepsDefaultsAndStartsFinished) {
    assets.Write("fx/other.ini", "[Other]\nnEmission=7\n");
    for (const char* path : {"fx/none.ini", "fx/other.ini"}) {
        // A missing file and a file without a Default section both leave the defaults: 50 per
        // second, no lifetime limit (-1), blend mode 1, no image and no texture.
        ParticleSystem emitter(path, {});
        EXPECT_TRUE(emitter.IsFinished()) << path;
        EXPECT_EQ(emitter.Info().emission, 50) << path;
        EXPECT_FLOAT_EQ(emitter.Info().lifetime, -1.0f) << path;
        EXPECT_EQ(emitter.Info().blendMode, 1) << path;
        EXPECT_TRUE(emitter.Info().imageFile.empty()) << path;
        EXPECT_FALSE(emitter.Info().texture) << path;
        // Never fired, the emitter emits nothing.
        emitter.Update(1.0f);
        EXPECT_EQ(emitter.GetLiveCount(), 0) << path;
    }
}

TEST_F(ParticleSystemTest, EmissionCarriesItsResidue) {
    auto emitter = Make("nEmission=10\nfParticleLifeMin=5\nfParticleLifeMax=5\n");
    // Ten per second at 0.016 a frame adds 0.16 each update: after six the sum is 0.96, so nothing
    // is born; the seventh reaches 1.12, emits one and keeps 0.12.
    emitter->Fire();
    for (int i = 1; i <= 6; ++i) {
        emitter->Update(0.016f);
        EXPECT_EQ(emitter->GetLiveCount(), 0) << "update " << i;
    }
    emitter->Update(0.016f);
    EXPECT_EQ(emitter->GetLiveCount(), 1);
    EXPECT_NEAR(emitter->GetResidue(), 0.12f, 1e-4f);
}

TEST_F(ParticleSystemTest, LifetimeEndsEmissionButParticlesLiveOn) {
    auto emitter = Make("nEmission=10\nfLifetime=2\nfParticleLifeMin=5\nfParticleLifeMax=5\n");
    emitter->Fire();
    // 1.5 s at 10 per second is 15 particles; the next 0.5 brings the age to the lifetime of 2 and
    // ends emission.
    emitter->Update(1.5f);
    EXPECT_FALSE(emitter->IsFinished());
    const int live = emitter->GetLiveCount();
    EXPECT_EQ(live, 15);
    emitter->Update(0.5f);
    EXPECT_TRUE(emitter->IsFinished());
    const int afterEnd = emitter->GetLiveCount();
    // Particles live 5 s, so none die in the next second and, with emission over, the count holds.
    emitter->Update(1.0f);
    emitter->UpdateParticles(1.0f);
    EXPECT_EQ(emitter->GetLiveCount(), afterEnd);

    auto endless = Make("nEmission=10\nfLifetime=-1\n");
    endless->Fire();
    for (int i = 0; i < 100; ++i) {
        endless->Update(1.0f);
    }
    EXPECT_FALSE(endless->IsFinished());
    // An emitter with no lifetime limit reports an age of -1 however long it runs.
    EXPECT_FLOAT_EQ(endless->GetAge(), -1.0f);
}

TEST_F(ParticleSystemTest, PoolCapsAtFiveHundredUntilOneDies) {
    auto emitter = Make("nEmission=10000\nfParticleLifeMin=1\nfParticleLifeMax=1\n");
    emitter->Fire();
    // 10000 per second for 0.25 s asks for 2500, held to kMaxParticles.
    emitter->Update(0.25f);
    EXPECT_EQ(emitter->GetLiveCount(), ParticleSystem::kMaxParticles);
    emitter->Update(0.25f);
    EXPECT_EQ(emitter->GetLiveCount(), ParticleSystem::kMaxParticles);
    // All die together at age 1; the same update emits anew, capped again.
    emitter->Update(0.75f);
    EXPECT_EQ(emitter->GetLiveCount(), ParticleSystem::kMaxParticles);
    // An absurd rate neither overflows nor goes past the pool.
    auto flood = Make("nEmission=2000000000\n");
    flood->Fire();
    flood->Update(4.0f);
    EXPECT_EQ(flood->GetLiveCount(), ParticleSystem::kMaxParticles);
    // Every particle in the first emitter's refilled pool is expected at age 0.
    for (int i = 0; i < emitter->GetLiveCount(); ++i) {
        EXPECT_FLOAT_EQ(emitter->GetParticle(i).age, 0.0f);
    }
}

TEST_F(ParticleSystemTest, SettingsClampsAndDrawMode) {
    auto emitter = Make("nEmission=100\nfParticleLifeMin=0\nfParticleLifeMax=0\ncolColorStartA=0\n"
                        "colColorEndA=0.5\niDrawMode=5\n");
    // A draw mode of 5 gives blend mode 2, while 0, below, gives 1.
    EXPECT_EQ(emitter->Info().blendMode, 2);
    EXPECT_FLOAT_EQ(emitter->Info().colorStart[3], 0.0f);
    emitter->Fire();
    emitter->Update(0.05f);
    ASSERT_GT(emitter->GetLiveCount(), 0);
    // A particle life of 0 is raised to 0.01 for each emitted particle.
    EXPECT_FLOAT_EQ(emitter->GetParticle(0).life, 0.01f);
    // Start alpha reads 0 after loading but 0.005 once particles have been emitted, while end
    // alpha stays as written.
    EXPECT_FLOAT_EQ(emitter->Info().colorStart[3], 0.005f);
    EXPECT_FLOAT_EQ(emitter->Info().colorEnd[3], 0.5f);

    EXPECT_EQ(Make("iDrawMode=0\n")->Info().blendMode, 1);
}

// The keys read as floats, with where each lands.
struct FloatSetting {
    const char* key;
    float ParticleSystemInfo::*field;
};
const FloatSetting kFloatSettings[] = {
    {"fParticleLifeMin", &ParticleSystemInfo::particleLifeMin},
    {"fParticleLifeMax", &ParticleSystemInfo::particleLifeMax},
    {"fDirection", &ParticleSystemInfo::direction},
    {"fSpread", &ParticleSystemInfo::spread},
    {"fSpeedMin", &ParticleSystemInfo::speedMin},
    {"fSpeedMax", &ParticleSystemInfo::speedMax},
    {"fGravityMin", &ParticleSystemInfo::gravityMin},
    {"fGravityMax", &ParticleSystemInfo::gravityMax},
    {"fRadialAccelMin", &ParticleSystemInfo::radialAccelMin},
    {"fRadialAccelMax", &ParticleSystemInfo::radialAccelMax},
    {"fTangentialAccelMin", &ParticleSystemInfo::tangentialAccelMin},
    {"fTangentialAccelMax", &ParticleSystemInfo::tangentialAccelMax},
    {"fSizeStart", &ParticleSystemInfo::sizeStart},
    {"fSizeEnd", &ParticleSystemInfo::sizeEnd},
    {"fSizeVar", &ParticleSystemInfo::sizeVar},
    {"fSpinStart", &ParticleSystemInfo::spinStart},
    {"fSpinEnd", &ParticleSystemInfo::spinEnd},
    {"fSpinVar", &ParticleSystemInfo::spinVar},
    {"fColorVar", &ParticleSystemInfo::colorVar},
    {"fAlphaVar", &ParticleSystemInfo::alphaVar},
    {"SrcAreaSizeX", &ParticleSystemInfo::areaSizeX},
    {"SrcAreaSizeY", &ParticleSystemInfo::areaSizeY},
};

// Looks the key up in the table, then among colColorStart and colColorEnd followed by a channel
// letter; an unknown key fails the test and answers 0.
float FloatSettingOf(const ParticleSystemInfo& info, const std::string& key) {
    for (const auto& setting : kFloatSettings) {
        if (key == setting.key) {
            return info.*setting.field;
        }
    }
    static const char* const kChannels = "RGBA";
    for (int i = 0; i < 4; ++i) {
        if (key == std::string("colColorStart") + kChannels[i]) {
            return info.colorStart[i];
        }
        if (key == std::string("colColorEnd") + kChannels[i]) {
            return info.colorEnd[i];
        }
    }
    ADD_FAILURE() << "no float setting " << key;
    return 0.0f;
}

// A garbled file made a few frames of one emitter take seconds (a huge size
// had SDL scale a picture to terabytes); every number is held to its range.
TEST_F(ParticleSystemTest, WildNumbersAreHeldToTheirRanges) {
    // Each line is loaded alone: values past a limit become that limit, negatives become 0 where
    // no negative is allowed, NaN becomes 0, and colours and variances stay within 0 to 1.
    const struct {
        const char* line;
        const char* key;
        float expected;
    } cases[] = {
        {"fSizeStart=100000", "fSizeStart", kMaxSize},
        {"fSizeEnd=-3", "fSizeEnd", 0.0f},
        {"fSizeVar=7", "fSizeVar", 1.0f},
        {"fSizeVar=nan", "fSizeVar", 0.0f},
        {"fParticleLifeMax=1e30", "fParticleLifeMax", kMaxParticleLife},
        {"fParticleLifeMin=-5", "fParticleLifeMin", 0.0f},
        {"fSpeedMin=-inf", "fSpeedMin", -kMaxSpeed},
        {"fSpeedMax=inf", "fSpeedMax", kMaxSpeed},
        {"fGravityMax=1e20", "fGravityMax", kMaxAccel},
        {"fRadialAccelMin=-1e20", "fRadialAccelMin", -kMaxAccel},
        {"fTangentialAccelMax=nan", "fTangentialAccelMax", 0.0f},
        {"fDirection=1e9", "fDirection", kMaxAngle},
        {"fSpread=-1e9", "fSpread", -kMaxAngle},
        {"fSpinEnd=1e9", "fSpinEnd", kMaxSpin},
        {"fSpinVar=-1", "fSpinVar", 0.0f},
        {"fColorVar=2", "fColorVar", 1.0f},
        {"fAlphaVar=-2", "fAlphaVar", 0.0f},
        {"colColorStartR=255", "colColorStartR", 1.0f},
        {"colColorEndG=-1", "colColorEndG", 0.0f},
        {"colColorEndB=nan", "colColorEndB", 0.0f},
        {"SrcAreaSizeX=1e12", "SrcAreaSizeX", kMaxAreaSize},
        {"SrcAreaSizeY=-4", "SrcAreaSizeY", 0.0f},
        // Values inside their range stay as written.
        {"fSizeStart=7.5", "fSizeStart", 7.5f},
        {"fSpeedMin=-2.5", "fSpeedMin", -2.5f},
        {"fSpread=6.2831853", "fSpread", 6.2831853f},
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(FloatSettingOf(Make(std::string(c.line) + "\n")->Info(), c.key), c.expected)
            << c.line;
    }
    // fLifetime keeps -1 as no limit and turns NaN into -1, but a lower negative such as -2
    // becomes 0; a bad count leaves the other field at its default of 50 or -1.
    const struct {
        const char* line;
        int emission;
        float lifetime;
    } counts[] = {
        {"nEmission=2000000000", kMaxEmission, -1.0f},
        {"nEmission=-40", 0, -1.0f},
        {"fLifetime=1e30", 50, kMaxLifetime},
        {"fLifetime=nan", 50, -1.0f},
        {"fLifetime=-1", 50, -1.0f},
        {"fLifetime=-2", 50, 0.0f},
        {"fLifetime=1.5", 50, 1.5f},
    };
    for (const auto& c : counts) {
        auto emitter = Make(std::string(c.line) + "\n");
        EXPECT_EQ(emitter->Info().emission, c.emission) << c.line;
        EXPECT_FLOAT_EQ(emitter->Info().lifetime, c.lifetime) << c.line;
    }
}

// The same wide particle is drawn at size 6 and skipped at size 8, so the drawing limit falls
// between those two widths.
TEST_F(ParticleSystemTest, AParticleFarLargerThanAnyScreenIsNotDrawn) {
    korvtest::SoftwareCanvas canvas(64, 64);
    canvas.Clear();
    assets.SolidPng("fx/wide.png", 600, 2, 0xFFFFFFFFu);
    const std::string white = "nEmission=1\nfParticleLifeMin=9\nfParticleLifeMax=9\n"
                              "ImageFile=fx/wide\nfSpeedMin=0\nfSpeedMax=0\nfSizeVar=0\n"
                              "colColorStartR=1\ncolColorStartG=1\ncolColorStartB=1\n"
                              "colColorStartA=1\ncolColorEndR=1\ncolColorEndG=1\n"
                              "colColorEndB=1\ncolColorEndA=1\n";
    // 600 px at the largest size is 4,800 px wide; at 6 it is 3,600 px.
    for (const auto& [size, drawn] : {std::pair{"8", false}, std::pair{"6", true}}) {
        canvas.Clear();
        auto emitter = Make(white + "fSizeStart=" + size + "\nfSizeEnd=" + size + "\n");
        // A zero-size rectangle area keeps the particle at the emitter's origin.
        emitter->SetArea(1, 0.0f, 0.0f);
        emitter->Fire();
        emitter->Update(1.0f);
        ASSERT_EQ(emitter->GetLiveCount(), 1);
        emitter->Render(0.0f, 32.0f, 1.0f);
        EXPECT_EQ(canvas.CountAll(0xFFFFFFFFu) > 0, drawn) << "size " << size;
    }
}

TEST_F(ParticleSystemTest, AreaOffsetsStayInsideTheirArea) {
    const struct {
        const char* name;
        int type;
        float sx, sy;
    } cases[] = {
        {"point", 0, 0.0f, 0.0f},
        {"rectangle", 1, 100.0f, 20.0f},
        {"ellipse", 2, 100.0f, 20.0f},
    };
    for (const auto& c : cases) {
        // 1000 per second over two half-second updates asks for 1000, so the pool of 500 fills.
        auto emitter = Make("nEmission=1000\nfParticleLifeMin=9\nfParticleLifeMax=9\n");
        emitter->SetArea(c.type, c.sx, c.sy);
        emitter->MoveTo(300.0f, 200.0f);
        emitter->Fire();
        emitter->Update(0.5f);
        emitter->Update(0.5f);
        ASSERT_EQ(emitter->GetLiveCount(), 500) << c.name;
        float minX = 1e9f, maxX = -1e9f;
        for (int i = 0; i < emitter->GetLiveCount(); ++i) {
            const auto& p = emitter->GetParticle(i);
            const float dx = p.x - 300.0f;
            const float dy = p.y - 200.0f;
            minX = std::min(minX, dx);
            maxX = std::max(maxX, dx);
            // A point area allows up to 2 px of scatter; a rectangle keeps within half its size,
            // 50 by 10; an ellipse keeps x²/50² + y²/10² within 1, with slack for rounding.
            if (c.type == 0) {
                EXPECT_LE(std::fabs(dx), 2.0f) << c.name;
                EXPECT_LE(std::fabs(dy), 2.0f) << c.name;
            } else if (c.type == 1) {
                EXPECT_LE(std::fabs(dx), 50.0f) << c.name;
                EXPECT_LE(std::fabs(dy), 10.0f) << c.name;
            } else {
                EXPECT_LE(dx * dx / 2500.0f + dy * dy / 100.0f, 1.0001f) << c.name;
            }
        }
        // The offsets cover the area rather than one point.
        EXPECT_GT(maxX - minX, c.type == 0 ? 3.0f : 80.0f) << c.name;
    }
}

TEST_F(ParticleSystemTest, EllipseWithAZeroAxisEndsAndKeepsThatAxisAtZero) {
    auto emitter = Make("nEmission=100\nfParticleLifeMin=9\nfParticleLifeMax=9\n");
    // An ellipse 0 wide and 40 tall keeps every particle on x = 0 and within half its height, 20.
    emitter->SetArea(2, 0.0f, 40.0f);
    emitter->Fire();
    emitter->Update(1.0f);
    ASSERT_EQ(emitter->GetLiveCount(), 100);
    for (int i = 0; i < emitter->GetLiveCount(); ++i) {
        EXPECT_FLOAT_EQ(emitter->GetParticle(i).x, 0.0f);
        EXPECT_LE(std::fabs(emitter->GetParticle(i).y), 20.0f);
    }
}

TEST_F(ParticleSystemTest, InsideTestNeedsTheOutlineClosed) {
    auto emitter = Make("");
    // The outline counts as closed only when its last point repeats its first; an open outline, a
    // single point or no points contain nothing.
    const struct {
        const char* name;
        std::vector<std::pair<int, int>> points;
        int x, y;
        bool inside;
    } cases[] = {
        {"open triangle", {{0, 100}, {0, 0}, {100, 0}}, 20, 20, false},
        {"closed triangle", {{0, 100}, {0, 0}, {100, 0}, {0, 100}}, 20, 20, true},
        {"closed, outside the hypotenuse", {{0, 100}, {0, 0}, {100, 0}, {0, 100}}, 80, 80, false},
        {"one point", {{5, 5}}, 5, 5, false},
        {"no points", {}, 0, 0, false},
        // Products far beyond 32 bits.
        {"huge triangle",
         {{0, 0}, {2000000000, 0}, {1000000000, 1000000000}, {0, 0}},
         1000000000,
         999999990,
         true},
        {"huge triangle, outside",
         {{0, 0}, {2000000000, 0}, {1000000000, 1000000000}, {0, 0}},
         1000000020,
         999999990,
         false},
    };
    for (const auto& c : cases) {
        emitter->SetEmitPolygon(c.points);
        EXPECT_EQ(emitter->IsInsidePolygon(c.x, c.y), c.inside) << c.name;
    }
}

TEST_F(ParticleSystemTest, PolygonIsStoredFromItsBoundingBox) {
    auto emitter = Make("");
    // Points are stored relative to the box's top-left (10, 10), and the size counts pixels
    // inclusively: 10 to 50 is 41 wide, 10 to 40 is 31 tall, and the area type becomes 4.
    emitter->SetEmitPolygon({{10, 10}, {50, 10}, {50, 40}, {10, 10}});
    EXPECT_EQ(emitter->Info().areaType, 4);
    EXPECT_FLOAT_EQ(emitter->Info().areaSizeX, 41.0f);
    EXPECT_FLOAT_EQ(emitter->Info().areaSizeY, 31.0f);
    const std::vector<std::pair<int32_t, int32_t>> expected = {{0, 0}, {40, 0}, {40, 30}, {0, 0}};
    EXPECT_EQ(emitter->Info().polygon, expected);
}

TEST_F(ParticleSystemTest, SpeedIsPerUpdateWhateverTheFrameTime) {
    auto emitter =
        Make("nEmission=1\nfParticleLifeMin=100\nfParticleLifeMax=100\nfDirection=1.5707964\n"
             "fSpread=0\nfSpeedMin=1\nfSpeedMax=1\n");
    // Direction pi/2 with no spread and speed 1; x is expected to grow by 1 on each
    // UpdateParticles call, whether dt is 0.001 or 0.5.
    emitter->SetArea(1, 0.0f, 0.0f);
    emitter->Fire();
    emitter->Update(1.0f);
    ASSERT_EQ(emitter->GetLiveCount(), 1);
    for (float dt : {0.001f, 0.5f, 0.016f}) {
        const float before = emitter->GetParticle(0).x;
        emitter->UpdateParticles(dt);
        EXPECT_NEAR(emitter->GetParticle(0).x - before, 1.0f, 1e-4f) << dt;
    }
}

TEST_F(ParticleSystemTest, RadialPushesAwayAndTangentialTurns) {
    // Speed 0, so only the accelerations move the particle; it starts left of the emitter.
    const struct {
        const char* name;
        const char* keys;
        float vx, vy;
    } cases[] = {
        {"radial", "fRadialAccelMin=10\nfRadialAccelMax=10\n", -10.0f, 0.0f},
        {"tangential", "fTangentialAccelMin=10\nfTangentialAccelMax=10\n", 0.0f, -10.0f},
    };
    for (const auto& c : cases) {
        auto emitter = Make(std::string("nEmission=1\nfParticleLifeMin=100\nfParticleLifeMax=100\n"
                                        "fSpeedMin=0\nfSpeedMax=0\n") +
                            c.keys);
        emitter->SetArea(1, 0.0f, 0.0f);
        emitter->MoveTo(100.0f, 0.0f);
        emitter->Fire();
        emitter->Update(1.0f);
        ASSERT_EQ(emitter->GetLiveCount(), 1) << c.name;
        // Re-centre the emitter to the right of the particle.
        emitter->MoveTo(emitter->GetParticle(0).x + 50.0f, emitter->GetParticle(0).y);
        // With the emitter 50 px to the right, one second of radial acceleration 10 gives vx -10,
        // away from it, and tangential 10 gives vy -10.
        emitter->UpdateParticles(1.0f);
        EXPECT_NEAR(emitter->GetParticle(0).vx, c.vx, 1e-3f) << c.name;
        EXPECT_NEAR(emitter->GetParticle(0).vy, c.vy, 1e-3f) << c.name;
    }
}

TEST_F(ParticleSystemTest, ParticlesSpreadAlongTheEmittersLastMove) {
    auto emitter =
        Make("nEmission=200\nfParticleLifeMin=9\nfParticleLifeMax=9\nfSpeedMin=0\nfSpeedMax=0\n");
    emitter->SetArea(1, 0.0f, 0.0f);
    emitter->MoveTo(0.0f, 0.0f);
    emitter->Fire();
    // MoveCurrentTo after Fire marks a move from (0, 0) to (100, 0); the next update spreads its
    // births along that segment, and each half gets more than 50 of the 200.
    emitter->MoveCurrentTo(100.0f, 0.0f);
    emitter->Update(1.0f);
    ASSERT_EQ(emitter->GetLiveCount(), 200);
    int low = 0, high = 0;
    for (int i = 0; i < emitter->GetLiveCount(); ++i) {
        const float x = emitter->GetParticle(i).x;
        EXPECT_GE(x, 0.0f);
        EXPECT_LE(x, 100.0f);
        EXPECT_FLOAT_EQ(emitter->GetParticle(i).y, 0.0f);
        low += x < 50.0f ? 1 : 0;
        high += x >= 50.0f ? 1 : 0;
    }
    EXPECT_GT(low, 50);
    EXPECT_GT(high, 50);
    // The segment is used once: the next update emits at the new position.
    emitter->Update(0.5f);
    // Half a second adds 100 particles from index 200 on, all at x = 100.
    for (int i = 200; i < emitter->GetLiveCount(); ++i) {
        EXPECT_FLOAT_EQ(emitter->GetParticle(i).x, 100.0f);
    }
}

TEST_F(ParticleSystemTest, MaskWithoutOpaquePixelsUsesTheLastTry) {
    korvtest::SoftwareCanvas canvas(16, 16);
    assets.SolidPng("fx/clear.png", 20, 10, 0x00000000u);
    assets.SolidPng("fx/dot.png", 1, 1, 0xFFFFFFFFu);
    RefHandle<TTexture> clear = TTexture::GetCached("fx/clear");
    ASSERT_TRUE(clear);
    auto emitter =
        Make("nEmission=1\nfParticleLifeMin=9\nfParticleLifeMax=9\nSrcAreaType=3\n", clear);
    // Replays the draws expected from std::rand: 31 tries of an x below 19 and a y below 9 on the
    // 20 by 10 mask; with no opaque pixel, the last try is used.
    std::srand(99);
    int x = 0, y = 0;
    for (int i = 0; i < 31; ++i) {
        x = std::rand() % 19;
        y = std::rand() % 9;
    }
    // Re-seeding with the same value makes the emitter draw the same numbers.
    std::srand(99);
    emitter->Fire();
    emitter->Update(1.0f);
    ASSERT_EQ(emitter->GetLiveCount(), 1);
    EXPECT_FLOAT_EQ(emitter->GetParticle(0).x, static_cast<float>(x));
    EXPECT_FLOAT_EQ(emitter->GetParticle(0).y, static_cast<float>(y));

    // A one-pixel mask has no range to draw from: pixel 0.
    auto tiny = Make("nEmission=10\nfParticleLifeMin=9\nfParticleLifeMax=9\nSrcAreaType=3\n",
                     TTexture::GetCached("fx/dot"));
    tiny->Fire();
    tiny->Update(1.0f);
    ASSERT_EQ(tiny->GetLiveCount(), 10);
    EXPECT_FLOAT_EQ(tiny->GetParticle(9).x, 0.0f);
    // Seed 1 is the C library's starting seed, so std::rand is left re-seeded as at program start.
    std::srand(1);
}

TEST_F(ParticleSystemTest, TextureRectanglesAreCheckedAndAGapEndsTheList) {
    korvtest::SoftwareCanvas canvas(16, 16);
    assets.SolidPng("fx/sheet.png", 64, 32, 0xFFFFFFFFu);
    // On the 64 by 32 sheet, rect 2 runs to x 72 and is rejected, and rect 4 is missing, so rect 5
    // is never read, leaving three.
    auto emitter = Make("ImageFile=fx/sheet\nTextureRect0=0,0,32,32\nTextureRect1=32,0,32,32\n"
                        "TextureRect2=40,0,32,32\nTextureRect3=0,0,16,16\nTextureRect5=0,0,8,8\n");
    ASSERT_TRUE(emitter->Info().texture);
    const std::vector<TRect> expected = {{0, 0, 32, 32}, {32, 0, 32, 32}, {0, 0, 16, 16}};
    EXPECT_EQ(emitter->Info().textureRects, expected);

    // ParseTextureRect wants four integer fields that fit inside the sheet; a trailing comma after
    // the fourth is accepted, while an empty field, letters, a negative, a missing field or an
    // empty string is refused.
    const struct {
        const char* text;
        bool accepted;
    } cases[] = {
        {"0,0,64,32", true}, {"1,0,64,32", false}, {"-1,0,8,8", false}, {"0,0,8", false},
        {"0,,0,8,8", false}, {"a,b,c,d", false},   {"0,0,8,8,", true},  {"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(emitter->ParseTextureRect(c.text), c.accepted) << c.text;
    }
}

TEST_F(ParticleSystemTest, RectanglesInTurnShareOneProgramWideCounter) {
    korvtest::SoftwareCanvas canvas(16, 16);
    assets.SolidPng("fx/sheet.png", 64, 32, 0xFFFFFFFFu);
    const std::string keys =
        "nEmission=1\nfParticleLifeMin=9\nfParticleLifeMax=9\nImageFile=fx/sheet\n"
        "bUseRandomRect=0\nTextureRect0=0,0,32,32\nTextureRect1=32,0,32,32\n";
    auto first = Make(keys);
    auto second = Make(keys);
    first->Fire();
    second->Fire();
    first->Update(1.0f);
    second->Update(1.0f);
    first->Update(1.0f);
    // bUseRandomRect=0 picks rectangles in turn from one counter shared by both emitters, so the
    // three emissions alternate cells: the first emitter's two particles share a cell and the
    // second emitter's particle gets the other.
    EXPECT_EQ(first->GetParticle(0).rect.x, 32);
    EXPECT_EQ(second->GetParticle(0).rect.x, 0);
    EXPECT_EQ(first->GetParticle(1).rect.x, 32);
}

TEST_F(ParticleSystemTest, RenderDrawsTheLiveParticlesAtTheOffset) {
    korvtest::SoftwareCanvas canvas(64, 64);
    canvas.Clear();
    assets.SolidPng("fx/white.png", 4, 4, 0xFFFFFFFFu);
    auto emitter =
        Make("nEmission=1\nfParticleLifeMin=9\nfParticleLifeMax=9\nImageFile=fx/white\n"
             "fSpeedMin=0\nfSpeedMax=0\nfSizeVar=0\ncolColorStartR=1\ncolColorStartG=1\n"
             "colColorStartB=1\ncolColorStartA=1\ncolColorEndR=1\ncolColorEndG=1\ncolColorEndB=1\n"
             "colColorEndA=1\n");
    emitter->SetArea(1, 0.0f, 0.0f);
    // Before Fire there are no live particles, so nothing is drawn.
    emitter->Render(10.0f, 10.0f, 1.0f);
    EXPECT_EQ(canvas.CountAll(0xFFFFFFFFu), 0);
    emitter->Fire();
    emitter->Update(1.0f);
    ASSERT_EQ(emitter->GetLiveCount(), 1);
    // The one particle, at the emitter's origin, lands at the render offset (20, 30) as a 4x4
    // block.
    emitter->Render(20.0f, 30.0f, 1.0f);
    EXPECT_EQ(canvas.Count(0xFFFFFFFFu, 20, 30, 24, 34), 16);
    EXPECT_EQ(canvas.CountAll(0xFFFFFFFFu), 16);
}

} // namespace

namespace {

// The ranges must leave every shipped emitter as its designer wrote it.
TEST(ParticleDemoData, EveryShippedEmitterLoadsUnchanged) {
    korvtest::SoftwareCanvas canvas(16, 16);
    int files = 0;
    const std::string folder = korvtest::DemoAssetsRoot() + "particles";
    // Walks the demo folder for .ini files and compares every numeric Default value with what the
    // loaded emitter holds.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".ini") {
            continue;
        }
        ++files;
        const std::string path = "particles/" + entry.path().filename().string();
        SCOPED_TRACE(path);
        IniFile_t ini;
        ini.Load(path, true);
        const IniSection_t* section = ini.FindSection("Default");
        ASSERT_NE(section, nullptr);
        ParticleSystem emitter(path, {});
        for (const auto& [key, value] : section->Values()) {
            if (key == "nEmission") {
                EXPECT_EQ(emitter.Info().emission, section->GetInt(key, 0));
            } else if (key == "fLifetime") {
                EXPECT_FLOAT_EQ(emitter.Info().lifetime, section->GetFloat(key, 0.0f));
            } else if (key[0] == 'f' || key.rfind("col", 0) == 0 ||
                       key.rfind("SrcAreaSize", 0) == 0) {
                EXPECT_FLOAT_EQ(FloatSettingOf(emitter.Info(), key), section->GetFloat(key, 0.0f))
                    << key;
            }
        }
    }
    // Keeps an empty or wrong folder from passing with nothing checked.
    EXPECT_GE(files, 2);
}

TEST(ParticleDemoData, DemoEmittersReadTheSheetAndItsCells) {
    korvtest::SoftwareCanvas canvas(16, 16);
    // embers reads a 64 by 32 sheet with two 32 by 32 cells and area type 1; sparkle has one cell,
    // an ellipse area, a 1.5 s lifetime and cells taken in turn.
    ParticleSystem embers("particles/embers.ini", {});
    ASSERT_TRUE(embers.Info().texture);
    EXPECT_EQ(embers.Info().texture->GetWidth(), 64u);
    EXPECT_EQ(embers.Info().texture->GetHeight(), 32u);
    const std::vector<TRect> both = {{0, 0, 32, 32}, {32, 0, 32, 32}};
    EXPECT_EQ(embers.Info().textureRects, both);
    EXPECT_EQ(embers.Info().areaType, 1);

    ParticleSystem sparkle("particles/sparkle.ini", {});
    EXPECT_EQ(sparkle.Info().textureRects.size(), 1u);
    EXPECT_EQ(sparkle.Info().areaType, 2);
    EXPECT_FLOAT_EQ(sparkle.Info().lifetime, 1.5f);
    EXPECT_FALSE(sparkle.Info().useRandomRect);
}

} // namespace
