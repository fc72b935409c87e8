/*
 * Activation adds one rotation effect part to mParts, which turns mImage by mTurns full turns over
 * mTime. Each update drives the parts and deletes the ones that are done. A turn that ends, or one
 * that was saved while running and then reloaded, runs event reactions 0. Saved state records only
 * whether a turn was running.
 */
#include "engine/objects/RotatorObject.h"

#include "engine/core/BaseBuffer.h"
#include "engine/core/XmlReader.h"
#include "engine/objects/KindXml.h"

#include <algorithm>
#include <tinyxml.h>

namespace {

const char* const kTurnName = "rotator";
// Two pi in radians: 1.5 turns from angle 0 give a target of about 9.42.
constexpr float kFullTurn = 6.2831855f;

} // namespace

TRotatorObject::TRotatorObject() = default;

TRotatorObject::~TRotatorObject() = default;

void TRotatorObject::LoadFromXml(const TiXmlElement* element, const std::string& folder) {
    TObject::LoadFromXml(element, folder);
    mTurns = GetFloatAttribute(element, "turns", 0.0f);
    mTime = GetSecondsAttribute(element, "time", -1.0f);
    if (element != nullptr) {
        if (const TiXmlElement* img = element->FirstChildElement("img")) {
            LoadSpriteFromXml(img, &mImage, folder);
        }
    }
}

bool TRotatorObject::IsTurning() const {
    return std::any_of(mParts.begin(), mParts.end(),
                       [](const auto& part) { return part->GetName() == kTurnName; });
}

void TRotatorObject::StartTurn() {
    if (IsTurning()) {
        return;
    }
    // The target is taken from the picture's present angle, so each turn adds to the ones before
    // it. The object itself listens for the end.
    mParts.push_back(std::make_unique<TRotationEffect>(
        kTurnName, "", &mImage, mImage.GetAngle() + mTurns * kFullTurn, mTime, this));
}

void TRotatorObject::ActivateAt(int number, int x, int y) {
    TObject::ActivateAt(number, x, y);
    StartTurn();
}

void TRotatorObject::UpdateParts(float dt) {
    // Updating a snapshot keeps the loop valid even if a part's update changes mParts.
    std::vector<TSimpleObject*> pass;
    pass.reserve(mParts.size());
    for (const auto& part : mParts) {
        pass.push_back(part.get());
    }
    for (TSimpleObject* part : pass) {
        part->Update(dt);
    }
    // A reaction run from an end report cannot start a new turn in the same pass, because the
    // finished effect still counts as turning until this erase.
    std::erase_if(mParts, [](const auto& part) { return part->IsDone(); });
}

bool TRotatorObject::Update(float dt) {
    TObject::Update(dt);
    UpdateParts(dt);
    // A turn that was running when saved reports its end on the first update after loading.
    if (mPending) {
        mPending = false;
        ApplyEventReactions(0);
    }
    return false;
}

void TRotatorObject::OnRotationEffectDone(const std::string& name) {
    (void)name;
    ApplyEventReactions(0);
}

void TRotatorObject::LoadGraphics() {
    TObject::LoadGraphics();
    if (!mImage.mImageName.empty()) {
        mImage.Load(mImage.mImageName);
    }
}

void TRotatorObject::ReleaseGraphics() {
    TObject::ReleaseGraphics();
    mImage.Release();
}

void TRotatorObject::DrawFullAlpha() {
    TObject::Draw(1.0f);
    if (mVisible) {
        mImage.Draw(1.0f);
    }
}

void TRotatorObject::SaveState(TBaseBuffer& buffer) {
    TObject::SaveState(buffer);
    buffer.WriteBool(IsTurning());
}

void TRotatorObject::LoadState(TBaseBuffer& buffer) {
    TObject::LoadState(buffer);
    // A turn saved while it ran is not resumed: its end is reported instead.
    mParts.clear();
    mPending = buffer.ReadBool();
}
