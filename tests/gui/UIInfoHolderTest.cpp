/*
 * Checks how TUIInfoHolder turns layout XML into records that can be looked up by name. Each test
 * parses XML with TinyXML through Parse or LoadInto, then reads records back with FindObject or
 * FindObjectAs and checks defaults, colour and value forms, style lookup and precedence, and the
 * fields of each record kind. InterfaceLayout is a program-wide holder that local holders fall
 * back to for styles, so the test that fills it clears it both before and after.
 */
#include "engine/gui/UIInfoHolder.h"
#include "engine/gui/UIImageRecords.h"
#include "engine/gui/UITextRecords.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <memory>

namespace {

// Loads into an existing holder so that successive calls add to the same holder. On a parse error
// the ASSERT returns from this helper only, and the holder is left untouched.
void LoadInto(TUIInfoHolder& holder, const char* xml) {
    TiXmlDocument doc;
    doc.Parse(xml);
    ASSERT_FALSE(doc.Error()) << doc.ErrorDesc();
    holder.Load(doc.RootElement());
}

// Holder defaults to TUIInfoHolder. The text test passes TUIInfoHolderSelectUser because the plain
// holder builds no textselectuser record.
template <typename Holder = TUIInfoHolder> std::unique_ptr<Holder> Parse(const char* xml) {
    auto holder = std::make_unique<Holder>();
    LoadInto(*holder, xml);
    return holder;
}

// One layout shared by the first test. It covers plain values, rect forms, duplicate names, a
// style defined after its object and defined twice, zero style values, arithmetic values, sounds,
// unknown types and a nested group. Its five style elements yield three styles: the second
// "defined-later" and "odd", whose type is unknown, are not counted.
const char* const kLayout = R"(<layout>
  <object name="plain" x="1" y="2" w="3" h="4" id="9" param="p" float_param="0.5" color="FF102030"/>
  <object name="rected" type="rect" rect="100.40.220.60" x="1"/>
  <object name="partial" rect="10.20.30" x="5" y="6" w="7" h="8"/>
  <object name="dup" id="1"/>
  <object name="dup" id="2"/>
  <object name="late" style="defined-later" color="1.2.3.4"/>
  <object name="zerostyle" style="zero" color="1.2.3.4" valign="1" halign="1"/>
  <object name="sized" style="size" w="80"/>
  <object name="unsized" style="size"/>
  <object name="sums" x="10+5" y="10-4" w="-3" float_param="1.5+0.25"/>
  <object name="silent" soundmouseenter="" soundmousedown="click"/>
  <object name="unknown" type="gizmo"/>
  <object name="user" type="textselectuser"/>
  <object name="flags" create="0" allowmousereaction="true"/>
  <style name="defined-later" color="0.0.255.255"/>
  <style name="defined-later" color="255.0.0.255"/>
  <style name="zero" color="0.0.0.0" valign="0" soundmouseleave="bye"/>
  <style name="size" w="120" h="30"/>
  <style name="odd" type="gizmo"/>
  <group><object name="nested"/></group>
</layout>)";

} // namespace

TEST(UIInfoHolder, RecordsStylesAndValueForms) {
    auto holder = Parse(kLayout);
    // "plain" carries no sound, create or valign attributes, so the checks below also pin those
    // defaults: mouse-enter and mouse-down sounds are set, mouse-leave is empty, create is true
    // and valign is -1.
    TUIBaseBox* plain = holder->FindObject("plain");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->mKind, UI_BOX);
    EXPECT_EQ(plain->mX, 1);
    EXPECT_EQ(plain->mHeight, 4);
    EXPECT_EQ(plain->mId, 9);
    EXPECT_EQ(plain->mParam, "p");
    EXPECT_FLOAT_EQ(plain->mFloatParam, 0.5f);
    EXPECT_FLOAT_EQ(plain->mColor.a, 1.0f); // hex alpha byte 00... here FF
    // In the eight-digit hex form the second byte is red, so 0x10 gives 16/255.
    EXPECT_FLOAT_EQ(plain->mColor.r, 16.0f / 255.0f);
    EXPECT_EQ(plain->mSoundMouseEnter, "btnmouseenter");
    EXPECT_EQ(plain->mSoundMouseLeave, "");
    EXPECT_EQ(plain->mSoundMouseDown, "btnmousedown");
    EXPECT_TRUE(plain->mCreate);
    EXPECT_EQ(plain->mVAlign, -1);

    // A four-part rect supplies x, y, w and h and overrides x="1". The type "rect" still yields a
    // UI_BOX.
    TUIBaseBox* rected = holder->FindObject("rected");
    EXPECT_EQ(rected->mKind, UI_BOX);
    EXPECT_EQ((std::vector<int>{rected->mX, rected->mY, rected->mWidth, rected->mHeight}),
              (std::vector<int>{100, 40, 220, 60}));
    // With only three parts the rect is ignored as a whole, and the separate x, y, w and h
    // attributes apply.
    TUIBaseBox* partial = holder->FindObject("partial");
    EXPECT_EQ((std::vector<int>{partial->mX, partial->mY, partial->mWidth, partial->mHeight}),
              (std::vector<int>{5, 6, 7, 8}));

    // With duplicate names the first record wins, and lookup is case-sensitive.
    EXPECT_EQ(holder->FindObject("dup")->mId, 1);
    EXPECT_EQ(holder->FindObject("DUP"), nullptr);
    // Only direct children of the root become records, so the object inside group is not found.
    EXPECT_EQ(holder->FindObject("nested"), nullptr);
    EXPECT_EQ(holder->FindObject("unknown"), nullptr);
    EXPECT_EQ(holder->FindObject("user"), nullptr); // select-user layouts only
    EXPECT_EQ(holder->GetStyleCount(), 3u);

    // A style defined after its object applies; the first style of a name wins.
    EXPECT_FLOAT_EQ(holder->FindObject("late")->mColor.b, 1.0f);
    EXPECT_FLOAT_EQ(holder->FindObject("late")->mColor.r, 0.0f);
    // A zero style colour is ignored; a set anchor and a sound override.
    TUIBaseBox* zero = holder->FindObject("zerostyle");
    EXPECT_FLOAT_EQ(zero->mColor.r, 1.0f / 255.0f);
    // Unlike the colour, a style valign of 0 counts as set and replaces the object's 1.
    EXPECT_EQ(zero->mVAlign, 0);
    EXPECT_EQ(zero->mHAlign, 1);
    EXPECT_EQ(zero->mSoundMouseLeave, "bye");
    // The object's own w="80" beats the style's 120, while the height it lacks comes from the
    // style.
    EXPECT_EQ(holder->FindObject("sized")->mWidth, 80);
    EXPECT_EQ(holder->FindObject("sized")->mHeight, 30);
    EXPECT_EQ(holder->FindObject("unsized")->mWidth, 120);

    TUIBaseBox* sums = holder->FindObject("sums");
    // "10+5" is summed to 15 and "10-4" to 6. The lone "-3" is a negative number rather than a
    // subtraction.
    EXPECT_EQ(sums->mX, 15);
    EXPECT_EQ(sums->mY, 6);
    EXPECT_EQ(sums->mWidth, -3);
    EXPECT_FLOAT_EQ(sums->mFloatParam, 1.75f);
    // An empty attribute silences the default sound instead of falling back to it.
    EXPECT_EQ(holder->FindObject("silent")->mSoundMouseEnter, "");
    EXPECT_EQ(holder->FindObject("silent")->mSoundMouseDown, "click");
    EXPECT_FALSE(holder->FindObject("flags")->mCreate);
}

// Covers the two colour notations and the hex alpha special case named in the test title.
TEST(UIInfoHolder, ColourFormsAndHexAlphaZeroMeansOpaque) {
    auto holder = Parse(R"(<l>
      <object name="dotted" color="255.128.0.0"/>
      <object name="hex" color="00FF8000"/>
      <object name="hexalpha" color="80000000"/>
    </l>)");
    const TColorF dotted = holder->FindObject("dotted")->mColor;
    EXPECT_FLOAT_EQ(dotted.g, 128.0f / 255.0f);
    // Dotted colours are r.g.b.a on a 0 to 255 scale, so 128 for green gives 128/255.
    EXPECT_FLOAT_EQ(dotted.a, 0.0f); // the dotted form can say transparent
    const TColorF hex = holder->FindObject("hex")->mColor;
    EXPECT_FLOAT_EQ(hex.r, 1.0f);
    // The hex alpha byte 00 is read as opaque 1.0, not as transparent.
    EXPECT_FLOAT_EQ(hex.a, 1.0f);
    // Only a zero hex alpha is special: 0x80 gives 128/255.
    EXPECT_FLOAT_EQ(holder->FindObject("hexalpha")->mColor.a, 128.0f / 255.0f);
}

TEST(UIInfoHolder, NullLoadChangesNothingAndLoadsAppend) {
    TUIInfoHolder holder;
    // A null root is accepted and adds nothing.
    holder.Load(nullptr);
    EXPECT_TRUE(holder.GetObjects().empty());
    LoadInto(holder, R"(<l><object name="a"/></l>)");
    LoadInto(holder, R"(<l><object name="a" id="2"/><object name="b"/></l>)");
    // A second Load appends rather than replaces. The repeated "a" is stored as well, making three
    // records, but lookup still returns the first one, with id 0.
    ASSERT_EQ(holder.GetObjects().size(), 3u);
    EXPECT_EQ(holder.FindObject("a")->mId, 0);
    EXPECT_NE(holder.FindObject("b"), nullptr);
    korvtest::LogCapture capture;
    // A missing file makes LoadFile return false and leaves the three loaded records in place.
    EXPECT_FALSE(holder.LoadFile("ui/no-such-layout.xml"));
    EXPECT_EQ(holder.GetObjects().size(), 3u);
}

TEST(UIInfoHolder, StylesFallBackToTheProgramWideLayoutButNotInsideIt) {
    // Cleared first so that styles from other tests cannot leak into the fallback checks.
    InterfaceLayout.Clear();
    LoadInto(InterfaceLayout, R"(<l>
      <object name="own" style="shared" w="0"/>
      <style name="shared" w="50" color="0.0.255.255"/>
    </l>)");
    // Inside InterfaceLayout the later style applies, and its w=50 replaces the object's w="0".
    EXPECT_EQ(InterfaceLayout.FindObject("own")->mWidth, 50);
    auto local = Parse(R"(<l>
      <object name="borrow" style="shared"/>
      <object name="missing" style="nowhere" w="7"/>
    </l>)");
    // The local holder has no "shared" style, so it borrows the one from InterfaceLayout. An
    // unknown style name changes nothing, so w stays 7.
    EXPECT_EQ(local->FindObject("borrow")->mWidth, 50);
    EXPECT_EQ(local->FindObject("missing")->mWidth, 7);
    auto shadowed =
        Parse(R"(<l><object name="mine" style="shared"/><style name="shared" w="9"/></l>)");
    // A local style of the same name shadows the global one entirely: the global blue is not
    // merged in, so blue stays 0.
    EXPECT_EQ(shadowed->FindObject("mine")->mWidth, 9);
    EXPECT_FLOAT_EQ(shadowed->FindObject("mine")->mColor.b, 0.0f);

    // Cleared again so later tests never find "shared".
    InterfaceLayout.Clear();
}

TEST(UIInfoHolder, TextRecordsAndTextStyles) {
    auto holder = Parse<TUIInfoHolderSelectUser>(R"(<l>
      <style name="plainred" color="255.0.0.255"/>
      <style name="textblue" type="text" color="0.0.255.255"/>
      <style name="nowrap" type="text"/>
      <style name="flags2" font="big" flags="2" dofinger="0"/>
      <style name="userstyle" type="textselectuser" backcolor="1.0.0.0" framecolor="0.255.0.255"/>
      <object name="it" type="imagetext" color="0.255.0.255"/>
      <object name="it-plain" type="imagetext" color="0.255.0.255" style="plainred"/>
      <object name="it-text" type="imagetext" color="0.255.0.255" style="textblue"/>
      <object name="it-wrap" type="imagetext" wrapped="1" style="nowrap"/>
      <object name="f4" type="text" flags="4" style="flags2" dofinger="1" font="small"/>
      <object name="f0" type="text" style="flags2"/>
      <object name="edit" type="edit" color="0.0.255.255" style="plainred"/>
      <object name="user" type="textselectuser" color="9.9.9.255" backcolor="0.0.255.255" style="userstyle"/>
    </l>)");
    // With no style, the hover and selected colours of an imagetext copy its own green colour.
    auto* it = holder->FindObjectAs<TUIImageText>("it");
    ASSERT_NE(it, nullptr);
    EXPECT_EQ(it->mKind, UI_IMAGE_TEXT);
    EXPECT_FLOAT_EQ(it->mOverColor.g, 1.0f);
    EXPECT_FLOAT_EQ(it->mSelectedColor.g, 1.0f);
    auto* itPlain = holder->FindObjectAs<TUIImageText>("it-plain");
    EXPECT_FLOAT_EQ(itPlain->mColor.r, 1.0f);
    EXPECT_FLOAT_EQ(itPlain->mOverColor.g, 1.0f); // a plain style leaves the hover colour
    auto* itText = holder->FindObjectAs<TUIImageText>("it-text");
    EXPECT_FLOAT_EQ(itText->mColor.b, 1.0f);
    EXPECT_FLOAT_EQ(itText->mOverColor.b, 1.0f); // a text style's hover defaults to its colour
    // The text style has no wrapped attribute, and its default still clears the object's
    // wrapped="1".
    EXPECT_FALSE(holder->FindObjectAs<TUIImageText>("it-wrap")->mWrapped);

    // Flags 4 from the object beat the style's 2, but the style's font "big" replaces "small". The
    // style's dofinger="0" leaves the finger set.
    auto* f4 = holder->FindObjectAs<TUIText>("f4");
    EXPECT_EQ(f4->mKind, UI_TEXT);
    EXPECT_EQ(f4->mFlags, 4);
    EXPECT_EQ(f4->mFont, "big");
    EXPECT_TRUE(f4->mFinger); // a style never clears the finger
    // With no flags of its own, "f0" takes the style's 2.
    EXPECT_EQ(holder->FindObjectAs<TUIText>("f0")->mFlags, 2);
    EXPECT_EQ(holder->FindObjectAs<TUIImageText>("f4"), nullptr); // a plain text is no image text

    auto* edit = holder->FindObjectAs<TUIEdit>("edit");
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->mKind, UI_EDIT);
    // An edit draws its outline when the layout gives no setting for it.
    EXPECT_TRUE(edit->mDrawOutline);
    EXPECT_FLOAT_EQ(edit->mColor.r, 1.0f);
    EXPECT_FLOAT_EQ(edit->mTextColor.b, 1.0f); // copied before the style

    auto* user = holder->FindObjectAs<TUITextSelected>("user");
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(user->mKind, UI_TEXT_SELECT_USER);
    EXPECT_FLOAT_EQ(user->mUserBackColor.b, 1.0f); // style alpha 0 with red 1: unchanged
    EXPECT_FLOAT_EQ(user->mFrameColor.g, 1.0f);
    EXPECT_FLOAT_EQ(user->mNormalColor.r, 9.0f / 255.0f);
}

TEST(UIInfoHolder, ImageSliderAndBoxRecords) {
    auto holder = Parse(R"(<l>
      <style name="plain" color="255.0.0.255" w="99"/>
      <style name="knob" type="slider" image="track2" ytumboffset="3" tumbw="20" tumbh="21"/>
      <object name="img" type="image" image="a" vr="1.2.3.4"/>
      <object name="img2" type="image" vr="5.6" cursorover="glass" a="0.5" dofinger="1" drawmode="1"/>
      <object name="s1" type="slider" value="0.7" tumb="mine" image="track" style="knob" color="0.0.255.255"/>
      <object name="s2" type="slider" value="0.7" style="plain" color="0.0.255.255"/>
      <object name="tools" type="toolholder" activebox="1.2.3.4"/>
      <object name="list" type="listbox" rows="3"/>
      <object name="hint" type="hintbox" tx="4" font="f"/>
      <object name="back" type="backbox" image="b"/>
      <object name="task" type="taskbox" font="t"/>
    </l>)");
    // "img" gives neither cursorover nor a, so the cursor is "handspot" and the alpha is 1.
    auto* img = holder->FindObjectAs<TUIMyImage>("img");
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->mKind, UI_IMAGE);
    EXPECT_EQ(img->mCursorOver, "handspot");
    EXPECT_FLOAT_EQ(img->mAlpha, 1.0f);
    EXPECT_EQ((std::vector<int>(img->mVr, img->mVr + 4)), (std::vector<int>{1, 2, 3, 4}));
    auto* img2 = holder->FindObjectAs<TUIMyImage>("img2");
    EXPECT_EQ(img2->mCursorOver, "glass");
    EXPECT_FLOAT_EQ(img2->mAlpha, 0.5f);
    EXPECT_EQ(img2->mDrawMode, 1);
    // Unlike rect, a short vr fills the first two values and leaves the rest 0.
    EXPECT_EQ((std::vector<int>(img2->mVr, img2->mVr + 4)), (std::vector<int>{5, 6, 0, 0}));

    auto* s1 = holder->FindObjectAs<TUIBaseSlider>("s1");
    ASSERT_NE(s1, nullptr);
    EXPECT_EQ(s1->mKind, UI_SLIDER);
    EXPECT_FLOAT_EQ(s1->mValue, 0.0f); // the slider style's value always wins
    EXPECT_EQ(s1->mTumb, "mine");      // an empty style thumb keeps the record's
    // The slider style's image "track2" replaces the record's "track".
    EXPECT_EQ(s1->mImage, "track2");
    EXPECT_EQ(s1->mYTumbOffset, 3);
    EXPECT_EQ(s1->mTumbH, 21);
    auto* s2 = holder->FindObjectAs<TUIBaseSlider>("s2");
    EXPECT_FLOAT_EQ(s2->mValue, 0.7f); // a plain style changes nothing on a slider
    EXPECT_FLOAT_EQ(s2->mColor.b, 1.0f);
    // The plain style's w="99" is not applied to the slider, and its colour stays blue.
    EXPECT_EQ(s2->mWidth, 0);

    auto* tools = holder->FindObjectAs<TUIToolHolder>("tools");
    EXPECT_EQ(tools->mKind, UI_TOOLHOLDER);
    // A toolholder with no timing attributes gets 0.25 and 1.5, and activebox fills mActiveBox in
    // order.
    EXPECT_FLOAT_EQ(tools->mUpTime, 0.25f);
    EXPECT_FLOAT_EQ(tools->mHideTime, 1.5f);
    EXPECT_EQ(tools->mActiveBox[3], 4);
    auto* list = holder->FindObjectAs<TUIListBox>("list");
    EXPECT_EQ(list->mKind, UI_LISTBOX);
    EXPECT_FLOAT_EQ(list->mTime, 1.0f);
    EXPECT_EQ(list->mRows, 3);
    // A hintbox keeps the UI_BOX kind but is built as a TUIHintBox.
    EXPECT_EQ(holder->FindObjectAs<TUIHintBox>("hint")->mKind, UI_BOX);
    EXPECT_EQ(holder->FindObjectAs<TUIHintBox>("hint")->mTextX, 4);
    EXPECT_EQ(holder->FindObjectAs<TUIBackBox>("back")->mImage, "b");
    EXPECT_EQ(holder->FindObjectAs<TUITaskBox>("task")->mFont, "t");

    // Asking for the wrong kind writes exactly one log line. Asking for a name that does not exist
    // writes none.
    korvtest::LogCapture capture;
    EXPECT_EQ(holder->FindObjectAs<TUIMyImage>("s1"), nullptr);
    EXPECT_EQ(capture.Lines().size(), 1u);
    EXPECT_EQ(holder->FindObjectAs<TUIMyImage>("absent"), nullptr);
    EXPECT_EQ(capture.Lines().size(), 1u); // a missing name is not a wrong kind
}
