#pragma once

#include "engine/objects/TransparentObject.h"

// "change_on_clickp": after every press it takes, runs its event reactions 0
// while every change-on-click child shows its correct picture (also with no
// such child).
class TChangeOnClickParentObject : public TTransparentObject {
public:
    static constexpr int kType = 71;

    int GetType() override { return kType; }
    bool OnMouseDown(TObjectMouseEvent* event) override;

    // Whether every change-on-click child stands at its correct index.
    bool AreChildrenCorrect();
};

// "bring_to_top": the child that takes a press moves to the end of the list,
// so it is drawn on top and asked first next time. Routes even when hidden.
class TBringToTopObject : public TTransparentObject {
public:
    static constexpr int kType = 41;

    int GetType() override { return kType; }
    bool OnMouseDown(TObjectMouseEvent* event) override;
};
