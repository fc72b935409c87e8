#pragma once

#include "engine/scene/Object.h"

class TClockArrowObject;

// "clock": the parent of clock hands. It routes the pointer to them so that
// at most one hand is dragged at a time, and is solved, with its event
// reactions 0, its click and its gift, once every hand points right. It also
// takes tools for its children.
class TClockObject : public TObject {
public:
    static constexpr int kType = 21;

    int GetType() override { return kType; }
    bool OnMouseDown(TObjectMouseEvent* event) override;
    bool OnMouseMove(TObjectMouseEvent* event, bool* handled) override;
    bool OnMouseUp(TObjectMouseEvent* event) override;
    void LoadFromXml(const TiXmlElement* element, const std::string& folder) override;
    bool HitTest(int x, int y, bool respectLocked) override;
    // Only the children's tool lists count.
    bool AcceptsTools() override;
    bool CanUseTool(TTool* tool) override;
    // Hands the "etasksr" list to the listener.
    virtual void RemoveEventTasks();

    // Whether there is a hand and every hand points right.
    bool AreHandsSolved();

    bool mClockOnClick = true;
    bool mKeepOrder = false;

private:
    // A child that is a clock hand (a limited hand is none).
    static TClockArrowObject* AsHand(TObject& child);
    void ApplyTool(TObjectMouseEvent* event);
    void Solve(TObjectMouseEvent* event);
};

// "counter": counts activations down from "count"; the activation that takes
// it from 1 to 0 runs its event reactions 0 and gives its first tool.
class TActivateCounter : public TObject {
public:
    static constexpr int kType = 48;

    int GetType() override { return kType; }
    void LoadState(TBaseBuffer& buffer) override;
    void LoadFromXml(const TiXmlElement* element, const std::string& folder) override;
    void SaveState(TBaseBuffer& buffer) override;
    void ActivateAt(int number, int x, int y) override;

    int mCount = 1;
};
