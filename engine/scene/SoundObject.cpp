/*
 * Ties the sound named by the object's id to its visibility and lock: showing or unlocking plays
 * it, and hiding or locking stops it. Locking also drops the hint effect.
 */
#include "engine/scene/SoundObject.h"

#include "engine/scene/SceneSound.h"

void TSoundObject::OnShow() {
    TObject::OnShow();
    if (!mLocked) {
        ScenePlaySound(mName);
    }
}

void TSoundObject::OnHide() {
    TObject::OnHide();
    SceneStopSound(mName);
}

void TSoundObject::Lock() {
    mHintEffect.reset();
    mLocked = true;
    SceneStopSound(mName);
}

void TSoundObject::Unlock() {
    mLocked = false;
    ScenePlaySound(mName);
}
