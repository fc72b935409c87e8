/*
 * Holds two parent kinds that collect typed child pointers in InitChildren and poll them on every
 * Update. The first update that finds the condition met runs reactions 0 and locks the parent, and
 * the lock check keeps it from firing again until it is unlocked. IsChildOf re-checks each watched
 * pointer against the current children list.
 */
#include "engine/objects/CheckingParents.h"

#include "engine/core/XmlReader.h"
#include "engine/objects/ChangeOnActivateObject.h"
#include "engine/objects/ConjunctWeightObject.h"

namespace {

// Whether the object is still one of the parent's children.
bool IsChildOf(const TObject& parent, const TObject* object) {
    // Only pointers are compared, so a watched object that has left the list is never dereferenced
    // here.
    for (const auto& child : parent.mChildren) {
        if (child.get() == object) {
            return true;
        }
    }
    return false;
}

} // namespace

void TChangeOnActivateParentObject::LoadFromXml(const TiXmlElement* element,
                                                const std::string& folder) {
    TObject::LoadFromXml(element, folder);
    std::vector<std::string> items;
    // For example, "2,0,1" gives the required indices {2, 0, 1}, matched to watched children by
    // position.
    GetStringListAttribute(element, "idxs", ',', items);
    mRequired.clear();
    for (const std::string& item : items) {
        mRequired.push_back(XmlTextToInt(item));
    }
}

void TChangeOnActivateParentObject::InitChildren() {
    mWatched.clear();
    ForEachChild([this](TObject& child) {
        if (auto* watched = dynamic_cast<TChangeOnActivateObject*>(&child)) {
            mWatched.push_back(watched);
        }
    });
}

bool TChangeOnActivateParentObject::IsConditionMet() {
    if (mWatched.empty()) {
        return false;
    }
    for (std::size_t k = 0; k < mWatched.size(); ++k) {
        // The child test comes first, so a watched child gone from the list fails the condition
        // before it is dereferenced; entries in "idxs" past the last watched child are ignored.
        if (!IsChildOf(*this, mWatched[k]) || k >= mRequired.size() ||
            mWatched[k]->GetCurrentIndex() != mRequired[k]) {
            return false;
        }
    }
    return true;
}

bool TChangeOnActivateParentObject::Update(float dt) {
    TObject::Update(dt);
    // Reactions run before Lock, and a locked parent skips the check entirely.
    if (!mLocked && IsConditionMet()) {
        ApplyEventReactions(0);
        Lock();
    }
    return false;
}

void TConjunctWeightParentObject::LoadFromXml(const TiXmlElement* element,
                                              const std::string& folder) {
    TObject::LoadFromXml(element, folder);
    mCorrectPosition = GetIntAttribute(element, "cor_pos", mCorrectPosition);
}

void TConjunctWeightParentObject::InitChildren() {
    mWatched.clear();
    ForEachChild([this](TObject& child) {
        if (auto* watched = dynamic_cast<TConjunctWeightObject*>(&child)) {
            mWatched.push_back(watched);
        }
    });
}

bool TConjunctWeightParentObject::IsConditionMet() {
    for (TConjunctWeightObject* weight : mWatched) {
        // Weights gone from the list are skipped, so with none left the condition holds.
        if (IsChildOf(*this, weight) && weight->GetCurrentIndex() != mCorrectPosition) {
            return false;
        }
    }
    return true;
}

bool TConjunctWeightParentObject::Update(float dt) {
    TObject::Update(dt);
    if (!mLocked && IsConditionMet()) {
        ApplyEventReactions(0);
        Lock();
        // Weights are locked only while they are still children, so removed ones are not touched.
        for (TConjunctWeightObject* weight : mWatched) {
            if (IsChildOf(*this, weight)) {
                weight->Lock();
            }
        }
    }
    return false;
}
