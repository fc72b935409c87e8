#include "engine/scene/Tool.h"

#include <utility>

TToolsManager& TToolsManager::Global() {
    static TToolsManager manager;
    return manager;
}

void TToolsManager::AddTool(std::unique_ptr<TTool> tool) {
    if (tool) {
        mTools.push_back(std::move(tool));
    }
}

TTool* TToolsManager::FindTool(const std::string& id) const {
    for (const auto& tool : mTools) {
        if (tool->GetCurrentId() == id) {
            return tool.get();
        }
    }
    return nullptr;
}

void TToolsManager::ClearTools() {
    mTools.clear();
}

void TToolsManager::AddTakenGift(const TObjectToolGift& gift) {
    TObjectToolGift copy = gift;
    copy.giver = nullptr;
    mTakenGifts.push_back(std::move(copy));
}
