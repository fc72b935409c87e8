/*
 * Follows its first child as a video and registers itself as that video's listener. An activation
 * arms it, and the next loop notice turns the arm into a pending finish. The following Update then
 * runs the event-0 reactions once. Both flags are saved, so a pending finish survives a save and
 * load.
 */
#include "engine/objects/FinishVideoWrapperObject.h"

#include "engine/core/BaseBuffer.h"

TFinishVideoWrapperObject::~TFinishVideoWrapperObject() {
    // The child goes with this object, but not before this destructor body:
    // stop it from calling back into a half-destroyed listener.
    if (mVideo && HasDescendant(mVideo)) {
        mVideo->mVideoListener = nullptr;
    }
}

void TFinishVideoWrapperObject::InitChildren() {
    // Reset first, so a non-video first child leaves nothing followed from an earlier call.
    mVideo = nullptr;
    if (!mChildren.empty() && mChildren.front()) {
        mVideo = dynamic_cast<TVideoObject*>(mChildren.front().get());
    }
    if (mVideo) {
        mVideo->mVideoListener = this;
    }
}

void TFinishVideoWrapperObject::ActivateAt(int number, int x, int y) {
    TObject::ActivateAt(number, x, y);
    mArmed = true;
}

void TFinishVideoWrapperObject::OnVideoLoop(int loopCount) {
    (void)loopCount;
    // Loops before an activation, or after the first loop, are ignored, so one activation yields
    // at most one finish.
    if (mArmed) {
        mArmed = false;
        mFinished = true;
    }
}

bool TFinishVideoWrapperObject::Update(float dt) {
    TObject::Update(dt);
    if (mFinished) {
        // Cleared before the reactions run, so they fire once per finish.
        mFinished = false;
        ApplyEventReactions(0);
    }
    return false;
}

void TFinishVideoWrapperObject::SaveState(TBaseBuffer& buffer) {
    TObject::SaveState(buffer);
    // The arm byte comes before the finish byte, and LoadState reads them in that order.
    buffer.WriteByte(mArmed ? 1 : 0);
    buffer.WriteByte(mFinished ? 1 : 0);
}

void TFinishVideoWrapperObject::LoadState(TBaseBuffer& buffer) {
    TObject::LoadState(buffer);
    mArmed = buffer.ReadByte() != 0;
    mFinished = buffer.ReadByte() != 0;
}
