/*
 * Tests the finder mover built from markup with a child text object. They check that the text
 * shows the current count over the total at the textx/texty offset, and that only activation, not
 * a click, walks the object along its points. They also check that its saved state is the base
 * object record followed by the found count. The Finder helper adopts the text either as the first
 * child or after a box, and calls OnLoaded only once the children are in place.
 */
#include "engine/core/BaseBuffer.h"
#include "engine/gui/SimpleTextImage.h"
#include "engine/objects/FinderMoverObject.h"
#include "engine/objects/TextObject.h"
#include "tests/objects/KindsTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using kindstest::AddBox;
using kindstest::Adopt;
using kindstest::LoadKind;

std::string Text(TTextObject& text) {
    const std::wstring& wide = text.GetWidget()->GetText();
    // Each wide character is narrowed to a char, which is enough for the digits and slashes
    // compared here.
    return std::string(wide.begin(), wide.end());
}

std::unique_ptr<TFinderMoverObject> Finder(bool textFirst, TTextObject** text) {
    auto finder = LoadKind<TFinderMoverObject>(
        "<o id=\"f\" poss=\"0,0;100,0\" time=\"1\" count=\"5\" curcount=\"3\" textx=\"10\" "
        "texty=\"20\" onclick=\"1\"/>");
    // The box goes in first, so the text becomes the second child.
    if (!textFirst) {
        AddBox(*finder, "box", 0, 0, 5, 5);
    }
    *text = Adopt(*finder, LoadKind<TTextObject>("<o/>"));
    finder->OnLoaded();
    return finder;
}

TEST(FinderMoverObject, WritesTheCountsOnItsTextAtAnOffset) {
    TTextObject* text = nullptr;
    auto finder = Finder(true, &text);
    EXPECT_EQ(finder->mCounterText, text);
    EXPECT_EQ(Text(*text), "3/5");
    EXPECT_EQ(text->mX, 10.0f);
    EXPECT_EQ(text->mY, 20.0f);
    EXPECT_EQ(text->GetWidget()->GetX(), 10);
    EXPECT_FALSE(finder->mStepOnClick);
    EXPECT_TRUE(finder->mMoveWhenComplete);
    EXPECT_FLOAT_EQ(finder->mAwayTime, 1.0f);
}

TEST(FinderMoverObject, OnlyAFirstChildTextFollowsTheWalk) {
    for (bool first : {true, false}) {
        SCOPED_TRACE(first);
        TTextObject* text = nullptr;
        auto finder = Finder(first, &text);
        EXPECT_EQ(Text(*text), "3/5");
        // A click does not walk; activation does.
        finder->OnClickAction(0, 0, 0);
        finder->Update(0.5f);
        EXPECT_EQ(finder->mX, 0.0f);
        finder->ActivateAt(0, 0, 0);
        finder->Update(0.5f);
        // The points run from x 0 to 100 over time 1, so half a second of an activated walk lands
        // at 50.
        EXPECT_FLOAT_EQ(finder->mX, 50.0f);
        // Moved along as a child either way; placed at the offset only when first.
        EXPECT_FLOAT_EQ(text->mX, 60.0f);
        text->SetPosition(0.0f, 0.0f, true);
        finder->Update(0.1f);
        // After another 0.1 s the finder is at 60. A first-child text is placed again at that plus
        // 10, giving 70, while any other child only moves by 10 from the 0 it was set to.
        EXPECT_NEAR(text->mX, first ? 70.0f : 10.0f, 1e-3f);
    }
}

TEST(FinderMoverObject, StateIsTheRecordAndTheFoundCount) {
    TTextObject* text = nullptr;
    auto finder = Finder(true, &text);
    finder->mFound = 4;
    TBaseBuffer own;
    finder->SaveState(own);
    TBaseBuffer expected;
    // The expected bytes are the base record followed by the found count written as an int.
    finder->TObject::SaveState(expected);
    expected.WriteInt(4);
    EXPECT_EQ(own.Bytes(), expected.Bytes());
    TTextObject* copyText = nullptr;
    auto copy = Finder(true, &copyText);
    copy->LoadState(own);
    EXPECT_TRUE(own.IsAtEnd());
    // Loading the found count also rewrites the text, here to 4/5.
    EXPECT_EQ(Text(*copyText), "4/5");
}

} // namespace
