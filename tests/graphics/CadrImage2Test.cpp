/*
 * Checks TCadrImage2, a sequence of items read from XML that steps through its items on Update
 * once Start is called and draws them to the software canvas with Draw. Each test builds a
 * sequence with LoadFromXml or LoadFromFile, whose boolean also loads the pictures, then starts,
 * steps or draws it and checks items, the current index and canvas pixels.
 */
#include "engine/graphics/CadrImage2.h"

#include "engine/core/XmlReader.h"
#include "tests/graphics/GraphicsTestSupport.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <climits>
#include <cmath>

namespace {

constexpr uint32_t kRed = 0xFFFF0000u;

// Returns the root element, or null when the text does not parse; the element belongs to doc,
// which must outlive it.
TiXmlElement* Parse(TiXmlDocument& doc, const char* text) {
    doc.Parse(text);
    return doc.RootElement();
}

const char* kThree = R"(<seq time="0.5" x="100" y="50" a="0.5" angle="180">
    <item name="i0" x="10" y="-5"/><item name="i1"/><item name="i2"/></seq>)";

TEST(CadrImage2Test, SteppingWrapsAndKeepsTheAngle) {
    TiXmlDocument doc;
    TCadrImage2 seq;
    seq.LoadFromXml(Parse(doc, kThree), false);
    EXPECT_EQ(seq.GetItemCount(), 3);
    EXPECT_FLOAT_EQ(seq.GetItemTime(), 0.5f);
    seq.Start();
    // With 0.5 s items and 0.2 s updates each item holds for two or three updates, and the ninth
    // update wraps from the last item back to the first.
    const int expected[] = {0, 0, 1, 1, 1, 2, 2, 2, 0};
    for (int i = 0; i < 9; ++i) {
        EXPECT_FALSE(seq.Update(0.2f));
        EXPECT_EQ(seq.GetCurrentItem(), expected[i]) << "update " << i;
    }
    // The angle is read in degrees and stored on each item in radians: 180 times pi/180.
    EXPECT_NEAR(seq.GetItem(0)->angle, 180.0f * 0.017453292f, 1e-5f);
    EXPECT_FLOAT_EQ(seq.GetItem(1)->angle, seq.GetAngle());
}

TEST(CadrImage2Test, DefaultTimeStayOnLastAndAppending) {
    TiXmlDocument doc;
    TCadrImage2 seq;
    seq.LoadFromXml(Parse(doc, "<s><item name=\"a\"/><item name=\"b\"/></s>"), false);
    // Without a time attribute each item lasts 0.2 s.
    EXPECT_FLOAT_EQ(seq.GetItemTime(), 0.2f);
    seq.mStayOnLast = true;
    seq.SetItemTime(0.25f);
    seq.Start();
    // Six updates of 0.25 s would wrap a looping two-item sequence; mStayOnLast holds it on index
    // 1.
    for (int i = 0; i < 6; ++i) {
        seq.Update(0.25f);
    }
    EXPECT_EQ(seq.GetCurrentItem(), 1);

    TiXmlDocument more;
    // A second load appends to the items already held, and each new item's sprite takes the item's
    // name as its image.
    seq.LoadFromXml(Parse(more, "<s><item name=\"c\" x=\"3\"/></s>"), false);
    ASSERT_EQ(seq.GetItemCount(), 3);
    EXPECT_EQ(seq.GetItem(0)->name, "a");
    EXPECT_EQ(seq.GetItem(2)->name, "c");
    EXPECT_EQ(seq.GetItem(2)->x, 3);
    EXPECT_EQ(seq.GetItem(2)->sprite.mImageName, "c");
}

TEST(CadrImage2Test, NeverStartedOrEmptyDoesNothing) {
    TCadrImage2 empty;
    // Before Start, Update reports true; once started, even with no items, it reports false, and
    // Draw does nothing either way.
    EXPECT_TRUE(empty.Update(0.1f));
    empty.Draw(1.0f);
    empty.Start();
    EXPECT_FALSE(empty.Update(0.5f));
    empty.Draw(1.0f);
    EXPECT_EQ(empty.GetFirstItemWidth(), 0);
}

// Found by fuzzing: an item position at the int limit plus the sequence's
// offset overflowed when drawn.
TEST(CadrImage2Test, AnItemAtTheIntLimitDrawsWithAnOffset) {
    TiXmlDocument doc;
    TCadrImage2 seq;
    seq.LoadFromXml(Parse(doc, R"(<s><item name="a" x="-1111111111110" y="1111111111110"/></s>)"),
                    false);
    ASSERT_EQ(seq.GetItemCount(), 1);
    // The y text is far past the int range and is clamped to INT_MAX.
    EXPECT_EQ(seq.GetItem(0)->y, INT_MAX);
    seq.SetPosition(-127.0f, 80.0f, true);
    seq.Start();
    seq.Draw(1.0f);
    // The drawn y is the clamped item y plus the 80 offset, summed as a float.
    EXPECT_FLOAT_EQ(seq.GetItem(0)->sprite.GetY(), static_cast<float>(INT_MAX) + 80.0f);

    // A sequence position at the int limit comes back through a float.
    TiXmlDocument limit;
    TCadrImage2 far;
    far.LoadFromXml(Parse(limit, R"(<s x="99999999999" y="-99999999999"><item name="a"/></s>)"),
                    false);
    ASSERT_EQ(far.GetItemCount(), 1);
    // Sequence coordinates are kept on each item as offsets, clamped to INT_MAX and INT_MIN.
    EXPECT_EQ(far.GetItem(0)->offsetX, INT_MAX);
    EXPECT_EQ(far.GetItem(0)->offsetY, INT_MIN);
}

TEST(CadrImage2Test, PlacementAlphaAndPictureSize) {
    korvtest::SoftwareCanvas canvas(200, 120);
    korvtest::FixtureAssets assets;
    assets.SolidPng("i0.png", 4, 2, kRed);
    TiXmlDocument doc;
    TCadrImage2 seq;
    seq.LoadFromXml(
        Parse(doc, R"(<seq x="100" y="50" a="0.5"><item name="i0" x="10" y="-5"/></seq>)"), true);
    EXPECT_EQ(seq.GetFirstItemWidth(), 4);
    EXPECT_EQ(seq.GetFirstItemHeight(), 2);
    seq.Draw(1.0f); // not started: nothing
    EXPECT_EQ(canvas.CountAll(kRed), 0);
    seq.Start();
    seq.Draw(0.5f);
    // Drawn at (110, 45) with alpha 0.25 over black.
    const uint32_t p = canvas.At(110, 45);
    // The red channel of the drawn pixel: the element's a of 0.5 times Draw's 0.5 gives 0.25, and
    // 255 × 0.25 is about 64 over black.
    EXPECT_NEAR(static_cast<int>((p >> 16) & 0xFF), 64, 2);
    EXPECT_EQ(canvas.At(109, 45), 0xFF000000u);

    seq.mSeqAlpha = 1.0f;
    // With offset (20, 30) and the item's (10, -5), the 4 by 2 picture is centred on (30, 25),
    // covering x 28 to 31 and y 24 to 25.
    seq.SetPosition(20.9f, 30.2f, true);
    canvas.Clear();
    seq.Draw(1.0f);
    // Offset (20, 30) plus the item's (10, -5), centred there.
    EXPECT_EQ(canvas.Count(kRed, 28, 24, 32, 26), 8);
    EXPECT_EQ(canvas.CountAll(kRed), 8);

    seq.SetScale(2.0f);
    EXPECT_FLOAT_EQ(seq.GetItem(0)->sprite.GetScaleX(), 2.0f);
    seq.ReleaseImages();
    EXPECT_FALSE(seq.GetItem(0)->sprite.GetTexture());
    seq.LoadImages();
    EXPECT_TRUE(seq.GetItem(0)->sprite.GetTexture());
    seq.SetAdditive(true);
    EXPECT_EQ(seq.GetItem(0)->sprite.GetBlendMode(), BlendMode::Additive);
}

TEST(CadrImage2Test, LoadFromFileLeavesAnOpenDocumentAlone) {
    korvtest::FixtureAssets assets;
    assets.Write("seq.xml", "<seq time=\"0.3\"><item name=\"x\"/><item name=\"y\"/></seq>");
    assets.Write("outer.xml", "<outer><child id=\"7\"/></outer>");
    TXmlFile outerFile("outer.xml");
    TiXmlElement* outer = outerFile.Root();
    ASSERT_NE(outer, nullptr);
    TCadrImage2 seq;
    // The sequence file is read into its own document, so the tree opened from outer.xml keeps its
    // children.
    EXPECT_TRUE(seq.LoadFromFile(false, "seq.xml"));
    EXPECT_EQ(seq.GetItemCount(), 2);
    EXPECT_FLOAT_EQ(seq.GetItemTime(), 0.3f);
    // The tree opened before is still whole.
    std::vector<TiXmlElement*> children;
    GetChildElements(outer, "child", children);
    ASSERT_EQ(children.size(), 1u);
    EXPECT_EQ(GetIntAttribute(children[0], "id", 0), 7);

    korvtest::LogCapture log;
    // A missing file returns false and keeps the two items already loaded; the log capture is held
    // across the failing load.
    EXPECT_FALSE(seq.LoadFromFile("missing.xml", false));
    EXPECT_EQ(seq.GetItemCount(), 2);
}

TEST(CadrImage2Test, DemoComboSequenceLoads) {
    korvtest::SoftwareCanvas canvas(8, 8);
    TCadrImage2 seq;
    // Loads a shipped sequence with its pictures, with a canvas created first.
    ASSERT_TRUE(seq.LoadFromFile(true, "ui/combo.xml"));
    ASSERT_GE(seq.GetItemCount(), 2);
    EXPECT_GT(seq.GetFirstItemWidth(), 0);
}

} // namespace
