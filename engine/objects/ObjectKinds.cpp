#include "engine/objects/ObjectKinds.h"

#include "engine/objects/FinishVideoWrapperObject.h"
#include "engine/objects/GhostCatcherTool.h"
#include "engine/objects/GhostObject.h"
#include "engine/objects/InfraredObject.h"
#include "engine/objects/MouseEnterObject.h"
#include "engine/objects/MouseEventsGroup.h"
#include "engine/objects/ShapeObject.h"
#include "engine/objects/TransparentObject.h"
#include "engine/objects/VideoObject.h"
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
    // Pointer routing and composite kinds.
    Add<TTransparentObject>(factory, "transp");
    Add<TMouseEventsGroup>(factory, "me_group");
    Add<TMouseEnterObject>(factory, "mouse_enter");
    Add<TShapeObject>(factory, "shape");
}

void RegisterObjectToolKinds() {
    TToolsManager::RegisterToolKind("ghostcatcher",
                                    [] { return std::make_unique<TGhostCatcherTool>(); });
}
