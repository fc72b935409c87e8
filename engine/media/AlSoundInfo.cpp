/*
 * Reads one sound entry from an XML element, turns its name into an ".ogg" path under "assets/"
 * and plays it through whichever engine AudioEngine() returns. Nothing plays until a stream is
 * open, either from openNow at load or from a later OpenStream. Play resets the repeat count and
 * either starts at once or arms the delay timer, whose completion calls Start. Update, called each
 * frame, sees a source that has ended and either starts the next repeat or clears the source and
 * tells the listener.
 */
#include "engine/media/AlSoundInfo.h"

#include "engine/core/File.h"
#include "engine/core/Logger.h"
#include "engine/core/XmlReader.h"
#include "engine/media/AudioEngine.h"

#include <algorithm>

namespace {

// Names come from data: they stay inside the assets folder.
bool IsSafeSoundName(const std::string& path) {
    if (!path.empty() && path[0] == '/') {
        return false;
    }
    size_t start = 0;
    // Running while start <= size also checks the last segment, even the empty one after a
    // trailing '/'; "a/.." checks "a", then "..", and is refused.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) {
            end = path.size();
        }
        // Zero only when the whole segment is exactly "..", so names like "..x" pass.
        if (path.compare(start, end - start, "..") == 0) {
            return false;
        }
        start = end + 1;
    }
    return true;
}

} // namespace

std::string MakeSoundPath(const std::string& name) {
    return "assets/" + name;
}

std::string ResolveSoundPath(const std::string& soundPath) {
    const std::string prefix = "assets/";
    if (soundPath.rfind(prefix, 0) == 0) {
        // "assets/x.ogg" becomes GetAssetsRoot() + "x.ogg"; any other path is returned unchanged.
        return GetAssetsRoot() + soundPath.substr(prefix.size());
    }
    return soundPath;
}

TAlSoundInfo::TAlSoundInfo() {
    // The timer reports back to this entry's OnTimerComplete.
    mDelayTimer.mListener = this;
}

TAlSoundInfo::~TAlSoundInfo() {
    Unload();
}

SharedPtr<TAlSoundInfo> TAlSoundInfo::Create(const TiXmlElement* element, bool openNow) {
    SharedPtr<TAlSoundInfo> info(new TAlSoundInfo());
    info->LoadFromXml(element, openNow);
    return info;
}

void TAlSoundInfo::LoadFromXml(const TiXmlElement* element, bool openNow) {
    mId = GetStringAttribute(element, "id");
    std::string name = GetStringAttribute(element, "name");
    // Names written for Windows still work, as everywhere in the file layer.
    std::replace(name.begin(), name.end(), '\\', '/');
    if (IsSafeSoundName(name)) {
        mFilePath = MakeSoundPath(name) + ".ogg";
    } else {
        LogLine("Sound %s: refused file name \"%s\" (%s)", mId.c_str(), name.c_str(),
                XmlPlace(element).c_str());
        // An empty path makes OpenStream do nothing, so a refused entry never plays.
        mFilePath.clear();
    }
    mPlayCount = GetIntAttribute(element, "loop", 1);
    mPlaysLeft = mPlayCount;
    mBaseVolume = GetFloatAttribute(element, "volume", 1.0f);
    mCurrentVolume = mBaseVolume;
    mDelay = GetFloatAttribute(element, "delay", 0.0f);
    mStreamed = GetBoolAttribute(element, "streamed", true);
    if (openNow) {
        OpenStream();
    }
}

void TAlSoundInfo::OpenStream() {
    // Zero means not yet open or failed to open, so a failed file is tried again on the next call.
    if (mStreamId == 0 && !mFilePath.empty()) {
        mStreamId = AudioEngine().OpenStream(ResolveSoundPath(mFilePath));
    }
}

void TAlSoundInfo::Play() {
    if (mStreamId == 0) {
        DebugTrace("Cannot play sound %s", mId.c_str());
        return;
    }
    mPlaysLeft = mPlayCount;
    if (mDelay > 0.0f) {
        mDelayTimer.Start(mDelay);
    } else {
        Start();
    }
}

void TAlSoundInfo::Start() {
    // With loop 3, this first Start leaves 2 plays left; Update restarts at 2 and 1, and finishes
    // once 0 is reached, giving three plays. With -1 the engine loops itself and the count is
    // never lowered.
    mSourceId = AudioEngine().Play(mStreamId, mPlayCount == -1, mCurrentVolume);
    if (mPlaysLeft >= 1) {
        --mPlaysLeft;
    }
}

void TAlSoundInfo::Stop() {
    AudioEngine().Stop(mSourceId);
    mSourceId = 0;
}

void TAlSoundInfo::Unload() {
    if (mStreamId != 0) {
        AudioEngine().Unload(mStreamId);
    }
    mStreamId = 0;
    mSourceId = 0;
}

void TAlSoundInfo::SetVolume(float level) {
    if (!(level >= 0.0f && level <= 1.0f)) {
        DebugTrace("Wrong volume value(%f) on sound %s", static_cast<double>(level), mId.c_str());
        // NaN counts as silence.
        level = level > 1.0f ? 1.0f : 0.0f;
    }
    // Base 0.8 at level 0.5 gives 0.4; the base volume itself is never changed.
    mCurrentVolume = mBaseVolume * level;
    if (AudioEngine().IsPlaying(mSourceId)) {
        AudioEngine().SetGain(mSourceId, mCurrentVolume);
    }
}

void TAlSoundInfo::Update(float dt) {
    IAudioEngine& engine = AudioEngine();
    // A paused source is not counted as finished.
    if (mSourceId != 0 && !engine.IsPlaying(mSourceId) && !engine.IsPaused(mSourceId)) {
        if (mPlaysLeft == 0) {
            mSourceId = 0;
            if (mFinishedListener) {
                mFinishedListener->OnSoundFinished();
            }
        } else {
            Start();
        }
    }
    mDelayTimer.Update(dt);
}

bool TAlSoundInfo::IsPlaying() const {
    return AudioEngine().IsPlaying(mSourceId);
}

bool TAlSoundInfo::IsPaused() const {
    return AudioEngine().IsPaused(mSourceId);
}

void TAlSoundInfo::OnTimerComplete() {
    Start();
}
