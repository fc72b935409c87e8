/*
 * Builds a frame strip from the object's XML element and keeps it in step with the object. Its
 * graphics load and release with the object. Each update moves it to the object's truncated
 * position, advances it and copies the angle, and Draw paints it over the base drawing with alpha
 * times parentAlpha. Activation plays the strip with the loop count and starts the anim sound, and
 * deactivation stops both. Until LoadFromXml makes a strip, the other calls do only the base work.
 */
#include "engine/scene/CadrObject.h"

#include "engine/core/XmlReader.h"
#include "engine/graphics/CadrImage.h"
#include "engine/graphics/Texture.h"
#include "engine/scene/SceneSound.h"

#include <tinyxml.h>

TCadrObject::TCadrObject() {
    mActive = true;
}

TCadrObject::~TCadrObject() = default;

void TCadrObject::LoadFromXml(const TiXmlElement* element, const std::string& folder) {
    TObject::LoadFromXml(element, folder);
    if (element == nullptr) {
        return;
    }
    const bool useFolder = GetBoolAttribute(element, "udf", true);
    const std::string anim = GetStringAttribute(element, "anim", "");
    const int frames = GetIntAttribute(element, "frames", -1);
    const int textureWidth = GetIntAttribute(element, "tw", 0);
    const int textureHeight = GetIntAttribute(element, "th", 0);
    const float speed = GetFloatAttribute(element, "speed", 0.0f);
    mAnimSound = GetStringAttribute(element, "anim_sound", "");
    const bool timed = GetBoolAttribute(element, "timed", false);
    const bool stayOnLast = GetBoolAttribute(element, "stayonlastcadr", false);
    // Becomes -1 when the attribute is absent, replacing the field's 1; the value goes to Play on
    // each activation.
    mLoopCount = GetIntAttribute(element, "loop", -1);

    // A timed strip reads its per-frame times from the same element.
    if (timed) {
        auto strip = std::make_unique<TTimeCadrImage>();
        strip->LoadFrameTimes(element);
        mStrip = std::move(strip);
    } else {
        mStrip = std::make_unique<TCadrImage>();
    }
    mStrip->mStayOnLast = stayOnLast;
    mStrip->mTextureWidth = textureWidth;
    mStrip->mTextureHeight = textureHeight;
    // With udf true, the element's folder is prefixed: folder "scenes/a/" and anim "fire.png" give
    // "scenes/a/fire.png"; with udf false, anim is used alone.
    mStrip->mTexturePath = (useFolder ? folder : std::string()) + anim;
    mStrip->mSprite.mImageName = mStrip->mTexturePath;
    // No frame count means no frame table (a negative count would size one).
    if (frames > 0) {
        // Frames are sized from the object's own width and height.
        mStrip->SetFrames(frames, GetWidth(), GetHeight(), speed);
    } else {
        mStrip->mFrameTime = speed;
    }
    // Fractions are dropped, so an x of 10.7 puts the strip at 10.
    mStrip->mSprite.SetPosition(static_cast<float>(TruncateToInt(GetX())),
                                static_cast<float>(TruncateToInt(GetY())), false);
    mStrip->SetScale(GetScaleX());
}

void TCadrObject::LoadGraphics() {
    TObject::LoadGraphics();
    if (!mStrip) {
        return;
    }
    // Alpha maps are built only when hit tests use more than bounds; the flag goes back to true
    // for later loads.
    mBuildAlphaMap = !mCheckOnlyBounds;
    mStrip->mSprite.Load(mStrip->mTexturePath);
    mBuildAlphaMap = true;
    // Reapplies the current frame to the freshly loaded texture; a strip without frames is left as
    // is.
    if (mStrip->GetFrameCount() > 0) {
        mStrip->SetFrame(mStrip->GetCurrentFrame());
    }
}

void TCadrObject::ReleaseGraphics() {
    TObject::ReleaseGraphics();
    if (mStrip) {
        mStrip->mSprite.Release();
    }
}

void TCadrObject::SetPosition(float x, float y, bool moveChildren) {
    if (mStrip) {
        mStrip->mSprite.SetPosition(static_cast<float>(TruncateToInt(x)),
                                    static_cast<float>(TruncateToInt(y)), false);
    }
    TObject::SetPosition(x, y, moveChildren);
}

bool TCadrObject::Update(float dt) {
    TObject::Update(dt);
    if (mStrip) {
        // Synced every update, so moves that bypass SetPosition still reach the strip.
        mStrip->mSprite.SetPosition(static_cast<float>(TruncateToInt(GetX())),
                                    static_cast<float>(TruncateToInt(GetY())), false);
        mStrip->Update(dt);
        mStrip->SetAngle(mAngle);
    }
    return false;
}

void TCadrObject::Draw(float parentAlpha) {
    if (!mVisible) {
        return;
    }
    TObject::Draw(parentAlpha);
    if (mStrip) {
        mStrip->Draw(mAlpha * parentAlpha);
    }
}

void TCadrObject::OnLoaded() {
    if (mActive) {
        ActivateAt(0, 0, 0);
    }
}

void TCadrObject::ActivateAt(int number, int x, int y) {
    TObject::ActivateAt(number, x, y);
    mActive = true;
    if (mStrip) {
        mStrip->Play(mLoopCount);
    }
    ScenePlaySound(mAnimSound);
}

void TCadrObject::DeactivateAt(int number, int x, int y) {
    TObject::DeactivateAt(number, x, y);
    mActive = false;
    if (mStrip) {
        mStrip->Stop();
    }
    SceneStopSound(mAnimSound);
}

void TCadrObject::SaveState(TBaseBuffer& buffer) {
    TObject::SaveState(buffer);
    if (mStrip) {
        mStrip->SaveState(buffer);
    } else {
        // Without a strip, a blank strip's record is written, so every save holds the same fields.
        TCadrImage().SaveState(buffer);
    }
}

void TCadrObject::LoadState(TBaseBuffer& buffer) {
    TObject::LoadState(buffer);
    if (mStrip) {
        mStrip->LoadState(buffer);
    } else {
        // Reads the matching blank record to keep the buffer aligned.
        TCadrImage().LoadState(buffer);
    }
}
