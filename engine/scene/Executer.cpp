#include "engine/scene/Executer.h"

#include "engine/core/Logger.h"

#include <utility>

TExecutersRegistry& TExecutersRegistry::Instance() {
    static TExecutersRegistry registry;
    return registry;
}

bool TExecutersRegistry::Register(const std::string& name, std::unique_ptr<TExecuter> executer) {
    if (!executer) {
        return false;
    }
    if (mExecuters.count(name) != 0) {
        LogLine("Executer %s registered twice", name.c_str());
        return false;
    }
    mExecuters.emplace(name, std::move(executer));
    return true;
}

TExecuter* TExecutersRegistry::GetExecuter(const std::string& name) const {
    const auto found = mExecuters.find(name);
    if (found == mExecuters.end()) {
        DebugTrace("Wrong executer %s", name.c_str());
        return nullptr;
    }
    return found->second.get();
}
