/*
 * Pins down the byte layout of an object's saved state and how LoadState reads it back. SaveState
 * writes a 21-byte record for each object. The record is led by an 8-byte position when the object
 * is movable or names an effector, and followed by a byte for each tool gift and then by each
 * child's record in order. LoadState reads the same sequence into objects of the same shape. Saved
 * and Restore move bytes through a TBaseBuffer so tests can compare or hand-build records. Values
 * are little-endian, counters keep 16 bits, and alpha and position are scaled by 1000.
 */
#include "engine/core/BaseBuffer.h"
#include "engine/scene/Effector.h"
#include "engine/scene/Object.h"
#include "tests/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

using namespace scenetest;

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Saved(TObject& object) {
    TBaseBuffer buffer;
    object.SaveState(buffer);
    return buffer.Bytes();
}

void Restore(TObject& object, const Bytes& bytes) {
    TBaseBuffer buffer;
    for (uint8_t byte : bytes) {
        // Writing byte by byte lets a test feed hand-built or cut-short records.
        buffer.WriteByte(byte);
    }
    object.LoadState(buffer);
}

class MovableKind : public TObject {
public:
    // A true IsMovable makes the record lead with the position even though mMoveable is false.
    bool IsMovable() override { return true; }
};

class HidingEffector : public TEffector {
public:
    bool HidesOwnerAtEnd() const override { return true; }
};

class CountingEffect : public DrawObject {};

} // namespace

TEST(ObjectState, PlainObjectWritesTheTwentyOneByteRecord) {
    TObject object;
    object.mAlpha = 0.5f;
    object.mLocked = true;
    object.mToolUsed = true;
    object.mDrawType = 4;
    object.mMaxClicks = 10;
    object.mClicks = 5;
    object.mToolClicks = -1;
    object.mActive = true;
    object.mHintIndex = 3;
    object.mHintIndex2 = -2;
    // The record adds up to 21 bytes: 1 visible, 4 alpha, 3 flags, 4 draw type, 2 clicks, 2 tool
    // clicks, 1 active, 2 hint and 2 second hint.
    const Bytes expected = {
        0x01,                   // visible
        0xF4, 0x01, 0x00, 0x00, // alpha x 1000 = 500
        0x01, 0x00, 0x01,       // locked, solved, tool used
        0x04, 0x00, 0x00, 0x00, // draw type
        0x05, 0x00,             // clicks
        0xFF, 0xFF,             // tool clicks -1
        0x01,                   // active
        0x03, 0x00,             // hint counter
        0xFE, 0xFF,             // second hint counter
    };
    EXPECT_EQ(Saved(object), expected);

    TObject restored;
    restored.mMaxClicks = 10;
    Restore(restored, expected);
    EXPECT_TRUE(restored.mVisible);
    EXPECT_FLOAT_EQ(restored.mAlpha, 0.5f);
    EXPECT_TRUE(restored.mLocked);
    EXPECT_FALSE(restored.mSolved);
    EXPECT_TRUE(restored.mToolUsed);
    EXPECT_EQ(restored.mDrawType, 4);
    EXPECT_EQ(restored.mClicks, 5);
    EXPECT_EQ(restored.mToolClicks, -1);
    EXPECT_TRUE(restored.mActive);
    EXPECT_EQ(restored.mHintIndex, 3);
    EXPECT_EQ(restored.mHintIndex2, -2);
}

TEST(ObjectState, MovableObjectLeadsWithItsPositionTruncatedTowardZero) {
    TObject object;
    object.mMoveable = true;
    object.mX = 12.3456f;
    object.mY = -0.0019f;
    const Bytes bytes = Saved(object);
    ASSERT_EQ(bytes.size(), 29u);
    // 12.3456 times 1000 is 12345.6, which truncates to 12345 (0x3039). -0.0019 times 1000 is
    // -1.9, which truncates toward zero to -1. Divided by 1000 on reading, these give 12.345 and
    // -0.001.
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 8),
              (Bytes{0x39, 0x30, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF}));

    TObject restored;
    restored.mEffectorName = "mover"; // an effector name makes it movable too
    Restore(restored, bytes);
    EXPECT_FLOAT_EQ(restored.mX, 12.345f);
    EXPECT_FLOAT_EQ(restored.mY, -0.001f);
}

TEST(ObjectState, CountersUseTheUnlimitedMarkerAndSixteenBits) {
    struct Case {
        int counter;
        int limit;
        Bytes bytes;
        int readBack;
    };
    const Case cases[] = {
        {99999999, 99999999, {0x0F, 0x27}, 99999999}, // 9999 marks an unlimited limit reached
        {-1, 99999999, {0xFF, 0xFF}, -1},
        {5, 5, {0x05, 0x00}, 5},
        {9999, 99999999, {0x0F, 0x27}, 99999999}, // a real 9999 reads back as unlimited
        {40000, 99999999, {0x40, 0x9C}, -25536},  // the format keeps 16 bits only
    };
    for (const auto& c : cases) {
        TObject object;
        object.mMaxClicks = c.limit;
        object.mClicks = c.counter;
        object.mMaxClicksTool = c.limit;
        object.mToolClicks = c.counter;
        const Bytes bytes = Saved(object);
        ASSERT_EQ(bytes.size(), 21u);
        // Clicks sit at record bytes 12-13 and tool clicks at 14-15, right after 1+4+3+4 leading
        // bytes.
        EXPECT_EQ(Bytes(bytes.begin() + 12, bytes.begin() + 14), c.bytes) << c.counter;
        EXPECT_EQ(Bytes(bytes.begin() + 14, bytes.begin() + 16), c.bytes) << c.counter;
        TObject restored;
        Restore(restored, bytes);
        // For 40000, the stored 0x9C40 reads back as a signed 16-bit value: 40000 - 65536 =
        // -25536.
        EXPECT_EQ(restored.mClicks, c.readBack) << c.counter;
        EXPECT_EQ(restored.mToolClicks, c.readBack) << c.counter;
    }
}

TEST(ObjectState, GiftFlagsComeBeforeTheChildrensRecords) {
    TObject parent;
    parent.mToolGifts = {TObjectToolGift("a", 0, "", &parent),
                         TObjectToolGift("b", 0, "", &parent)};
    parent.mToolGifts[0].taken = true;
    parent.mToolGiftsAfterEvent = {TObjectToolGift("c", 1, "", nullptr)};
    parent.mToolGiftsAfterEvent[0].taken = true;
    auto child = std::make_unique<TObject>();
    child->mLocked = true;
    parent.AddChild(std::move(child));

    const Bytes bytes = Saved(parent);
    // Three gifts across the two lists add three bytes, and then the child's record follows.
    ASSERT_EQ(bytes.size(), 21u + 3u + 21u);
    EXPECT_EQ(Bytes(bytes.begin() + 21, bytes.begin() + 24), (Bytes{0x01, 0x00, 0x01}));
    EXPECT_EQ(bytes[24], 0x01); // the child's visible flag
    // The child's record starts at 24, and its locked flag comes after 1 visible and 4 alpha
    // bytes, at 29.
    EXPECT_EQ(bytes[29], 0x01); // the child's locked flag

    TObject restored;
    // LoadState writes into gifts and children that already exist, so the reader is built with the
    // same shape.
    restored.mToolGifts = {TObjectToolGift("a", 0, "", nullptr),
                           TObjectToolGift("b", 0, "", nullptr)};
    restored.mToolGiftsAfterEvent = {TObjectToolGift("c", 1, "", nullptr)};
    restored.AddChild(std::make_unique<TObject>());
    Restore(restored, bytes);
    EXPECT_TRUE(restored.mToolGifts[0].taken);
    EXPECT_FALSE(restored.mToolGifts[1].taken);
    EXPECT_TRUE(restored.mToolGiftsAfterEvent[0].taken);
    EXPECT_TRUE(restored.mChildren[0]->mLocked);
}

TEST(ObjectState, OwnerOfAHidingEffectorIsSavedHidden) {
    TObject object;
    object.mEffectorName = "path";
    HidingEffector effector;
    effector.mName = "path";
    ASSERT_TRUE(object.BindEffector(&effector));
    ASSERT_TRUE(object.mVisible);
    const Bytes bytes = Saved(object);
    ASSERT_EQ(bytes.size(), 29u); // an effector name makes the position part of the record
    // Byte 8 is the visible flag after the 8-byte position. It is saved as 0 because the bound
    // effector hides its owner at the end, even though mVisible is still true.
    EXPECT_EQ(bytes[8], 0x00);
}

// LoadState assigns fields directly. Visibility, position and alpha change without removing the
// hint effect, moving children or touching the sprite, and the sprite only catches up on the next
// Update.
TEST(ObjectState, RestoringWritesFieldsWithoutSideEffects) {
    korvtest::FakeSceneHost host;
    host.mMakeHintEffect = [](const TRect&) { return std::make_unique<CountingEffect>(); };
    TObject parent;
    parent.mMoveable = true;
    parent.mX = 10;
    parent.LoadGraphics(); // a sprite without an image
    parent.ShowXoHint();
    auto child = MakeBox("child", 10, 10, 5, 5);
    TObject* childPtr = child.get();
    parent.AddChild(std::move(child));
    ASSERT_NE(parent.mHintEffect, nullptr);
    const float spriteX = parent.mSprite->mX;

    TObject source;
    source.mMoveable = true;
    source.mX = 300;
    source.mVisible = false;
    source.mAlpha = 0.25f;
    // The source has one child, like the parent, so the child's record lines up during restore.
    source.AddChild(MakeBox("child", 1, 1, 1, 1));
    Restore(parent, Saved(source));

    EXPECT_FALSE(parent.mVisible);
    EXPECT_FLOAT_EQ(parent.mX, 300.0f);
    EXPECT_NE(parent.mHintEffect, nullptr); // SetVisible(false) would have removed it
    EXPECT_FLOAT_EQ(childPtr->mX, 10.0f);   // SetPosition would have moved the child
    EXPECT_FLOAT_EQ(parent.mSprite->mX, spriteX);
    EXPECT_FLOAT_EQ(parent.mSprite->mAlpha, 1.0f);
    // Update(0) copies the restored position and alpha onto the sprite.
    parent.Update(0.0f);
    EXPECT_FLOAT_EQ(parent.mSprite->mX, 300.0f);
    EXPECT_FLOAT_EQ(parent.mSprite->mAlpha, 0.25f);
}

TEST(ObjectState, RoundTripOverATreeWithAMovableKind) {
    const auto build = [](TObject& root) {
        root.mName = "root";
        auto mover = std::make_unique<MovableKind>();
        mover->mName = "mover";
        mover->AddChild(MakeBox("leaf", 0, 0, 1, 1));
        root.AddChild(std::move(mover));
        root.AddChild(MakeBox("plain", 0, 0, 1, 1));
    };
    TObject original;
    build(original);
    TObject* mover = original.mChildren[0].get();
    mover->mX = -7.25f;
    mover->mY = 99.5f;
    mover->mClicks = 2;
    original.mChildren[0]->mChildren[0]->mSolved = true;
    original.mChildren[1]->mActive = true;

    TBaseBuffer buffer;
    original.SaveState(buffer);
    // Only the MovableKind child carries a position: 4 records of 21 bytes plus 8 bytes make 92.
    EXPECT_EQ(buffer.ByteCount(), 21u * 4u + 8u);

    TObject copy;
    build(copy);
    copy.LoadState(buffer);
    // Reading stops exactly where writing stopped, so the tree shapes matched.
    EXPECT_TRUE(buffer.IsAtEnd());
    EXPECT_FLOAT_EQ(copy.mChildren[0]->mX, -7.25f);
    EXPECT_FLOAT_EQ(copy.mChildren[0]->mY, 99.5f);
    EXPECT_EQ(copy.mChildren[0]->mClicks, 2);
    EXPECT_TRUE(copy.mChildren[0]->mChildren[0]->mSolved);
    EXPECT_TRUE(copy.mChildren[1]->mActive);
    EXPECT_FALSE(copy.mActive);
}

TEST(ObjectState, ShortOrMismatchedRecordsReadZeros) {
    TObject object;
    object.mToolGifts = {TObjectToolGift("a", 0, "", nullptr)};
    object.mToolGifts[0].taken = true;
    object.mLocked = true;
    object.mClicks = 4;
    object.AddChild(MakeBox("child", 0, 0, 1, 1));
    // The three bytes hold visible 1 and the first two alpha bytes (0x03E8 = 1000, alpha 1.0).
    // Every read past the end yields zero, so lock, clicks, the gift flag and the child's visible
    // flag all become 0.
    Restore(object, Bytes{0x01, 0xE8, 0x03});
    EXPECT_TRUE(object.mVisible);
    EXPECT_FALSE(object.mLocked);
    EXPECT_EQ(object.mClicks, 0);
    EXPECT_FALSE(object.mToolGifts[0].taken);
    EXPECT_FALSE(object.mChildren[0]->mVisible);
}

TEST(ObjectState, StateKeyIsTheFullNameTakenOnce) {
    FakeSpace outer("outer");
    FakeSpace inner("inner", &outer);
    TObject object;
    object.mName = "lever";
    object.mOwner = &inner;
    Saved(object);
    // The key joins the owner chain and the name on the first save and is kept afterwards, so
    // renaming later does not change it.
    EXPECT_EQ(object.mStateKey, "outer.inner.lever");
    object.mName = "renamed";
    Saved(object);
    EXPECT_EQ(object.mStateKey, "outer.inner.lever");
}
