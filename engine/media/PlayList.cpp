/*
 * Implements the two playlist kinds over shared entry storage: TPlayList reads entries from XML,
 * opens or closes their streams and keeps a clamped list level, while TSoundPlayList forwards each
 * call to all its entries so effects overlap. TMusicPlayList keeps one current track and at most
 * one queued track, and drives them through a TCrossFade whose value multiplies the list level.
 * Switching to another track only starts a fade out. Update, called each frame, sees that fade
 * reach 0, stops the old track and starts the queued one from silence, while OnSoundFinished
 * advances to the next entry in list order.
 */
#include "engine/media/PlayList.h"

#include "engine/core/Logger.h"
#include "engine/core/XmlReader.h"
#include "engine/media/AudioEngine.h"

#include <cstdlib>

namespace {

// In-range values pass through and the rest go to the nearer end, so 1.7 gives 1 and -0.2 gives 0;
// a NaN fails every comparison and ends at 0.
float ClampLevel(float level) {
    if (level >= 0.0f && level <= 1.0f) {
        return level;
    }
    return level > 1.0f ? 1.0f : 0.0f;
}

} // namespace

// Appends without clearing, so a second call adds the same ids again and FindSound keeps returning
// the earlier copies.
void TPlayList::LoadEntries(const TiXmlElement* element, const std::string& entryName,
                            bool openNow) {
    std::vector<TiXmlElement*> children;
    GetChildElements(element, entryName.c_str(), children);
    for (const TiXmlElement* child : children) {
        SharedPtr<TAlSoundInfo> entry = TAlSoundInfo::Create(child, openNow);
        entry->mFinishedListener = this;
        mEntries.push_back(entry);
    }
    mLoaded = openNow;
}

void TPlayList::LoadStreams() {
    for (const SharedPtr<TAlSoundInfo>& entry : mEntries) {
        entry->OpenStream();
    }
    mLoaded = true;
}

void TPlayList::UnloadStreams() {
    for (const SharedPtr<TAlSoundInfo>& entry : mEntries) {
        entry->Unload();
    }
    mLoaded = false;
}

// Linear search in list order; the empty pointer it returns otherwise tests false in Play,
// IsPlaying and SwitchTo.
SharedPtr<TAlSoundInfo> TPlayList::FindSound(const std::string& id) const {
    for (const SharedPtr<TAlSoundInfo>& entry : mEntries) {
        if (entry->mId == id) {
            return entry;
        }
    }
    return SharedPtr<TAlSoundInfo>();
}

void TPlayList::ApplyLevel(float level) {
    mLevel = ClampLevel(level);
    // The list-wide fade factor is always 1: nothing ever gives it keys.
    SetVolume(mLevel);
}

void TPlayList::Update(float dt) {
    (void)dt;
}

TSoundPlayList::TSoundPlayList(const TiXmlElement* element, const std::string& entryName,
                               bool openNow, int kind)
    : mKind(kind) {
    LoadEntries(element, entryName, openNow);
}

bool TSoundPlayList::Play(const std::string& id) {
    SharedPtr<TAlSoundInfo> entry = FindSound(id);
    if (!entry) {
        return false;
    }
    entry->Play();
    return true;
}

// Every entry's source is sent the pause, including idle entries and source id 0, which the engine
// leaves as they are.
void TSoundPlayList::Pause(bool pause) {
    for (const SharedPtr<TAlSoundInfo>& entry : mEntries) {
        AudioEngine().Pause(entry->mSourceId, pause);
    }
}

void TSoundPlayList::Stop() {
    for (const SharedPtr<TAlSoundInfo>& entry : mEntries) {
        entry->Stop();
    }
}

bool TSoundPlayList::IsPlaying(const std::string& id) {
    SharedPtr<TAlSoundInfo> entry = FindSound(id);
    return entry && entry->IsPlaying();
}

void TSoundPlayList::Update(float dt) {
    TPlayList::Update(dt);
    for (const SharedPtr<TAlSoundInfo>& entry : mEntries) {
        entry->Update(dt);
    }
}

void TSoundPlayList::SetVolume(float level) {
    for (const SharedPtr<TAlSoundInfo>& entry : mEntries) {
        entry->SetVolume(level);
    }
}

// Restarts from the given value even mid-fade, so callers pass the current mValue to continue
// without a jump.
void TCrossFade::Start(float from, float to, float duration) {
    mFrom = from;
    mTo = to;
    mValue = from;
    mElapsed = 0.0f;
    mDuration = duration;
    mRunning = true;
}

bool TCrossFade::Update(float dt) {
    if (!mRunning) {
        return false;
    }
    mElapsed += dt;
    // A zero or negative duration finishes on the first Update whatever dt is, landing exactly on
    // mTo.
    if (mElapsed >= mDuration || mDuration <= 0.0f) {
        mElapsed = mDuration;
        mValue = mTo;
        mRunning = false;
        return true;
    }
    // From 0 to 1 over 5 seconds, 2 seconds in gives 1 * 2 / 5 = 0.4.
    mValue = mFrom + (mTo - mFrom) * mElapsed / mDuration;
    return false;
}

TMusicPlayList::TMusicPlayList(const TiXmlElement* element, const std::string& entryName) {
    LoadEntries(element, entryName, true);
}

bool TMusicPlayList::PlayFirst(bool random) {
    if (mEntries.empty()) {
        return false;
    }
    size_t index = 0;
    // Never the last track of two or more; one track is always the first.
    if (random && mEntries.size() > 1) {
        // With three tracks this is rand() % 2, so index 0 or 1.
        index = static_cast<size_t>(std::rand()) % (mEntries.size() - 1);
    }
    return SwitchTo(mEntries[index]->mId);
}

bool TMusicPlayList::SwitchTo(const std::string& id) {
    SharedPtr<TAlSoundInfo> entry = FindSound(id);
    if (!entry) {
        return false;
    }
    // Asking for the current track cancels a queued switch and fades back up from the present
    // value: at 0.4 the fade to 1 takes (1 - 0.4) * 5 = 3 seconds.
    if (entry == mCurrent) {
        mNext.Reset();
        float value = mCrossFade.mValue;
        mCrossFade.Start(value, 1.0f, value >= 1.0f ? kShortFade : (1.0f - value) * kFullFade);
    } else if (mCurrent) {
        mNext = entry;
        FadeOut();
    } else {
        StartCurrent(entry);
    }
    return true;
}

void TMusicPlayList::StartCurrent(const SharedPtr<TAlSoundInfo>& entry) {
    mCurrent = entry;
    // Silent before it starts, so the fade-in never begins with a burst.
    mCurrent->SetVolume(0.0f);
    // A stream id of 0 means no open stream: the entry still becomes current and the fade still
    // runs, but nothing is started.
    if (mCurrent->mStreamId == 0) {
        DebugTrace("Cannot play sound %s", mCurrent->mId.c_str());
    } else {
        mCurrent->mPlaysLeft = mCurrent->mPlayCount;
        if (mCurrent->mDelay > 0.0f) {
            mCurrent->mDelayTimer.Start(mCurrent->mDelay);
        } else {
            mCurrent->Start();
        }
    }
    mCrossFade.Start(0.0f, 1.0f, kFullFade);
}

void TMusicPlayList::FadeOut() {
    float value = mCrossFade.mValue;
    // At 0.6 the fade down lasts 0.6 * 5 = 3 seconds; a value already at 0 still gets kShortFade
    // so Update sees it finish.
    mCrossFade.Start(value, 0.0f, value <= 0.0f ? kShortFade : value * kFullFade);
}

// An entry that is not in the list, or an empty one, gives 0, the same as the first entry.
size_t TMusicPlayList::IndexOf(const SharedPtr<TAlSoundInfo>& entry) const {
    for (size_t i = 0; i < mEntries.size(); ++i) {
        if (mEntries[i] == entry) {
            return i;
        }
    }
    return 0;
}

bool TMusicPlayList::Play(const std::string& id) {
    return SwitchTo(id);
}

void TMusicPlayList::Pause(bool pause) {
    if (!mCurrent) {
        return;
    }
    mPaused = pause;
    AudioEngine().Pause(mCurrent->mSourceId, pause);
}

void TMusicPlayList::Stop() {
    if (!mCurrent) {
        return;
    }
    // With no queued track, the finished fade stops the current one and starts nothing.
    mNext.Reset();
    FadeOut();
}

bool TMusicPlayList::IsPlaying(const std::string& id) {
    return mCurrent && mCurrent->mId == id && mCurrent->IsPlaying();
}

void TMusicPlayList::Update(float dt) {
    // A paused list skips its fade and its current track's update until resumed.
    if (mPaused) {
        return;
    }
    TPlayList::Update(dt);
    // Only a fade that finishes at 0 changes tracks; a finished fade in to 1 leaves them as they
    // are.
    if (mCrossFade.mRunning && mCrossFade.Update(dt) && mCrossFade.mValue <= 0.0f) {
        if (mCurrent) {
            mCurrent->Stop();
            mCurrent.Reset();
        }
        if (mNext) {
            SharedPtr<TAlSoundInfo> next = mNext;
            mNext.Reset();
            StartCurrent(next);
        }
    }
    if (mCurrent) {
        // A local reference: the finished callback may replace the current track.
        SharedPtr<TAlSoundInfo> current = mCurrent;
        // The volume is reapplied each frame, which is how the fade and later level changes reach
        // the track.
        current->SetVolume(mLevel * mCrossFade.mValue);
        current->Update(dt);
    }
}

void TMusicPlayList::SetVolume(float level) {
    if (mCurrent) {
        mCurrent->SetVolume(mCrossFade.mValue * level);
    }
}

void TMusicPlayList::OnSoundFinished() {
    // From the last of three entries, 2 + 1 = 3 wraps to 0.
    size_t index = IndexOf(mCurrent) + 1;
    if (index >= mEntries.size()) {
        index = 0;
    }
    // Clearing mCurrent makes SwitchTo take its no-current branch and start the next track at once
    // instead of queuing it behind a fade out.
    mCurrent.Reset();
    if (!mEntries.empty()) {
        SwitchTo(mEntries[index]->mId);
    }
}
