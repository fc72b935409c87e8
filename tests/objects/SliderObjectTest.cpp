/*
 * Tests TSliderObject, TDragSliderObject and TSpringedObject, all loaded from one XML template
 * with track and thumb pictures under "pics/". The value, from 0 to 1, places the thumb along the
 * axis from the anchor. Presses count as clicks when they hit visible pixels of the thumb or
 * track. The kinds differ in how a drag starts, follows and ends. Further tests cover the slide
 * sound through a fake audio engine and the saved state in thousandths.
 */
#include "engine/objects/SliderObject.h"
#include "engine/core/BaseBuffer.h"
#include "engine/core/File.h"
#include "engine/media/PlayList.h"
#include "engine/media/SoundManager.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/media/FakeAudioEngine.h"
#include "tests/objects/KindsTestSupport.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using kindstest::LoadKind;
using scenetest::EventAt;
using scenetest::RecordingListener;

// A 10 x 10 thumb opaque inside a transparent margin of 2 pixels.
uint32_t Thumb(int x, int y) {
    return x >= 2 && x < 8 && y >= 2 && y < 8 ? 0xFFFFFFFFu : 0x00000000u;
}

// Anchor (100, 50), travel 100: the thumb of value v sits at (100 + 100 v, 50),
// or (100, 50 + 100 v) for a vertical slider.
std::string SliderXml(const std::string& extra) {
    // A length of 100 is added only when extra names none, so a test can set its own, e.g.
    // length="0".
    const std::string length = extra.find("length=") == std::string::npos ? "length=\"100\" " : "";
    return "<o id=\"s\" x=\"100\" y=\"50\" " + length +
           "slider=\"track\" thumb=\"thumb\" slide_sound=\"slide\" " + extra + "/>";
}

class SliderObjectTest : public ::testing::Test {
protected:
    SliderObjectTest() {
        mAssets.Png("pics/thumb.png", 10, 10, Thumb);
        mAssets.SolidPng("pics/track.png", 100, 4, 0xFF808080u);
    }

    template <typename Kind> std::unique_ptr<Kind> Make(const std::string& extra = "") {
        auto slider = LoadKind<Kind>(SliderXml(extra), "pics/");
        // Graphics are loaded here because hit tests read the thumb's and track's pixels.
        slider->LoadGraphics();
        slider->SetObjectListener(&mListener);
        return slider;
    }

    // Counts the "clicked s" calls, then clears the listener so the next count starts fresh.
    int Clicks() {
        int count = 0;
        for (const std::string& call : mListener.calls) {
            count += call == "clicked s" ? 1 : 0;
        }
        mListener.Clear();
        return count;
    }

    static bool Press(TObject& object, int x, int y, int buttons = 1) {
        TObjectMouseEvent event = EventAt(x, y);
        // A left press uses buttons 1, and a test passes 2 for the right button.
        event.buttons = buttons;
        return object.OnMouseDown(&event);
    }
    static void Move(TObject& object, int x, int y) {
        TObjectMouseEvent event = EventAt(x, y);
        // Moves carry no held button, which shows that following does not depend on one.
        event.buttons = 0;
        bool handled = false;
        object.OnMouseMove(&event, &handled);
    }

    korvtest::SoftwareCanvas mCanvas;
    korvtest::FixtureAssets mAssets;
    RecordingListener mListener;
};

TEST_F(SliderObjectTest, LoadsItsVocabularyAndPlacesTheThumbByValue) {
    auto slider = Make<TSliderObject>("def_val=\"0.5\" val=\"0.25\"");
    EXPECT_EQ(slider->mTrack.mImageName, "pics/track");
    EXPECT_EQ(slider->mThumb.mImageName, "pics/thumb");
    EXPECT_EQ(slider->mSlideSound, "slide");
    EXPECT_FLOAT_EQ(slider->GetValue(), 0.25f);
    // Value 0.25 puts the thumb at 100 + 100 x 0.25 = 125 on x, while the track stays on the
    // anchor.
    EXPECT_FLOAT_EQ(slider->mThumb.GetX(), 125.0f);
    EXPECT_FLOAT_EQ(slider->mThumb.GetY(), 50.0f);
    EXPECT_FLOAT_EQ(slider->mTrack.GetX(), 100.0f);
    EXPECT_TRUE(slider->IsMovable());

    // Reset goes back to def_val 0.5, which puts the thumb at 150.
    slider->Reset();
    EXPECT_FLOAT_EQ(slider->GetValue(), 0.5f);
    EXPECT_FLOAT_EQ(slider->mThumb.GetX(), 150.0f);

    // Out of range, NaN: ignored, the value and the thumb stay.
    for (float bad : {1.5f, -0.01f, std::nanf("")}) {
        slider->SetValue(bad);
        EXPECT_FLOAT_EQ(slider->GetValue(), 0.5f);
        EXPECT_FLOAT_EQ(slider->mThumb.GetX(), 150.0f);
    }

    // A start value out of range leaves 0 and the thumb on the anchor.
    auto outside = Make<TSliderObject>("val=\"1.5\" horiz=\"0\"");
    EXPECT_FLOAT_EQ(outside->GetValue(), 0.0f);
    EXPECT_FLOAT_EQ(outside->mThumb.GetX(), 100.0f);
    EXPECT_FLOAT_EQ(outside->mThumb.GetY(), 50.0f);
    outside->SetValue(0.3f);
    // Vertically the thumb moves on y: 50 + 100 x 0.3 = 80.
    EXPECT_FLOAT_EQ(outside->mThumb.GetY(), 80.0f);
}

TEST_F(SliderObjectTest, ThePointerGivesZeroTheFractionOrOne) {
    struct Case {
        int pointer;
        float value;
        float thumb;
    };
    // Pointers before the anchor give 0 and past 100 + 100 = 200 give 1. Between them the value is
    // (p - 100) / 100, so 137 gives 0.37.
    const Case cases[] = {
        {60, 0.0f, 100.0f},  {99, 0.0f, 100.0f},  {100, 0.0f, 100.0f}, {137, 0.37f, 137.0f},
        {200, 1.0f, 200.0f}, {201, 1.0f, 200.0f}, {900, 1.0f, 200.0f},
    };
    for (bool horizontal : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.pointer) + (horizontal ? " h" : " v"));
            auto slider = Make<TSliderObject>(horizontal ? "" : "horiz=\"0\"");
            // Picked up 2 units off the thumb's centre: the offset is kept.
            ASSERT_TRUE(horizontal ? Press(*slider, 102, 50) : Press(*slider, 100, 52));
            ASSERT_TRUE(slider->IsDragging());
            // The grab offset is the pointer minus the thumb along the axis: 102 - 100 = 2.
            EXPECT_EQ(slider->mGrabOffset, 2);
            // The vertical anchor lies 50 units higher up the axis.
            const int shift = horizontal ? 0 : -50;
            if (horizontal) {
                // Adding the offset back lands the thumb exactly on the case's pointer.
                Move(*slider, c.pointer + 2, 0);
            } else {
                // For pointer 137 the move is at y 137 - 50 + 2 = 89. Less the offset that is 87,
                // so the value is (87 - 50) / 100 = 0.37 and the thumb is at 87.
                Move(*slider, 0, c.pointer + shift + 2);
            }
            EXPECT_NEAR(slider->GetValue(), c.value, 1e-6f);
            EXPECT_FLOAT_EQ(horizontal ? slider->mThumb.GetX() : slider->mThumb.GetY(),
                            c.thumb + static_cast<float>(shift));
            EXPECT_FLOAT_EQ(horizontal ? slider->mThumb.GetY() : slider->mThumb.GetX(),
                            horizontal ? 50.0f : 100.0f);
        }
    }
}

TEST_F(SliderObjectTest, PlainSliderFollowsUntilTheNextLeftPress) {
    auto slider = Make<TSliderObject>("val=\"0.25\"");
    EXPECT_FALSE(Press(*slider, 125, 46)); // a transparent pixel of the thumb, off the track
    EXPECT_FALSE(slider->IsDragging());
    EXPECT_TRUE(Press(*slider, 125, 50));
    EXPECT_TRUE(slider->IsDragging());
    EXPECT_EQ(Clicks(), 1);
    Move(*slider, 160, 300); // no button held: still follows
    // 160 gives (160 - 100) / 100 = 0.6. The y of 300 plays no part.
    EXPECT_FLOAT_EQ(slider->GetValue(), 0.6f);
    EXPECT_TRUE(Press(*slider, 70, 50, 2)); // the right button: on the track, counted, held on
    EXPECT_TRUE(slider->IsDragging());
    EXPECT_EQ(Clicks(), 1);
    EXPECT_TRUE(Press(*slider, 160, 50)); // a second press on the thumb drops it
    EXPECT_FALSE(slider->IsDragging());
    EXPECT_EQ(Clicks(), 1);
    Move(*slider, 190, 50);
    // Once dropped, moves no longer change the value.
    EXPECT_FLOAT_EQ(slider->GetValue(), 0.6f);
    TObjectMouseEvent far = EventAt(500, 500);
    // A plain slider does not handle a release far off the object.
    EXPECT_FALSE(slider->OnMouseUp(&far));

    // Locked: the press still hits (and counts) but does not pick up.
    slider->Lock();
    EXPECT_TRUE(Press(*slider, 160, 50));
    EXPECT_FALSE(slider->IsDragging());
    EXPECT_EQ(Clicks(), 1);
    // Locking does not stop a drag already running.
    slider->Unlock();
    ASSERT_TRUE(Press(*slider, 160, 50));
    slider->Lock();
    Move(*slider, 120, 50);
    // 120 gives 0.2 although the slider is locked.
    EXPECT_FLOAT_EQ(slider->GetValue(), 0.2f);
    slider->Reset(); // nothing while held
    EXPECT_FLOAT_EQ(slider->GetValue(), 0.2f);
    mListener.Clear();

    // Hidden: nothing is hit, nothing counted, nothing picked up.
    auto hidden = Make<TSliderObject>("val=\"0.25\" visible=\"0\"");
    EXPECT_FALSE(Press(*hidden, 125, 50));
    EXPECT_FALSE(hidden->IsDragging());
    EXPECT_EQ(Clicks(), 0);
}

TEST_F(SliderObjectTest, DragSliderFollowsOnlyWhileHeldAndTheReleaseCounts) {
    auto slider = Make<TDragSliderObject>("val=\"0.25\"");
    TObjectMouseEvent release = EventAt(300, 300);
    EXPECT_FALSE(slider->OnMouseUp(&release)); // not held: nothing
    EXPECT_TRUE(Press(*slider, 125, 50));
    EXPECT_EQ(Clicks(), 1);
    Move(*slider, 140, 50);
    // A move alone does nothing on a drag slider; only OnMouseDrag follows the pointer.
    EXPECT_FLOAT_EQ(slider->GetValue(), 0.25f);
    TObjectMouseEvent drag = EventAt(140, 50);
    EXPECT_TRUE(slider->OnMouseDrag(&drag)); // the pointer is on the track
    EXPECT_FLOAT_EQ(slider->GetValue(), 0.4f);
    TObjectMouseEvent up = EventAt(140, 50);
    EXPECT_TRUE(slider->OnMouseUp(&up));
    EXPECT_FALSE(slider->IsDragging());
    EXPECT_EQ(Clicks(), 1); // the release over the object counts as a click
    // Once released, drags are no longer handled.
    EXPECT_FALSE(slider->OnMouseDrag(&drag));
}

TEST_F(SliderObjectTest, ZeroLengthKeepsTheValueAtZero) {
    auto slider = Make<TDragSliderObject>("length=\"0\"");
    ASSERT_TRUE(Press(*slider, 100, 50));
    // With zero travel every pointer, before, on or after the anchor, leaves the value at 0.
    for (int x : {100, 99, 150}) {
        TObjectMouseEvent drag = EventAt(x, 50);
        slider->OnMouseDrag(&drag);
        EXPECT_EQ(slider->GetValue(), 0.0f);
        EXPECT_FLOAT_EQ(slider->mThumb.GetX(), 100.0f);
    }
}

TEST_F(SliderObjectTest, SpringedSliderGlidesBackToItsDefault) {
    auto slider = Make<TSpringedObject>("val=\"0.25\" def_val=\"0.5\" time=\"-1\"");
    ASSERT_TRUE(Press(*slider, 125, 50));
    TObjectMouseEvent drag = EventAt(175, 50);
    slider->OnMouseDrag(&drag);
    EXPECT_TRUE(slider->OnMouseUp(&drag));
    EXPECT_FALSE(slider->IsDragging());
    // The release at 175 leaves 0.75. With time -1 the glide to 0.5 takes one second, so half a
    // second gives 0.625 and the thumb lands on a whole 162.
    slider->Update(0.5f);
    EXPECT_FLOAT_EQ(slider->GetValue(), 0.625f);
    EXPECT_FLOAT_EQ(slider->mThumb.GetX(), 162.0f);
    // Past the glide's end the value rests on the default and the spring is done.
    slider->Update(0.6f);
    EXPECT_FLOAT_EQ(slider->GetValue(), 0.5f);
    EXPECT_TRUE(slider->mSpring.IsDone());

    // A release without a drag still glides; a zero time ends on the next update.
    auto quick = Make<TSpringedObject>("val=\"0.25\" def_val=\"1\" time=\"0\"");
    TObjectMouseEvent up = EventAt(500, 500);
    // The release is off the object, so it returns false, yet the glide starts.
    EXPECT_FALSE(quick->OnMouseUp(&up));
    EXPECT_TRUE(quick->mSpring.mRunning);
    quick->Update(0.01f);
    EXPECT_FLOAT_EQ(quick->GetValue(), 1.0f);
    // At the default already: done at once.
    EXPECT_FALSE(quick->OnMouseUp(&up));
    EXPECT_FALSE(quick->mSpring.mRunning);
    EXPECT_TRUE(quick->mSpring.IsDone());
}

TEST_F(SliderObjectTest, TheSlideSoundStartsAgainWhenItIsNotPlaying) {
    korvtest::FakeAudioEngine engine;
    // The sound manager runs on the fake engine so its play log records every start. It is
    // destroyed at the end of the test.
    TSoundManager* manager = TSoundManager::CreateWith(&engine, false);
    TiXmlDocument doc;
    doc.Parse("<s><sound id=\"slide\" name=\"slide\"/></s>");
    // Registers the sound "slide" that slide_sound names.
    manager->AddSoundPlayList("sound", doc.RootElement(), "sound", true, 0);
    auto slider = Make<TSliderObject>("val=\"0.25\"");
    Move(*slider, 130, 50); // not held: silent
    EXPECT_TRUE(engine.mPlayLog.empty());
    ASSERT_TRUE(Press(*slider, 125, 50));
    Move(*slider, 130, 50);
    Move(*slider, 140, 50);
    // Two moves while held start the sound only once, because it is still playing at the second.
    EXPECT_EQ(engine.mPlayLog.size(), 1u);
    // Ending the playing source lets the next move start the sound again.
    engine.EndSource(engine.SourceOf(GetAssetsRoot() + "slide.ogg"));
    Move(*slider, 150, 50);
    EXPECT_EQ(engine.mPlayLog.size(), 2u);
    TSoundManager::Destroy();
}

TEST_F(SliderObjectTest, StateKeepsTheValueInThousandths) {
    // 0.1237 is kept as 123 thousandths, the remainder dropped.
    auto slider = Make<TSliderObject>("val=\"0.1237\"");
    TBaseBuffer own;
    slider->SaveState(own);
    TBaseBuffer base;
    slider->TObject::SaveState(base);
    std::vector<uint8_t> expected = base.Bytes();
    for (uint8_t b : {0x7B, 0x00, 0x00, 0x00}) { // 123
        expected.push_back(b);
    }
    EXPECT_EQ(own.Bytes(), expected);

    auto loaded = Make<TSliderObject>();
    loaded->LoadState(own);
    EXPECT_FLOAT_EQ(loaded->GetValue(), 0.123f);
    // 0.123 puts the thumb at 100 + 12.3, held as the whole 112.
    EXPECT_FLOAT_EQ(loaded->mThumb.GetX(), 112.0f);
    EXPECT_TRUE(own.IsAtEnd());

    // A stored value out of range is ignored.
    TBaseBuffer bad;
    slider->TObject::SaveState(bad);
    bad.WriteInt(1500);
    loaded->LoadState(bad);
    EXPECT_FLOAT_EQ(loaded->GetValue(), 0.123f);
}

TEST_F(SliderObjectTest, SpringedStateAddsTheGlide) {
    auto slider = Make<TSpringedObject>("val=\"0.25\" def_val=\"0.75\" time=\"2\"");
    TObjectMouseEvent up = EventAt(500, 500);
    slider->OnMouseUp(&up);
    // A quarter of the two-second glide from 0.25 to 0.75.
    slider->Update(0.5f); // 0.375
    TBaseBuffer own;
    slider->SaveState(own);
    TBaseBuffer base;
    slider->TObject::SaveState(base);
    std::vector<uint8_t> expected = base.Bytes();
    const std::vector<uint8_t> tail = {
        0x77, 0x01, 0x00, 0x00, // value 375
        0x77, 0x01, 0x00, 0x00, // current 375
        0xFA, 0x00, 0x00, 0x00, // start 250
        0xEE, 0x02, 0x00, 0x00, // end 750
        0xD0, 0x07, 0x00, 0x00, // duration 2000
        0xF4, 0x01, 0x00, 0x00, // elapsed 500
        0x00, 0x01, 0x00, 0x01, // done, running, paused, done at once
    };
    expected.insert(expected.end(), tail.begin(), tail.end());
    EXPECT_EQ(own.Bytes(), expected);

    auto loaded = Make<TSpringedObject>("def_val=\"0.75\"");
    loaded->LoadState(own);
    EXPECT_TRUE(own.IsAtEnd());
    EXPECT_FLOAT_EQ(loaded->GetValue(), 0.375f);
    // The loaded spring resumes with 1.5 s of its 2 s left, so this update ends exactly on 0.75.
    loaded->Update(1.5f);
    EXPECT_FLOAT_EQ(loaded->GetValue(), 0.75f);
}

} // namespace
