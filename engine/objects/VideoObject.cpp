/*
 * Plays a movie file into a texture as a room object. ActivateAt opens the movie, posts interface
 * events and starts a run; Update advances movie time, fires timed sound and monologue cues,
 * decodes a frame each time a frame's duration has passed, and ends the run when the reader stops.
 * FinishRun posts the matching restore events, informs the video listener and, within the click
 * limit, gives tools and runs reactions. A restart timer can play the movie again after it has
 * been played, and the save keeps progress in milliseconds while the reader and texture are
 * rebuilt through LoadGraphics.
 */
#include "engine/objects/VideoObject.h"

#include "engine/core/BaseBuffer.h"
#include "engine/core/GameEvent.h"
#include "engine/core/Logger.h"
#include "engine/core/MathUtils.h"
#include "engine/core/ScreenMetrics.h"
#include "engine/core/XmlReader.h"
#include "engine/graphics/Texture.h"
#include "engine/scene/Executer.h"
#include "engine/scene/ObjectListener.h"

#include <tinyxml.h>

#include <cmath>
#include <cstdlib>

namespace {

void Post(const char* name, const std::string& parameter = std::string()) {
    // Every event is posted with number 0.
    PostGameEvent(TGameEvent(name, 0, parameter));
}

// Seconds as whole milliseconds.
void WriteSeconds(TBaseBuffer& buffer, float seconds) {
    // Fractions below a millisecond are lost: 2.5005 s becomes 2500.
    buffer.WriteInt(TruncateToInt(seconds * 1000.0f));
}

float ReadSeconds(TBaseBuffer& buffer) {
    return static_cast<float>(buffer.ReadInt()) / 1000.0f;
}

std::string Trim(const std::string& text) {
    // Only spaces are trimmed; a string of spaces becomes empty.
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        return std::string();
    }
    // The length runs from the first to the last non-space character inclusive.
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Pieces split at the separator, trimmed of spaces, empty ones dropped.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    size_t start = 0;
    // The test includes size so the piece after the last separator is also visited: "a;;b;" gives
    // "a" and "b".
    while (start <= text.size()) {
        size_t end = text.find(separator, start);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string piece = Trim(text.substr(start, end - start));
        if (!piece.empty()) {
            pieces.push_back(std::move(piece));
        }
        start = end + 1;
    }
    return pieces;
}

// Fires the next cue of a list when the movie time has reached it.
void FireCue(std::vector<TimedNameList>& list, int& index, float movieTime, const char* event) {
    // At most one cue fires per call and the index only moves forward, so cues must be in time
    // order; two cues due at once fire on successive updates.
    if (index >= 0 && index < static_cast<int>(list.size()) &&
        movieTime >= list[static_cast<size_t>(index)].time) {
        Post(event, list[static_cast<size_t>(index)].name);
        ++index;
    }
}

} // namespace

TVideoObject::TVideoObject() = default;

TVideoObject::~TVideoObject() = default;

void TVideoObject::ParseTimedList(std::vector<TimedNameList>& list, const std::string& text) {
    list.clear();
    // The text has the form "name,time;name,time".
    for (const std::string& piece : Split(text, ';')) {
        TimedNameList entry;
        const std::vector<std::string> parts = Split(piece, ',');
        // A piece without exactly two parts is still appended, with an empty name and time 0; a
        // time that is not a number also reads as 0.
        if (parts.size() == 2) {
            entry.name = parts[0];
            entry.time = static_cast<float>(std::atof(parts[1].c_str()));
        }
        list.push_back(std::move(entry));
    }
}

void TVideoObject::LoadFromXml(const TiXmlElement* element, const std::string& folder) {
    TObject::LoadFromXml(element, folder);
    // -1 means no limit on runs.
    mMaxCountActive = GetIntAttribute(element, "maxcountactive", -1);
    mLoop = GetIntAttribute(element, "loop", 1);
    mWithAlpha = GetBoolAttribute(element, "withalpha", false);
    mStretch = GetBoolAttribute(element, "stretch", false);
    mFps = GetFloatAttribute(element, "fps", 0.0f);
    mGetFirstFrameOnLoad = GetBoolAttribute(element, "getfirstframeonload", true);
    mHideInterf = GetBoolAttribute(element, "hideinterf", false);
    // Absent, the flag keeps the value the object already has.
    mRestoreInterf = GetBoolAttribute(element, "restoreinterf", mRestoreInterf);
    // Defaults to "hideinterf", which must therefore be read first.
    mShowFrame = GetBoolAttribute(element, "showframe", mHideInterf);
    mHideFrame = GetBoolAttribute(element, "hideframe", mHideFrame);
    mLoadIfPlayed = GetBoolAttribute(element, "loadifplayed", true);
    mLockLocation = GetBoolAttribute(element, "locklocation", false);
    mUnlockLocation = GetBoolAttribute(element, "unlocklocation", mUnlockLocation);
    mRepeatTime = GetFloatAttribute(element, "repeattime", 0.0f);
    mRepeatRand = GetFloatAttribute(element, "repeatrand", 0.0f);
    mCheckCoords = GetBoolAttribute(element, "checkcoords", mCheckCoords);
    ParseTimedList(mMonologues, GetStringAttribute(element, "monologs", ""));
    ParseTimedList(mSounds, GetStringAttribute(element, "sounds", ""));
    // The presence of "testalpha" turns hit testing on; without it the threshold is 0, so a hit
    // test covers the whole rectangle.
    if (element && element->Attribute("testalpha")) {
        mCheckCoords = true;
    } else {
        mTestAlpha = 0;
    }
}

bool TVideoObject::InitMovie(const std::string& fileName, bool stretch, int loop, bool withAlpha) {
    // An existing texture means the movie is already open; nothing is reopened.
    if (mFrameTexture) {
        return true;
    }
    mReader = std::make_unique<TVideoWindow>();
    mReader->mListener = this;
    mWithAlpha = withAlpha;
    mReader->mAlphaLayout = withAlpha;
    mLoop = loop;
    mReader->mLoopLimit = loop;
    mDelayLeft = 0.0f;

    // "fps" overrides the rate the file reports.
    float rate = mReader->Open(fileName);
    if (mFps != 0.0f) {
        rate = mFps;
    }
    // A file without a usable picture stream, or a rate that is not a
    // positive number, cannot be played.
    if (!std::isfinite(rate) || rate <= 0.0f || !mReader->mGood || mReader->GetFrameWidth() == 0 ||
        mReader->GetPictureHeight() == 0) {
        LogLine("Failed to initialize movie: %s", fileName.c_str());
        return false;
    }
    // At 25 frames a second each frame lasts 0.04 s.
    mFrameDuration = 1.0f / rate;
    const int frameWidth = static_cast<int>(mReader->GetFrameWidth());
    const int frameHeight = static_cast<int>(mReader->GetPictureHeight());
    // A size given in XML is kept; zero takes the frame size.
    if (mWidth == 0.0f) {
        mWidth = static_cast<float>(frameWidth);
    }
    if (mHeight == 0.0f) {
        mHeight = static_cast<float>(frameHeight);
    }
    mFrameTexture = TTexture::CreateBlank(frameWidth, frameHeight, 1);
    if (!mFrameTexture) {
        return false;
    }
    mStretch = stretch;
    // The first frame is now owed no longer; EndRun sets it owed again.
    mNeedsFirstFrame = false;
    return true;
}

void TVideoObject::ConvertFrame() {
    // Alpha is kept in the texture only when hit testing by alpha is in use.
    const bool keepAlpha = mCheckCoords && mTestAlpha != 0;
    if (mWithAlpha) {
        mReader->UpdateAlphaTexture(mFrameTexture, keepAlpha);
    } else {
        mReader->UpdateTexture(mFrameTexture, keepAlpha);
    }
}

void TVideoObject::GetFirstFrame() {
    // Decoding at time 0 shows the first frame before the run starts.
    if (mFrameTexture && mReader && mReader->AdvanceTo(0.0f)) {
        ConvertFrame();
    }
}

void TVideoObject::LoadGraphics() {
    // Once played, the movie is reopened only when "loadifplayed" is set.
    if (mLoadIfPlayed || !mPlayed) {
        const bool opened = InitMovie(mTextureName, mStretch, mLoop, mWithAlpha);
        if (mGetFirstFrameOnLoad) {
            GetFirstFrame();
        }
        if (!opened && mActive) {
            // A run restored from a save whose movie no longer opens.
            EndFailedRun();
        }
    }
}

void TVideoObject::ReleaseGraphics() {
    mReader.reset();
    mFrameTexture.Reset();
}

void TVideoObject::ActivateAt(int number, int x, int y) {
    if (mEndingFailedRun) {
        // The end reactions of a run that could not open start it again:
        // refused, or a missing movie would recurse without end.
        return;
    }
    TObject::ActivateAt(number, x, y);
    // The count is compared after the activation it counts: n allows n + 1 runs.
    if (mMaxCountActive != -1 && mActivations > mMaxCountActive) {
        return;
    }
    // The opening events are posted even on failure, so EndFailedRun can post their undoing
    // counterparts.
    const bool opened = InitMovie(mTextureName, mStretch, mLoop, mWithAlpha);
    if (mHideInterf) {
        Post("hideinterf");
    }
    if (mLockLocation) {
        Post("locklocation");
    }
    if (mShowFrame) {
        Post("showframe");
    }
    mActive = true;
    mMovieTime = 0.0f;
    mDelayLeft = 0.0f;
    mFrameAccumulator = 0.0f;
    ++mActivations;
    // Cues start again from the first entry on each run.
    mMonologueIndex = 0;
    mSoundIndex = 0;
    if (!opened) {
        EndFailedRun();
    }
}

void TVideoObject::EndFailedRun() {
    EndRun();
    // Set around FinishRun so reactions that activate the object again are refused by ActivateAt.
    mEndingFailedRun = true;
    FinishRun(true);
    mEndingFailedRun = false;
    // The run is stopped even when FinishRun counted no click.
    mActive = false;
}

void TVideoObject::EndRun() {
    // Dropping the texture makes the next InitMovie open the file anew.
    mReader.reset();
    mFrameTexture.Reset();
    mFrameDecoded = false;
    mNeedsFirstFrame = true;
}

bool TVideoObject::Update(float dt) {
    TObject::Update(dt);
    // A hidden object freezes both playback and the restart timer.
    if (!mVisible) {
        return false;
    }
    if (mActive && mFrameTexture) {
        mMovieTime += dt;
        FireCue(mSounds, mSoundIndex, mMovieTime, "play_sound");
        FireCue(mMonologues, mMonologueIndex, mMovieTime, "videomonolog");
        mFrameAccumulator += dt;
        // The accumulator is reset rather than reduced, so leftover time is dropped: with 0.04 s
        // frames and 0.05 s updates, one frame is decoded per update.
        if (mFrameAccumulator >= mFrameDuration) {
            mFrameAccumulator = 0.0f;
            // The reader is asked for the frame at the current movie time, not the next in
            // sequence.
            const bool ok = mReader && mReader->AdvanceTo(mMovieTime);
            // The lock is posted again at every decoded frame.
            if (mLockLocation) {
                Post("locklocation");
            }
            if (ok && mReader->mLooped) {
                // The cue indices stay: cues fire once per run.
                mMovieTime = 0.0f;
                mReader->mLooped = false;
            }
            if (!ok || !mReader->mGood) {
                // The data ran out at the loop limit, or the reader went bad:
                // either way the run is over.
                EndRun();
                FinishVideo();
            } else {
                ConvertFrame();
                mFrameDecoded = true;
            }
        }
    }
    // A repeat is scheduled only after a counted run; "repeattime" 10 with "repeatrand" 2 waits
    // between 8 and 12 seconds.
    if (!mActive && mRepeatTime > 0.0f && !mRestartTimer.mRunning && mPlayed) {
        mRestartTimer.Start(true, 0.0f, 1.0f, mRepeatTime + RandomFloat(-mRepeatRand, mRepeatRand));
    }
    if (mRestartTimer.mRunning && mRestartTimer.Update(dt)) {
        // The restart goes through ActivateAt, so the run limit still applies.
        ActivateAt(0, 0, 0);
    }
    return false;
}

void TVideoObject::FinishVideo() {
    FinishRun(false);
}

void TVideoObject::FinishRun(bool failedOpen) {
    // A failed open always undoes what was posted; a normal end does so only when the restore or
    // unlock flags ask for it.
    if (mHideInterf && (mRestoreInterf || failedOpen)) {
        Post("showinterf");
    }
    if (mLockLocation && (mUnlockLocation || failedOpen)) {
        Post("unlocklocation");
    }
    if (mHideFrame || (failedOpen && mShowFrame)) {
        Post("hideframe");
    }
    if (mVideoListener) {
        mVideoListener->OnVideoFinished();
    }
    // Within the click limit, which is one below "maxclicks", the end counts as a click.
    if (mClicks < mMaxClicks - 1) {
        ++mClicks;
        mPlayed = true;
        mMovieTime = 0.0f;
        mDelayLeft = 0.0f;
        mFrameAccumulator = 0.0f;
        mActive = false;
        // Gifts are taken at the index of the click just counted.
        TakeTool(mClicks, mToolGiftsAfterEvent);
        ApplyEventReactions(0);
        if (mExecuter) {
            mExecuter->OnClicked(this, TObjectMouseEvent{});
        }
        if (mListener) {
            mListener->OnObjectClicked(this);
        }
    }
}

void TVideoObject::OnVideoLoop(int loopCount) {
    if (mVideoListener) {
        mVideoListener->OnVideoLoop(loopCount);
    }
}

bool TVideoObject::ContainsPoint(int x, int y) {
    // Hit testing is off unless "checkcoords" or "testalpha" enabled it; a transparent or hidden
    // object is never hit.
    if (!mCheckCoords || !mVisible || mAlpha <= 0.0f) {
        return false;
    }
    const float left = GetX();
    const float top = GetY();
    const auto px = static_cast<float>(x);
    const auto py = static_cast<float>(y);
    // The right and bottom edges are excluded.
    if (px < left || py < top || px >= left + mWidth || py >= top + mHeight) {
        return false;
    }
    if (mTestAlpha == 0) {
        return true;
    }
    if (!mReader) {
        return false;
    }
    int localX = x - TruncateToInt(left);
    int localY = y - TruncateToInt(top);
    // Stretched, the point is mapped to frame pixels: on a 200-wide object showing a 100-wide
    // frame, x 50 becomes 25.
    if (mStretch && mWidth > 0.0f && mHeight > 0.0f) {
        localX = TruncateToInt(static_cast<float>(localX) *
                               static_cast<float>(mReader->GetFrameWidth()) / mWidth);
        localY = TruncateToInt(static_cast<float>(localY) *
                               static_cast<float>(mReader->GetPictureHeight()) / mHeight);
    }
    // The pixel must be strictly above the threshold.
    return mReader->GetAlphaAt(localX, localY) > mTestAlpha;
}

void TVideoObject::DrawFrame() {
    if (!mVisible || !mActive || !mFrameTexture || !mReader || !mReader->mFrameReady) {
        return;
    }
    // The frame is drawn at the position plus the offset, at the object's alpha.
    DrawParams params(mX + static_cast<float>(mOffsetX), mY + static_cast<float>(mOffsetY), mAlpha,
                      1.0f, 0);
    if (mStretch) {
        const float frameWidth = static_cast<float>(mFrameTexture->GetWidth());
        const float frameHeight = static_cast<float>(mFrameTexture->GetHeight());
        if (frameWidth > 0.0f && frameHeight > 0.0f) {
            // Scaled so the frame fills the object's width and height.
            params.matrix.Scale(mWidth / frameWidth, mHeight / frameHeight);
        }
    }
    mFrameTexture->Draw(params);
}

void TVideoObject::SaveState(TBaseBuffer& buffer) {
    TObject::SaveState(buffer);
    // The order must match LoadState; activations and cue indices are written as 16-bit values.
    buffer.WriteByte(mReserved ? 1 : 0);
    buffer.WriteByte(mNeedsFirstFrame ? 1 : 0);
    buffer.WriteByte(mPlayed ? 1 : 0);
    buffer.WriteInt16(mActivations);
    buffer.WriteInt16(mMonologueIndex);
    buffer.WriteInt16(mSoundIndex);
    WriteSeconds(buffer, mMovieTime);
    WriteSeconds(buffer, mFrameAccumulator);
    WriteSeconds(buffer, mFrameDuration);
    mRestartTimer.SaveState(buffer);
}

void TVideoObject::LoadState(TBaseBuffer& buffer) {
    // Only progress is restored; LoadGraphics reopens the movie and ends a restored run whose
    // movie fails to open.
    TObject::LoadState(buffer);
    mReserved = buffer.ReadByte() != 0;
    mNeedsFirstFrame = buffer.ReadByte() != 0;
    mPlayed = buffer.ReadByte() != 0;
    mActivations = buffer.ReadInt16();
    mMonologueIndex = buffer.ReadInt16();
    mSoundIndex = buffer.ReadInt16();
    mMovieTime = ReadSeconds(buffer);
    mFrameAccumulator = ReadSeconds(buffer);
    mFrameDuration = ReadSeconds(buffer);
    mRestartTimer.LoadState(buffer);
}
