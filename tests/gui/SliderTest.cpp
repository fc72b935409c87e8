#include "engine/gui/Slider.h"
#include "engine/gui/UIImageRecords.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/gui/WidgetTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

class RecordingSliderListener final : public TBaseSliderListener {
public:
    void OnSliderChanged(int32_t id, float value, TBaseSlider*) override {
        mLog.push_back("changed " + std::to_string(id) + " " + Format(value));
    }
    void OnSliderReleased(int32_t id, float value, TBaseSlider*) override {
        mLog.push_back("released " + std::to_string(id) + " " + Format(value));
    }
    static std::string Format(float v) {
        char text[32];
        std::snprintf(text, sizeof text, "%.3f", static_cast<double>(v));
        return text;
    }
    std::vector<std::string> mLog;
};

// A slider 200 wide with margin 10 (usable width 180), no images needed.
struct SliderRig {
    SliderRig() {
        slider.mId = 3;
        slider.mWidth = 200;
        slider.mHeight = 20;
        slider.mMargin = 10;
        slider.mThumbWidth = 20;
        slider.mSliderListener = &listener;
    }
    void Press(int32_t x) {
        TMyMouseEvent e;
        e.x = x;
        slider.OnMouseDown(&e);
    }
    void Drag(int32_t x) {
        TMyMouseEvent e;
        e.x = x;
        slider.OnMouseDrag(&e);
    }
    void Release(int32_t x) {
        TMyMouseEvent e;
        e.x = x;
        slider.OnMouseUp(&e);
    }
    // The pointer leaves the slider, as the window manager tells it.
    void Leave() {
        slider.mHover = false;
        slider.OnMouseLeave();
    }
    TBaseSlider slider{nullptr};
    RecordingSliderListener listener;
};

} // namespace

TEST(Slider, ValueMapping) {
    struct Case {
        float min, max, position, value;
    };
    const Case cases[] = {{0.0f, 0.0f, 0.3f, 0.3f},
                          {5.0f, 60.0f, 0.5f, 32.5f},
                          {5.0f, 60.0f, 0.0f, 5.0f},
                          {10.0f, 0.0f, 0.25f, 7.5f},
                          {2.0f, 2.0f, 0.75f, 0.75f}};
    TBaseSlider slider(nullptr);
    for (const Case& c : cases) {
        slider.mMin = c.min;
        slider.mMax = c.max;
        slider.SetNormalizedValue(c.position);
        EXPECT_FLOAT_EQ(slider.GetValue(), c.value)
            << c.min << ".." << c.max << " at " << c.position;
    }
    slider.SetNormalizedValue(1.5f);
    EXPECT_FLOAT_EQ(slider.GetPosition(), 1.0f);
    slider.SetNormalizedValue(-0.5f);
    EXPECT_FLOAT_EQ(slider.GetPosition(), 0.0f);
}

TEST(Slider, PressOffTheThumbJumpsAndTheReleaseReportsTwice) {
    SliderRig rig;
    rig.Press(100);
    EXPECT_FLOAT_EQ(rig.slider.GetPosition(), 0.5f);
    EXPECT_FALSE(rig.slider.IsDragging());
    EXPECT_TRUE(rig.listener.mLog.empty());
    rig.Release(100);
    EXPECT_EQ(rig.listener.mLog, (std::vector<std::string>{"changed 3 0.500", "released 3 0.500"}));
}

TEST(Slider, DraggingReportsChangesAndClampsAtTheEnds) {
    SliderRig rig;
    rig.slider.SetNormalizedValue(0.5f);
    rig.Press(105); // within half a thumb of the centre at 100: dragging, no jump
    EXPECT_TRUE(rig.slider.IsDragging());
    EXPECT_FLOAT_EQ(rig.slider.GetPosition(), 0.5f);
    rig.Drag(100); // no change: no report
    rig.Drag(190);
    rig.Drag(250); // past the end: clamped, nothing more
    rig.Drag(300);
    rig.Drag(-50);
    rig.Drag(-80);
    rig.Release(-80);
    EXPECT_EQ(rig.listener.mLog, (std::vector<std::string>{"changed 3 1.000", "changed 3 0.000",
                                                           "changed 3 0.000", "released 3 0.000"}));
    EXPECT_FALSE(rig.slider.IsDragging());
}

// A press let go off the slider, under the focus pause's box (whose leave
// comes first) or taken back by the window manager reports nothing: a jump
// of the thumb no drag reported is undone, and a drag's reported place stays.
TEST(Slider, APressLetGoOffItOrTakenBackReportsNothing) {
    struct Case {
        const char* name;
        int32_t press;
        int32_t drag; // 0: no drag
        bool pressLost;
        float position;
    };
    const Case cases[] = {
        // The thumb stands at 0.25, its centre at x 55.
        {"a jump let go off it", 154, 0, false, 0.25f},
        {"a jump taken back", 154, 0, true, 0.25f},
        {"a jump dragged, then let go off it", 154, 46, false, 0.2f},
        {"a drag of the thumb let go off it", 55, 154, false, 0.8f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SliderRig rig;
        rig.slider.SetNormalizedValue(0.25f);
        rig.Press(c.press);
        if (c.drag != 0) {
            rig.Drag(c.drag);
            rig.listener.mLog.clear();
        }
        if (c.pressLost) {
            rig.slider.OnPressLost();
        } else {
            rig.Leave();
            rig.Release(c.press);
        }
        EXPECT_TRUE(rig.listener.mLog.empty());
        EXPECT_FLOAT_EQ(rig.slider.GetPosition(), c.position);
        EXPECT_FALSE(rig.slider.IsDragging());
        // The next click reports as ever.
        rig.Press(100);
        rig.Release(100);
        EXPECT_EQ(rig.listener.mLog,
                  (std::vector<std::string>{"changed 3 0.500", "released 3 0.500"}));
    }
}

TEST(Slider, ATrackNoWiderThanItsMarginsIgnoresThePointer) {
    korvtest::LogCapture log;
    SliderRig rig;
    rig.slider.mWidth = 20; // usable width 0
    rig.slider.mThumbWidth = 0;
    rig.slider.SetNormalizedValue(0.25f);
    rig.Press(15);
    rig.Drag(18);
    rig.Drag(2);
    EXPECT_FLOAT_EQ(rig.slider.GetPosition(), 0.25f);
    EXPECT_TRUE(std::isfinite(rig.slider.GetValue()));
    rig.Release(2);
    EXPECT_EQ(rig.listener.mLog, (std::vector<std::string>{"changed 3 0.250", "released 3 0.250"}));
    int lines = 0;
    for (const std::string& line : log.Lines()) {
        lines += line.find("not wider than its margins") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(lines, 1);
}

TEST(Slider, BuiltFromARecordAndDrawnWithTheThumbCentred) {
    korvtest::SoftwareCanvas canvas(260, 40);
    korvtest::FixtureAssets assets;
    assets.SolidPng("textures/track.png", 200, 10, 0xFF0000FFu);
    assets.SolidPng("textures/thumb.png", 40, 30, 0xFFFF0000u);
    auto holder = korvtest::ParseLayout(R"(<l>
      <object name="vol" type="slider" id="4" x="30" y="5" image="textures/track" tumb="textures/thumb"
              xoffset="10" yoffset="3" ytumboffset="1" tumbw="20" tumbh="12" value="1.5"/>
    </l>)");
    TBaseSlider slider(nullptr);
    slider.ApplyDescription(dynamic_cast<TUIBaseSlider*>(holder->FindObject("vol")));
    EXPECT_EQ(slider.mId, 4);
    EXPECT_EQ(slider.mX, 30);
    EXPECT_EQ(slider.mWidth, 200);
    EXPECT_EQ(slider.mHeight, 10);
    EXPECT_FLOAT_EQ(slider.GetPosition(), 1.5f); // the record's value is not clamped
    EXPECT_EQ(slider.GetThumbImageWidth(), 20);

    slider.SetNormalizedValue(0.0f);
    canvas.Clear(0xFF000000u);
    slider.DrawSelf();
    // Thumb centred on the track's left end: its left edge is 10 left of the margin.
    EXPECT_EQ(canvas.At(30 + 10 - 10, 6), 0xFFFF0000u);
    EXPECT_EQ(canvas.At(30 + 10 - 11, 6), 0xFF000000u);
    EXPECT_EQ(canvas.At(30 + 10 + 9, 6), 0xFFFF0000u);
    EXPECT_EQ(canvas.At(30 + 10 + 10, 9), 0xFF0000FFu); // the track beyond the thumb
    EXPECT_EQ(canvas.At(30 + 10, 6 + 12), 0xFF000000u); // only 12 rows of the thumb image
}
