/*
 * Implements a two-picture button whose pressed state follows taken presses and any release. The
 * pressed flag chooses the picture that is hit-tested and drawn, and graphics load and release
 * with the object.
 */
#include "engine/objects/ClickButtonObject.h"

#include "engine/objects/PictureHit.h"

#include <tinyxml.h>

void TClickButtonObject::LoadFromXml(const TiXmlElement* element, const std::string& folder) {
    TObject::LoadFromXml(element, folder);
    // The pressed picture is the next "img" sibling after the first; a missing element is passed
    // on as null.
    const TiXmlElement* first = element != nullptr ? element->FirstChildElement("img") : nullptr;
    LoadSpriteFromXml(first, &mNormalPicture, folder);
    LoadSpriteFromXml(first != nullptr ? first->NextSiblingElement("img") : nullptr,
                      &mPressedPicture, folder);
}

void TClickButtonObject::LoadGraphics() {
    TObject::LoadGraphics();
    mNormalPicture.Load(mNormalPicture.mImageName);
    mPressedPicture.Load(mPressedPicture.mImageName);
}

void TClickButtonObject::ReleaseGraphics() {
    TObject::ReleaseGraphics();
    mNormalPicture.Release();
    mPressedPicture.Release();
}

bool TClickButtonObject::OnMouseDown(TObjectMouseEvent* event) {
    // Cleared before the test, so a press the object does not take leaves the button up.
    mPressed = false;
    if (!TObject::OnMouseDown(event)) {
        return false;
    }
    mPressed = true;
    return true;
}

bool TClickButtonObject::OnMouseUp(TObjectMouseEvent* event) {
    // Cleared on every release, whether or not the object takes it.
    mPressed = false;
    return TObject::OnMouseUp(event);
}

bool TClickButtonObject::ContainsPoint(int x, int y) {
    if (TObject::ContainsPoint(x, y)) {
        return true;
    }
    // The pixel test uses whichever picture is currently shown.
    return PictureHitTest(mPressed ? mPressedPicture : mNormalPicture, x, y);
}

void TClickButtonObject::DrawFullAlpha() {
    TObject::Draw(1.0f);
    (mPressed ? mPressedPicture : mNormalPicture).Draw(1.0f);
}
