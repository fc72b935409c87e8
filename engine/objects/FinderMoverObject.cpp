/*
 * Reads the counter settings from XML and writes found/total on the first text child, both at load
 * and after a state load. On every update it keeps that text at the configured offset from the
 * object. A save keeps only the base object record and the found count.
 */
#include "engine/objects/FinderMoverObject.h"

#include "engine/core/BaseBuffer.h"
#include "engine/core/XmlReader.h"
#include "engine/objects/KindXml.h"
#include "engine/objects/TextObject.h"

#include <tinyxml.h>

#include <string>

void TFinderMoverObject::LoadFromXml(const TiXmlElement* element, const std::string& folder) {
    TMoverObject::LoadFromXml(element, folder);
    mTextOffsetX = GetIntAttribute(element, "textx", 0);
    mTextOffsetY = GetIntAttribute(element, "texty", 0);
    mTotal = GetIntAttribute(element, "count", 0);
    mFound = GetIntAttribute(element, "curcount", 0);
    mMoveWhenComplete = GetBoolAttribute(element, "movewhencomplete", true);
    mAwayTime = GetSecondsAttribute(element, "awaytime", 1.0f);
    mAwayTimer.mFinishAtOnce = true;
    // Only activation starts the walk.
    mStepOnClick = false;
}

void TFinderMoverObject::OnLoaded() {
    TObject::OnLoaded();
    ShowCounts();
}

void TFinderMoverObject::ShowCounts() {
    mCounterText = nullptr;
    // This takes the first text child in child order, which need not be the front child; Update
    // checks only the front child.
    for (const auto& child : mChildren) {
        if (auto* text = dynamic_cast<TTextObject*>(child.get())) {
            mCounterText = text;
            break;
        }
    }
    // With no text child the counter stays null and nothing is written or placed; PlaceText
    // dereferences it, so it is only reached after this check.
    if (mCounterText == nullptr) {
        return;
    }
    // For example, found 3 of total 10 shows "3/10".
    mCounterText->SetText(std::to_string(mFound) + "/" + std::to_string(mTotal));
    PlaceText();
}

void TFinderMoverObject::PlaceText() {
    mCounterText->SetPosition(GetX() + static_cast<float>(mTextOffsetX),
                              GetY() + static_cast<float>(mTextOffsetY), true);
}

bool TFinderMoverObject::Update(float dt) {
    TMoverObject::Update(dt);
    if (!mChildren.empty()) {
        // Only the front child is checked here, so a text child further down keeps its text but is
        // not moved with the object.
        if (auto* text = dynamic_cast<TTextObject*>(mChildren.front().get())) {
            mCounterText = text;
            PlaceText();
        }
    }
    // Nothing in this class starts the timer; once it is running and its update reports done, the
    // walk starts as a plain activation at 0, 0.
    if (mMoveWhenComplete && mAwayTimer.mRunning && mAwayTimer.Update(dt)) {
        ActivateAt(0, 0, 0);
    }
    return false;
}

void TFinderMoverObject::SaveState(TBaseBuffer& buffer) {
    // The base object record is written directly, bypassing the mover's save, and LoadState reads
    // back in the same order.
    TObject::SaveState(buffer);
    buffer.WriteInt(mFound);
}

void TFinderMoverObject::LoadState(TBaseBuffer& buffer) {
    TObject::LoadState(buffer);
    mFound = buffer.ReadInt();
    ShowCounts();
}
