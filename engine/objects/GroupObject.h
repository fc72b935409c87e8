#pragma once

#include "engine/objects/TransparentObject.h"

// "group": a transparent container whose children act as one object: they
// take over its hints and cursor, follow its show, hide, lock, unlock and
// activation, and its first child stands in for it as a hint target.
class TGroupObject : public TTransparentObject {
public:
    static constexpr int kType = 42;

    void SetVisible(bool visible) override;
    int GetType() override { return kType; }
    // Once the group's tool clicks are used up, a press with a tool clears
    // the children's cursors (unless the group has a cursor of its own).
    bool OnMouseDown(TObjectMouseEvent* event) override;
    // Copies the hint lists and the cursor to every child; a group that needs
    // tools and has no cursor gives its children the "tool" cursor.
    void InitChildren() override;
    void ActivateAt(int number, int x, int y) override;
    void Unlock() override;
    void Lock() override;
    // The first child instead of the group and its descendants.
    void CollectHintObjects(std::vector<TObject*>& list) override;
};

// "fgroup": a group that runs its event reactions 0, its "eflags" and its
// "estates" after every press once each child has used up its clicks.
class TFoudedGroupObject : public TGroupObject {
public:
    bool OnMouseDown(TObjectMouseEvent* event) override;

    // Whether every child has used up its clicks (true without children).
    bool AreChildrenUsedUp();
};

// "animfile": a slot the room fills from its list of animation files; it only
// passes the pointer on to its children, first to last.
class TAnimFileObject : public TObject {
public:
    static constexpr int kType = 39;

    int GetType() override { return kType; }
    bool OnMouseDown(TObjectMouseEvent* event) override;
    bool OnMouseMove(TObjectMouseEvent* event, bool* handled) override;
    bool OnMouseUp(TObjectMouseEvent* event) override;
    bool OnMouseDrag(TObjectMouseEvent* event) override;
};
