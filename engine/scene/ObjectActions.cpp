/*
 * Carries out what happens when an object is clicked, used with a tool or reached by an event, and
 * answers tool and gift questions for the object tree. OnClicked and OnToolUsed run the kind's own
 * action first, then the reactions for the current counter, then the executer and the listener,
 * and last the flag events. A counter of -1 means nothing counted yet; otherwise it is the index
 * of the reaction group to report. Reactions go to the listener group by group through the
 * reaction table. Tree searches skip the empty child slots left by removals during a walk.
 */
#include "engine/scene/Object.h"

#include "engine/scene/Executer.h"
#include "engine/scene/ObjectListener.h"
#include "engine/scene/ObjectReactions.h"
#include "engine/scene/SceneSound.h"
#include "engine/scene/SceneSpace.h"
#include "engine/scene/Tool.h"

#include <algorithm>
#include <cstdint>

namespace {

// Exact-match linear search; an empty list gives false.
bool Contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Group `number` of a list, or null when number is negative or past the end, so callers may pass a
// counter of -1 or one beyond the data without checking. Example: with three groups, number 3
// gives null.
template <typename Groups>
const typename Groups::value_type* GroupAt(const Groups& groups, int number) {
    if (number < 0 || number >= static_cast<int>(groups.size())) {
        return nullptr;
    }
    return &groups[static_cast<std::size_t>(number)];
}

// Hands group `number` of the reaction list of that action and counter.
void HandList(TObject& object, TReactionAction action, TReactionCounter counter, bool chained,
              int number) {
    // The table names the member list of TObject that holds the groups for this action, counter
    // and chained choice; null means no such list and nothing is reported.
    const TReactionListInfo* info = FindReactionList(action, counter, chained);
    if (info == nullptr) {
        return;
    }
    // The member pointer picks the list on this object; mListener is dereferenced without a test,
    // and every caller here checks it first.
    if (const auto* group = GroupAt(object.*info->field, number)) {
        HandReactionGroup(*object.mListener, action, *group, &object);
    }
}

// Added and removed task groups go through different listener calls; an out-of-range number
// reports nothing.
void HandTasks(TObject& object, const TNameGroups& groups, int number, bool added) {
    if (const auto* group = GroupAt(groups, number)) {
        if (added) {
            object.mListener->OnAddTasks(*group, &object);
        } else {
            object.mListener->OnRemoveTasks(*group, &object);
        }
    }
}

// The click and tool families share one order of reports.
void ApplyCounterReactions(TObject& object, TReactionCounter counter, int n,
                           const TNameGroups& tasks, const TNameGroups& tasksRemoved,
                           const std::vector<std::string>& removeObjects,
                           const std::vector<std::string>& checkObjects,
                           const std::vector<std::string>& addObjects) {
    using A = TReactionAction;
    // Report order: lock, unlock, show, hide, the chained show and hide, activate, deactivate,
    // tasks added then removed, effs, eff, and then the whole object lists. A listener that
    // depends on earlier reports sees them in this order.
    HandList(object, A::Lock, counter, false, n);
    HandList(object, A::Unlock, counter, false, n);
    HandList(object, A::Show, counter, false, n);
    HandList(object, A::Hide, counter, false, n);
    HandList(object, A::Show, counter, true, n);
    HandList(object, A::Hide, counter, true, n);
    HandList(object, A::Activate, counter, false, n);
    HandList(object, A::Deactivate, counter, false, n);
    HandTasks(object, tasks, n, true);
    HandTasks(object, tasksRemoved, n, false);
    HandList(object, A::Effs, counter, false, n);
    HandList(object, A::Eff, counter, false, n);
    // Clicks pass the whole name lists while n is at most their length, tool uses while below it.
    const auto passes = [counter, n](const std::vector<std::string>& names) {
        const int length = static_cast<int>(names.size());
        // Example: a removal list of two names passes for click counts 0, 1 and 2 but only for
        // tool counts 0 and 1.
        return !names.empty() && (counter == TReactionCounter::Click ? n <= length : n < length);
    };
    if (passes(removeObjects)) {
        object.mListener->OnRObjList(removeObjects, &object);
    }
    if (passes(checkObjects)) {
        object.mListener->OnCObjList(checkObjects, &object);
    }
    if (passes(addObjects)) {
        object.mListener->OnAObjList(addObjects, &object);
    }
}

} // namespace

// The counter stops at limit - 1. Example: limit 3 takes a counter from -1 through 0, 1 and 2, and
// the fourth call returns false, so the limit is the number of steps.
bool TObject::AdvanceCounter(int& counter, int limit) {
    // 64 bits: a limit from the data may be the lowest int.
    if (int64_t{counter} >= int64_t{limit} - 1) {
        return false;
    }
    ++counter;
    return true;
}

// Uses the tool counter when the object needs tools, else the click counter. The limit is reached
// at limit - 1, the last value AdvanceCounter gives.
bool TObject::IsClickLimitReached() const {
    if (!mNeededTools.empty()) {
        return mToolClicks >= mMaxClicksTool - 1;
    }
    return mClicks >= mMaxClicks - 1;
}

// Sets the counter to the limit itself, one past what AdvanceCounter reaches, so
// IsClickLimitReached holds and later AdvanceCounter calls with the same limit return false.
void TObject::SetClickLimitReached() {
    if (!mNeededTools.empty()) {
        mToolClicks = mMaxClicksTool;
    } else {
        mClicks = mMaxClicks;
    }
}

// Makes the object visible again and puts both counters before the first group.
void TObject::ResetClicks() {
    mVisible = true;
    mClicks = -1;
    mToolClicks = -1;
}

void TObject::OnClickAction(int number, int x, int y) {
    (void)number;
    (void)x;
    (void)y;
}

void TObject::OnClicked(TObjectMouseEvent* event) {
    // The click counter is held at mFreezeClicks - 1, so later clicks repeat that group. Example:
    // mFreezeClicks 2 and mClicks 5 give 1, and the action receives 2.
    if (mClicks > mFreezeClicks - 1) {
        mClicks = mFreezeClicks - 1;
    }
    // The kind's action receives a 1-based number before any reaction is reported.
    OnClickAction(mClicks + 1, event->x, event->y);
    ApplyClickReactions(event->x, event->y);
    if (mExecuter != nullptr) {
        mExecuter->OnClicked(this, *event);
    }
    if (mListener != nullptr) {
        mListener->OnObjectClicked(this);
    }
    if (mHideOnClick) {
        SetVisible(false);
    }
    // The sound goes through the root space's player; with no root or no player, nothing plays.
    if (!mSound.empty()) {
        if (TSceneSpace* root = GetRootSpace()) {
            if (TGameSoundPlayer* player = root->GetSoundPlayer()) {
                player->PlaySound(mSound);
            }
        }
    }
    // At -1 no click has been counted, so no flags or states are raised.
    if (mClicks >= 0) {
        RaiseFlagEvents(mClicks, mFlags);
        ApplyStateValues(mClicks, mStates);
    }
}

void TObject::OnToolUsed(TObjectMouseEvent* event) {
    TTool* tool = event->tool;
    // A negative mToolPower means no tool effect; the tool is applied with the counter before any
    // reaction runs.
    if (mToolPower >= 0.0f && tool != nullptr) {
        tool->StartEffect(mToolPower);
    }
    if (tool != nullptr) {
        tool->Apply(event->x, event->y, mToolClicks);
    }
    // Played through the sound manager itself, not through the space.
    ScenePlaySound(mSoundTool);
    mToolUsed = true;
    // The activation number is 1-based, like the click action's.
    ActivateAt(mToolClicks + 1, event->x, event->y);
    ApplyToolReactions(event->x, event->y);
    if (mExecuter != nullptr) {
        mExecuter->OnToolUsed(this, *event);
    }
    if (mListener != nullptr) {
        mListener->OnToolApplied(this, tool, true);
    }
    if (mToolClicks >= 0) {
        RaiseFlagEvents(mToolClicks, mToolFlags);
        ApplyStateValues(mToolClicks, mToolStates);
    }
}

void TObject::ApplyClickReactions(int x, int y) {
    (void)x;
    (void)y;
    // Reactions need the listener, because the helpers dereference it, and a counted use.
    if (mListener == nullptr || mClicks < 0) {
        return;
    }
    ApplyCounterReactions(*this, TReactionCounter::Click, mClicks, mTasks, mTasksRemoved,
                          mRemoveObjAfterClick, mCheckObjAfterClick, mAddObjAfterClick);
}

void TObject::ApplyToolReactions(int x, int y) {
    (void)x;
    (void)y;
    if (mListener == nullptr || mToolClicks < 0) {
        return;
    }
    ApplyCounterReactions(*this, TReactionCounter::Tool, mToolClicks, mToolTasks, mToolTasksRemoved,
                          mRemoveObjAfterTool, mCheckObjAfterTool, mAddObjAfterTool);
}

// Events report in their own order, activation first. Each object list is passed while number is
// below its length, so an empty list is never passed.
void TObject::ApplyEventReactions(int number) {
    if (mListener != nullptr && number >= 0) {
        using A = TReactionAction;
        const auto counter = TReactionCounter::Event;
        HandList(*this, A::Activate, counter, false, number);
        HandList(*this, A::Deactivate, counter, false, number);
        HandList(*this, A::Lock, counter, false, number);
        HandList(*this, A::Unlock, counter, false, number);
        HandList(*this, A::Show, counter, false, number);
        HandList(*this, A::Hide, counter, false, number);
        HandList(*this, A::Eff, counter, false, number);
        HandList(*this, A::Effs, counter, false, number);
        HandTasks(*this, mEventTasks, number, true);
        HandTasks(*this, mEventTasksRemoved, number, false);
        if (number < static_cast<int>(mRemoveObjAfterEvent.size())) {
            mListener->OnRObjList(mRemoveObjAfterEvent, this);
        }
        if (number < static_cast<int>(mCheckObjAfterEvent.size())) {
            mListener->OnCObjList(mCheckObjAfterEvent, this);
        }
        if (number < static_cast<int>(mAddObjAfterEvent.size())) {
            mListener->OnAObjList(mAddObjAfterEvent, this);
        }
    }
    // Flags and states do not depend on the listener test above; RaiseFlagEvents checks it itself.
    if (number >= 0) {
        RaiseFlagEvents(number, mEventFlags);
        ApplyStateValues(number, mEventStates);
    }
}

// OnFlagsRaised follows the group's flags once, and only when the group had any.
void TObject::RaiseFlagEvents(int number, const TFlagGroups& groups) {
    const auto* group = GroupAt(groups, number);
    if (group == nullptr || mListener == nullptr) {
        return;
    }
    for (const auto& flag : *group) {
        mListener->OnRaiseFlag(flag, this);
    }
    if (!group->empty()) {
        mListener->OnFlagsRaised();
    }
}

// The player profile of this program has no store for object state values.
void TObject::ApplyStateValues(int number, const TStateGroups& groups) {
    (void)number;
    (void)groups;
}

// An object takes tools when it needs one or opens a pocket or minigame with one.
bool TObject::AcceptsTools() {
    return !mNeededTools.empty() || !mToolsToOpenPocket.empty() || !mToolsToOpenMinigame.empty();
}

bool TObject::IsToolToOpenPocket(TTool* tool) {
    return tool != nullptr && Contains(mToolsToOpenPocket, tool->GetCurrentId());
}

bool TObject::IsToolToOpenMinigame(TTool* tool) {
    return tool != nullptr && Contains(mToolsToOpenMinigame, tool->GetCurrentId());
}

// The executer can refuse a tool before the object's lists are checked.
bool TObject::CanUseTool(TTool* tool) {
    if (tool == nullptr) {
        return false;
    }
    if (mExecuter != nullptr && !mExecuter->ReturnsTrueA(this, tool->GetCurrentId())) {
        return false;
    }
    return Contains(mNeededTools, tool->GetCurrentId()) || IsToolToOpenPocket(tool) ||
           IsToolToOpenMinigame(tool);
}

// Depth first over the children only, so this object itself is not tested; a child that accepts
// wins before its own descendants are searched.
TObject* TObject::FindObjectForTool(TTool* tool) {
    for (std::size_t i = 0; i < mChildren.size(); ++i) {
        TObject* child = mChildren[i].get();
        if (child == nullptr) {
            continue;
        }
        if (child->CanUseTool(tool)) {
            return child;
        }
        if (TObject* found = child->FindObjectForTool(tool)) {
            return found;
        }
    }
    return nullptr;
}

// This object is checked first, then the children depth first; the first match is returned.
TObject* TObject::FindObjectNeedingTool(const std::string& toolName) {
    if (Contains(mNeededTools, toolName)) {
        return this;
    }
    for (std::size_t i = 0; i < mChildren.size(); ++i) {
        if (TObject* child = mChildren[i].get()) {
            if (TObject* found = child->FindObjectNeedingTool(toolName)) {
                return found;
            }
        }
    }
    return nullptr;
}

void TObject::CollectNeededTools(std::set<std::string>& tools, bool skipLocked) {
    // skipLocked leaves out only a locked object's own tools; its children are still visited, and
    // the set drops duplicates.
    if (!(skipLocked && mLocked)) {
        tools.insert(mNeededTools.begin(), mNeededTools.end());
    }
    ForEachChild(
        [&tools, skipLocked](TObject& child) { child.CollectNeededTools(tools, skipLocked); });
}

bool TObject::TakeTool(int number, TToolGiftList& gifts) {
    // An out-of-range number returns false and changes nothing.
    if (number < 0 || number >= static_cast<int>(gifts.size())) {
        return false;
    }
    // The gift is marked taken and recorded globally. Only a mode 0 gift is reported as taken, but
    // any gift reports a click.
    TObjectToolGift& gift = gifts[static_cast<std::size_t>(number)];
    gift.taken = true;
    TToolsManager::Global().AddTakenGift(gift);
    if (mListener != nullptr) {
        if (gift.mode == 0) {
            mListener->OnToolsTaken(TToolGiftList{gift}, this, 0.1f);
        }
        mListener->OnObjectClicked(this);
    }
    return true;
}

bool TObject::IsToolTaken(std::string toolName) {
    // Both gift lists are searched, then the subtree; true at the first taken gift with that name.
    for (const auto* list : {&mToolGifts, &mToolGiftsAfterEvent}) {
        for (const auto& gift : *list) {
            if (gift.name == toolName && gift.taken) {
                return true;
            }
        }
    }
    for (std::size_t i = 0; i < mChildren.size(); ++i) {
        if (mChildren[i] && mChildren[i]->IsToolTaken(toolName)) {
            return true;
        }
    }
    return false;
}

// True for an object with no gifts; one gift not taken anywhere in the subtree makes it false.
bool TObject::AreAllToolsTaken() {
    for (const auto* list : {&mToolGifts, &mToolGiftsAfterEvent}) {
        for (const auto& gift : *list) {
            if (!gift.taken) {
                return false;
            }
        }
    }
    for (std::size_t i = 0; i < mChildren.size(); ++i) {
        if (mChildren[i] && !mChildren[i]->AreAllToolsTaken()) {
            return false;
        }
    }
    return true;
}

std::string TObject::GetWrongToolHint(TTool* tool) {
    // A tool of kind 3 gets no hint and leaves mWrongTool as it is; any other tool, or null,
    // clears the flag and gets the fixed hint key.
    if (tool != nullptr && tool->GetToolKind() == 3) {
        return std::string();
    }
    mWrongTool = false;
    return "WrongTool1";
}

std::string TObject::GetHintText(TObjectMouseEvent* event) {
    // Only a hint executer produces text; any other executer kind, no executer or a null event
    // gives an empty string.
    auto* hintExecuter = dynamic_cast<THintExecuter*>(mHintExecuter);
    if (hintExecuter == nullptr || event == nullptr) {
        return std::string();
    }
    return hintExecuter->GetHintText(this, *event);
}
