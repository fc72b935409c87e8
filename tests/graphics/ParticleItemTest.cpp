/*
 * Checks TParticleItem, which loads one particle emitter from an XML element with a position, a z
 * layer and an active flag. It also checks TParticleVectors, which loads a list of such items from
 * a parent element and updates, starts, positions and draws them together. Emitter files and a
 * white 4x4 texture are written into fixture assets before each test, and drawing lands on a
 * software canvas whose pixels the tests count. The shared random table is reset before each test.
 */
#include "engine/graphics/ParticleItem.h"

#include "engine/graphics/ParticleSystem.h"
#include "tests/graphics/GraphicsTestSupport.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu;

// One white 4x4 particle per second that stays where it was emitted.
constexpr const char* kStill =
    "[Default]\nnEmission=1\nfParticleLifeMin=50\nfParticleLifeMax=50\n"
    "ImageFile=fx/white\nfSpeedMin=0\nfSpeedMax=0\nfSizeVar=0\nSrcAreaType=1\n"
    "colColorStartR=1\ncolColorStartG=1\ncolColorStartB=1\ncolColorStartA=1\n"
    "colColorEndR=1\ncolColorEndG=1\ncolColorEndB=1\ncolColorEndA=1\n";

class ParticleItemTest : public testing::Test {
protected:
    void SetUp() override {
        ParticleRandomTable::ResetForTests();
        canvas.Clear();
        assets.SolidPng("fx/white.png", 4, 4, kWhite);
        assets.Write("fx/still.ini", kStill);
        assets.Write("fx/short.ini", "[Default]\nnEmission=5\nfLifetime=1\n");
        assets.Write("fx/endless.ini", "[Default]\nnEmission=5\n");
    }

    // Parses the XML into doc and answers its root element.
    TiXmlElement* Parse(const std::string& xml) {
        doc.Clear();
        doc.Parse(xml.c_str());
        return doc.RootElement();
    }

    // A 4x4 particle covers 16 pixels, which is what the box counts below look for.
    korvtest::SoftwareCanvas canvas{200, 120};
    korvtest::FixtureAssets assets;
    TiXmlDocument doc;
};

TEST_F(ParticleItemTest, DrawsAtItsPositionPlusTheOffset) {
    TParticleItem item;
    item.LoadFromXml(
        Parse(R"(<object particle="fx/still.ini" x="100" y="50" z="-1" active="1"/>)"));
    EXPECT_EQ(item.mZ, -1);
    ASSERT_NE(item.GetEmitter(), nullptr);
    EXPECT_FALSE(item.GetEmitter()->IsFinished());
    // The offset adds to the XML position, so the particle emitted in the next update is drawn at
    // (110, 70).
    item.SetPosition(10.0f, 20.0f, false);
    // One second at one particle per second emits exactly one; the emitter has no lifetime limit,
    // so Update answers false.
    EXPECT_FALSE(item.Update(1.0f));
    item.Draw(1.0f);
    EXPECT_EQ(canvas.Count(kWhite, 110, 70, 114, 74), 16);
    EXPECT_EQ(canvas.CountAll(kWhite), 16);
}

TEST_F(ParticleItemTest, InvisibleItemKeepsEmittingButDrawsNothing) {
    TParticleItem item;
    item.LoadFromXml(Parse(R"(<object particle="fx/still.ini" active="1"/>)"));
    item.SetVisible(false);
    // Hidden items still update: three seconds at one per second leave three live particles.
    item.Update(3.0f);
    EXPECT_EQ(item.GetEmitter()->GetLiveCount(), 3);
    item.Draw(1.0f);
    EXPECT_EQ(canvas.CountAll(kWhite), 0);
}

TEST_F(ParticleItemTest, ZeroTimeNeitherEmitsNorMoves) {
    TParticleItem item;
    item.LoadFromXml(Parse(R"(<object particle="fx/short.ini" active="1"/>)"));
    // short.ini has a lifetime of 1; 0.5 here and 0.6 below add to 1.1, past its end, so that
    // later update answers true.
    item.Update(0.5f);
    const int live = item.GetEmitter()->GetLiveCount();
    const float x = item.GetEmitter()->GetParticle(0).x;
    EXPECT_FALSE(item.Update(0.0f));
    EXPECT_EQ(item.GetEmitter()->GetLiveCount(), live);
    EXPECT_FLOAT_EQ(item.GetEmitter()->GetParticle(0).x, x);
    EXPECT_TRUE(item.Update(0.6f));
    EXPECT_TRUE(item.Update(0.0f));

    TParticleItem empty;
    // An item never loaded has no emitter and never reports done.
    EXPECT_FALSE(empty.Update(1.0f));
}

TEST_F(ParticleItemTest, ItemWaitsForStartUnlessActive) {
    TParticleItem item;
    // Without the active attribute, Update runs but nothing is emitted until Start.
    item.LoadFromXml(Parse(R"(<object particle="fx/endless.ini"/>)"));
    item.Update(1.0f);
    EXPECT_EQ(item.GetEmitter()->GetLiveCount(), 0);
    item.Start();
    item.Update(1.0f);
    // endless.ini emits 5 per second.
    EXPECT_EQ(item.GetEmitter()->GetLiveCount(), 5);
}

TEST_F(ParticleItemTest, LayersDrawOnlyTheirOwnItems) {
    TParticleVectors list;
    list.LoadFromXml(Parse(R"(<set>
        <object particle="fx/still.ini" x="10" y="10" z="-1" active="1"/>
        <object particle="fx/still.ini" x="50" y="10" z="0" active="1"/>
        <object particle="fx/still.ini" x="90" y="10" z="2" active="1"/>
    </set>)"));
    ASSERT_EQ(list.Items().size(), 3u);
    list.Update(1.0f);
    const struct {
        int z;
        bool a, b, c;
    } cases[] = {{-1, true, false, false},
                 {0, false, true, false},
                 {2, false, false, true},
                 {1, false, false, false}};
    for (const auto& c : cases) {
        canvas.Clear();
        // Only items whose z equals the layer are drawn; no item sits on layer 1.
        list.DrawLayer(c.z, 1.0f);
        EXPECT_EQ(canvas.Count(kWhite, 10, 10, 14, 14) == 16, c.a) << c.z;
        EXPECT_EQ(canvas.Count(kWhite, 50, 10, 54, 14) == 16, c.b) << c.z;
        EXPECT_EQ(canvas.Count(kWhite, 90, 10, 94, 14) == 16, c.c) << c.z;
    }
    canvas.Clear();
    // The list offset moves every item: three 16-pixel particles, the third now at (95, 15).
    list.SetPosition(5.0f, 5.0f, false);
    list.Draw(1.0f);
    EXPECT_EQ(canvas.CountAll(kWhite), 48);
    EXPECT_EQ(canvas.Count(kWhite, 95, 15, 99, 19), 16);
}

TEST_F(ParticleItemTest, ListIsDoneWhenEveryItemIs) {
    TParticleVectors empty;
    // A list with no items counts as done.
    EXPECT_TRUE(empty.Update(0.1f));

    TParticleVectors endless;
    endless.LoadFromXml(Parse(R"(<set><object particle="fx/endless.ini" active="1"/>
                                      <object particle="fx/endless.ini" active="1"/></set>)"));
    // Five seconds at five per second gives each item 25 particles.
    EXPECT_FALSE(endless.Update(5.0f));
    EXPECT_EQ(endless.Items()[0]->GetEmitter()->GetLiveCount(), 25);
    EXPECT_EQ(endless.Items()[1]->GetEmitter()->GetLiveCount(), 25);

    TParticleVectors timed;
    timed.LoadFromXml(Parse(R"(<set><object particle="fx/short.ini" active="1"/>
                                    <object particle="fx/short.ini"/></set>)"));
    // An item never started holds a finished emitter, so it counts as done.
    EXPECT_TRUE(timed.Update(1.0f));
    timed.Start();
    // After Start, both items run their one-second lifetime anew, so the list is done only after
    // the second 0.5.
    EXPECT_FALSE(timed.Update(0.5f));
    EXPECT_TRUE(timed.Update(0.5f));
}

TEST_F(ParticleItemTest, ReloadingReplacesEverything) {
    TParticleVectors list;
    list.LoadFromXml(Parse(R"(<set><object particle="fx/endless.ini"/><object/></set>)"));
    ASSERT_EQ(list.Items().size(), 2u);
    // An item without a file still has an emitter with the defaults and no texture.
    ASSERT_NE(list.Items()[1]->GetEmitter(), nullptr);
    EXPECT_FALSE(list.Items()[1]->GetEmitter()->Info().texture);
    // The second load drops both earlier items rather than adding to them.
    list.LoadFromXml(Parse(R"(<set><object particle="fx/still.ini"/></set>)"));
    EXPECT_EQ(list.Items().size(), 1u);
}

} // namespace
