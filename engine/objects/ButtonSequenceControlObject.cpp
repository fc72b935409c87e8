/*
 * Records the names of the child buttons in the order they are pressed. The entry is compared with
 * right_seq, or decided by a profile pair when hasgamestate is set. Each pressed button is locked.
 * When every button is locked without a right answer, a hint and a sound follow, and an optional
 * timer unlocks every child and clears the entry.
 */
#include "engine/objects/ButtonSequenceControlObject.h"

#include "engine/core/XmlReader.h"
#include "engine/gui/GuiHost.h"
#include "engine/objects/KindXml.h"
#include "engine/rooms/ItemPanel.h"
#include "engine/scene/SceneSound.h"

void TButtonSequenceControlObject::LoadFromXml(const TiXmlElement* element,
                                               const std::string& folder) {
    TObject::LoadFromXml(element, folder);
    mRightSequence.clear();
    // right_seq is split at commas into the expected order of names.
    GetStringListAttribute(element, "right_seq", ',', mRightSequence);
    mUnlockTime = GetSecondsAttribute(element, "unlock_time", mUnlockTime);
    mHintTip = GetStringAttribute(element, "ehint", mHintTip);
    mWrongSound = GetStringAttribute(element, "wrongsound", mWrongSound);
    mGameStateKey = GetStringAttribute(element, "hasgamestate", mGameStateKey);
}

bool TButtonSequenceControlObject::IsSequenceRight() const {
    if (mGameStateKey.empty()) {
        return mEntered == mRightSequence;
    }
    // With a game-state key the order does not matter: only once as many presses as children are
    // entered does the profile pair decide.
    if (mEntered.size() != mChildren.size()) {
        return false;
    }
    return TGuiHost::Get().HasProfilePair(mGameStateKey, "true");
}

bool TButtonSequenceControlObject::OnMouseDown(TObjectMouseEvent* event) {
    if (mLocked || !mVisible) {
        return false;
    }
    (void)TObject::OnMouseDown(event);
    // Only the child that accepted the press is recorded.
    TObject* pressed = nullptr;
    OfferToChildren(
        [event, &pressed](TObject& child) {
            if (child.OnMouseDown(event)) {
                pressed = &child;
                return true;
            }
            return false;
        },
        false);
    if (pressed == nullptr) {
        return false;
    }
    // The name is appended before the check, so a right sequence is recognised on its last press.
    mEntered.push_back(pressed->mName);
    pressed->Lock();
    if (IsSequenceRight()) {
        ApplyEventReactions(0);
        return true;
    }
    bool allLocked = true;
    // A right sequence has already returned by this point, so every button locked here means a
    // wrong entry.
    ForEachChild([&allLocked](TObject& child) { allLocked = allLocked && child.IsLocked(); });
    if (allLocked) {
        ShowObjectTip(mHintTip, 0.0f);
        ScenePlaySound(mWrongSound);
        // An unlock time of 0 or less leaves the buttons locked until Unlock is called.
        if (mUnlockTime > 0.0f) {
            mResetTimer.mDuration = mUnlockTime;
            mResetTimer.mElapsed = 0.0f;
            mResetTimer.mActive = 1;
        }
    }
    return true;
}

bool TButtonSequenceControlObject::OnMouseMove(TObjectMouseEvent* event, bool* handled) {
    TObject* taker = nullptr;
    OfferToChildren(
        [event, handled, &taker](TObject& child) {
            if (child.OnMouseMove(event, handled)) {
                taker = &child;
                return true;
            }
            return false;
        },
        false);
    if (taker != nullptr) {
        // mHitChild keeps the last child that took a move; a move that no child takes leaves it
        // unchanged.
        mHitChild = taker;
    }
    const bool own = TObject::OnMouseMove(event, handled);
    return own || taker != nullptr;
}

bool TButtonSequenceControlObject::ContainsPoint(int x, int y) {
    // A point in any child's area counts as inside the control.
    const bool child = OfferToChildren([x, y](TObject& c) { return c.ContainsPoint(x, y); }, false);
    return child || TObject::ContainsPoint(x, y);
}

void TButtonSequenceControlObject::Unlock() {
    TObject::Unlock();
    ResetSequence();
}

void TButtonSequenceControlObject::ResetSequence() {
    ForEachChild([](TObject& child) { child.Unlock(); });
    mEntered.clear();
}

bool TButtonSequenceControlObject::Update(float dt) {
    TObject::Update(dt);
    if (mResetTimer.IsActive()) {
        mResetTimer.mElapsed += dt;
        // On expiry the timer stops, the entry is cleared and the click count is reset before an
        // empty click is sent through OnClicked.
        if (mResetTimer.mElapsed >= mResetTimer.mDuration) {
            mResetTimer.mActive = 0;
            ResetSequence();
            mClicks = 0;
            TObjectMouseEvent empty{};
            OnClicked(&empty);
        }
    }
    return false;
}

void TButtonSequenceControlObject::DrawFullAlpha() {
    if (mVisible) {
        // Passes 1.0 to the base draw, and does so only while the control is visible.
        TObject::Draw(1.0f);
    }
}
