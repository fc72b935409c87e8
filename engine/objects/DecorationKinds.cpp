/*
 * Ties each kind name read from room XML to the class the factory creates for it. The names cover
 * clock hands that tick, fades, timers, lights, sequences, text, maps, tags and collection kinds.
 */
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

void RegisterDecorationKinds(TBaseObjectFactory& factory) {
    factory.Add<TMovingClockArrowObject>("moving_clock_arrow");
    factory.Add<TLightObject>("light_obj");
    // A second name for the same light class, so "fading_video" elements load as lights.
    factory.Add<TLightObject>("fading_video");
    factory.Add<TFocuserObject>("focuser");
    factory.Add<TShutterObject>("shutter_object");
    factory.Add<TUVObject>("uv_obj");
    factory.Add<TUVSpinObject>("uvspin_obj");
    factory.Add<TTimerObject>("timer");
    // The kind name and the class name differ; the XML name is what rooms must use.
    factory.Add<TDoubleHOCadrObject>("doublescorecounter");
    factory.Add<TShowSequenceObject>("seq_show");
    factory.Add<TCadrItemsObject>("cadritemsobj");
    factory.Add<TDelayLoopsSoundObject>("delay_loops_sound");
    factory.Add<TBlendingObject>("blending_obj");
    factory.Add<TrajectoryMoverCadrImage2Object>("trajectorymovercadr2");
    factory.Add<TTextObject>("text_obj");
    factory.Add<TTextInfoObject>("textinfo");
    factory.Add<TTextInfoSwitchImageObject>("textinfoswitch");
    factory.Add<TFinderMoverObject>("finder_mover");
    // The three collection kinds find nothing until a collection registry is installed.
    factory.Add<TNoteCollectionObject>("note_collection");
    factory.Add<TNoteCollectionItemObject>("note_collection_item");
    factory.Add<TCollectionItemObject>("collection_item");
    factory.Add<TMapObject>("map_obj");
    factory.Add<TTagObject>("tag_object");
}
