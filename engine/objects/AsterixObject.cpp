/*
 * Turns the star through a full circle every rot_time seconds once it is activated, setting both
 * the object's angle and its sprite's. Update chains turns so that time left over from one turn
 * carries into the next. LoadState sets the turn going again when the saved started flag is set.
 */
#include "engine/objects/AsterixObject.h"

#include "engine/core/BaseBuffer.h"
#include "engine/core/XmlReader.h"
#include "engine/objects/KindXml.h"
#include "engine/objects/RunningTime.h"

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
    float left = dt;
    // At most kMaxStretchesPerUpdate turns run in one update, so a very large dt or a tiny
    // rot_time still gives a bounded loop.
    for (int turn = 0; turn < kMaxStretchesPerUpdate && mTurn.mRunning; ++turn) {
        const float over = AdvanceWithLeftover(mTurn, left);
        const float value = mTurn.GetValue();
        // Counter-clockwise mirrors the value: 90 degrees into a turn shows as 270.
        mShownDegrees = mClockwise ? value : 360.0f - value;
        SetAngle(mShownDegrees * kDegreesToRadians);
        if (mSprite) {
            mSprite->SetAngle(mAngle);
        }
        if (!mTurn.IsDone()) {
            break;
        }
        // The next turn goes on with the time this one left over.
        Start();
        left = over;
        // The negated comparison also ends the loop when the leftover is not a number.
        if (!(left > 0.0f)) {
            break;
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
        // ActivateAt also runs the base activation and sets mStarted again.
        ActivateAt(0, 0, 0);
    }
}
