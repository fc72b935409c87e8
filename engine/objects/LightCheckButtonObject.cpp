/*
 * Runs a two-picture toggle button. XML supplies the pictures, the starting pushed state and the
 * pop-up delay. mPushed picks the picture that CurrentPicture returns, and that picture is used
 * for hit tests, bounds and drawing. A press that hits the picture flips mPushed. If the press
 * pushes the button and the delay is positive, it starts mPopup. Update then advances that timer,
 * and when the timer reports done, Reset returns the button to normal and event reactions 0 run.
 */
#include "engine/objects/LightCheckButtonObject.h"

#include "engine/core/XmlReader.h"
#include "engine/objects/ChildRouting.h"
#include "engine/objects/KindXml.h"
#include "engine/objects/PictureHit.h"
#include "engine/scene/SceneSound.h"

#include <tinyxml.h>

TLightCheckButtonObject::TLightCheckButtonObject() {
    mPopup.mFinishAtOnce = true;
}

void TLightCheckButtonObject::LoadFromXml(const TiXmlElement* element, const std::string& folder) {
    TObject::LoadFromXml(element, folder);
    if (element != nullptr) {
        LoadSpriteFromXml(element->FirstChildElement("normal_image"), &mNormalImage, folder);
        LoadSpriteFromXml(element->FirstChildElement("pushed_image"), &mPushedImage, folder);
    }
    // A missing attribute keeps the member's current value as the default, so the button starts
    // unpushed with no pop-up.
    mPushed = GetBoolAttribute(element, "pushed", mPushed);
    mUnpushTime = GetSecondsAttribute(element, "unpushtime", mUnpushTime);
}

void TLightCheckButtonObject::LoadGraphics() {
    TObject::LoadGraphics();
    mNormalImage.Load(mNormalImage.mImageName);
    mPushedImage.Load(mPushedImage.mImageName);
}

void TLightCheckButtonObject::ReleaseGraphics() {
    TObject::ReleaseGraphics();
    mNormalImage.Release();
    mPushedImage.Release();
}

bool TLightCheckButtonObject::OnMouseDown(TObjectMouseEvent* event) {
    // The hit test uses the picture for the state before the toggle, so a press on a part of it
    // that the test rejects changes nothing and returns false.
    if (mLocked || event == nullptr || !PictureHitTest(CurrentPicture(), event->x, event->y)) {
        return false;
    }
    mPushed = !mPushed;
    // Only the press that pushes reaches TObject::OnMouseDown, which counts the click. The
    // releasing press just swaps the picture and plays the sound.
    if (mPushed) {
        (void)TObject::OnMouseDown(event);
    }
    PlayThroughRootSpace(*this, mSound);
    // An unpushtime of 0 keeps the button pushed until it is pressed again or reset.
    if (mPushed && mUnpushTime > 0.0f) {
        mPopup.StartUnit(mUnpushTime);
    }
    return true;
}

bool TLightCheckButtonObject::Update(float dt) {
    // mRunning is checked first, so the timer only advances after a press started it.
    if (mPopup.mRunning && mPopup.Update(dt)) {
        Reset();
        ApplyEventReactions(0);
    }
    return TObject::Update(dt);
}

bool TLightCheckButtonObject::ContainsPoint(int x, int y) {
    StaticImage& picture = CurrentPicture();
    const float left = picture.GetX();
    const float top = picture.GetY();
    const float px = static_cast<float>(x);
    const float py = static_cast<float>(y);
    // The rectangle is half-open. A 10-wide picture at x 5 contains 5 to 14 but not 15.
    return px >= left && px < left + static_cast<float>(picture.GetWidth()) && py >= top &&
           py < top + static_cast<float>(picture.GetHeight());
}

void TLightCheckButtonObject::DrawFullAlpha() {
    TObject::Draw(1.0f);
    CurrentPicture().Draw(1.0f);
}

void TLCBResetOnUnlockObject::Unlock() {
    TObject::Unlock();
    Reset();
}
