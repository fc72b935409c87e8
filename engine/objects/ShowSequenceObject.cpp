/*
 * Implements three timed child players. The show sequence alternates show and pause stretches on
 * one unit timer, carrying leftover time across stretches within an update. The frame strip
 * advances at most one child per update and carries the overshoot into the next frame. The delayed
 * sound chain plays its sound each time its timer completes, then starts the next delay with the
 * overshoot kept.
 */
#include "engine/objects/ShowSequenceObject.h"

#include "engine/core/BaseBuffer.h"
#include "engine/core/StringUtils.h"
#include "engine/core/XmlReader.h"
#include "engine/media/SoundManager.h"
#include "engine/objects/KindXml.h"
#include "engine/objects/RunningTime.h"
#include "engine/scene/SceneSound.h"
#include "engine/scene/SceneSpace.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Runs the value from 0 to 1 over |seconds|, so a negative time counts as positive. Elapsed time
// is cleared first so a restart begins from zero.
void RunUnit(IncValue& value, float seconds) {
    value.mFinishAtOnce = true;
    value.mElapsed = 0.0f;
    value.Start(true, 0.0f, 1.0f, std::fabs(seconds));
}

// Null children are skipped; an index of -1 or one past the end hides every child.
void ShowOnly(TObject& parent, int index) {
    for (std::size_t i = 0; i < parent.mChildren.size(); ++i) {
        if (parent.mChildren[i]) {
            parent.mChildren[i]->SetVisible(static_cast<int>(i) == index);
        }
    }
}

} // namespace

void TShowSequenceObject::LoadFromXml(const TiXmlElement* element, const std::string& folder) {
    TObject::LoadFromXml(element, folder);
    mShowTime = GetSecondsAttribute(element, "showtime", 1.0f);
    mPauseTime = GetSecondsAttribute(element, "delaytime", 0.5f);
    mCycles = GetIntAttribute(element, "count", 1);
    mStartActive = GetBoolAttribute(element, "active", false);
    if (mStartActive) {
        Activate();
    }
}

void TShowSequenceObject::Activate() {
    if (IsLocked()) {
        return;
    }
    mCyclesDone = 0;
    mIndex = 0;
    mStage = kShowing;
    RunUnit(mTimer, mShowTime);
    ShowChild(0);
}

void TShowSequenceObject::ShowChild(int index) {
    // Sounds play only when a real child is shown, not when -1 hides them all.
    if (index >= 0 && index < static_cast<int>(mChildren.size())) {
        TSceneSpace* root = GetRootSpace();
        if (TGameSoundPlayer* player = root != nullptr ? root->GetSoundPlayer() : nullptr) {
            for (const std::string& sound : mSoundsOnActivate) {
                player->PlaySound(sound);
            }
        }
    }
    ShowOnly(*this, index);
}

bool TShowSequenceObject::Update(float dt) {
    // A show or pause that ends hands the rest of the update to the next one.
    float left = dt;
    // Example: with showtime 1 and delaytime 0.5, a 1.7 s update from the start of a show ends the
    // show at 1.0 and the pause at 1.5. The remaining 0.2 goes into the next show.
    for (int stretch = 0; stretch < kMaxStretchesPerUpdate && mTimer.mRunning; ++stretch) {
        if (mStage != kShowing && mStage != kPausing) {
            break;
        }
        const float over = AdvanceWithLeftover(mTimer, left);
        if (!mTimer.IsDone()) {
            break;
        }
        left = over;
        if (mStage == kShowing) {
            ShowChild(-1);
            RunUnit(mTimer, mPauseTime);
            mStage = kPausing;
        } else {
            NextShow();
        }
        // A stretch that ended exactly at the end of the update leaves nothing to carry, so the
        // next stretch starts untouched.
        if (!(left > 0.0f)) {
            break;
        }
    }
    TObject::Update(dt);
    return false;
}

void TShowSequenceObject::NextShow() {
    ++mIndex;
    if (mIndex >= static_cast<int>(mChildren.size())) {
        ++mCyclesDone;
        mIndex = 0;
        // Count -1 never ends. With count 2 and three children, the object goes idle with all
        // children hidden after the pause that follows the sixth show.
        if (mCycles != -1 && mCyclesDone >= mCycles) {
            mStage = kIdle;
            ShowChild(-1);
            return;
        }
    }
    ShowChild(mIndex);
    mStage = kShowing;
    RunUnit(mTimer, mShowTime);
}

void TCadrItemsObject::LoadFromXml(const TiXmlElement* element, const std::string& folder) {
    TObject::LoadFromXml(element, folder);
    mSpeed = GetSecondsAttribute(element, "speed", 0.0f);
    mCycles = GetIntAttribute(element, "count", 1);
    mShowOnFirstEntry = GetBoolAttribute(element, "dovisibleonfirstenter", true);
    mIndex = 0;
}

void TCadrItemsObject::ShowChild(int index) {
    ShowOnly(*this, index);
}

void TCadrItemsObject::ActivateAt(int number, int x, int y) {
    TObject::ActivateAt(number, x, y);
    mActive = true;
    mCyclesDone = 0;
    // Resumes from the current index rather than child 0, and restarts the cycle count.
    RunUnit(mFrameTimer, mSpeed);
    ShowChild(mIndex);
}

void TCadrItemsObject::DeactivateAt(int number, int x, int y) {
    TObject::DeactivateAt(number, x, y);
    mActive = false;
    if (!mSoundsOnActivate.empty()) {
        // Never makes the manager: without one there is nothing to stop.
        if (TSoundManager* manager = TSoundManager::Get()) {
            manager->StopSound(mSoundsOnActivate.front());
        }
    }
}

void TCadrItemsObject::OnLoaded() {
    if (IsActive()) {
        ActivateAt(0, 0, 0);
    } else if (mShowOnFirstEntry) {
        ShowChild(mIndex);
    }
}

void TCadrItemsObject::Draw(float parentAlpha) {
    if (IsVisible()) {
        TObject::Draw(parentAlpha);
    }
}

bool TCadrItemsObject::Update(float dt) {
    if (!IsActive()) {
        return false;
    }
    TObject::Update(dt);
    // At most one child a frame, as ever; the time past the frame's end
    // counts towards the next one.
    const float over = AdvanceWithLeftover(mFrameTimer, dt);
    if (!mFrameTimer.IsDone()) {
        return false;
    }
    ++mIndex;
    if (mIndex >= static_cast<int>(mChildren.size())) {
        ++mCyclesDone;
        mIndex = 0;
        // With count 1 and three children, the strip shows children 0, 1 and 2, then stops when
        // child 2's frame ends. The index wraps to 0, but the display is not changed.
        if (mCyclesDone == mCycles && mCycles != -1) {
            // The last child stays shown.
            mFrameTimer.SetValue(0.0f);
            mActive = false;
            ApplyEventReactions(0);
            return false;
        }
    }
    RunUnit(mFrameTimer, mSpeed);
    // Example: with speed 0.1, a 0.13 s update that finishes a fresh frame leaves 0.03 on the next
    // frame. The min keeps a long stall from running past a whole frame.
    mFrameTimer.mElapsed = std::min(over, mFrameTimer.mDuration);
    ShowChild(mIndex);
    return false;
}

void TCadrItemsObject::SaveState(TBaseBuffer& buffer) {
    TObject::SaveState(buffer);
    buffer.WriteInt(mIndex);
}

void TCadrItemsObject::LoadState(TBaseBuffer& buffer) {
    TObject::LoadState(buffer);
    mIndex = buffer.ReadInt();
    // An index that does not fit the current child count falls back to 0.
    if (mIndex < 0 || mIndex >= static_cast<int>(mChildren.size())) {
        mIndex = 0;
    }
    if (IsActive()) {
        ActivateAt(0, 0, 0);
    }
}

void TDelayLoopsSoundObject::LoadFromXml(const TiXmlElement* element, const std::string& folder) {
    TObject::LoadFromXml(element, folder);
    mLoop = GetIntAttribute(element, "loop", 1);
    mSound = GetStringAttribute(element, "sound", "");
    mDelays.clear();
    std::vector<std::string> items;
    SplitString(GetStringAttribute(element, "delays", ""), ',', items);
    for (const std::string& item : items) {
        // atof reads text that is not a number as 0.
        const float delay = static_cast<float>(std::atof(item.c_str()));
        // A delay that is no number would hold the chain for ever.
        mDelays.push_back(std::isfinite(delay) ? delay : 0.0f);
    }
}

void TDelayLoopsSoundObject::ActivateAt(int number, int x, int y) {
    TObject::ActivateAt(number, x, y);
    Start();
}

void TDelayLoopsSoundObject::Start() {
    mNextDelay = 0;
    if (mDelays.empty() || !(mDelays.front() > 0.0f)) {
        return;
    }
    mTimer.Start(mDelays.front());
    // mNextDelay points at the delay that follows this one's sound.
    mNextDelay = 1;
}

bool TDelayLoopsSoundObject::Update(float dt) {
    TObject::Update(dt);
    if (mTimer.IsActive()) {
        mTimer.Update(dt);
    }
    return false;
}

void TDelayLoopsSoundObject::OnTimerComplete() {
    // The time past this delay counts towards the next one.
    const float over = std::max(mTimer.mElapsed - mTimer.mDuration, 0.0f);
    Next();
    if (mTimer.IsActive()) {
        mTimer.mElapsed = std::min(over, mTimer.mDuration);
    }
}

void TDelayLoopsSoundObject::Next() {
    ScenePlaySound(mSound);
    if (mNextDelay < mDelays.size()) {
        const float delay = mDelays[mNextDelay];
        ++mNextDelay;
        if (delay > 0.0f) {
            mTimer.Start(delay);
        }
        return;
    }
    // With three positive delays, the sound plays three times. After the last one, loop -1
    // restarts from the first delay, and any other loop value runs event reactions 0 once.
    if (mLoop == -1) {
        Start();
    } else {
        ApplyEventReactions(0);
    }
}
