#include "engine/scene/EffectorsFactory.h"

#include "engine/scene/Effector.h"
#include "engine/scene/PathEffectors.h"
#include "engine/scene/RandomEffector.h"
#include "engine/scene/ShowPocketEffector.h"

std::unique_ptr<TEffector> TBaseEffectorsFactory::Create(const std::string& type,
                                                         const std::string& place) {
    return mCreators.Make(type, place);
}

TEffectorsFactory& TEffectorsFactory::Instance() {
    static TEffectorsFactory factory;
    return factory;
}

void RegisterSceneEffectorKinds(TBaseEffectorsFactory& factory) {
    factory.Register("", [] { return std::make_unique<TEffector>(); });
    factory.Register("parent_signal", [] { return std::make_unique<TParentSignalEffector>(); });
    factory.Register("showpocket", [] { return std::make_unique<TShowPocketEffector>(); });
    factory.Register("cadr", [] { return std::make_unique<TCadrEffector>(); });
    factory.Register("random", [] { return std::make_unique<TRandomEffector>(); });
    factory.Register("randomsv", [] { return std::make_unique<TRandomEffectorOwnSV>(); });
    factory.Register("trajectory", [] { return std::make_unique<TTrajectoryEffector>(); });
    factory.Register("shake", [] { return std::make_unique<TShakeEffector>(); });
}
