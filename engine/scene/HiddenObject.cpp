/*
 * Animates an object's alpha through one of four kinds of cycle, started by activation or by a
 * click when clicking is enabled. StartAnimation picks a target from the current alpha and hands
 * it to the fade value or the blink value. Update advances whichever is running, and when a cycle
 * ends EndCycle either deactivates the object and runs its event-0 reactions, or restarts it at
 * once or after the pause timer. FollowAnimation copies the driving value into mAlpha and the
 * sprite after every start and update. SaveState and LoadState carry the active flag, type, target
 * and both animators, so a running cycle resumes.
 */
#include "engine/scene/HiddenObject.h"

#include "engine/core/BaseBuffer.h"
#include "engine/core/Logger.h"
#include "engine/core/XmlReader.h"
#include "engine/scene/SceneSound.h"
#include "engine/scene/SceneSpace.h"

namespace {

TGameSoundPlayer* RootPlayer(const TObject& object) {
    TSceneSpace* root = object.GetRootSpace();
    return root != nullptr ? root->GetSoundPlayer() : nullptr;
}

// Any other text, including an empty or missing attribute, selects a single fade.
int AnimTypeOf(const std::string& text) {
    if (text == "flipflop") {
        return kHiddenFlipFlop;
    }
    if (text == "flash") {
        return kHiddenFlash;
    }
    if (text == "flashrepeat") {
        return kHiddenFlashRepeat;
    }
    return kHiddenFade;
}

} // namespace

THiddenObject::THiddenObject() {
    mVisible = false;
    mActive = false;
    mOnClick = false;
    mFade.SetValue(0.0f);
    mPauseTimer.SetValue(0.0f);
    mFlash.mHalfCycle = true;
}

THiddenObject::~THiddenObject() = default;

// A speed of 0 here means a later StartAnimation starts nothing and only re-applies the fade
// value's alpha.
void THiddenObject::Reset() {
    mAnimType = kHiddenFlipFlop;
    mSpeed = 0.0f;
    mStarted = false;
    mTarget = 0.0f;
    mMinAlpha = 0.0f;
    mMaxAlpha = 1.0f;
    mPause = 0.0f;
    mFade.SetValue(0.0f);
}

void THiddenObject::LoadFromXml(const TiXmlElement* element, const std::string& folder) {
    TObject::LoadFromXml(element, folder);
    mSpeed = GetFloatAttribute(element, "speed", 1.0f, "time");
    mMaxAlpha = GetFloatAttribute(element, "maxalpha", 1.0f);
    mMinAlpha = GetFloatAttribute(element, "minalpha", 1.0f);
    mAnimType = AnimTypeOf(GetStringAttribute(element, "animtype", ""));
    mPause = GetFloatAttribute(element, "pause", 0.0f);
    GetStringListAttribute(element, "soundasteps", ',', mStepSounds);
    // Both animators are parked at the loaded alpha, with the flash idle and finished, so the
    // object shows that alpha until something starts it.
    mFade.SetValue(mAlpha);
    mFlash.Setup(0.0f, mAlpha, mAlpha, mAlpha);
    mFlash.mFinished = true;
    mFlash.mState = TBlinkValue::Idle;
    mFlash.mActive = false;
    mPauseTimer.SetValue(0.0f);
}

void THiddenObject::PlayStepSounds() {
    if (TGameSoundPlayer* player = RootPlayer(*this)) {
        for (const auto& sound : mStepSounds) {
            player->PlaySound(sound);
        }
    }
}

void THiddenObject::FollowAnimation() {
    // Flash types read the blink value and the others read the fade value; the animator that is
    // not driving is ignored.
    mAlpha = IsFlashType() ? mFlash.GetValue() : mFade.GetValue();
    if (mSprite) {
        mSprite->mAlpha = mAlpha;
    }
}

void THiddenObject::StartAnimation(bool keepTarget) {
    // A zero speed starts no animation; the object only shows its driving value's alpha.
    if (mSpeed != 0.0f) {
        if (IsFlashType()) {
            if (!keepTarget) {
                // The flash heads for the complement against the max: with max 1 and alpha 0.3 the
                // target is 0.7.
                mTarget = mMaxAlpha - mAlpha;
            }
            mFlash.Setup(mSpeed, mAlpha, mTarget, mAlpha);
            PlayStepSounds();
        } else if (mAnimType == kHiddenFlipFlop) {
            if (!keepTarget) {
                // Flip-flop alternates between the ends: with min 0.2, max 1 and alpha 1 it heads
                // to 0.2; from 0.2, which is not above the min, it heads back to 1.
                mTarget = mAlpha > mMinAlpha ? mMinAlpha : mMaxAlpha;
            }
            mFade.Start(true, mAlpha, mTarget, mSpeed);
            PlayStepSounds();
        } else {
            if (!keepTarget) {
                mTarget = mMaxAlpha - mAlpha;
            }
            // A single fade plays no step sounds.
            mFade.Start(true, mAlpha, mTarget, mSpeed);
        }
    }
    FollowAnimation();
}

bool THiddenObject::Update(float dt) {
    TObject::Update(dt);
    // A finished fade repeats only for flip-flop; a single fade ends the object here.
    if (mFade.mRunning && mFade.Update(dt)) {
        mAlpha = mFade.GetValue();
        EndCycle(mAnimType == kHiddenFlipFlop);
    }
    if (mFlash.mActive && !mFlash.mFinished && mFlash.Update(dt)) {
        mAlpha = mFlash.GetValue();
        EndCycle(mAnimType == kHiddenFlashRepeat);
    }
    // A finished pause restarts only the two repeating types.
    if (mPauseTimer.mRunning && mPauseTimer.Update(dt) &&
        (mAnimType == kHiddenFlipFlop || mAnimType == kHiddenFlashRepeat)) {
        StartAnimation(false);
    }
    FollowAnimation();
    return false;
}

void THiddenObject::EndCycle(bool repeats) {
    if (!repeats) {
        mActive = false;
        ApplyEventReactions(0);
    } else if (mPause == 0.0f) {
        StartAnimation(false);
    } else {
        mPauseTimer.StartUnit(mPause);
    }
}

void THiddenObject::ActivateAt(int number, int x, int y) {
    TObject::ActivateAt(number, x, y);
    // A single fade runs once in the object's life.
    if (mAnimType == kHiddenFade && mStarted) {
        return;
    }
    StartAnimation(false);
    // The click delay countdown restarts on every accepted activation.
    mDelayLeft = mDelayClick;
    mStarted = true;
    mActive = true;
}

void THiddenObject::OnClickAction(int number, int x, int y) {
    (void)number;
    (void)x;
    (void)y;
    if (!mOnClick || (mAnimType == kHiddenFade && mStarted)) {
        return;
    }
    StartAnimation(false);
    mStarted = true;
    if (!mSound.empty()) {
        if (TGameSoundPlayer* player = RootPlayer(*this)) {
            player->PlaySound(mSound);
        }
    }
}

void THiddenObject::SaveState(TBaseBuffer& buffer) {
    TObject::SaveState(buffer);
    buffer.WriteBool(mActive);
    buffer.WriteByte(static_cast<uint8_t>(mAnimType & 0xFF));
    // The target is stored in thousandths, so 0.7 is written as 700 and read back as 0.7; finer
    // digits are cut.
    buffer.WriteInt(static_cast<int32_t>(mTarget * 1000.0f));
    mFlash.SaveState(buffer);
    mFade.SaveState(buffer);
}

void THiddenObject::LoadState(TBaseBuffer& buffer) {
    TObject::LoadState(buffer);
    mActive = buffer.ReadBool();
    const int type = buffer.ReadByte();
    // A type past the last known one is logged, and the type loaded from XML is kept.
    if (type > kHiddenFlashRepeat) {
        LogLine("Hidden object %s: animation type %d in saved state, kept %d", mName.c_str(), type,
                mAnimType);
    } else {
        mAnimType = type;
    }
    mTarget = static_cast<float>(buffer.ReadInt()) / 1000.0f;
    mFlash.LoadState(buffer);
    mFade.LoadState(buffer);
    if (mActive) {
        // keepTarget makes the resumed cycle end at the restored target instead of one recomputed
        // from the restored alpha.
        StartAnimation(true);
    }
}
