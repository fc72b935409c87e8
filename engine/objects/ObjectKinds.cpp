/*
 * Maps each kind name found in scene data to the object class the factory builds for it, and
 * registers one tool kind with the tools manager. RegisterObjectKinds fills the given factory in
 * groups: media and ghost kinds, decoration kinds through RegisterDecorationKinds, pointer-routing
 * and composite kinds, puzzle controls, movers, and scales, clocks and places. Several names can
 * map to one class, so a scene may use either spelling of a places handle. Both functions only add
 * entries; what happens when a name is added twice depends on the factory and the tools manager,
 * not on code here.
 */
#include "engine/objects/ObjectKinds.h"

#include "engine/objects/AnimObject.h"
#include "engine/objects/ArcMoverObject.h"
#include "engine/objects/AsterixObject.h"
#include "engine/objects/BalanceObject.h"
#include "engine/objects/BallShooterObject.h"
#include "engine/objects/ButtonSequenceControlObject.h"
#include "engine/objects/CaseLockObject.h"
#include "engine/objects/ChangeOnActivateObject.h"
#include "engine/objects/ChangeOnClickObject.h"
#include "engine/objects/CheckingParents.h"
#include "engine/objects/ClickButtonObject.h"
#include "engine/objects/ClickRoutingObjects.h"
#include "engine/objects/ClockArrowObject.h"
#include "engine/objects/ClockObject.h"
#include "engine/objects/ConjunctWeightObject.h"
#include "engine/objects/DecorationKinds.h"
#include "engine/objects/FinishVideoWrapperObject.h"
#include "engine/objects/FlexibleObject.h"
#include "engine/objects/GhostCatcherTool.h"
#include "engine/objects/GhostObject.h"
#include "engine/objects/GroupObject.h"
#include "engine/objects/GunBallObject.h"
#include "engine/objects/InfraredObject.h"
#include "engine/objects/LightCheckButtonObject.h"
#include "engine/objects/MouseEnterObject.h"
#include "engine/objects/MouseEventsGroup.h"
#include "engine/objects/MoverObject.h"
#include "engine/objects/MultyToolObject.h"
#include "engine/objects/PlacesObjects.h"
#include "engine/objects/RotatorObject.h"
#include "engine/objects/ShapeObject.h"
#include "engine/objects/SlideImageRotator.h"
#include "engine/objects/SliderObject.h"
#include "engine/objects/SpinnerEchoObject.h"
#include "engine/objects/SpinnerObject.h"
#include "engine/objects/TransparentObject.h"
#include "engine/objects/VideoObject.h"
#include "engine/objects/WeightObjects.h"
#include "engine/scene/ObjectFactory.h"
#include "engine/scene/Tool.h"

void RegisterObjectKinds(TBaseObjectFactory& factory) {
    // Each name is the kind text an element gives in scene data; the template argument is the
    // class the factory creates for it.
    factory.Add<TVideoObject>("video");
    factory.Add<TFinishVideoWrapperObject>("finish_video_wrapper");
    factory.Add<TGhostObject>("ghost");
    factory.Add<TInfraredObject>("infrared");
    // The decoration kinds join the factory at this point, between the media kinds and the routing
    // kinds.
    RegisterDecorationKinds(factory);
    // Pointer routing and composite kinds.
    factory.Add<TTransparentObject>("transp");
    factory.Add<TMouseEventsGroup>("me_group");
    factory.Add<TMouseEnterObject>("mouse_enter");
    factory.Add<TShapeObject>("shape");
    factory.Add<TChangeOnClickObject>("change_on_click");
    // The names ending in "p" are separate classes, not options of the plain kinds.
    factory.Add<TChangeOnClickParentObject>("change_on_clickp");
    factory.Add<TBringToTopObject>("bring_to_top");
    factory.Add<TGroupObject>("group");
    factory.Add<TFoudedGroupObject>("fgroup");
    factory.Add<TAnimFileObject>("animfile");
    factory.Add<TChangeOnActivateObject>("change_on_activate");
    factory.Add<TChangeOnActivateParentObject>("change_on_activatep");
    factory.Add<TConjunctWeightObject>("conjunct_weight");
    factory.Add<TConjunctWeightParentObject>("conjunct_weightp");
    factory.Add<TLightCheckButtonObject>("light_checkbutton");
    // "light_checkbutton2" builds its own class, which resets its buttons on unlock, rather than a
    // variant of "light_checkbutton".
    factory.Add<TLCBResetOnUnlockObject>("light_checkbutton2");
    factory.Add<TButtonSequenceControlObject>("button_seq_control");
    // Puzzle controls: sliders, clock hands, reels, wheels and buttons.
    factory.Add<TSliderObject>("slider");
    factory.Add<TDragSliderObject>("dragslider");
    // "springedobj" is registered among the sliders and clock hands, before "clockarrow".
    factory.Add<TSpringedObject>("springedobj");
    factory.Add<TClockArrowObject>("clockarrow");
    factory.Add<TLimitedArrowObject>("limitedarrow");
    factory.Add<TSpinnerObject>("spinner");
    factory.Add<TSpinnerSequenceObject>("spinner_seq");
    factory.Add<TSlideImageRotator>("slide_rotator");
    factory.Add<TCaseLockObject>("case_lock");
    factory.Add<TClickButtonObject>("click_button");
    factory.Add<TSpinnerEchoObject>("spinner_echo");
    // The balance object ends the puzzle-control group, even though scales also appear in the
    // group further down.
    factory.Add<TBalanceObject>("balance_object");
    // Motion kinds: path, arc and sprite-strip movers, turning and stretching pictures.
    factory.Add<TMoverObject>("mover");
    factory.Add<TTargetObject>("target");
    factory.Add<TArcMoverObject>("arc_mover");
    factory.Add<TRotatorObject>("rotator");
    factory.Add<TUDFlexibleObject>("udflex");
    factory.Add<TAsterixObject>("asterix");
    factory.Add<TGunBallObject>("gun_ball");
    factory.Add<TAnimObject>("anim");
    // "animlinemover" is a class of its own, registered straight after the plain "anim".
    factory.Add<TLineMovingAnimObject>("animlinemover");
    factory.Add<TBallShooterObject>("ball_shooter_object");
    // Scales, multi-tool, clock, counter and places.
    factory.Add<TWeightPartObject>("weight_part");
    factory.Add<TWeightSystemObject>("weight_system");
    // "multytool" is spelled as it must appear in scene data.
    factory.Add<TMultyToolObject>("multytool");
    factory.Add<TClockObject>("clock");
    factory.Add<TActivateCounter>("counter");
    factory.Add<TPlacesObject>("places_object");
    factory.Add<TPlacesHandleObject>("places_handle_object");
    // The second name builds the same class as the first, so scenes can use either name for a
    // place handle.
    factory.Add<TPlacesHandleObject>("places_handle_object2");
    factory.Add<TPlacesItemsObject>("placesitems_object");
    factory.Add<TPlacesItemsHandleObject>("placesitems_handle_object");
    // Likewise both item-handle names build one class.
    factory.Add<TPlacesItemsHandleObject>("placesitems_handle_object2");
}

void RegisterObjectToolKinds() {
    // The lambda makes a new ghost catcher each time the tools manager asks for one of this kind,
    // and the manager takes ownership of it through the returned pointer.
    TToolsManager::RegisterToolKind("ghostcatcher",
                                    [] { return std::make_unique<TGhostCatcherTool>(); });
}
