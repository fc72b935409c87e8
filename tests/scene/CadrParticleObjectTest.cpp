/*
 * Tests the strip-animation object and the particle object: how each reads its XML attributes,
 * plays on activation, saves and restores its state, and draws to a software canvas. LoadObject
 * from the scene test support parses each object line, with an optional texture directory.
 * ParticleObjectTest resets the particle random table and writes emitter ini files into fixture
 * assets before each test. The particle tests rely on the emitter being built lazily on the first
 * update while active, and on each object update stepping the emitter twice.
 */
#include "engine/scene/CadrObject.h"
#include "engine/scene/ParticleObject.h"

#include "engine/core/BaseBuffer.h"
#include "engine/graphics/CadrImage.h"
#include "engine/graphics/ParticleSystem.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using namespace scenetest;

// Reads the strip from the attributes: 8 frames of 64 by 64 from a 512 by 64 texture. The anim
// name "ball" has no slash, so it gets the texture directory as a prefix.
TEST(CadrObject, ActiveByDefaultPlaysOnLoadedWithItsSound) {
    SoundRecorder recorder;
    TCadrObject object;
    EXPECT_TRUE(object.IsActive());
    LoadObject(object,
               R"(<object id="ball" anim="ball" frames="8" speed="0.1" loop="-1" w="64" h="64"
                                 tw="512" th="64" anim_sound="roll"/>)",
               "textures/room1/");
    ASSERT_NE(object.GetStrip(), nullptr);
    EXPECT_EQ(object.GetStrip()->mTexturePath, "textures/room1/ball");
    EXPECT_EQ(object.GetStrip()->GetFrameCount(), 8);
    EXPECT_FALSE(object.GetStrip()->IsPlaying());
    // Playback and the anim_sound start only at OnLoaded, not during loading.
    object.OnLoaded();
    EXPECT_TRUE(object.GetStrip()->IsPlaying());
    EXPECT_EQ(recorder.sounds, std::vector<std::string>{"play roll"});
    for (int i = 0; i < 25; ++i) {
        object.Update(0.1f);
    }
    EXPECT_TRUE(object.GetStrip()->IsPlaying());
    // 25 updates of 0.1 s at 0.1 s per frame with loop -1 wrap through 8 frames: 25 % 8 = 1.
    EXPECT_EQ(object.GetStrip()->GetCurrentFrame(), 25 % 8);
    // Frame 1 sits one frame width (64) to the right of frame 0 in the texture.
    EXPECT_EQ(object.GetStrip()->mFrames[1], (TRect{64, 0, 64, 64}));
    object.DeactivateAt(0, 0, 0);
    EXPECT_FALSE(object.GetStrip()->IsPlaying());
    EXPECT_EQ(recorder.sounds.back(), "stop roll");
}

TEST(CadrObject, InactiveWaitsAndTextureRulesAndPlacement) {
    TCadrObject object;
    LoadObject(object,
               R"(<object id="c" active="0" udf="0" anim="textures/fx/strip" frames="-1"/>)",
               "textures/room1/");
    EXPECT_FALSE(object.IsActive());
    // An anim value that already holds a path is kept as it is, without the texture directory.
    EXPECT_EQ(object.GetStrip()->mTexturePath, "textures/fx/strip");
    // No frame count: no frame table.
    EXPECT_TRUE(object.GetStrip()->mFrames.empty());
    object.OnLoaded();
    EXPECT_FALSE(object.GetStrip()->IsPlaying());
    // The fractions of the position are dropped: 10.7 and 20.2 place the sprite at 10 and 20.
    object.SetPosition(10.7f, 20.2f, false);
    EXPECT_FLOAT_EQ(object.GetStrip()->mSprite.mX, 10.0f);
    EXPECT_FLOAT_EQ(object.GetStrip()->mSprite.mY, 20.0f);
    EXPECT_EQ(object.GetType(), 18);
}

TEST(CadrObject, StateRoundTripCarriesTheStrip) {
    const char* xml =
        R"(<object id="c" frames="4" speed="0.5" loop="-1" w="8" h="8" tw="32" th="8"/>)";
    TCadrObject writer;
    LoadObject(writer, xml);
    writer.OnLoaded();
    writer.Update(1.1f);
    TBaseBuffer saved;
    writer.SaveState(saved);
    TBaseBuffer plain;
    writer.TObject::SaveState(plain);
    TBaseBuffer strip;
    writer.GetStrip()->SaveState(strip);
    // The saved record is the plain object record followed by the strip's own record, with nothing
    // else added.
    EXPECT_EQ(saved.ByteCount(), plain.ByteCount() + strip.ByteCount());

    TCadrObject reader;
    LoadObject(reader, xml);
    // The reader never called OnLoaded or Update, so playing and the current frame can come only
    // from the restored strip record.
    reader.LoadState(saved);
    EXPECT_TRUE(reader.GetStrip()->IsPlaying());
    EXPECT_EQ(reader.GetStrip()->GetCurrentFrame(), writer.GetStrip()->GetCurrentFrame());
}

// A table of attribute sets and the points, bounds and area type each one gives.
TEST(ParticleObject, PointsGiveTheRectangleAndTheArea) {
    const struct {
        const char* name;
        const char* attributes;
        std::vector<std::pair<int, int>> points;
        float x, y, w, h;
        int area;
    } cases[] = {
        {"closing point added",
         R"(points="10.10;50.10;50.40")",
         {{10, 10}, {50, 10}, {50, 40}, {10, 10}},
         10,
         10,
         41,
         31,
         4},
        {"shares the first x",
         R"(points="10.10;50.10;10.40")",
         {{10, 10}, {50, 10}, {10, 40}},
         10,
         10,
         41,
         31,
         4},
        {"bad items skipped, one point",
         R"(points="1.2.3;x;5.6" x="3" y="4")",
         {{5, 6}},
         3,
         4,
         0,
         0,
         4},
        {"no points, no size", R"(x="3" y="4")", {}, 3, 4, 0, 0, 3},
        {"no points, a size", R"(w="30" h="20" particletype="7")", {}, 0, 0, 30, 20, 1},
        {"no points, one axis", R"(w="30" particletype="7")", {}, 0, 0, 30, 0, 7},
    };
    for (const auto& c : cases) {
        TParticleObject object;
        LoadObject(object, std::string("<object id=\"p\" ") + c.attributes + "/>");
        EXPECT_EQ(object.mPoints, c.points) << c.name;
        EXPECT_FLOAT_EQ(object.mX, c.x) << c.name;
        EXPECT_FLOAT_EQ(object.mY, c.y) << c.name;
        EXPECT_FLOAT_EQ(object.mWidth, c.w) << c.name;
        EXPECT_FLOAT_EQ(object.mHeight, c.h) << c.name;
        EXPECT_EQ(object.mAreaType, c.area) << c.name;
    }
}

class ParticleObjectTest : public testing::Test {
protected:
    void SetUp() override {
        ParticleRandomTable::ResetForTests();
        // ten.ini emits 10 per second with a 50 s life, so no particle dies during a test.
        // short.ini gives the emitter a 2 s lifetime.
        assets.Write("fx/ten.ini",
                     "[Default]\nnEmission=10\nfParticleLifeMin=50\nfParticleLifeMax=50\n");
        assets.Write("fx/short.ini", "[Default]\nnEmission=10\nfLifetime=2\n");
    }
    korvtest::FixtureAssets assets;
};

TEST_F(ParticleObjectTest, EmitterLivesWhileActiveAndRunsAtTwiceTheRate) {
    TParticleObject object;
    LoadObject(object, R"(<object id="p" particle="fx/ten.ini" x="5" y="6" w="20" h="10"/>)");
    // With no active attribute the object starts inactive, and updates create no emitter.
    EXPECT_FALSE(object.IsActive());
    object.Update(0.1f);
    EXPECT_EQ(object.GetEmitter(), nullptr);
    object.ActivateAt(0, 0, 0);
    for (int i = 0; i < 10; ++i) {
        object.Update(0.1f);
    }
    ASSERT_NE(object.GetEmitter(), nullptr);
    // Ten 0.1 s updates make 1 s of object time, stepped twice, at 10 per second, which gives
    // about 20 particles.
    EXPECT_NEAR(object.GetEmitter()->GetLiveCount(), 20, 1);
    EXPECT_EQ(object.GetEmitter()->Info().areaType, 1);
    EXPECT_FLOAT_EQ(object.GetEmitter()->Info().areaSizeX, 20.0f);
    // dt 0 neither ages nor moves the particles (emission's second step adds nothing).
    const int live = object.GetEmitter()->GetLiveCount();
    const float x = object.GetEmitter()->GetParticle(0).x;
    object.Update(0.0f);
    EXPECT_EQ(object.GetEmitter()->GetLiveCount(), live);
    EXPECT_FLOAT_EQ(object.GetEmitter()->GetParticle(0).x, x);
    // Activating again throws the emitter away.
    object.ActivateAt(0, 0, 0);
    EXPECT_EQ(object.GetEmitter(), nullptr);
    object.Update(0.1f);
    ASSERT_NE(object.GetEmitter(), nullptr);
    EXPECT_LE(object.GetEmitter()->GetLiveCount(), 2);
}

TEST_F(ParticleObjectTest, FinishedEmitterIsDeletedAndTheObjectTurnsInactive) {
    TParticleObject object;
    LoadObject(object, R"(<object id="p" particle="fx/short.ini" active="1"/>)");
    // Each update ages the emitter twice: 0.3 s updates reach 2 s at the first step of the fourth.
    for (int i = 0; i < 3; ++i) {
        object.Update(0.3f);
        EXPECT_NE(object.GetEmitter(), nullptr) << i;
    }
    object.Update(0.3f);
    EXPECT_EQ(object.GetEmitter(), nullptr);
    EXPECT_FALSE(object.IsActive());
    // Once the object is inactive, further updates do not build an emitter again.
    object.Update(0.3f);
    EXPECT_EQ(object.GetEmitter(), nullptr);
}

TEST_F(ParticleObjectTest, StateIsTheObjectRecordAndTheActiveByte) {
    TParticleObject writer;
    LoadObject(writer, R"(<object id="p" particle="fx/ten.ini" active="1"/>)");
    writer.Update(1.0f);
    TBaseBuffer saved, plain;
    writer.SaveState(saved);
    writer.TObject::SaveState(plain);
    // The state adds exactly one byte to the object record, and its value is 1 while the object is
    // active.
    EXPECT_EQ(saved.ByteCount(), plain.ByteCount() + 1);
    EXPECT_EQ(saved.Bytes().back(), 1);
    TParticleObject reader;
    LoadObject(reader, R"(<object id="p" particle="fx/ten.ini"/>)");
    // The restored active flag turns on an object that was loaded inactive, but the emitter is not
    // part of the state and appears only at the next update.
    reader.LoadState(saved);
    EXPECT_TRUE(reader.IsActive());
    EXPECT_EQ(reader.GetEmitter(), nullptr);
    reader.Update(0.5f);
    EXPECT_NE(reader.GetEmitter(), nullptr);
    // Reset returns the object to inactive, overriding the restored flag.
    reader.Reset();
    EXPECT_FALSE(reader.IsActive());
}

TEST_F(ParticleObjectTest, DrawsOnlyItsParticles) {
    korvtest::SoftwareCanvas canvas(64, 64);
    canvas.Clear();
    assets.SolidPng("fx/white.png", 4, 4, 0xFFFFFFFFu);
    assets.SolidPng("box.png", 64, 64, 0xFFFF0000u);
    assets.Write("fx/still.ini",
                 "[Default]\nnEmission=1\nfParticleLifeMin=50\nfParticleLifeMax=50\n"
                 "ImageFile=fx/white\nfSpeedMin=0\nfSpeedMax=0\nfSizeVar=0\n"
                 "colColorStartR=1\ncolColorStartG=1\ncolColorStartB=1\ncolColorStartA=1\n"
                 "colColorEndR=1\ncolColorEndG=1\ncolColorEndB=1\ncolColorEndA=1\n");
    TParticleObject object;
    LoadObject(
        object,
        R"(<object id="p" name="box" udf="0" particle="fx/still.ini" x="20" y="20" w="1" h="1"/>)");
    object.LoadGraphics();
    // Before activation nothing is drawn: the canvas keeps its cleared value, and the object's
    // sprite named "box" is never drawn.
    object.Draw(1.0f);
    EXPECT_EQ(canvas.CountAll(0xFF000000u), 64 * 64);
    object.ActivateAt(0, 0, 0);
    // The particle has speed 0 and no size variation, so it stays put as a 4 by 4 image.
    object.Update(0.6f);
    object.Draw(1.0f);
    EXPECT_EQ(canvas.CountAll(0xFFFF0000u), 0);
    // 16 pixels is one 4 by 4 particle image, and no pixel of the box texture appears.
    EXPECT_EQ(canvas.CountAll(0xFFFFFFFFu), 16);
}

} // namespace

namespace {

TEST(CadrObjectGraphics, LoadsTheStripTextureNamedByAnim) {
    korvtest::SoftwareCanvas canvas(64, 64);
    korvtest::FixtureAssets assets;
    assets.SolidPng("strips/coin.png", 32, 8, 0xFFFF0000u);
    TCadrObject object;
    LoadObject(object,
               R"(<object id="c" udf="0" anim="strips/coin" frames="4" w="8" h="8" cob="1"/>)",
               "textures/elsewhere/");
    object.LoadGraphics();
    ASSERT_NE(object.GetStrip()->mSprite.GetTexturePtr(), nullptr);
    EXPECT_EQ(object.GetStrip()->mSprite.GetTexturePtr()->GetWidth(), 32u);
    canvas.Clear();
    object.Draw(1.0f);
    // One 8 by 8 frame of the 32 by 8 strip is drawn: 64 pixels of the fill value.
    EXPECT_EQ(canvas.CountAll(0xFFFF0000u), 64);
    object.ReleaseGraphics();
    EXPECT_EQ(object.GetStrip()->mSprite.GetTexturePtr(), nullptr);
}

// The emitter's area type 3 comes from the ini file, and its area is the object's sprite "mask", a
// 10 by 10 image at (20, 30).
TEST(ParticleObjectGraphics, DefaultAreaEmitsFromTheOpaquePixelsOfItsSprite) {
    korvtest::SoftwareCanvas canvas(64, 64);
    korvtest::FixtureAssets assets;
    assets.SolidPng("mask.png", 10, 10, 0xFFFFFFFFu);
    assets.Write(
        "fx/many.ini",
        "[Default]\nnEmission=100\nfParticleLifeMin=50\nfParticleLifeMax=50\nSrcAreaType=3\n");
    TParticleObject object;
    LoadObject(
        object,
        R"(<object id="p" name="mask" udf="0" particle="fx/many.ini" x="20" y="30" active="1"/>)");
    object.LoadGraphics();
    // The object keeps the emitter's own area (the mask, from the file) and gives it its sprite.
    EXPECT_EQ(object.mAreaType, 3);
    object.Update(0.5f);
    ASSERT_NE(object.GetEmitter(), nullptr);
    // 0.5 s stepped twice at 100 per second gives about 100 particles; the test only requires more
    // than half of them.
    ASSERT_GT(object.GetEmitter()->GetLiveCount(), 50);
    EXPECT_EQ(object.GetEmitter()->Info().areaType, 3);
    for (int i = 0; i < object.GetEmitter()->GetLiveCount(); ++i) {
        const auto& p = object.GetEmitter()->GetParticle(i);
        // Particles moved once by their speed of 1 after starting on a mask pixel.
        EXPECT_GE(p.x, 19.0f);
        EXPECT_LE(p.x, 30.0f);
        EXPECT_GE(p.y, 29.0f);
        EXPECT_LE(p.y, 40.0f);
    }
}

} // namespace
