/*
 * Fades the object's alpha through mFade, which ActivateAt sets up for one cycle of steps each
 * mStepTime long. Update applies the fade's value as the alpha each frame and runs reactions 0 on
 * the frame the fade finishes.
 */
#include "engine/objects/BlendingObject.h"

#include "engine/core/XmlReader.h"
#include "engine/objects/KindXml.h"

#include <tinyxml.h>

void TBlendingObject::LoadFromXml(const TiXmlElement* element, const std::string& folder) {
    TObject::LoadFromXml(element, folder);
    mFadeOnShow = GetBoolAttribute(element, "onshow", false);
    mStepTime = GetSecondsAttribute(element, "time", 2.0f);
    // An active object starts its fade during loading, and the alpha is still cleared to 0
    // afterwards.
    if (GetBoolAttribute(element, "active", false)) {
        ActivateAt(0, 0, 0);
    }
    SetAlpha(0.0f);
}

void TBlendingObject::ActivateAt(int number, int x, int y) {
    TObject::ActivateAt(number, x, y);
    mFade.mCycleLimit = 1;
    mFade.Setup(mStepTime, 0.0f, 0.5f, 1.0f);
}

bool TBlendingObject::Update(float dt) {
    TObject::Update(dt);
    // Once the fade has finished it is left alone, and the alpha keeps its last value.
    if (!mFade.mFinished) {
        const bool finished = mFade.Update(dt);
        SetAlpha(mFade.GetValue());
        if (finished) {
            ApplyEventReactions(0);
        }
    }
    return false;
}

void TBlendingObject::OnShow() {
    TObject::OnShow();
    if (mFadeOnShow) {
        ActivateAt(0, 0, 0);
    }
}

void TBlendingObject::OnHide() {
    TObject::OnHide();
    if (mFadeOnShow) {
        // Only objects that fade on show are cleared on hide, so each showing fades in from
        // transparent.
        SetAlpha(0.0f);
    }
}
