/*
 * Plays a float through a list of keys, one segment at a time, and saves and restores that
 * playback. AddKey appends time/value pairs and Play arms the first segment. Each Update advances
 * the inner IncValue. When a segment ends, Update starts the next one, and after the last it
 * either loops or marks the track finished, according to the repeat count. SaveState and LoadState
 * write and read the same fields in the same order, so a record written by one is read back by the
 * other.
 */
#include "engine/graphics/ValueTrack.h"

#include "engine/core/BaseBuffer.h"
#include "engine/core/Logger.h"

#include <algorithm>

namespace {

// Bytes not yet read.
size_t BytesLeft(const TBaseBuffer& buffer) {
    // The read position is divided by 8 to turn it into bytes. A position past the end gives 0
    // rather than wrapping the unsigned subtraction.
    const auto read = static_cast<size_t>(buffer.GetReadPosition() / 8);
    return buffer.ByteCount() > read ? buffer.ByteCount() - read : 0;
}

// The count is read before the bytes left are measured, so its own four bytes are already
// excluded. For example, 100 bytes with 40 read leaves 60, and a count above 15 is rejected before
// anything is pushed.
bool ReadFloatList(TBaseBuffer& buffer, std::vector<float>& out, const char* what) {
    const int32_t count = buffer.ReadInt();
    if (count < 0 || static_cast<size_t>(count) > BytesLeft(buffer) / 4) {
        LogLine("TValueTrack: bad %s count %d", what, static_cast<int>(count));
        return false;
    }
    for (int32_t i = 0; i < count; ++i) {
        out.push_back(buffer.ReadFloat());
    }
    return true;
}

} // namespace

// With 0 keys this returns -1 and with 1 key it returns 0, so SetSegment and Play never start a
// segment for such tracks.
int TValueTrack::SegmentCount() const {
    // A damaged record may hold fewer times than values: only whole key pairs count.
    const int keys = static_cast<int>(std::min(mValues.size(), mTimes.size()));
    return keys - 1;
}

void TValueTrack::Clear() {
    mValues.clear();
    mTimes.clear();
    mFinished = true;
    mValue.SetValue(mValue.mCurrent);
}

void TValueTrack::AddKey(float time, float value) {
    mTimes.push_back(time);
    mValues.push_back(value);
}

// Repeat trace: Play(2) decrements to 1 at the first wrap and loops, then decrements to 0 and
// finishes. Play(-1) is never decremented and loops forever. Play(0) or any other negative
// finishes after one pass.
void TValueTrack::Play(int repeatCount) {
    mRepeatCount = repeatCount;
    mSegment = 0;
    mFinished = false;
    if (SegmentCount() >= 1) {
        SetSegment(0);
    }
}

void TValueTrack::SetSegment(int index) {
    if (index < 0 || index >= SegmentCount()) {
        return;
    }
    const auto i = static_cast<size_t>(index);
    // The segment's duration is the next key's time minus this key's time. Keys are not sorted, so
    // a key added out of time order gives a negative duration here.
    mValue.Start(true, mValues[i], mValues[i + 1], mTimes[i + 1] - mTimes[i]);
}

// The track returns true when the inner value is not running, which includes a track whose Play
// found fewer than two keys. While a segment runs it returns mFinished, which Play set to false.
bool TValueTrack::Update(float dt) {
    if (!mValue.mRunning) {
        return true;
    }
    mValue.Update(dt);
    if (!mValue.mDone) {
        return mFinished;
    }
    ++mSegment;
    // There are more segments to go, so the next one starts at once and the pass continues.
    if (mSegment <= SegmentCount() - 1) {
        SetSegment(mSegment);
        return mFinished;
    }
    if (mRepeatCount > 0) {
        --mRepeatCount;
    }
    if (mRepeatCount < 1 && mRepeatCount != -1) {
        mFinished = true;
        return true;
    }
    // Another pass is due, so playback restarts from the first segment.
    mSegment = 0;
    SetSegment(0);
    return mFinished;
}

// The layout is: value count and values, time count and times, finished flag, segment, repeat
// count, then the inner value's own state. LoadState depends on this order.
void TValueTrack::SaveState(TBaseBuffer& buffer) const {
    buffer.WriteInt(static_cast<int32_t>(mValues.size()));
    for (float v : mValues) {
        buffer.WriteFloat(v);
    }
    buffer.WriteInt(static_cast<int32_t>(mTimes.size()));
    for (float t : mTimes) {
        buffer.WriteFloat(t);
    }
    buffer.WriteBool(mFinished);
    buffer.WriteInt(mSegment);
    buffer.WriteInt(mRepeatCount);
    mValue.SaveState(buffer);
}

bool TValueTrack::LoadState(TBaseBuffer& buffer) {
    mValues.clear();
    mTimes.clear();
    // Both lists are emptied on failure, so a half-read record never leaves values without
    // matching times.
    if (!ReadFloatList(buffer, mValues, "value") || !ReadFloatList(buffer, mTimes, "time")) {
        mValues.clear();
        mTimes.clear();
        mFinished = true;
        mValue.SetValue(mValue.mCurrent);
        return false;
    }
    mFinished = buffer.ReadBool();
    // Segment and repeat count are taken as stored; only the two list counts are checked against
    // the buffer size.
    mSegment = buffer.ReadInt();
    mRepeatCount = buffer.ReadInt();
    mValue.LoadState(buffer);
    return true;
}
