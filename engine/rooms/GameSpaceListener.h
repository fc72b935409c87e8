#pragma once

#include "engine/scene/ObjectRecords.h"

#include <string>
#include <vector>

class TGameSpace;
class TObject;
class TTool;

// The outside receiver of a space's reports: a host that carries room
// reactions across spaces implements it and installs it with
// TRoom::SetSpaceListener. Every operation is called synchronously on the main
// thread; answers are not used except QueryToolAfterUse's out value. Nothing
// in the engine installs one, so every body here is empty.
class TGameSpaceListener {
public:
    virtual ~TGameSpaceListener() = default;

    virtual void OnMiniGameClosed(TGameSpace* space) { (void)space; }
    virtual void OnSpaceFirstShow(TGameSpace* space) { (void)space; }
    virtual void OnSpaceShown(TGameSpace* space) { (void)space; }
    virtual void OnSpaceHidden(TGameSpace* space) { (void)space; }
    virtual void OnSpaceCompleted(TGameSpace* space) { (void)space; }
    // The object lists of a space's objects, by meaning.
    virtual void OnActivateObjects(const std::vector<TObjectPath>& group) { (void)group; }
    virtual void OnDeactivateObjects(const std::vector<TObjectPath>& group) { (void)group; }
    virtual void OnShowObjects(const std::vector<TObjectPath>& group) { (void)group; }
    virtual void OnHideObjects(const std::vector<TObjectPath>& group) { (void)group; }
    virtual void OnLockObjects(const std::vector<TObjectPath>& group) { (void)group; }
    virtual void OnUnlockObjects(const std::vector<TObjectPath>& group) { (void)group; }
    // Task groups arrive without their sender.
    virtual void OnAddTasks(const std::vector<std::string>& group) { (void)group; }
    virtual void OnRemoveTasks(const std::vector<std::string>& group) { (void)group; }
    virtual void OnAObjList(const std::vector<std::string>& names) { (void)names; }
    virtual void OnRObjList(const std::vector<std::string>& names) { (void)names; }
    virtual void OnCObjList(const std::vector<std::string>& names) { (void)names; }
    virtual void OnEffList(const std::vector<TObjectPath>& group, TObject* sender) {
        (void)group, (void)sender;
    }
    virtual void OnEffsList(const std::vector<TObjectPath>& group, TObject* sender) {
        (void)group, (void)sender;
    }
    virtual void OnToolsTaken(const TToolGiftList& gifts, TObject* sender, float delay) {
        (void)gifts, (void)sender, (void)delay;
    }
    virtual void OnObjectMouseEnter(TObject* object, const TObjectMouseEvent& event) {
        (void)object, (void)event;
    }
    virtual void OnObjectMouseLeave(TObject* object, const TObjectMouseEvent& event) {
        (void)object, (void)event;
    }
    virtual void OnObjectMouseOver(TObject* object, const TObjectMouseEvent& event) {
        (void)object, (void)event;
    }
    virtual void OnObjectClickedAt(TObject* object, const TObjectMouseEvent& event) {
        (void)object, (void)event;
    }
    virtual void OnGoToRoom(const std::string& room, TGameSpace* sender, bool flag) {
        (void)room, (void)sender, (void)flag;
    }
    virtual void OnGoToRoomXo(const std::string& room, TGameSpace* sender) {
        (void)room, (void)sender;
    }
    // The hidden-object executers' reports.
    virtual void OnItemFound(TObject* object, TGameSpace* room) { (void)object, (void)room; }
    virtual void OnItemMissed(TObject* object, TGameSpace* room) { (void)object, (void)room; }
    virtual void OnItemInteraction(TObject* object, TGameSpace* room) { (void)object, (void)room; }
    virtual void OnToolUseDecided(bool flag) { (void)flag; }
    virtual void OnObjectToolApplied(TGameSpace* space, TObject* object, TTool* tool) {
        (void)space, (void)object, (void)tool;
    }
    // Whether the tool stays in hand after use (answer left alone: no).
    virtual void QueryToolAfterUse(int toolMaxClicks, int holdAfterUse, bool& answer) {
        (void)toolMaxClicks, (void)holdAfterUse, (void)answer;
    }
    virtual void OnItemsListEvent(const TObjectToolGift& gift) { (void)gift; }
    virtual void OnObjectHook() {}
    virtual void OnSpaceHook(int value) { (void)value; }
    // Once per frame from the room's update.
    virtual void OnSpaceUpdate(TGameSpace* space) { (void)space; }
};
