/*
 * Holds one constant table of the 28 reaction lists, each row tying a long and a short XML key to
 * a TObject member pointer, an action, a counter and the chained mark, and offers lookups over it
 * plus a dispatcher. The loader walks ReactionLists in table order, FindReactionList picks a row
 * by action, counter and chained mark, and HandReactionGroup passes one group of paths to the
 * matching listener operation. Nothing here holds state beyond the table.
 */
#include "engine/scene/ObjectReactions.h"

#include "engine/scene/ObjectListener.h"

namespace {

using A = TReactionAction;
using C = TReactionCounter;

// Eight actions times three counters give 24 plain rows, and the four chained rows exist only for
// Show and Hide with the Tool or Click counter, so no two rows share an action, counter and
// chained mark.
const std::array<TReactionListInfo, kReactionListCount> kLists = {{
    {"unlockafterevent", "uae", &TObject::mUnlockAfterEvent, A::Unlock, C::Event, false},
    {"unlockaftertool", "uat", &TObject::mUnlockAfterTool, A::Unlock, C::Tool, false},
    {"unlockafterclick", "uac", &TObject::mUnlockAfterClick, A::Unlock, C::Click, false},
    {"deactivateafterevent", "dae", &TObject::mDeactivateAfterEvent, A::Deactivate, C::Event,
     false},
    {"deactivateaftertool", "dat", &TObject::mDeactivateAfterTool, A::Deactivate, C::Tool, false},
    {"deactivateafterclick", "dac", &TObject::mDeactivateAfterClick, A::Deactivate, C::Click,
     false},
    {"activateafterevent", "aae", &TObject::mActivateAfterEvent, A::Activate, C::Event, false},
    {"activateaftertool", "aat", &TObject::mActivateAfterTool, A::Activate, C::Tool, false},
    {"activateafterclick", "aac", &TObject::mActivateAfterClick, A::Activate, C::Click, false},
    {"visibleafterevent", "vae", &TObject::mVisibleAfterEvent, A::Show, C::Event, false},
    {"visibleaftertool", "vat", &TObject::mVisibleAfterTool, A::Show, C::Tool, false},
    {"visibleafterclick", "vac", &TObject::mVisibleAfterClick, A::Show, C::Click, false},
    {"hideafterevent", "hae", &TObject::mHideAfterEvent, A::Hide, C::Event, false},
    {"hideaftertool", "hat", &TObject::mHideAfterTool, A::Hide, C::Tool, false},
    {"hideafterclick", "hac", &TObject::mHideAfterClick, A::Hide, C::Click, false},
    {"visibleaftertoolcf", "vatcf", &TObject::mVisibleAfterToolCf, A::Show, C::Tool, true},
    {"visibleafterclickcf", "vaccf", &TObject::mVisibleAfterClickCf, A::Show, C::Click, true},
    {"hideaftertoolcf", "hatcf", &TObject::mHideAfterToolCf, A::Hide, C::Tool, true},
    {"hideafterclickcf", "haccf", &TObject::mHideAfterClickCf, A::Hide, C::Click, true},
    {"lockafterevent", "lae", &TObject::mLockAfterEvent, A::Lock, C::Event, false},
    {"lockaftertool", "lat", &TObject::mLockAfterTool, A::Lock, C::Tool, false},
    {"lockafterclick", "lac", &TObject::mLockAfterClick, A::Lock, C::Click, false},
    {"effaftertool", "eat", &TObject::mEffAfterTool, A::Eff, C::Tool, false},
    {"effafterclick", "eac", &TObject::mEffAfterClick, A::Eff, C::Click, false},
    {"effafterevent", "eae", &TObject::mEffAfterEvent, A::Eff, C::Event, false},
    {"effsafterevent", "esae", &TObject::mEffsAfterEvent, A::Effs, C::Event, false},
    {"effsaftertool", "esat", &TObject::mEffsAfterTool, A::Effs, C::Tool, false},
    {"effsafterclick", "esac", &TObject::mEffsAfterClick, A::Effs, C::Click, false},
}};

} // namespace

// Returns a reference to the namespace-scope table, which lives for the whole program, so callers
// may keep it.
const std::array<TReactionListInfo, kReactionListCount>& ReactionLists() {
    return kLists;
}

// A linear scan; since every triple is unique, the first match is the only one. For example Show,
// Click, true gives the visibleafterclickcf row, while Unlock, Tool, true gives null because no
// chained Unlock row exists.
const TReactionListInfo* FindReactionList(TReactionAction action, TReactionCounter counter,
                                          bool chained) {
    for (const auto& info : kLists) {
        if (info.action == action && info.counter == counter && info.chained == chained) {
            return &info;
        }
    }
    return nullptr;
}

// The switch covers all eight actions and has no default, so a value outside the enum hands
// nothing to the listener. Only the Eff and Effs operations receive the sender; the others get the
// group alone.
void HandReactionGroup(TObjectListener& listener, TReactionAction action,
                       const std::vector<TObjectPath>& group, TObject* sender) {
    switch (action) {
    case A::Unlock:
        listener.OnUnlockObjects(group);
        break;
    case A::Lock:
        listener.OnLockObjects(group);
        break;
    case A::Activate:
        listener.OnActivateObjects(group);
        break;
    case A::Deactivate:
        listener.OnDeactivateObjects(group);
        break;
    case A::Show:
        listener.OnShowObjects(group);
        break;
    case A::Hide:
        listener.OnHideObjects(group);
        break;
    case A::Eff:
        listener.OnEffList(group, sender);
        break;
    case A::Effs:
        listener.OnEffsList(group, sender);
        break;
    }
}
