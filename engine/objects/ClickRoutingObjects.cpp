/*
 * Routes presses for two container kinds. The change-on-click parent checks its ring children
 * after each press it takes. The bring-to-top container offers a press to its children topmost
 * first and moves the taker to the end of the list.
 */
#include "engine/objects/ClickRoutingObjects.h"

#include "engine/objects/ChangeOnClickObject.h"

bool TChangeOnClickParentObject::OnMouseDown(TObjectMouseEvent* event) {
    // A locked parent takes no presses; otherwise the transparent object's handling decides.
    if (mLocked || !TTransparentObject::OnMouseDown(event)) {
        return false;
    }
    if (AreChildrenCorrect()) {
        ApplyEventReactions(0);
    }
    return true;
}

bool TChangeOnClickParentObject::AreChildrenCorrect() {
    bool correct = true;
    ForEachChild([&correct](TObject& child) {
        // The type number is checked before the cast, so children whose GetType differs are
        // skipped even when the cast would succeed.
        if (child.GetType() != TChangeOnClickObject::kType) {
            return;
        }
        if (auto* ring = dynamic_cast<TChangeOnClickObject*>(&child)) {
            correct = correct && ring->IsCorrect();
        }
    });
    return correct;
}

bool TBringToTopObject::OnMouseDown(TObjectMouseEvent* event) {
    (void)TObject::OnMouseDown(event);
    // The object's own handling runs for its effects only; its result does not decide routing.
    TObject* taker = nullptr;
    OfferToChildren(
        [event, &taker](TObject& child) {
            if (child.OnMouseDown(event)) {
                taker = &child;
                return true;
            }
            return false;
        },
        true);
    if (taker == nullptr) {
        return false;
    }
    // Reordered after the walk, through the tree's own removal and append
    // (the taker may have left the list inside its press).
    if (!mChildren.empty() && mChildren.back().get() != taker) {
        // The taker is looked up again because its press handling may have changed the list.
        bool isChild = false;
        for (const auto& child : mChildren) {
            isChild = isChild || child.get() == taker;
        }
        if (isChild) {
            // Removing and appending puts the taker last, where it is drawn on top and asked
            // first.
            AddChild(RemoveChild(taker));
        }
    }
    return true;
}
