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
        // A traversal of the children is running: empty the slots, close them later.
        for (auto& child : mChildren) {
            child.reset();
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
}

void TObject::NotifyChildrenA(int value) {
    ForEachChild([value](TObject& child) { child.NotifyChildrenA(value); });
}

void TObject::NotifyChildrenB(int value) {
    ForEachChild([value](TObject& child) { child.NotifyChildrenB(value); });
}
