/*
 * Fading overlay objects. TMorphingObject fades one extra image between a minimum and a maximum
 * alpha, turning the direction round after each fade, with two alternating pauses held in a
 * TMorphPoint. TDoubleMorphingObject adds a counter fade on the object's own sprite, so the sprite
 * and the image cross-fade. TMorphingObject2 fades two images in turn: the current one fades out
 * while a pause timer runs, then the other becomes current and fades in, and reaching full alpha
 * starts its fade-out. Hit tests use the union of the boxes involved and skip any box with no
 * size.
 */
#include "engine/scene/MorphingObject.h"

#include "engine/core/XmlReader.h"
#include "engine/graphics/Texture.h"

#include <algorithm>

namespace {

// Loads an image with the alpha map only where pixel hit tests need it.
void LoadImage(StaticImage& image, const std::string& name, bool boundsOnly) {
    // The alpha-map flag is switched only for this load and is set back to true afterwards, so
    // later loads build maps again.
    mBuildAlphaMap = !boundsOnly;
    image.Load(name);
    mBuildAlphaMap = true;
}

// An empty box (an image that did not load) does not stretch the union to itself.
bool InUnion(const TRect& a, const TRect& b, int x, int y) {
    const bool hasA = a.w > 0 && a.h > 0;
    const bool hasB = b.w > 0 && b.h > 0;
    if (!hasA && !hasB) {
        return false;
    }
    // With a = {0,0,0,0} and b = {10,10,20,20}, the test area is b alone; points at x + w or y + h
    // are outside.
    const TRect u = !hasA ? b : !hasB ? a : UnionRect(a, b);
    return x >= u.x && x < u.x + u.w && y >= u.y && y < u.y + u.h;
}

TRect ImageBox(StaticImage& image) {
    return TRect{TruncateToInt(image.GetX()), TruncateToInt(image.GetY()), image.GetWidth(),
                 image.GetHeight()};
}

} // namespace

// The object starts active, with default pauses until LoadFromXml replaces them.
TMorphingObject::TMorphingObject() : mPauses(std::make_shared<TMorphPoint>()) {
    mActive = true;
}

TMorphingObject::~TMorphingObject() {
    mMorph.Release();
}

void TMorphingObject::LoadFromXml(const TiXmlElement* element, const std::string& folder) {
    TObject::LoadFromXml(element, folder);
    const std::string name = GetStringAttribute(element, "mname", "");
    // Image names are relative to the object's folder; an empty attribute leaves no image name.
    mMorphName = name.empty() ? std::string() : folder + name;
    mTime = GetFloatAttribute(element, "time", mTime);
    mMinAlpha = GetFloatAttribute(element, "min_alpha", mMinAlpha);
    mMaxAlpha = GetFloatAttribute(element, "max_alpha", mMaxAlpha);
    const float pause = GetFloatAttribute(element, "pause", 0.0f);
    // pause2 defaults to pause, so a single attribute gives equal pauses.
    const float pause2 = GetFloatAttribute(element, "pause2", pause);
    const int mx = GetIntAttribute(element, "mx", -1);
    const int my = GetIntAttribute(element, "my", -1);
    mScore = GetIntAttribute(element, "score", mScore);
    // A fresh pause record makes each load begin with the first pause.
    mPauses = std::make_shared<TMorphPoint>(TMorphPoint{pause, pause2, 0});
    // Either coordinate at -1 places the image at the object's position.
    if (mx == -1 || my == -1) {
        mMorph.SetPosition(static_cast<float>(GetIntX()), static_cast<float>(GetIntY()), false);
    } else {
        mMorph.SetPosition(static_cast<float>(mx), static_cast<float>(my), false);
    }
    mPauseTimer.mActive = 0;
    ResetMorph();
}

void TMorphingObject::ResetMorph() {
    mMorph.SetAlphaValue(mMinAlpha);
}

void TMorphingObject::StartMorph(bool forward) {
    if (forward) {
        mMorph.FadeTo(mMinAlpha, mMaxAlpha, mTime);
    } else {
        mMorph.FadeTo(mMaxAlpha, mMinAlpha, mTime);
    }
}

void TMorphingObject::RestartMorph() {
    StartMorph(true);
}

void TMorphingObject::LoadGraphics() {
    TObject::LoadGraphics();
    LoadImage(mMorph, mMorphName, mCheckOnlyBounds);
    // Only a zero size is filled in from the image, so a size set in XML wins.
    if (mWidth == 0.0f && mMorph.GetWidth() > 0) {
        mWidth = static_cast<float>(mMorph.GetWidth());
    }
    if (mHeight == 0.0f && mMorph.GetHeight() > 0) {
        mHeight = static_cast<float>(mMorph.GetHeight());
    }
}

void TMorphingObject::ReleaseGraphics() {
    TObject::ReleaseGraphics();
    mMorph.Release();
}

void TMorphingObject::Draw(float parentAlpha) {
    TObject::Draw(parentAlpha);
    if (mVisible) {
        mMorph.Draw(parentAlpha);
    }
}

void TMorphingObject::ActivateAt(int number, int x, int y) {
    const bool wasActive = mActive;
    TObject::ActivateAt(number, x, y);
    // An object that is already active keeps its fade where it is; only an inactive one starts
    // over, fading up.
    if (!wasActive) {
        RestartMorph();
    }
}

bool TMorphingObject::ContainsPoint(int x, int y) {
    const TRect own{TruncateToInt(mX), TruncateToInt(mY), TruncateToInt(mWidth),
                    TruncateToInt(mHeight)};
    return InUnion(own, ImageBox(mMorph), x, y);
}

bool TMorphingObject::Update(float dt) {
    TObject::Update(dt);
    if (!mActive) {
        return false;
    }
    // While the object is active, the image follows its scale and position on every update, which
    // overrides mx and my from then on.
    mMorph.SetScaleXY(GetScaleX(), GetScaleY());
    mMorph.SetPosition(GetX(), GetY(), false);
    if (mPauseTimer.IsActive()) {
        if (!mPauseTimer.Update(dt)) {
            return false;
        }
    } else {
        // Only a finished fade with no pause armed starts the next one.
        if (!mMorph.Update(dt)) {
            return false;
        }
        TMorphPoint& pauses = *mPauses;
        // Pauses alternate: with pause 1 and pause2 3, the first finished fade waits 1, the next
        // waits 3, then 1 again.
        const float pause = pauses.next == 0 ? pauses.pause : pauses.pause2;
        pauses.next ^= 1;
        if (pause > 0.0f) {
            mPauseTimer.Start(pause);
            return false;
        }
    }
    // This is reached after a pause ends, or after a fade ends with no pause. An image exactly at
    // the minimum fades up; any other alpha fades down.
    StartMorph(mMorph.mAlpha == mMinAlpha);
    return false;
}

TDoubleMorphingObject::TDoubleMorphingObject() {
    // The sprite starts at the max alpha, opposite the image's minimum.
    mCounterFade.SetValue(mMaxAlpha);
}

TDoubleMorphingObject::~TDoubleMorphingObject() = default;

void TDoubleMorphingObject::ApplySpriteAlpha() {
    if (mSprite) {
        mSprite->mAlpha = mCounterFade.GetValue();
    }
}

void TDoubleMorphingObject::ResetMorph() {
    TMorphingObject::ResetMorph();
    mCounterFade.SetValue(mMaxAlpha);
    ApplySpriteAlpha();
}

void TDoubleMorphingObject::StartMorph(bool forward) {
    TMorphingObject::StartMorph(forward);
    if (forward) {
        // The counter fade runs the opposite way over the same time, so the sprite falls as the
        // image rises.
        mCounterFade.Start(true, mMaxAlpha, mMinAlpha, mTime);
    } else {
        mCounterFade.Start(true, mMinAlpha, mMaxAlpha, mTime);
    }
}

void TDoubleMorphingObject::RestartMorph() {
    StartMorph(true);
}

void TDoubleMorphingObject::LoadGraphics() {
    TMorphingObject::LoadGraphics();
    ApplySpriteAlpha();
}

bool TDoubleMorphingObject::Update(float dt) {
    TMorphingObject::Update(dt);
    // The counter fade advances even when the base update returned early for an inactive object.
    mCounterFade.Update(dt);
    ApplySpriteAlpha();
    return false;
}

TMorphingObject2::TMorphingObject2() = default;

TMorphingObject2::~TMorphingObject2() {
    for (auto& image : mImages) {
        image.Release();
    }
}

void TMorphingObject2::LoadFromXml(const TiXmlElement* element, const std::string& folder) {
    TObject::LoadFromXml(element, folder);
    const char* const nameKeys[2] = {"mname1", "mname2"};
    for (size_t i = 0; i < 2; ++i) {
        const std::string name = GetStringAttribute(element, nameKeys[i], "");
        mImageNames[i] = name.empty() ? std::string() : folder + name;
    }
    mTime = GetFloatAttribute(element, "time", mTime);
    mPause = GetFloatAttribute(element, "pause", mPause);
    mScore = GetIntAttribute(element, "score", mScore);
    mStarted = GetBoolAttribute(element, "active", mStarted);
    // Image 0 starts opaque and image 1 transparent.
    mImages[0].SetAlphaValue(1.0f);
    mImages[1].SetAlphaValue(0.0f);
    const char* const xKeys[2] = {"x1", "x2"};
    const char* const yKeys[2] = {"y1", "y2"};
    for (size_t i = 0; i < 2; ++i) {
        const int x = GetIntAttribute(element, xKeys[i], -1);
        const int y = GetIntAttribute(element, yKeys[i], -1);
        if (x == -1 || y == -1) {
            mImages[i].SetPosition(static_cast<float>(GetIntX()), static_cast<float>(GetIntY()),
                                   false);
        } else {
            mImages[i].SetPosition(static_cast<float>(x), static_cast<float>(y), false);
        }
    }
    mCurrent = 0;
    mPauseTimer.mActive = 0;
    // An object marked active in XML starts by fading image 0 out.
    if (mStarted) {
        StartMorph(false);
    }
}

void TMorphingObject2::StartMorph(bool forward) {
    AlphaStaticImage& image = mImages[static_cast<size_t>(mCurrent)];
    if (forward) {
        image.FadeTo(0.0f, 1.0f, mTime);
    } else {
        image.FadeTo(1.0f, 0.0f, mTime);
        // The pause timer runs alongside the fade-out, so with pause 2 the next image begins
        // fading in 2 units after this fade began.
        if (mPause > 0.0f) {
            mPauseTimer.Start(mPause);
        }
    }
}

void TMorphingObject2::ActivateAt(int number, int x, int y) {
    TObject::ActivateAt(number, x, y);
    mStarted = true;
    StartMorph(false);
}

void TMorphingObject2::LoadGraphics() {
    TObject::LoadGraphics();
    for (size_t i = 0; i < 2; ++i) {
        LoadImage(mImages[i], mImageNames[i], mCheckOnlyBounds);
    }
    const TRect box = ImageBox(mImages[0]);
    // The object's box is taken from image 0 after loading.
    mX = static_cast<float>(box.x);
    mY = static_cast<float>(box.y);
    mWidth = static_cast<float>(box.w);
    mHeight = static_cast<float>(box.h);
}

void TMorphingObject2::ReleaseGraphics() {
    TObject::ReleaseGraphics();
    for (auto& image : mImages) {
        image.Release();
    }
}

bool TMorphingObject2::ContainsPoint(int x, int y) {
    return InUnion(ImageBox(mImages[0]), ImageBox(mImages[1]), x, y);
}

void TMorphingObject2::DrawImages() {
    TObject::Draw(1.0f);
    if (mVisible) {
        for (auto& image : mImages) {
            image.Draw(1.0f);
        }
    }
}

bool TMorphingObject2::Update(float dt) {
    TObject::Update(dt);
    if (mPauseTimer.IsActive() && mPauseTimer.Update(dt)) {
        // When the pause ends, the other image becomes current and fades in.
        mCurrent = 1 - mCurrent;
        StartMorph(true);
    }
    for (auto& image : mImages) {
        // An image reaching full alpha starts the fade-out of the current image, which is the one
        // just faded in.
        if (image.Update(dt) && image.mAlpha == 1.0f) {
            StartMorph(false);
        }
    }
    return false;
}
