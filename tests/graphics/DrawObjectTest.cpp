/*
 * Checks the default state of DrawObject and the small value helpers beside it: TColor packing,
 * TColorF conversion and UnionRect. Every test builds its own object or value, so no state carries
 * between tests. Table-driven cases stream the failing input into the message, so a failure names
 * the case that broke.
 */
#include "engine/graphics/DrawObject.h"

#include <gtest/gtest.h>

namespace {

TEST(DrawObjectTest, NewObjectIsVisibleOpaqueUnscaledAtOrigin) {
    DrawObject object;
    EXPECT_TRUE(object.IsVisible());
    EXPECT_FLOAT_EQ(object.mAlpha, 1.0f);
    EXPECT_FLOAT_EQ(object.GetScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(object.GetScaleY(), 1.0f);
    EXPECT_FLOAT_EQ(object.GetAngle(), 0.0f);
    EXPECT_FLOAT_EQ(object.GetX(), 0.0f);
    EXPECT_FLOAT_EQ(object.GetY(), 0.0f);
    EXPECT_EQ(object.GetWidth(), 0);
    EXPECT_EQ(object.GetHeight(), 0);
    EXPECT_FALSE(object.IsFinished());
    EXPECT_FALSE(object.Update(1.0f));
}

TEST(DrawObjectTest, SetPositionMovesLogicalAndDrawPosition) {
    DrawObject object;
    object.SetPosition(12.5f, -3.0f, true);
    EXPECT_FLOAT_EQ(object.mX, 12.5f);
    EXPECT_FLOAT_EQ(object.mY, -3.0f);
    EXPECT_FLOAT_EQ(object.GetX(), 12.5f);
    EXPECT_FLOAT_EQ(object.GetY(), -3.0f);
    // GetX reports the draw position rather than mX: writing only mDrawX moves GetX to 40 while mX
    // stays at 12.5.
    object.mDrawX = 40.0f;
    EXPECT_FLOAT_EQ(object.GetX(), 40.0f);
}

// Doubles both factors and counts calls, so a test can tell that a call reached this override and
// not the base SetScaleXY.
class RecordingScale final : public DrawObject {
public:
    void SetScaleXY(float sx, float sy) override {
        ++calls;
        DrawObject::SetScaleXY(sx * 2.0f, sy * 2.0f);
    }
    int calls = 0;
};

TEST(DrawObjectTest, SetScaleReachesOverriddenSetScaleXY) {
    RecordingScale object;
    DrawObject& base = object;
    // Calling through a base reference proves SetScale dispatches virtually: one call is counted
    // and 1.5 doubled gives 3.0 on both axes.
    base.SetScale(1.5f);
    EXPECT_EQ(object.calls, 1);
    EXPECT_FLOAT_EQ(object.GetScaleX(), 3.0f);
    EXPECT_FLOAT_EQ(object.GetScaleY(), 3.0f);
}

TEST(DrawObjectTest, SizeIsTruncatedTowardZero) {
    const struct {
        float value;
        int expected;
    } cases[] = {{10.9f, 10}, {-0.5f, 0}, {-2.7f, -2}, {0.0f, 0}};
    for (const auto& c : cases) {
        DrawObject object;
        object.mWidth = c.value;
        object.mHeight = c.value;
        EXPECT_EQ(object.GetWidth(), c.expected) << c.value;
        EXPECT_EQ(object.GetHeight(), c.expected) << c.value;
    }
}

TEST(DrawObjectTest, CopyKeepsEveryField) {
    DrawObject object;
    object.mName = "spark";
    object.mTagValue = 2.5f;
    object.SetTag(7);
    object.mTexCenterX = 3;
    object.SetVisible(false);
    DrawObject copy(object);
    // Changing the source after the copy shows the copy holds its own name, not a shared one.
    object.mName = "changed";
    EXPECT_EQ(copy.mName, "spark");
    EXPECT_FLOAT_EQ(copy.mTagValue, 2.5f);
    EXPECT_EQ(copy.mTag, 7);
    EXPECT_EQ(copy.mTexCenterX, 3);
    EXPECT_FALSE(copy.IsVisible());
}

TEST(ColorTest, PacksMaskedChannels) {
    const struct {
        int r, g, b, a;
        uint32_t packed;
    } cases[] = {
        {255, 128, 0, 255, 0xFFFF8000u},
        {256, 0, 0, 0, 0x00000000u},
        {1, 2, 3, 4, 0x04010203u},
        {-1, 0, 0, 0, 0x00FF0000u},
    };
    // Each channel keeps only its low 8 bits and the packing order is A, R, G, B from the top
    // byte: 256 masks to 0, -1 masks to 0xFF in the red byte, and (1,2,3,4) packs as 0x04010203.
    for (const auto& c : cases) {
        EXPECT_EQ(TColor(c.r, c.g, c.b, c.a).argb, c.packed)
            << c.r << "," << c.g << "," << c.b << "," << c.a;
    }
    const TColor color(10, 20, 30, 40);
    EXPECT_EQ(color.R(), 10);
    EXPECT_EQ(color.G(), 20);
    EXPECT_EQ(color.B(), 30);
    EXPECT_EQ(color.A(), 40);
}

TEST(ColorTest, FloatColorFromBytesDividesBy255) {
    const TColorF color = TColorF::FromBytes(255, 0, 51, 255);
    EXPECT_FLOAT_EQ(color.r, 1.0f);
    EXPECT_FLOAT_EQ(color.g, 0.0f);
    // 51 / 255 is exactly 0.2.
    EXPECT_FLOAT_EQ(color.b, 0.2f);
    EXPECT_FLOAT_EQ(color.a, 1.0f);
}

TEST(UnionRectTest, CoversBothRectangles) {
    const struct {
        TRect a, b, expected;
    } cases[] = {
        {{0, 0, 10, 10}, {5, 5, 10, 10}, {0, 0, 15, 15}},
        {{10, 10, 5, 5}, {0, 0, 1, 1}, {0, 0, 15, 15}},
        {{-5, 2, 3, 3}, {0, 0, 1, 1}, {-5, 0, 6, 5}},
        {{0, 0, 20, 20}, {5, 5, 2, 2}, {0, 0, 20, 20}},
    };
    // TRect is x, y, width, height. For {-5,2,3,3} and {0,0,1,1}: left is -5, top 0, right
    // max(-2,1)=1 and bottom max(5,1)=5, giving {-5,0,6,5}.
    for (const auto& c : cases) {
        EXPECT_EQ(UnionRect(c.a, c.b), c.expected);
        // Both argument orders must agree, so UnionRect is checked for symmetry.
        EXPECT_EQ(UnionRect(c.b, c.a), c.expected);
    }
}

} // namespace
