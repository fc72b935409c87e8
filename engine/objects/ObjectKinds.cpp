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

namespace {

template <typename Kind> void Add(TBaseObjectFactory& factory, const char* name) {
    factory.Register(name, [] { return std::make_unique<Kind>(); });
}

} // namespace

void RegisterObjectKinds(TBaseObjectFactory& factory) {
    factory.Register("video", [] { return std::make_unique<TVideoObject>(); });
    factory.Register("finish_video_wrapper",
                     [] { return std::make_unique<TFinishVideoWrapperObject>(); });
    factory.Register("ghost", [] { return std::make_unique<TGhostObject>(); });
    factory.Register("infrared", [] { return std::make_unique<TInfraredObject>(); });
    RegisterDecorationKinds(factory);
    // Pointer routing and composite kinds.
    Add<TTransparentObject>(factory, "transp");
    Add<TMouseEventsGroup>(factory, "me_group");
    Add<TMouseEnterObject>(factory, "mouse_enter");
    Add<TShapeObject>(factory, "shape");
    Add<TChangeOnClickObject>(factory, "change_on_click");
    Add<TChangeOnClickParentObject>(factory, "change_on_clickp");
    Add<TBringToTopObject>(factory, "bring_to_top");
    Add<TGroupObject>(factory, "group");
    Add<TFoudedGroupObject>(factory, "fgroup");
    Add<TAnimFileObject>(factory, "animfile");
    Add<TChangeOnActivateObject>(factory, "change_on_activate");
    Add<TChangeOnActivateParentObject>(factory, "change_on_activatep");
    Add<TConjunctWeightObject>(factory, "conjunct_weight");
    Add<TConjunctWeightParentObject>(factory, "conjunct_weightp");
    Add<TLightCheckButtonObject>(factory, "light_checkbutton");
    Add<TLCBResetOnUnlockObject>(factory, "light_checkbutton2");
    Add<TButtonSequenceControlObject>(factory, "button_seq_control");
    // Puzzle controls: sliders, clock hands, reels, wheels and buttons.
    Add<TSliderObject>(factory, "slider");
    Add<TDragSliderObject>(factory, "dragslider");
    Add<TSpringedObject>(factory, "springedobj");
    Add<TClockArrowObject>(factory, "clockarrow");
    Add<TLimitedArrowObject>(factory, "limitedarrow");
    Add<TSpinnerObject>(factory, "spinner");
    Add<TSpinnerSequenceObject>(factory, "spinner_seq");
    Add<TSlideImageRotator>(factory, "slide_rotator");
    Add<TCaseLockObject>(factory, "case_lock");
    Add<TClickButtonObject>(factory, "click_button");
    Add<TSpinnerEchoObject>(factory, "spinner_echo");
    Add<TBalanceObject>(factory, "balance_object");
    // Motion kinds: path, arc and sprite-strip movers, turning and stretching pictures.
    Add<TMoverObject>(factory, "mover");
    Add<TTargetObject>(factory, "target");
    Add<TArcMoverObject>(factory, "arc_mover");
    Add<TRotatorObject>(factory, "rotator");
    Add<TUDFlexibleObject>(factory, "udflex");
    Add<TAsterixObject>(factory, "asterix");
    Add<TGunBallObject>(factory, "gun_ball");
    Add<TAnimObject>(factory, "anim");
    Add<TLineMovingAnimObject>(factory, "animlinemover");
    Add<TBallShooterObject>(factory, "ball_shooter_object");
    // Scales, multi-tool, clock, counter and places.
    Add<TWeightPartObject>(factory, "weight_part");
    Add<TWeightSystemObject>(factory, "weight_system");
    Add<TMultyToolObject>(factory, "multytool");
    Add<TClockObject>(factory, "clock");
    Add<TActivateCounter>(factory, "counter");
    Add<TPlacesObject>(factory, "places_object");
    Add<TPlacesHandleObject>(factory, "places_handle_object");
    Add<TPlacesHandleObject>(factory, "places_handle_object2");
    Add<TPlacesItemsObject>(factory, "placesitems_object");
    Add<TPlacesItemsHandleObject>(factory, "placesitems_handle_object");
    Add<TPlacesItemsHandleObject>(factory, "placesitems_handle_object2");
}

void RegisterObjectToolKinds() {
    TToolsManager::RegisterToolKind("ghostcatcher",
                                    [] { return std::make_unique<TGhostCatcherTool>(); });
}
