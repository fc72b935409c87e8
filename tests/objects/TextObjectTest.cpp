/*
 * Covers the text object kinds. TTextObject builds its widget from a child record named "text",
 * moves to the widget's position, and truncates positions to whole units. It maps each byte of a
 * string to one wide character and saves nothing beyond the base state. TTextInfoObject keeps a
 * text attribute. TTextInfoSwitchImageObject is hit only on opaque pixels of its selected switcher
 * picture and saves the switcher's selection and shown flags.
 */
#include "engine/objects/TextObject.h"
#include "engine/core/BaseBuffer.h"
#include "engine/gui/SimpleTextImage.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/objects/KindsTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using kindstest::LoadKind;

TEST(TextObject, BuildsItsWidgetFromTheTextRecordAndTakesItsPosition) {
    // The record's x 40 and y 50 replace the object's own x 5 and y 6, and flags 2 becomes the
    // widget's alignment.
    auto text = LoadKind<TTextObject>(
        "<o x=\"5\" y=\"6\"><object type=\"text\" name=\"text\" x=\"40\" y=\"50\" w=\"100\" "
        "h=\"20\" text=\"no_such_key\" flags=\"2\"/></o>");
    ASSERT_NE(text->GetWidget(), nullptr);
    EXPECT_EQ(text->GetWidget()->GetX(), 40);
    EXPECT_EQ(text->GetWidget()->GetY(), 50);
    EXPECT_EQ(text->GetWidget()->GetWidth(), 100);
    EXPECT_EQ(text->GetWidget()->mAlignment, 2);
    EXPECT_EQ(text->GetWidget()->mTextKey, "no_such_key");
    EXPECT_EQ(text->mX, 40.0f);
    EXPECT_EQ(text->mY, 50.0f);

    // No record named "text": a default widget, and the object follows it.
    auto bare = LoadKind<TTextObject>(
        "<o x=\"5\" y=\"6\"><object type=\"text\" name=\"other\" x=\"40\" y=\"50\"/></o>");
    ASSERT_NE(bare->GetWidget(), nullptr);
    EXPECT_EQ(bare->GetWidget()->GetX(), 0);
    EXPECT_EQ(bare->mX, 0.0f);
    EXPECT_EQ(bare->mY, 0.0f);
}

TEST(TextObject, MovesItsWidgetToWholeUnitsAndMapsBytesToCharacters) {
    auto text = LoadKind<TTextObject>("<o/>");
    // The widget position truncates toward zero: 12.7 becomes 12 and -3.9 becomes -3.
    text->SetPosition(12.7f, -3.9f, true);
    EXPECT_EQ(text->GetWidget()->GetX(), 12);
    EXPECT_EQ(text->GetWidget()->GetY(), -3);
    // Each byte becomes one wide character of the same value, so byte 0xE9 becomes character 0xE9.
    text->SetText("3/5 \xE9");
    const std::wstring expected = {L'3', L'/', L'5', L' ', static_cast<wchar_t>(0xE9)};
    EXPECT_EQ(text->GetWidget()->GetText(), expected);
    TBaseBuffer own;
    text->SaveState(own);
    TBaseBuffer plain;
    text->TObject::SaveState(plain);
    // A text object adds no bytes of its own to the saved state.
    EXPECT_EQ(own.Bytes(), plain.Bytes());

    // A default-built object has no widget; SetText and SetPosition must leave it that way.
    TTextObject unloaded;
    unloaded.SetText("x"); // no widget yet: nothing happens
    unloaded.SetPosition(1.0f, 1.0f, false);
    EXPECT_EQ(unloaded.GetWidget(), nullptr);
}

TEST(TextInfoObject, StoresItsText) {
    auto info = LoadKind<TTextInfoObject>("<o text=\"hint_key\"/>");
    EXPECT_EQ(info->mText, "hint_key");
    EXPECT_EQ(LoadKind<TTextInfoObject>("<o/>")->mText, "");
}

TEST(TextInfoSwitchImageObject, HitOnlyOnTheSelectedPicturesPixels) {
    korvtest::SoftwareCanvas canvas;
    korvtest::FixtureAssets assets;
    // Picture a is 20 x 10 and will sit at (100, 100), so it covers x 100..119 and y 100..109;
    // picture b has zero alpha throughout.
    assets.SolidPng("pics/a.png", 20, 10, 0xFFFF0000u);
    assets.SolidPng("pics/b.png", 10, 10, 0x00000000u);
    auto sw = LoadKind<TTextInfoSwitchImageObject>(
        "<o x=\"0\" y=\"0\" text=\"t\" preview=\"p\" previewx=\"7\" previewy=\"8\">"
        "<image_switcher flag=\"0\"><image filename=\"a\" x=\"100\" y=\"100\"/>"
        "<image filename=\"b\" x=\"0\" y=\"0\"/></image_switcher></o>",
        "pics/");
    // The 500 x 500 box covers every probe, so a miss can only come from the picture test.
    sw->mWidth = 500.0f;
    sw->mHeight = 500.0f;
    EXPECT_EQ(sw->mPreview.GetImageName(), "pics/p");
    EXPECT_EQ(sw->mPreview.GetX(), 7.0f);
    EXPECT_EQ(sw->mPreview.GetY(), 8.0f);
    // Before the pictures load nothing is hit, not even the object's own box.
    EXPECT_FALSE(sw->ContainsPoint(105, 105));
    EXPECT_FALSE(sw->ContainsPoint(5, 5));
    sw->LoadGraphics();
    EXPECT_TRUE(sw->ContainsPoint(105, 105));
    EXPECT_TRUE(sw->ContainsPoint(119, 109));
    // x 120 is one past picture a's right edge at 119.
    EXPECT_FALSE(sw->ContainsPoint(120, 105));
    // (5, 5) lies on picture b, which is not selected while flag 0 selects the first picture.
    EXPECT_FALSE(sw->ContainsPoint(5, 5));
    sw->mSwitcher.Toggle();
    // The second picture is transparent.
    EXPECT_FALSE(sw->ContainsPoint(5, 5));
    EXPECT_FALSE(sw->ContainsPoint(105, 105));

    sw->mSwitcher.SetShown(false);
    TBaseBuffer own;
    sw->SaveState(own);
    TBaseBuffer expected;
    sw->TObject::SaveState(expected);
    // After the base state come the selection byte (1, the second picture) and the shown byte (0).
    expected.WriteByte(1);
    expected.WriteByte(0);
    EXPECT_EQ(own.Bytes(), expected.Bytes());
    auto copy = LoadKind<TTextInfoSwitchImageObject>("<o/>");
    copy->LoadState(own);
    EXPECT_TRUE(own.IsAtEnd());
    EXPECT_TRUE(copy->mSwitcher.mSelected);
    EXPECT_FALSE(copy->mSwitcher.IsShown());
    sw->ReleaseGraphics();
    // Releasing graphics drops the pixels again, so the earlier hit now misses.
    EXPECT_FALSE(sw->ContainsPoint(105, 105));
}

TEST(TextInfoSwitchImageObject, WithoutASwitcherItIsHitNowhere) {
    auto sw = LoadKind<TTextInfoSwitchImageObject>("<o preview=\"p\"/>");
    // Without a prefix argument the preview name starts with "textures/".
    EXPECT_EQ(sw->mPreview.GetImageName(), "textures/p");
    EXPECT_FALSE(sw->ContainsPoint(0, 0));
}

} // namespace
