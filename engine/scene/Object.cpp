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

void TObject::ForEachChild(const std::function<void(TObject&)>& fn) {
    ++mChildWalks;
    // Indexed on purpose: children appended by fn are visited too, and removed
    // ones leave an empty slot until the walk ends.
    for (std::size_t i = 0; i < mChildren.size(); ++i) {
        if (TObject* child = mChildren[i].get()) {
            fn(*child);
        }
    }
    --mChildWalks;
    CloseChildSlots();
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
