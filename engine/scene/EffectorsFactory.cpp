/*
 * Creates effectors by type name through the kind table and registers the scene layer's eight
 * kinds, each made by its default constructor.
 */
#include "engine/scene/EffectorsFactory.h"

#include "engine/scene/Effector.h"
#include "engine/scene/PathEffectors.h"
#include "engine/scene/RandomEffector.h"
#include "engine/scene/ShowPocketEffector.h"

std::unique_ptr<TEffector> TBaseEffectorsFactory::Create(const std::string& type,
                                                         const std::string& place) {
    // Unknown types give null; place is passed on for the missing-kind line.
    return mCreators.Make(type, place);
}

TEffectorsFactory& TEffectorsFactory::Instance() {
    // Built on first call, and empty until registration runs.
    static TEffectorsFactory factory;
    return factory;
}

void RegisterSceneEffectorKinds(TBaseEffectorsFactory& factory) {
    factory.Add<TEffector>("");
    factory.Add<TParentSignalEffector>("parent_signal");
    factory.Add<TShowPocketEffector>("showpocket");
    factory.Add<TCadrEffector>("cadr");
    factory.Add<TRandomEffector>("random");
    factory.Add<TRandomEffectorOwnSV>("randomsv");
    factory.Add<TTrajectoryEffector>("trajectory");
    factory.Add<TShakeEffector>("shake");
}
