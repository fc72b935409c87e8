/*
 * A weight that steps back and forth along its positions, gliding between them. Each of its steps
 * also steps the weights it names. Loading reads the positions and the start index, and
 * LoadGraphics places the weight there. OnShow collects the linked weights from the root room. An
 * accepted press steps the weight itself, then each linked weight that is still found by name and
 * was found at show. Update moves the object along the glide while it runs.
 */
#include "engine/objects/ConjunctWeightObject.h"

#include "engine/core/Logger.h"
#include "engine/core/XmlReader.h"
#include "engine/objects/KindXml.h"
#include "engine/rooms/BaseRoom.h"

#include <algorithm>

void TConjunctWeightObject::LoadFromXml(const TiXmlElement* element, const std::string& folder) {
    TObject::LoadFromXml(element, folder);
    mMoveTime = GetSecondsAttribute(element, "mov_time", mMoveTime);
    mForward = GetBoolAttribute(element, "inc", mForward);
    mPositions.clear();
    GetIntPairListAttribute(element, "ppos", mPositions);
    mLinkedNames.clear();
    GetStringListAttribute(element, "objs", ',', mLinkedNames);
    int start = GetIntAttribute(element, "cpos", 0);
    // A start of 0 is kept even with no positions. With 3 positions, "cpos" 3 is logged and
    // becomes 0.
    if (start < 0 || (start > 0 && start >= static_cast<int>(mPositions.size()))) {
        LogLine("conjunct_weight %s: cpos %d outside its %d positions (%s)", mName.c_str(), start,
                static_cast<int>(mPositions.size()), XmlPlace(element).c_str());
        start = 0;
    }
    mCurrent = start;
}

void TConjunctWeightObject::LoadGraphics() {
    TObject::LoadGraphics();
    if (!mPositions.empty()) {
        // Loading and Step keep the index below the position count whenever positions exist.
        const auto& [x, y] = mPositions[static_cast<std::size_t>(mCurrent)];
        SetPosition(static_cast<float>(x), static_cast<float>(y), true);
    }
}

TConjunctWeightObject* TConjunctWeightObject::FindLinked(const std::string& name) const {
    // Null when the root space is not a room.
    auto* room = dynamic_cast<TBaseRoom*>(GetRootSpace());
    if (room == nullptr) {
        return nullptr;
    }
    return dynamic_cast<TConjunctWeightObject*>(room->FindObject(name));
}

void TConjunctWeightObject::OnShow() {
    // Rebuilt on every show, so a weight added to the room later is linked from the next show on.
    mLinked.clear();
    for (const std::string& name : mLinkedNames) {
        if (TConjunctWeightObject* weight = FindLinked(name)) {
            mLinked.push_back(weight);
        }
    }
}

bool TConjunctWeightObject::OnMouseDown(TObjectMouseEvent* event) {
    if (!TObject::OnMouseDown(event)) {
        return false;
    }
    // The pressed weight steps first, then the weights it links.
    Step();
    // Looked up again: a weight the room removed since the show is never touched.
    for (const std::string& name : mLinkedNames) {
        TConjunctWeightObject* weight = FindLinked(name);
        if (weight != nullptr &&
            std::find(mLinked.begin(), mLinked.end(), weight) != mLinked.end()) {
            weight->Step();
        }
    }
    return true;
}

void TConjunctWeightObject::Step() {
    const int count = static_cast<int>(mPositions.size());
    // A step during a glide is dropped, not queued.
    if (mGlide.mRunning || count < 2) {
        return;
    }
    const int from = mCurrent;
    // With 3 positions the index runs 0, 1, 2, 1, 0, 1; with 2 it runs 0, 1, 0, 1.
    if (mForward) {
        ++mCurrent;
        if (mCurrent >= count) {
            mCurrent = count - 2;
            mForward = false;
        }
    } else if (mCurrent > 0) {
        --mCurrent;
    } else {
        mCurrent = 1;
        mForward = true;
    }
    const auto& [fromX, fromY] = mPositions[static_cast<std::size_t>(from)];
    const auto& [toX, toY] = mPositions[static_cast<std::size_t>(mCurrent)];
    // The glide runs from the old position to the new one over the move time.
    mGlide.Move(static_cast<float>(fromX), static_cast<float>(fromY), static_cast<float>(toX),
                static_cast<float>(toY), mMoveTime, 0.0f, 0, false);
}

bool TConjunctWeightObject::ContainsPoint(int x, int y) {
    return TObject::ContainsPoint(x, y) && !mGlide.mRunning;
}

bool TConjunctWeightObject::Update(float dt) {
    TObject::Update(dt);
    if (mGlide.mRunning) {
        mGlide.Update(dt);
        // The object follows the glide each frame until it stops running.
        SetPosition(mGlide.GetX(), mGlide.GetY(), true);
    }
    return false;
}
