#include "engine/scene/EffectorsFactory.h"

#include "engine/core/Logger.h"
#include "engine/scene/Effector.h"
#include "engine/scene/PathEffectors.h"
#include "engine/scene/RandomEffector.h"
#include "engine/scene/ShowPocketEffector.h"

bool TBaseEffectorsFactory::Register(const std::string& type, Creator creator) {
    if (!creator) {
        return false;
    }
    if (!mCreators.emplace(type, std::move(creator)).second) {
        LogLine("Effector type %s registered twice", type.c_str());
        return false;
    }
    return true;
}

std::unique_ptr<TEffector> TBaseEffectorsFactory::Create(const std::string& type) {
    const auto found = mCreators.find(type);
    if (found == mCreators.end()) {
        if (mReportedTypes.insert(type).second) {
            LogLine("Effector type %s has no registered kind; its elements are skipped",
                    type.c_str());
        }
        return nullptr;
    }
    return found->second();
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
