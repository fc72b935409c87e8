/*
 * Loads a frame list from XML and steps through it. Switch is the single step, reached from
 * activation, from clicks when "onclick" is set, from showing when "activate" is set, and from the
 * delay timer. With a speed, it starts a cross-fade from 1 to 0; Update advances the fade and
 * DrawFrames blends the current and next frame. Without a speed, it moves the next-frame index at
 * once.
 */
#include "engine/scene/SwitcherObject.h"

#include "engine/core/XmlReader.h"
#include "engine/graphics/Texture.h"

TSwitcherObject::TSwitcherObject() {
    // During construction only this class's Reset runs, so the fields start from the values set
    // there.
    TSwitcherObject::Reset();
}

TSwitcherObject::~TSwitcherObject() = default;

void TSwitcherObject::Reset() {
    mRunMode = 1;
    mLooped = 1;
    mSpeed = 0.0f;
    mDelay = 0.0f;
    mCurrentFrame = 0;
    mNextFrame = 0;
    mFrameCount = 0;
    mFading = 0;
    mOnClick = false;
    mStarted = false;
    mActivateOnShow = false;
    mDelayTimer.SetValue(0.0f);
}

void TSwitcherObject::LoadFromXml(const TiXmlElement* element, const std::string& folder) {
    TObject::LoadFromXml(element, folder);
    GetStringListAttribute(element, "names", ';', mFrameNames);
    // The frame count comes from the "names" list alone. "poss" may be shorter or longer and is
    // range-checked per index wherever it is read.
    mFrameCount = static_cast<int>(mFrameNames.size());
    // "startcadr" is not checked against the frame count here; Update and DrawFrames range-check
    // it before use.
    mCurrentFrame = GetIntAttribute(element, "startcadr", 0);
    mNextFrame = mCurrentFrame;
    mOnClick = GetBoolAttribute(element, "onclick", false);
    mFramePositions.clear();
    GetIntPairListAttribute(element, "poss", mFramePositions);
    mSpeed = GetFloatAttribute(element, "speed", 0.0f);
    mDelay = GetFloatAttribute(element, "delay", 0.0f);
    const std::string animType = GetStringAttribute(element, "animtype", "");
    // Any animtype other than empty or "looped" means play once.
    mLooped = animType.empty() || animType == "looped" ? 1 : 0;
    const std::string runType = GetStringAttribute(element, "runtype", "");
    // Any runtype other than empty or "run" turns off the delay-timer repeat in Switch and Update.
    mRunMode = runType.empty() || runType == "run" ? 1 : 0;
    mActivateOnShow = GetBoolAttribute(element, "activate", false);
}

void TSwitcherObject::Switch() {
    // The delay timer re-arms only in run mode with a nonzero delay. When it fires, Update calls
    // Switch again, so the step repeats every mDelay.
    if (mDelay != 0.0f && mRunMode == 1) {
        mDelayTimer.StartUnit(mDelay);
    }
    // A nonzero speed fades instead of stepping, and the next index is not moved here.
    if (mSpeed != 0.0f) {
        mCrossFade.Start(true, 1.0f, 0.0f, mSpeed);
        mFading = 1;
    } else {
        AdvanceNextFrame();
    }
}

void TSwitcherObject::AdvanceNextFrame() {
    ++mNextFrame;
    // For example, with 3 frames an index of 2 becomes 3. A looped switcher wraps to 0, while a
    // play-once switcher stays on 2.
    if (mNextFrame >= mFrameCount) {
        // Without frames the index stays 0 rather than going to -1.
        mNextFrame = mLooped != 0 || mFrameCount == 0 ? 0 : mFrameCount - 1;
    }
}

bool TSwitcherObject::Update(float dt) {
    if (mDelayLeft > 0.0f) {
        mDelayLeft -= dt;
    }
    // A Switch fired here can start a fresh cross-fade, which the next step already advances by dt
    // in the same frame.
    if (mDelayTimer.mRunning && mDelayTimer.Update(dt) && mRunMode == 1) {
        Switch();
    }
    if (mFading != 0 && mCrossFade.Update(dt)) {
        mFading = 0;
    }
    // A "poss" list without an entry for the frame leaves the object where it is.
    if (mCurrentFrame >= 0 && mCurrentFrame < static_cast<int>(mFramePositions.size())) {
        const auto& pos = mFramePositions[static_cast<size_t>(mCurrentFrame)];
        TObject::SetPosition(static_cast<float>(pos.first), static_cast<float>(pos.second), true);
    }
    return false;
}

void TSwitcherObject::ActivateAt(int number, int x, int y) {
    (void)number;
    (void)x;
    (void)y;
    // A play-once switcher answers only its first activation. mStarted is set here and cleared by
    // Reset.
    if (mLooped != 0 || !mStarted) {
        mStarted = true;
        mDelayLeft = mDelayClick;
        Switch();
    }
}

void TSwitcherObject::OnClickAction(int number, int x, int y) {
    (void)number;
    (void)x;
    (void)y;
    // Clicks do not set mStarted, so a play-once switcher with "onclick" steps on every click
    // until an activation has happened.
    if (mOnClick && (mLooped != 0 || !mStarted)) {
        Switch();
    }
}

void TSwitcherObject::OnShow() {
    TObject::OnShow();
    if (mActivateOnShow) {
        Switch();
    }
}

void TSwitcherObject::Clear() {
    TObject::Clear();
    mFrameImages.clear();
}

void TSwitcherObject::ReleaseGraphics() {
    TObject::ReleaseGraphics();
    mFrameImages.clear();
}

void TSwitcherObject::LoadFrameImages(const std::string& folder) {
    mFrameImages.clear();
    for (size_t i = 0; i < mFrameNames.size(); ++i) {
        auto image = std::make_unique<StaticImage>();
        // Frame names are appended to the folder as they stand, so the folder must carry its own
        // trailing separator; an empty folder means "textures/".
        image->Load((folder.empty() ? std::string("textures/") : folder) + mFrameNames[i]);
        if (i < mFramePositions.size()) {
            image->SetPosition(static_cast<float>(mFramePositions[i].first),
                               static_cast<float>(mFramePositions[i].second), false);
        }
        mFrameImages.push_back(std::move(image));
    }
}

void TSwitcherObject::DrawFrames() {
    const auto count = static_cast<int>(mFrameImages.size());
    // Nothing is drawn when no frame images are loaded (before LoadFrameImages or after
    // Clear/ReleaseGraphics) or when the index is out of range.
    if (mCurrentFrame < 0 || mCurrentFrame >= count) {
        return;
    }
    StaticImage& current = *mFrameImages[static_cast<size_t>(mCurrentFrame)];
    // Copies the object's position and the current texture's size into the object's box, so the
    // box matches the frame shown.
    mX = GetX();
    mY = GetY();
    if (TTexture* texture = current.GetTexturePtr()) {
        mWidth = static_cast<float>(texture->GetWidth());
        mHeight = static_cast<float>(texture->GetHeight());
    }
    // During a fade the current frame's alpha follows the ramp while the next frame draws over it
    // with the complement, for example 0.25 and 0.75.
    if (mFading != 0) {
        current.mAlpha = mCrossFade.GetValue();
    }
    current.Draw(1.0f);
    if (mFading != 0 && mNextFrame >= 0 && mNextFrame < count) {
        StaticImage& next = *mFrameImages[static_cast<size_t>(mNextFrame)];
        next.mAlpha = 1.0f - mCrossFade.GetValue();
        next.Draw(1.0f);
    }
}
