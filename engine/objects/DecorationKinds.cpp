#include "engine/objects/DecorationKinds.h"

#include "engine/objects/BlendingObject.h"
#include "engine/objects/CollectionObjects.h"
#include "engine/objects/FinderMoverObject.h"
#include "engine/objects/FocuserObject.h"
#include "engine/objects/LightObject.h"
#include "engine/objects/MapObject.h"
#include "engine/objects/MovingClockArrowObject.h"
#include "engine/objects/ShowSequenceObject.h"
#include "engine/objects/ShutterObject.h"
#include "engine/objects/TagObject.h"
#include "engine/objects/TextObject.h"
#include "engine/objects/TimerObject.h"
#include "engine/objects/TrajectoryMoverCadrImage2Object.h"
#include "engine/objects/UVObject.h"
#include "engine/scene/ObjectFactory.h"

#include <memory>

namespace {

template <typename Kind> void Add(TBaseObjectFactory& factory, const char* name) {
    factory.Register(name, [] { return std::make_unique<Kind>(); });
}

} // namespace

void RegisterDecorationKinds(TBaseObjectFactory& factory) {
    Add<TMovingClockArrowObject>(factory, "moving_clock_arrow");
    Add<TLightObject>(factory, "light_obj");
    Add<TLightObject>(factory, "fading_video");
    Add<TFocuserObject>(factory, "focuser");
    Add<TShutterObject>(factory, "shutter_object");
    Add<TUVObject>(factory, "uv_obj");
    Add<TUVSpinObject>(factory, "uvspin_obj");
    Add<TTimerObject>(factory, "timer");
    Add<TDoubleHOCadrObject>(factory, "doublescorecounter");
    Add<TShowSequenceObject>(factory, "seq_show");
    Add<TCadrItemsObject>(factory, "cadritemsobj");
    Add<TDelayLoopsSoundObject>(factory, "delay_loops_sound");
    Add<TBlendingObject>(factory, "blending_obj");
    Add<TrajectoryMoverCadrImage2Object>(factory, "trajectorymovercadr2");
    Add<TTextObject>(factory, "text_obj");
    Add<TTextInfoObject>(factory, "textinfo");
    Add<TTextInfoSwitchImageObject>(factory, "textinfoswitch");
    Add<TFinderMoverObject>(factory, "finder_mover");
    Add<TNoteCollectionObject>(factory, "note_collection");
    Add<TNoteCollectionItemObject>(factory, "note_collection_item");
    Add<TCollectionItemObject>(factory, "collection_item");
    Add<TMapObject>(factory, "map_obj");
    Add<TTagObject>(factory, "tag_object");
}
