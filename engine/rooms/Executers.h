#pragma once

#include "engine/scene/Executer.h"

#include <string>

class TObject;

// What the hidden-object item executers need of the room that owns an object.
// The rooms layer's room implements it beside the scene-space interface; an
// object whose owner is not such a room makes those executers do nothing.
class TItemsRoom {
public:
    virtual ~TItemsRoom() = default;

    // The room shows a list of items to find now.
    virtual bool HasCurrentItemsList() = 0;
    // The object belongs to an item of the current list that is still to be found.
    virtual bool IsObjectOfItemToFind(TObject* object) = 0;
    // The object belongs to an item of the current list.
    virtual bool CurrentListContainsObject(TObject* object) = 0;
    // Deletes the room's hint effect when it is aimed at the object.
    virtual void DropHintOn(TObject* object) = 0;
    // Reports to the room's space listener, when one is installed.
    virtual void ReportItemFound(TObject* object) = 0;
    virtual void ReportItemMissed(TObject* object) = 0;
    virtual void ReportItemInteraction(TObject* object) = 0;
};

// "xo": a hidden-object item; found when it belongs to an item still to find.
class TXOExecuter final : public TExecuter {
public:
    void OnClicked(TObject* object, const TObjectMouseEvent& event) override;
};

// "xomiss": every click is a miss.
class TXOMissExecuter final : public TExecuter {
public:
    void OnClicked(TObject* object, const TObjectMouseEvent& event) override;
};

// "xodouble": found on the first unlocked click, without an items list.
class TXODoubleScoresExecuter final : public TExecuter {
public:
    void OnClicked(TObject* object, const TObjectMouseEvent& event) override;
};

// "iteraction": an interaction with an object of the current items list.
class TIteractionExecuter final : public TExecuter {
public:
    void OnClicked(TObject* object, const TObjectMouseEvent& event) override;
};

// "tool": gives the gifts of the click number; hides after the last click
// when the object says so.
class TGiveTool final : public TExecuter {
public:
    void OnClicked(TObject* object, const TObjectMouseEvent& event) override;
};

// "toolaftertool": gives the gifts of the tool-use number.
class TGiveToolAfterTool final : public TExecuter {
public:
    void OnToolUsed(TObject* object, const TObjectMouseEvent& event) override;
};

// "tooltool": gifts for clicks and for tool uses.
class TToolToolExecuter final : public TExecuter {
public:
    void OnClicked(TObject* object, const TObjectMouseEvent& event) override;
    void OnToolUsed(TObject* object, const TObjectMouseEvent& event) override;
};

// "hint": chooses an object's hint text. The first answer is the first text;
// later answers cycle through the others.
class THintTextExecuter final : public THintExecuter {
public:
    std::string GetHintText(TObject* object, const TObjectMouseEvent& event) override;
};

// Registers the eight executers in their order: "xo", "xomiss", "xodouble",
// "tool", "toolaftertool", "tooltool", "hint", "iteraction".
void RegisterRoomExecuters(TExecutersRegistry& registry);
