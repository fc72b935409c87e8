/*
 * Keeps the named executers in one process-wide table that owns them and lends out plain pointers,
 * with null for unknown names.
 */
#include "engine/scene/Executer.h"

#include "engine/core/Logger.h"

#include <utility>

TExecutersRegistry& TExecutersRegistry::Instance() {
    static TExecutersRegistry registry;
    return registry;
}

bool TExecutersRegistry::Register(const std::string& name, std::unique_ptr<TExecuter> executer) {
    return mExecuters.Register(name, std::move(executer));
}

TExecuter* TExecutersRegistry::GetExecuter(const std::string& name) const {
    // Find gives a pointer to the stored unique_ptr, or null when the name is missing.
    const std::unique_ptr<TExecuter>* executer = mExecuters.Find(name);
    if (!executer) {
        // Data leaves most objects without an executer; nothing is reported.
        DebugTrace("Wrong executer %s", name.c_str());
        return nullptr;
    }
    return executer->get();
}
