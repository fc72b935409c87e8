#pragma once

#include "engine/scene/ObjectRecords.h"

#include <memory>
#include <string>
#include <vector>

// An inventory tool as scene objects see it. The rooms layer makes the real
// tools (loading, parts, images, effects) by deriving from it.
class TTool {
public:
    TTool() = default;
    TTool(const TTool&) = delete;
    TTool& operator=(const TTool&) = delete;
    virtual ~TTool() = default;

    // 3 for the ghost catcher, 0 for a plain tool.
    virtual int GetToolKind() { return 0; }
    // All parts of the tool have been taken.
    virtual bool IsComplete() = 0;
    // The id objects compare with their tool lists.
    virtual std::string GetCurrentId() = 0;
    // The tool was applied at a point; counter is the object's tool-use number.
    virtual void Apply(int x, int y, int useCounter) {
        (void)x;
        (void)y;
        (void)useCounter;
    }
    // Starts the tool's timed use state for that many seconds.
    virtual void StartEffect(float power) { (void)power; }
    // The tool's use state, for trace lines only.
    virtual int GetUseState() { return 0; }
};

// The program-wide tools manager: the tools the rooms declare and the list of
// tool gifts that objects have handed over.
class TToolsManager final {
public:
    TToolsManager() = default;
    TToolsManager(const TToolsManager&) = delete;
    TToolsManager& operator=(const TToolsManager&) = delete;

    static TToolsManager& Global();

    // Takes ownership of a tool; FindTool finds it by its current id.
    void AddTool(std::unique_ptr<TTool> tool);
    TTool* FindTool(const std::string& id) const;
    void ClearTools();

    // Records a copy of a taken gift. The copy keeps no giver: the list
    // outlives the rooms whose objects gave the tools.
    void AddTakenGift(const TObjectToolGift& gift);
    const TToolGiftList& GetTakenGifts() const { return mTakenGifts; }
    void ClearTakenGifts() { mTakenGifts.clear(); }

private:
    std::vector<std::unique_ptr<TTool>> mTools;
    TToolGiftList mTakenGifts;
};
