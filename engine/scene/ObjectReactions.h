#pragma once

#include "engine/scene/Object.h"

#include <array>
#include <vector>

class TObjectListener;

// What the listener does with the objects of a reaction list.
enum class TReactionAction { Unlock, Lock, Activate, Deactivate, Show, Hide, Eff, Effs };

// Which counter picks the group of a reaction list.
enum class TReactionCounter { Click, Tool, Event };

// One reaction list of TObject: its XML keys, its field, its action and its
// counter. "chained" marks the lists applied right after the plain list of the
// same action and counter (the "cf" keys). The loader, the appliers and the
// rooms layer all work from this one table.
struct TReactionListInfo {
    const char* longKey;
    const char* shortKey;
    TObjectPathGroups TObject::*field;
    TReactionAction action;
    TReactionCounter counter;
    bool chained;
};

inline constexpr std::size_t kReactionListCount = 28;

// Every reaction list, in the order the loader reads them.
const std::array<TReactionListInfo, kReactionListCount>& ReactionLists();
// The list of that action, counter and kind, or null when there is none.
const TReactionListInfo* FindReactionList(TReactionAction action, TReactionCounter counter,
                                          bool chained);
// Hands one group to the listener operation of the action.
void HandReactionGroup(TObjectListener& listener, TReactionAction action,
                       const std::vector<TObjectPath>& group, TObject* sender);
