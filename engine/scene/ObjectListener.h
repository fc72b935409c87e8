#pragma once

#include "engine/scene/ObjectRecords.h"

#include <string>
#include <vector>

class TObject;
class TTool;

// How scene objects report to their owning space: clicks, tool uses, tool
// gifts, flags, reaction lists and pointer steps. Objects never use an answer.
// Every operation is called synchronously from inside the object's own press,
// update or reaction code; an implementation may change the object tree (a
// child removing itself is safe) but must not delete the reporting object
// before the call returns.
class TObjectListener {
public:
    virtual ~TObjectListener() = default;

    // An object's state message.
    virtual bool OnObjectSignal(std::string message, TObject* sender);
    // Tool gifts were taken (delay in seconds).
    virtual bool OnToolsTaken(const TToolGiftList& gifts, TObject* sender, float delay);
    // A counted tool use.
    virtual bool OnToolApplied(TObject* object, TTool* tool, bool flag);
    // A counted click, a tool gift, or a press with a tool that opens a pocket.
    virtual bool OnObjectClicked(TObject* object);
    // One call per flag of a raised group, then one OnFlagsRaised.
    virtual bool OnRaiseFlag(const TObjectFlag& flag, TObject* sender);
    virtual bool OnPostEvent(const std::string& eventName, int delay, int value);
    virtual bool OnFlagsRaised();
    // The reaction lists of the current click, tool-use or event number.
    virtual void OnUnlockObjects(const std::vector<TObjectPath>& group);
    virtual void OnLockObjects(const std::vector<TObjectPath>& group);
    virtual void OnActivateObjects(const std::vector<TObjectPath>& group);
    virtual void OnDeactivateObjects(const std::vector<TObjectPath>& group);
    virtual void OnShowObjects(const std::vector<TObjectPath>& group);
    virtual void OnHideObjects(const std::vector<TObjectPath>& group);
    virtual void OnEffList(const std::vector<TObjectPath>& group, TObject* sender);
    virtual void OnEffsList(const std::vector<TObjectPath>& group, TObject* sender);
    virtual void HookA();
    virtual void OnAddTasks(const std::vector<std::string>& group, TObject* sender);
    virtual void OnRemoveTasks(const std::vector<std::string>& group, TObject* sender);
    virtual void OnAObjList(const std::vector<std::string>& names, TObject* sender);
    virtual void OnRObjList(const std::vector<std::string>& names, TObject* sender);
    virtual void OnCObjList(const std::vector<std::string>& names, TObject* sender);
    virtual void HookB(int value);
    // Pointer steps.
    virtual void OnObjectMouseEnter(TObject* object, const TObjectMouseEvent& event);
    virtual void OnObjectMouseLeave(TObject* object, const TObjectMouseEvent& event);
    virtual void OnObjectMouseOver(TObject* object, const TObjectMouseEvent& event);
    virtual void OnObjectClickedAt(TObject* object, const TObjectMouseEvent& event);
    virtual void OnObjectMouseUp(TObject* object, const TObjectMouseEvent& event);
    virtual void HookC(int value);
};
