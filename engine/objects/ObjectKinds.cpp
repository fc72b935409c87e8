#include "engine/objects/ObjectKinds.h"

#include "engine/objects/FinishVideoWrapperObject.h"
#include "engine/objects/GhostCatcherTool.h"
#include "engine/objects/GhostObject.h"
#include "engine/objects/InfraredObject.h"
#include "engine/objects/VideoObject.h"
#include "engine/scene/ObjectFactory.h"
#include "engine/scene/Tool.h"

void RegisterObjectKinds(TBaseObjectFactory& factory) {
    factory.Register("video", [] { return std::make_unique<TVideoObject>(); });
    factory.Register("finish_video_wrapper",
                     [] { return std::make_unique<TFinishVideoWrapperObject>(); });
    factory.Register("ghost", [] { return std::make_unique<TGhostObject>(); });
    factory.Register("infrared", [] { return std::make_unique<TInfraredObject>(); });
}

void RegisterObjectToolKinds() {
    TToolsManager::RegisterToolKind("ghostcatcher",
                                    [] { return std::make_unique<TGhostCatcherTool>(); });
}
