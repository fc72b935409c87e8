/*
 * Moves a point along a list of segments. Move starts one segment by running the progress value
 * from 0 to 1 over its duration. Update places the point by that fraction, runs the optional
 * pause, then starts the next waypoint. After the last waypoint it snaps to the end and tells the
 * listener. SetPath and Restart begin at the first waypoint, and the saved record keeps only the
 * current segment.
 */
#include "engine/graphics/LineMover.h"

#include "engine/core/BaseBuffer.h"

namespace {

// The record is 24 bytes of progress, 2 floats, 2 bools and 5 floats: 24 + 8 + 2 + 20.
constexpr size_t kRecordBytes = 54;

} // namespace

TLineMover::TLineMover() {
    // Both values start done and not running, so Update skips the pause until Move starts one.
    mProgress.SetValue(0.0f);
    mPause.SetValue(0.0f);
}

void TLineMover::Move(float fromX, float fromY, float toX, float toY, float duration, float pause,
                      int waypoint, bool append) {
    mFromX = fromX;
    mFromY = fromY;
    mToX = toX;
    mToY = toY;
    mCurX = fromX;
    mCurY = fromY;
    mDuration = duration;
    mDone = false;
    mRunning = true;
    mProgress.StartUnit(duration);
    mWaypoint = waypoint;
    // With no pause, the pause value is left not running, and Update goes straight on to the next
    // waypoint.
    if (pause != 0.0f) {
        mPause.StartUnit(pause);
    } else {
        mPause.SetValue(0.0f);
    }
    if (append) {
        // Appending keeps the segment so that Restart can replay it.
        mWaypoints.push_back(Waypoint{fromX, fromY, toX, toY, duration, pause});
    }
}

void TLineMover::SetPath(const std::vector<Waypoint>& waypoints, float delay) {
    mDelay = delay;
    mWaypoints = waypoints;
    mWaypoint = 0;
    // An empty list only resets the delay and the index; the point stays where it is.
    if (!mWaypoints.empty()) {
        const Waypoint& w = mWaypoints.front();
        Move(w.fromX, w.fromY, w.toX, w.toY, w.duration, w.pause, 0, false);
    }
}

void TLineMover::SetPosition(int x, int y) {
    mFromX = mToX = mCurX = static_cast<float>(x);
    mFromY = mToY = mCurY = static_cast<float>(y);
    mDone = false;
    mRunning = false;
    mWaypoint = 0;
    mProgress.SetValue(0.0f);
}

void TLineMover::Restart() {
    mCurX = mFromX;
    mCurY = mFromY;
    mDone = false;
    mRunning = true;
    mWaypoint = 0;
    if (!mWaypoints.empty()) {
        const Waypoint& w = mWaypoints.front();
        Move(w.fromX, w.fromY, w.toX, w.toY, w.duration, w.pause, 0, false);
    } else {
        // Without waypoints, the last segment is run again over its stored duration.
        mProgress.StartUnit(mDuration);
    }
}

bool TLineMover::Update(float dt) {
    if (!mRunning) {
        return false;
    }
    // Unlike IncValue, the delay must drop below zero. A delay of 0.5 with dt 0.5 leaves 0 and
    // waits one more update; the dt that ends it is then spent on the segment in full.
    if (mDelay > 0.0f) {
        mDelay -= dt;
        if (mDelay >= 0.0f) {
            return false;
        }
        mDelay = 0.0f;
    }
    mProgress.Update(dt);
    const float t = mProgress.mCurrent;
    // t runs from 0 to 1: going from (0,0) to (100,50), t 0.4 gives (40,20).
    mCurX = mFromX + (mToX - mFromX) * t;
    mCurY = mFromY + (mToY - mFromY) * t;
    if (!mProgress.mDone) {
        return mDone;
    }
    if (mPause.mRunning) {
        // The dt that ends the segment also counts towards the pause.
        mPause.Update(dt);
        if (!mPause.mDone) {
            return false;
        }
    }
    ++mWaypoint;
    if (mWaypoint < static_cast<int>(mWaypoints.size())) {
        const Waypoint& w = mWaypoints[static_cast<size_t>(mWaypoint)];
        // Move puts the point on the new segment's start at once.
        Move(w.fromX, w.fromY, w.toX, w.toY, w.duration, w.pause, mWaypoint, false);
        return mDone;
    }
    // This is reached once per run: mRunning is now false, so later updates return false.
    mCurX = mToX;
    mCurY = mToY;
    mDone = true;
    mRunning = false;
    mWaypoint = 0;
    if (mListener) {
        mListener->OnLineMoverDone(this);
    }
    return true;
}

void TLineMover::SaveState(TBaseBuffer& buffer) const {
    mProgress.SaveState(buffer);
    buffer.WriteFloat(mCurX);
    buffer.WriteFloat(mCurY);
    buffer.WriteBool(mDone);
    buffer.WriteBool(mRunning);
    buffer.WriteFloat(mFromX);
    buffer.WriteFloat(mFromY);
    buffer.WriteFloat(mToX);
    buffer.WriteFloat(mToY);
    buffer.WriteFloat(mDuration);
}

bool TLineMover::LoadState(TBaseBuffer& buffer) {
    const auto read = static_cast<size_t>(buffer.GetReadPosition() / 8);
    // The whole record must remain. Otherwise the mover is left as it was.
    if (buffer.ByteCount() < read + kRecordBytes) {
        return false;
    }
    mProgress.LoadState(buffer);
    mCurX = buffer.ReadFloat();
    mCurY = buffer.ReadFloat();
    mDone = buffer.ReadBool();
    mRunning = buffer.ReadBool();
    mFromX = buffer.ReadFloat();
    mFromY = buffer.ReadFloat();
    mToX = buffer.ReadFloat();
    mToY = buffer.ReadFloat();
    mDuration = buffer.ReadFloat();
    // The pause and the later waypoints are not part of the record.
    mPause.SetValue(0.0f);
    mWaypoints.clear();
    mWaypoint = 0;
    return true;
}
