/*
 * Keeps the alpha read from XML as the full alpha and starts hidden. Each activation fades from
 * the current value to full or to 0, and each fade that completes flips the target for the next
 * one. Update copies the fade into the alpha before the base update. Any alpha above 0 makes every
 * point count as inside.
 */
#include "engine/objects/FocuserObject.h"

#include "engine/core/BaseBuffer.h"
#include "engine/core/XmlReader.h"
#include "engine/objects/KindXml.h"

#include <tinyxml.h>

#include <cmath>

void TFocuserObject::LoadFromXml(const TiXmlElement* element, const std::string& folder) {
    TObject::LoadFromXml(element, folder);
    mFullAlpha = mAlpha;
    mAlpha = 0.0f;
    mFadeTime = GetSecondsAttribute(element, "time", 1.0f);
}

void TFocuserObject::ActivateAt(int number, int x, int y) {
    TObject::ActivateAt(number, x, y);
    mFade.mFinishAtOnce = true;
    mFade.mElapsed = 0.0f;
    // fabs turns a negative time into a forward fade of the same length.
    mFade.Start(true, mFade.GetValue(), mShowNext ? mFullAlpha : 0.0f, std::fabs(mFadeTime));
}

bool TFocuserObject::Update(float dt) {
    if (mFade.mRunning) {
        const bool done = mFade.Update(dt);
        mAlpha = mFade.GetValue();
        if (done) {
            // The target flips only when a fade completes, so activating mid-fade restarts towards
            // the same end from the current value.
            mShowNext = !mShowNext;
        }
    }
    TObject::Update(dt);
    return false;
}

bool TFocuserObject::ContainsPoint(int x, int y) {
    (void)x;
    (void)y;
    return mAlpha > 0.0f;
}

void TFocuserObject::SaveState(TBaseBuffer& buffer) {
    TObject::SaveState(buffer);
    // Stored as thousandths in an int, so 0.8765 saves as 876 and loads as 0.876.
    buffer.WriteInt(TruncateToInt(mFade.GetValue() * 1000.0f));
    buffer.WriteByte(mShowNext ? 1 : 0);
    buffer.WriteByte(mFade.mRunning ? 1 : 0);
}

void TFocuserObject::LoadState(TBaseBuffer& buffer) {
    TObject::LoadState(buffer);
    const float value = static_cast<float>(buffer.ReadInt()) / 1000.0f;
    mFade.mStart = value;
    mFade.mCurrent = value;
    mFade.mEnd = value;
    mFade.mDone = true;
    mFade.mRunning = false;
    mShowNext = buffer.ReadByte() != 0;
    // A fade that was running when saved is restarted by an activation, from the restored value
    // towards the end mShowNext picks.
    if (buffer.ReadByte() != 0) {
        Activate();
    }
}
