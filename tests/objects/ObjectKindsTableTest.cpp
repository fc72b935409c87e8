/*
 * Checks RegisterObjectKinds against a table of names and the type codes their objects report.
 * Several names share a code, and several report 0. The tests also check that lookup is exact in
 * case and spacing, that time attributes which are not finite numbers keep their defaults and log
 * one line, and that the listed kinds save only the plain object record and restore it.
 */
#include "engine/core/BaseBuffer.h"
#include "engine/objects/ButtonSequenceControlObject.h"
#include "engine/objects/ChangeOnActivateObject.h"
#include "engine/objects/ChangeOnClickObject.h"
#include "engine/objects/ConjunctWeightObject.h"
#include "engine/objects/LightCheckButtonObject.h"
#include "engine/objects/ObjectKinds.h"
#include "engine/scene/Object.h"
#include "engine/scene/ObjectFactory.h"

#include "tests/scene/SceneTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include <string>

namespace {

// One registered name and the code that both GetType and FindKind are expected to give for it.
struct KindCase {
    const char* name;
    int code;
};

// Every name this layer registers, with the code its objects answer.
const KindCase kKinds[] = {
    {"video", 10},
    {"finish_video_wrapper", 78},
    {"ghost", 22},
    {"infrared", 23},
    // Self-running and time-driven kinds.
    {"moving_clock_arrow", 30},
    {"light_obj", 58},
    {"fading_video", 58},
    {"focuser", 60},
    {"shutter_object", 34},
    {"uv_obj", 57},
    {"uvspin_obj", 59},
    {"timer", 0},
    {"doublescorecounter", 69},
    {"seq_show", 0},
    {"cadritemsobj", 19},
    {"delay_loops_sound", 62},
    {"blending_obj", 63},
    {"trajectorymovercadr2", 0},
    {"text_obj", 68},
    {"textinfo", 49},
    {"textinfoswitch", 50},
    {"finder_mover", 0},
    {"note_collection", 65},
    {"note_collection_item", 66},
    {"collection_item", 64},
    {"map_obj", 53},
    {"tag_object", 38},
    {"transp", 40},
    {"me_group", 55},
    {"mouse_enter", 84},
    {"shape", 45},
    {"change_on_click", 70},
    {"change_on_clickp", 71},
    {"bring_to_top", 41},
    {"group", 42},
    {"fgroup", 42},
    {"animfile", 39},
    {"change_on_activate", 76},
    {"change_on_activatep", 77},
    {"conjunct_weight", 79},
    {"conjunct_weightp", 80},
    {"light_checkbutton", 27},
    {"light_checkbutton2", 28},
    {"button_seq_control", 17},
    // Puzzle controls.
    {"slider", 35},
    {"dragslider", 36},
    {"springedobj", 37},
    {"clockarrow", 20},
    {"limitedarrow", 29},
    {"spinner", 72},
    {"spinner_seq", 73},
    {"slide_rotator", 43},
    {"case_lock", 44},
    {"click_button", 75},
    {"spinner_echo", 74},
    {"balance_object", 15},
    // Motion kinds.
    {"mover", 0},
    {"target", 85},
    {"arc_mover", 13},
    {"rotator", 46},
    {"udflex", 25},
    {"asterix", 14},
    {"gun_ball", 0},
    {"anim", 11},
    {"animlinemover", 12},
    {"ball_shooter_object", 16},
    // Scales, multi-tool, clock, counter and places.
    {"weight_part", 82},
    {"weight_system", 83},
    {"multytool", 0},
    {"clock", 21},
    {"counter", 48},
    {"places_object", 33},
    {"places_handle_object", 32},
    {"places_handle_object2", 32},
    {"placesitems_object", 33},
    {"placesitems_handle_object", 32},
    {"placesitems_handle_object2", 32},
};

// For each name, Create and the static FindKind must agree on the code. Changing the first
// letter's case or adding a space before or after the name must find nothing.
TEST(ObjectKindsTable, EveryNameBuildsItsKindAndVariantsBuildNothing) {
    TBaseObjectFactory factory;
    RegisterObjectKinds(factory);
    for (const KindCase& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        const std::string name = kind.name;
        std::unique_ptr<TObject> object = factory.Create(name);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->GetType(), kind.code);
        const TObjectKindInfo* info = TBaseObjectFactory::FindKind(name);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->code, kind.code);

        std::string upper = name;
        // This arithmetic works only because every name in kKinds starts with a lowercase letter.
        upper[0] = static_cast<char>(upper[0] - 'a' + 'A');
        EXPECT_EQ(factory.Create(upper), nullptr);
        EXPECT_EQ(factory.Create(name + " "), nullptr);
        EXPECT_EQ(factory.Create(" " + name), nullptr);
    }
    // The counts must match, so each newly registered name also has to be added to kKinds.
    EXPECT_EQ(factory.RegisteredNames().size(), std::size(kKinds));
}

// A time that is no number would run a fade or a glide for ever: the default stays.
TEST(ObjectKindsTable, TimesThatAreNoNumberKeepTheirDefaults) {
    struct TimeCase {
        const char* xml;
        float expected;
        std::function<float(TObject&)> read;
    };
    // Each case is paired by index with the object pushed below. If the two orders drift apart,
    // the dynamic_cast to a reference throws std::bad_cast. The value "1e39" is beyond float
    // range, so it is rejected like inf.
    const TimeCase cases[] = {
        {"<o morphing_time=\"nan\"/>", 0.2f,
         [](TObject& o) { return dynamic_cast<TChangeOnClickObject&>(o).mMorphingTime; }},
        {"<o alpha_time=\"inf\"/>", 0.1f,
         [](TObject& o) { return dynamic_cast<TChangeOnActivateObject&>(o).mAlphaTime; }},
        {"<o mov_time=\"1e39\"/>", 0.2f,
         [](TObject& o) { return dynamic_cast<TConjunctWeightObject&>(o).mMoveTime; }},
        {"<o unpushtime=\"-inf\"/>", 0.0f,
         [](TObject& o) { return dynamic_cast<TLightCheckButtonObject&>(o).mUnpushTime; }},
        {"<o unlock_time=\"nan\"/>", 0.5f,
         [](TObject& o) { return dynamic_cast<TButtonSequenceControlObject&>(o).mUnlockTime; }},
    };
    std::vector<std::unique_ptr<TObject>> objects;
    objects.push_back(std::make_unique<TChangeOnClickObject>());
    objects.push_back(std::make_unique<TChangeOnActivateObject>());
    objects.push_back(std::make_unique<TConjunctWeightObject>());
    objects.push_back(std::make_unique<TLightCheckButtonObject>());
    objects.push_back(std::make_unique<TButtonSequenceControlObject>());
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].xml);
        korvtest::LogCapture log;
        // One log line is expected for each rejected time.
        scenetest::LoadObject(*objects[i], cases[i].xml);
        EXPECT_FLOAT_EQ(cases[i].read(*objects[i]), cases[i].expected);
        EXPECT_EQ(log.Lines().size(), 1u);
    }
}

// The kinds of this layer that store nothing beyond the object record.
TEST(ObjectKindsTable, KindsWithoutOwnStateSaveThePlainRecord) {
    TBaseObjectFactory factory;
    RegisterObjectKinds(factory);
    const char* const plain[] = {"transp",
                                 "me_group",
                                 "mouse_enter",
                                 "shape",
                                 "change_on_clickp",
                                 "bring_to_top",
                                 "group",
                                 "fgroup",
                                 "animfile",
                                 "change_on_activate",
                                 "change_on_activatep",
                                 "conjunct_weight",
                                 "conjunct_weightp",
                                 "light_checkbutton",
                                 "light_checkbutton2",
                                 "button_seq_control",
                                 "spinner_seq",
                                 "case_lock",
                                 "click_button",
                                 "spinner_echo",
                                 "weight_part",
                                 "weight_system",
                                 "clock",
                                 "trajectorymovercadr2",
                                 "places_handle_object",
                                 "places_handle_object2",
                                 "placesitems_handle_object",
                                 "placesitems_handle_object2"};
    // Each plain kind gets a name, a click count and hidden visibility. Its save must equal the
    // base record byte for byte, and a fresh instance must restore those values and read the
    // buffer to its end.
    for (const char* name : plain) {
        SCOPED_TRACE(name);
        std::unique_ptr<TObject> object = factory.Create(name);
        ASSERT_NE(object, nullptr);
        object->mName = "saved";
        object->mClicks = 3;
        object->mVisible = false;
        TBaseBuffer own;
        object->SaveState(own);
        TBaseBuffer base;
        object->TObject::SaveState(base);
        EXPECT_EQ(own.Bytes(), base.Bytes());
        std::unique_ptr<TObject> loaded = factory.Create(name);
        loaded->LoadState(own);
        EXPECT_EQ(loaded->mClicks, 3);
        EXPECT_FALSE(loaded->mVisible);
        EXPECT_TRUE(own.IsAtEnd());
    }
}

} // namespace
