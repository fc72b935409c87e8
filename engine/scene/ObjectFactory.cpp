/*
 * Holds the fixed table of object kinds and the creators registered against it. Each kind pairs a
 * type name with a code and a movable flag. Register admits only names found in that table, and
 * Create turns a name into an object through the registered creators. RegisterSceneObjectKinds
 * fills in the scene layer's twelve kinds, and this must happen before Create is asked for any of
 * them.
 */
#include "engine/scene/ObjectFactory.h"

#include "engine/core/Logger.h"
#include "engine/scene/CadrObject.h"
#include "engine/scene/CloudsObject.h"
#include "engine/scene/DialogObject.h"
#include "engine/scene/DoubleScoreObject.h"
#include "engine/scene/HiddenObject.h"
#include "engine/scene/LabyrinthObject.h"
#include "engine/scene/MorphingObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/ParticleObject.h"
#include "engine/scene/SoundObject.h"
#include "engine/scene/SwitcherObject.h"

const std::vector<TObjectKindInfo>& TBaseObjectFactory::Kinds() {
    // The table is built once on first call and returned by reference, so the pointers FindKind
    // returns stay valid for the whole run. Several names share one code, for example the four
    // place-handle names under 32 and eight names under 0.
    static const std::vector<TObjectKindInfo> kinds = {
        {"cloud", 0, false},
        {"finder_mover", 0, true},
        {"gun_ball", 0, false},
        {"mover", 0, true},
        {"multytool", 0, false},
        {"seq_show", 0, false},
        {"timer", 0, false},
        {"trajectorymovercadr2", 0, false},
        {"hidden", 1, false},
        {"switcher", 2, false},
        {"video", 10, false},
        {"anim", 11, false},
        {"animlinemover", 12, true},
        {"arc_mover", 13, true},
        {"asterix", 14, false},
        {"balance_object", 15, false},
        {"ball_shooter_object", 16, false},
        {"button_seq_control", 17, false},
        {"cadrobj", 18, false},
        {"cadritemsobj", 19, false},
        {"clockarrow", 20, true},
        {"clock", 21, false},
        {"ghost", 22, false},
        {"infrared", 23, false},
        {"udflex", 25, true},
        {"labyrinth_object", 26, false},
        {"light_checkbutton", 27, false},
        {"light_checkbutton2", 28, false},
        {"limitedarrow", 29, true},
        {"moving_clock_arrow", 30, true},
        {"places_handle_object", 32, false},
        {"places_handle_object2", 32, false},
        {"placesitems_handle_object", 32, false},
        {"placesitems_handle_object2", 32, false},
        {"places_object", 33, true},
        {"placesitems_object", 33, true},
        {"shutter_object", 34, true},
        {"slider", 35, true},
        {"dragslider", 36, true},
        {"springedobj", 37, true},
        {"tag_object", 38, false},
        {"animfile", 39, false},
        {"transp", 40, false},
        {"bring_to_top", 41, false},
        {"group", 42, false},
        {"fgroup", 42, false},
        {"slide_rotator", 43, false},
        {"case_lock", 44, false},
        {"shape", 45, false},
        {"rotator", 46, false},
        {"particle", 47, false},
        {"counter", 48, false},
        {"textinfo", 49, false},
        {"textinfoswitch", 50, false},
        {"morph_obj", 51, false},
        {"double_morph_obj", 51, false},
        {"morph_obj2", 52, false},
        {"map_obj", 53, false},
        {"sound_obj", 54, false},
        {"me_group", 55, false},
        {"dialog_obj", 56, false},
        {"uv_obj", 57, false},
        {"light_obj", 58, false},
        {"fading_video", 58, false},
        {"uvspin_obj", 59, false},
        {"focuser", 60, false},
        {"delay_loops_sound", 62, false},
        {"blending_obj", 63, false},
        {"collection_item", 64, false},
        {"note_collection", 65, false},
        {"note_collection_item", 66, false},
        {"doublescore", 67, false},
        {"text_obj", 68, false},
        {"doublescorecounter", 69, false},
        {"change_on_click", 70, false},
        {"change_on_clickp", 71, false},
        {"spinner", 72, false},
        {"spinner_seq", 73, false},
        {"spinner_echo", 74, false},
        {"click_button", 75, false},
        {"change_on_activate", 76, false},
        {"change_on_activatep", 77, false},
        {"finish_video_wrapper", 78, false},
        {"conjunct_weight", 79, false},
        {"conjunct_weightp", 80, false},
        {"weight_part", 82, false},
        {"weight_system", 83, false},
        {"mouse_enter", 84, false},
        {"target", 85, true},
    };
    return kinds;
}

const TObjectKindInfo* TBaseObjectFactory::FindKind(const std::string& name) {
    // A linear search with exact comparison; the first entry with the name wins, and a missing
    // name gives null.
    for (const auto& kind : Kinds()) {
        if (name == kind.name) {
            return &kind;
        }
    }
    return nullptr;
}

bool TBaseObjectFactory::Register(const std::string& name, Creator creator) {
    // Only table membership is checked here; any other refusal comes from mCreators.Register,
    // whose answer is passed back.
    if (FindKind(name) == nullptr) {
        LogLine("Object type %s is not a known kind", name.c_str());
        return false;
    }
    return mCreators.Register(name, std::move(creator));
}

std::unique_ptr<TObject> TBaseObjectFactory::Create(const std::string& name,
                                                    const std::string& place) const {
    // An empty name never reaches the creator table and always yields a plain TObject.
    if (name.empty()) {
        return std::make_unique<TObject>();
    }
    // Any other name goes to mCreators.Make, with place for its message.
    return mCreators.Make(name, place);
}

TObjectFactory& TObjectFactory::Instance() {
    // A function-local static: made on first call and shared after that.
    static TObjectFactory factory;
    return factory;
}

void RegisterSceneObjectKinds(TBaseObjectFactory& factory) {
    // Every name here is in Kinds, so Register accepts each one; the results are not checked.
    // Table kinds left out here have no creator until another registration adds one.
    factory.Add<TCadrObject>("cadrobj");
    factory.Add<TParticleObject>("particle");
    factory.Add<TSoundObject>("sound_obj");
    factory.Add<TDialogObject>("dialog_obj");
    factory.Add<THiddenObject>("hidden");
    factory.Add<TSwitcherObject>("switcher");
    factory.Add<TDoubleScoreObject>("doublescore");
    factory.Add<TLabyrinthObject>("labyrinth_object");
    factory.Add<TCloudsObject>("cloud");
    factory.Add<TMorphingObject>("morph_obj");
    factory.Add<TDoubleMorphingObject>("double_morph_obj");
    factory.Add<TMorphingObject2>("morph_obj2");
}
