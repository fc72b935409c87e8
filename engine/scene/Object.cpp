#include "engine/scene/Object.h"

#include "engine/graphics/StaticImage.h"

#include <algorithm>

TObject::TObject() = default;

TObject::~TObject() {
    TObject::Clear();
}

void TObject::Clear() {
    mHintEffect.reset();
    mSprite.reset();
    if (mChildWalks > 0) {
        // A traversal of the children is running and one of them may be on the
        // stack: they leave their slots now and are deleted when it is over.
        for (auto& child : mChildren) {
            if (child) {
                child->mParent = nullptr;
                mLeavingChildren.push_back(std::move(child));
            }
        }
        mChildSlotsOpen = !mChildren.empty();
        return;
    }
    mChildren.clear();
}

void TObject::CloseChildSlots() {
    if (mChildWalks > 0 || !mChildSlotsOpen) {
        return;
    }
    mChildren.erase(std::remove(mChildren.begin(), mChildren.end(), nullptr), mChildren.end());
    mChildSlotsOpen = false;
    // Moved out first: a child's destructor may look at this object's lists.
    std::vector<std::unique_ptr<TObject>> leaving;
    leaving.swap(mLeavingChildren);
}

void TObject::NotifyChildrenA(int value) {
    ForEachChild([value](TObject& child) { child.NotifyChildrenA(value); });
}

void TObject::NotifyChildrenB(int value) {
    ForEachChild([value](TObject& child) { child.NotifyChildrenB(value); });
}
