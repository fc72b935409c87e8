#include "engine/objects/AsterixObject.h"

#include "engine/core/BaseBuffer.h"
#include "engine/core/XmlReader.h"
#include "engine/objects/KindXml.h"

namespace {

constexpr float kDegreesToRadians = 0.017453292f;

} // namespace

TAsterixObject::TAsterixObject() {
    mTurn.mFinishAtOnce = true;
}

void TAsterixObject::LoadFromXml(const TiXmlElement* element, const std::string& folder) {
    TObject::LoadFromXml(element, folder);
    mRotTime = GetSecondsAttribute(element, "rot_time", 3.0f);
    mClockwise = GetBoolAttribute(element, "clockwise", true);
}

void TAsterixObject::LoadGraphics() {
    TObject::LoadGraphics();
    SetCentreAnchor();
}

void TAsterixObject::ActivateAt(int number, int x, int y) {
    TObject::ActivateAt(number, x, y);
    mStarted = true;
    Start();
}

void TAsterixObject::Start() {
    mTurn.Start(true, 0.0f, 360.0f, mRotTime);
}

bool TAsterixObject::Update(float dt) {
    TObject::Update(dt);
    if (mTurn.mRunning) {
        const bool finished = mTurn.Update(dt);
        const float value = mTurn.GetValue();
        mShownDegrees = mClockwise ? value : 360.0f - value;
        SetAngle(mShownDegrees * kDegreesToRadians);
        if (mSprite) {
            mSprite->SetAngle(mAngle);
        }
        if (finished) {
            Start();
        }
    }
    return false;
}

void TAsterixObject::SaveState(TBaseBuffer& buffer) {
    TObject::SaveState(buffer);
    buffer.WriteBool(mStarted);
}

void TAsterixObject::LoadState(TBaseBuffer& buffer) {
    TObject::LoadState(buffer);
    mStarted = buffer.ReadBool();
    if (mStarted) {
        ActivateAt(0, 0, 0);
    }
}
