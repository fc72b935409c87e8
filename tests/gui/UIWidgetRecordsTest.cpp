/*
 * Checks the button and window records built from layout XML: how a button gets its state count
 * and frame rectangles, which fields a button-type style overrides, and what a style of another
 * kind does. It also covers the records for derived buttons, classic and fly windows, tutorials
 * with arrows, and the tutorial window. Layouts are parsed with ParseLayout, and records are
 * fetched by name and down-cast through As.
 */
#include "engine/gui/UIButtonRecords.h"
#include "engine/gui/UIWindowRecords.h"
#include "tests/gui/WidgetTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>

using korvtest::ParseLayout;

namespace {

// Shared by the four button tests. Each object is built to hit one rule for rectangles, states or
// style precedence.
const char* const kButtons = R"(<layout>
  <style name="plainstyle" color="1.2.3.4"/>
  <style name="full" type="button" image="textures/gui/style" normalrect="0.0.50.20" overrect="0.20.50.20"
         downrect="0.40.50.20" disabledrect="0.60.50.20" downtextoff="5" captionoffx="7" minalpha="0.25"
         vw="100" vh="60" checkbox="1" wrapped="1" scale="0.75" font="big" flags="1"/>
  <style name="bare" type="button"/>
  <style name="zerorect" type="button" normalrect="1.2.0.4" overrect="9.9.9.9"/>
  <object name="defaults" type="button"/>
  <object name="rects" type="button" normalrect="1.2.3.4" overrect="5.6.7.8"/>
  <object name="rects3" type="button" normalrect="1.2.3.4" disabledrect="0.0.-1.0" states="6"/>
  <object name="partialrect" type="button" normalrect="1.2.3" states="5"/>
  <object name="states6" type="button" states="6"/>
  <object name="styled" type="button" style="full" image="own" vw="40" text="key" textrect="1.2.3.4"
          textashint="1" hintx="3" visible="0" disabled="1" captionoffx="2" captionoffy="9"/>
  <object name="barestyled" type="button" style="bare" checkbox="1" scale="0.5" vw="0" minalpha="0.9"
          downtextoff="8" flags="2" image="mine" normalrect="1.1.1.1"/>
  <object name="zerostyled" type="button" style="zerorect" normalrect="3.3.3.3"/>
  <object name="wrongstyle" type="button" style="plainstyle" color="9.9.9.9" scale="0.5"/>
  <object name="video" type="regenervideobutton2" image="v" fill="f" topx="3" fillalpha="0.5"/>
  <object name="regen" type="regenerbutton2" offx="4"/>
  <object name="regen1" type="regenerbutton2" time1="12"/>
  <object name="lock" type="lockinterfbtn" image="l"/>
</layout>)";

// The EXPECT records a non-fatal failure naming the record when it is missing or of another type.
// Callers still ASSERT_NE before dereferencing the result.
template <typename T> T* As(TUIInfoHolder& holder, const char* name) {
    auto* record = dynamic_cast<T*>(holder.FindObject(name));
    EXPECT_NE(record, nullptr) << name;
    return record;
}

} // namespace

TEST(UIButtonRecords, StateFramesFromRectsOrStates) {
    auto holder = ParseLayout(kButtons);
    struct Case {
        const char* name;
        int32_t states;
        int32_t normal[4];
    };
    // "defaults" has no rectangles or states attribute and gets 3 states and a zero normal
    // rectangle.
    const Case cases[] = {
        {"defaults", 3, {0, 0, 0, 0}},
        // Without a disabled rectangle its zero width counts as "0 or more".
        {"rects", 4, {1, 2, 3, 4}},
        // A negative disabled width gives 3; "states" is not read beside "normalrect".
        {"rects3", 3, {1, 2, 3, 4}},
        // An incomplete "normalrect" counts as absent, but its numbers stay.
        {"partialrect", 5, {1, 2, 3, 0}},
        {"states6", 6, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        auto* b = As<TUIMyButton>(*holder, c.name);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->mStates, c.states) << c.name;
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(b->mNormalRect[i], c.normal[i]) << c.name << " " << i;
        }
    }
    auto* rects = As<TUIMyButton>(*holder, "rects");
    // "rects" has a complete over rectangle, so its width 7 is taken. With no disabled rectangle,
    // that one stays zero.
    EXPECT_EQ(rects->mOverRect[2], 7);
    EXPECT_EQ(rects->mDisabledRect[2], 0);

    auto* d = As<TUIMyButton>(*holder, "defaults");
    EXPECT_EQ(d->mKind, UI_BUTTON);
    EXPECT_TRUE(d->mVisible);
    EXPECT_FALSE(d->mDisabled);
    // A button's defaults are a down-text offset of 2, a scale of 1 and a minimum alpha of 0, and
    // it gets the same default mouse sounds as a box.
    EXPECT_EQ(d->mDownTextOffset, 2);
    EXPECT_FLOAT_EQ(d->mScale, 1.0f);
    EXPECT_FLOAT_EQ(d->mMinAlpha, 0.0f);
    EXPECT_EQ(d->mSoundMouseEnter, "btnmouseenter");
    EXPECT_EQ(d->mSoundMouseDown, "btnmousedown");
}

TEST(UIButtonRecords, AButtonStyleWinsForMostFields) {
    auto holder = ParseLayout(kButtons);
    auto* s = As<TUIMyButton>(*holder, "styled");
    ASSERT_NE(s, nullptr);
    // The style's image replaces the button's own "own", and the style's rectangles replace the
    // empty ones.
    EXPECT_EQ(s->mImage, "textures/gui/style");
    EXPECT_EQ(s->mNormalRect[2], 50);
    EXPECT_EQ(s->mDisabledRect[1], 60);
    // The style's normal rectangle is complete and its disabled width of 50 is not negative, so
    // the button has 4 states, as "rects" does.
    EXPECT_EQ(s->mStates, 4);
    EXPECT_EQ(s->mDownTextOffset, 5);
    EXPECT_EQ(s->mCaptionOffsetX, 7); // given by the style
    EXPECT_EQ(s->mCaptionOffsetY, 9); // the style's is 0: the button's stays
    EXPECT_FLOAT_EQ(s->mMinAlpha, 0.25f);
    EXPECT_EQ(s->mVw, 40); // the button's own is kept
    EXPECT_EQ(s->mVh, 60); // the button had none
    EXPECT_TRUE(s->mCheckbox);
    EXPECT_TRUE(s->mWrapped);
    EXPECT_FLOAT_EQ(s->mScale, 0.75f);
    EXPECT_EQ(s->mFont, "big");
    EXPECT_EQ(s->mFlags, 1);
    // Text, text rectangle, hint, visibility and disabled stay the button's.
    EXPECT_EQ(s->mText, "key");
    EXPECT_EQ(s->mTextRect[3], 4);
    EXPECT_TRUE(s->mTextAsHint);
    EXPECT_EQ(s->mHintX, 3);
    EXPECT_FALSE(s->mVisible);
    EXPECT_TRUE(s->mDisabled);

    // A silent style still replaces the always-replaced fields with its defaults.
    auto* b = As<TUIMyButton>(*holder, "barestyled");
    ASSERT_NE(b, nullptr);
    EXPECT_FALSE(b->mCheckbox);
    EXPECT_FLOAT_EQ(b->mScale, 1.0f);
    EXPECT_FLOAT_EQ(b->mMinAlpha, 0.0f);
    EXPECT_EQ(b->mDownTextOffset, 2);
    EXPECT_EQ(b->mFlags, 0);
    EXPECT_EQ(b->mStates, 3);
    // The image and normal rectangle are not among the always-replaced fields, so the button's own
    // values survive an empty style.
    EXPECT_EQ(b->mImage, "mine");
    EXPECT_EQ(b->mNormalRect[0], 1);

    // A style normal rectangle of width 0 leaves the button's rectangles.
    auto* z = As<TUIMyButton>(*holder, "zerostyled");
    ASSERT_NE(z, nullptr);
    EXPECT_EQ(z->mNormalRect[0], 3);
    EXPECT_EQ(z->mOverRect[0], 0);
}

TEST(UIButtonRecords, AStyleOfAnotherKindIsLoggedAndChangesNothing) {
    // The capture is created before parsing because the message is written while the layout loads.
    korvtest::LogCapture log;
    auto holder = ParseLayout(kButtons);
    // The expected text contains two spaces.
    EXPECT_TRUE(log.Contains("TUIMyButton  wrong style conversion"));
    auto* w = As<TUIMyButton>(*holder, "wrongstyle");
    ASSERT_NE(w, nullptr);
    EXPECT_FLOAT_EQ(w->mColor.r, 9.0f / 255.0f);
    EXPECT_FLOAT_EQ(w->mScale, 0.5f);
}

TEST(UIButtonRecords, DerivedKinds) {
    auto holder = ParseLayout(kButtons);
    auto* video = As<TRegenerateVideoButton2Info>(*holder, "video");
    ASSERT_NE(video, nullptr);
    EXPECT_EQ(video->mKind, UI_BUTTON); // built as a plain button
    EXPECT_EQ(video->mImage, "v");
    EXPECT_EQ(video->mFill, "f");
    EXPECT_EQ(video->mTopX, 3);
    EXPECT_FLOAT_EQ(video->mFillAlpha, 0.5f);

    auto* regen = As<TUIRegenerateButton2Info>(*holder, "regen");
    ASSERT_NE(regen, nullptr);
    EXPECT_EQ(regen->mKind, UI_REGENERATE_BUTTON);
    EXPECT_EQ(regen->mOffX, 4);
    // Without timing attributes a regenerate button gets 5 and 30.
    EXPECT_FLOAT_EQ(regen->mTime1, 5.0f);
    EXPECT_FLOAT_EQ(regen->mTime2, 30.0f);
    auto* regen1 = As<TUIRegenerateButton2Info>(*holder, "regen1");
    ASSERT_NE(regen1, nullptr);
    EXPECT_FLOAT_EQ(regen1->mTime1, 12.0f);
    // When time2 is absent it follows time1, so both are 12.
    EXPECT_FLOAT_EQ(regen1->mTime2, 12.0f);

    auto* lock = As<TUILockInterfButton>(*holder, "lock");
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(lock->mKind, UI_LOCK_INTERFACE_BUTTON);
    EXPECT_EQ(lock->mImage, "l");
}

TEST(UIWindowRecords, WindowFlyAndTutorialRecords) {
    auto holder = ParseLayout(R"(<layout>
      <style name="tint" color="10.20.30.255"/>
      <object name="window" type="window" image="bg" alphatime="0.5" fade="1"/>
      <object name="fly0" type="flywindow"/>
      <object name="fly1" type="flywindow" x="100" y1="-300" time="1" stay="-1" flyoutsound="" x2="7"/>
      <object name="flyrect" type="flywindow" rect="10.20.30.40" x="500"/>
      <object name="tip0" type="tutorial" style="tint"/>
      <object name="tip1" type="tutorial" statestr="Seen" text1="t1" text2="t2" clicktocontinue="0"
              showskipbtn="false" finalize="1" hide_fast="1" scale="1" x="40" y="50">
        <arrow x="10" y="20" a="90" scale="0.8" image="textures/gui/arrow"/>
        <arrow cx="-1" cy="-1" scalemin="0.5" scalemax="1.5" scaletime="0.3" alphamin="0.2" alphamax="1" alphatime="0.25"/>
        <note x="1"/>
      </object>
      <object name="tw" type="tutorialwindow" x="9" id="3" x1="1" w2="20" h2="30" fs1="12" font="f" style="tint"/>
    </layout>)");

    auto* window = dynamic_cast<TUIClassicWindow*>(holder->FindObject("window"));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->mKind, UI_WINDOW);
    EXPECT_EQ(window->mImage, "bg");
    EXPECT_TRUE(window->mFade);
    EXPECT_FLOAT_EQ(window->mAlphaTime, 0.5f);

    auto* fly0 = dynamic_cast<TUIFlyWindow*>(holder->FindObject("fly0"));
    ASSERT_NE(fly0, nullptr);
    EXPECT_EQ(fly0->mKind, UI_FLY_WINDOW);
    // With no x or y the resting point is -1, -1 while the position stays 0. Both flight sounds
    // default to "flywindow" and stay is 0.
    EXPECT_EQ(fly0->mRestX, -1);
    EXPECT_EQ(fly0->mRestY, -1);
    EXPECT_EQ(fly0->mX, 0);
    EXPECT_EQ(fly0->mFlyInSound, "flywindow");
    EXPECT_EQ(fly0->mFlyOutSound, "flywindow");
    EXPECT_FLOAT_EQ(fly0->mStay, 0.0f);

    auto* fly1 = dynamic_cast<TUIFlyWindow*>(holder->FindObject("fly1"));
    ASSERT_NE(fly1, nullptr);
    EXPECT_EQ(fly1->mRestX, 100);
    // Without rect, x sets both the resting point and the position.
    EXPECT_EQ(fly1->mX, 100);
    EXPECT_EQ(fly1->mY1, -300);
    EXPECT_EQ(fly1->mX2, 7);
    EXPECT_FLOAT_EQ(fly1->mStay, -1.0f);
    // Unlike the fly-in sound, which keeps its default, flyoutsound="" leaves the fly-out sound
    // empty.
    EXPECT_EQ(fly1->mFlyOutSound, ""); // an empty value silences the flight out

    // With "rect" the position comes from it, the resting point from "x".
    auto* flyrect = dynamic_cast<TUIFlyWindow*>(holder->FindObject("flyrect"));
    ASSERT_NE(flyrect, nullptr);
    EXPECT_EQ(flyrect->mX, 10);
    EXPECT_EQ(flyrect->mRestX, 500);

    auto* tip0 = dynamic_cast<TUITutorial*>(holder->FindObject("tip0"));
    ASSERT_NE(tip0, nullptr);
    EXPECT_EQ(tip0->mKind, UI_TUTORIAL);
    EXPECT_TRUE(tip0->mArrows.empty());
    // A tutorial with no attributes clicks to continue and shows the skip button, but does not
    // finalize, hide fast or scale. Its style still supplies the colour, at 20/255 for green.
    EXPECT_TRUE(tip0->mClickToContinue);
    EXPECT_TRUE(tip0->mShowSkipButton);
    EXPECT_FALSE(tip0->mFinalize);
    EXPECT_FALSE(tip0->mHideFast);
    EXPECT_FALSE(tip0->mScale);
    EXPECT_FLOAT_EQ(tip0->mColor.g, 20.0f / 255.0f);

    auto* tip1 = dynamic_cast<TUITutorial*>(holder->FindObject("tip1"));
    ASSERT_NE(tip1, nullptr);
    EXPECT_EQ(tip1->mStateStr, "Seen");
    EXPECT_EQ(tip1->mText2, "t2");
    EXPECT_FALSE(tip1->mClickToContinue);
    EXPECT_FALSE(tip1->mShowSkipButton);
    EXPECT_TRUE(tip1->mFinalize && tip1->mHideFast && tip1->mScale);
    // Only arrow children become arrows, so the note element is skipped and the count is 2.
    ASSERT_EQ(tip1->mArrows.size(), 2u);
    const TUITutorialArrow& a = tip1->mArrows[0];
    EXPECT_EQ(a.mX, 10);
    EXPECT_EQ(a.mAngle, 90);
    EXPECT_EQ(a.mCx, 0); // the attribute defaults to 0, not to the constructed -1
    EXPECT_EQ(a.mCy, 0);
    EXPECT_FLOAT_EQ(a.mScale, 0.8f);
    // Unset arrow ranges read as -1, while the scale time defaults to 0.2.
    EXPECT_FLOAT_EQ(a.mScaleMin, -1.0f);
    EXPECT_FLOAT_EQ(a.mScaleMax, -1.0f);
    EXPECT_FLOAT_EQ(a.mScaleTime, 0.2f);
    EXPECT_FLOAT_EQ(a.mAlphaMin, -1.0f);
    EXPECT_EQ(a.mImage, "textures/gui/arrow");
    const TUITutorialArrow& b = tip1->mArrows[1];
    // The second arrow gives cx explicitly, so -1 here is the attribute's value.
    EXPECT_EQ(b.mCx, -1);
    EXPECT_FLOAT_EQ(b.mScaleMax, 1.5f);
    EXPECT_FLOAT_EQ(b.mAlphaTime, 0.25f);

    // The tutorial window record skips the common reader: no position, id or style.
    auto* tw = dynamic_cast<TUITutorialWindow*>(holder->FindObject("tw"));
    ASSERT_NE(tw, nullptr);
    EXPECT_EQ(tw->mKind, UI_TUTORIAL_WINDOW);
    EXPECT_EQ(tw->mX, 0);
    EXPECT_EQ(tw->mId, 0);
    // The style "tint" is not applied, so green stays 0.
    EXPECT_FLOAT_EQ(tw->mColor.g, 0.0f);
    // w1 and h1 are absent and come out equal to w2 and h2: 20 and 30.
    EXPECT_EQ(tw->mW1, 20);
    EXPECT_EQ(tw->mH1, 30);
    EXPECT_EQ(tw->mW2, 20);
    EXPECT_EQ(tw->mFs1, 12);
}
