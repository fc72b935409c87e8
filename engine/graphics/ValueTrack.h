#pragma once

#include "engine/graphics/IncValue.h"

#include <vector>

class TBaseBuffer;

// A keyframed float: segment i runs from value i to value i+1 over the
// difference of their times; the keys play a number of times.
class TValueTrack final {
public:
    TValueTrack() = default;

    // Empties the keys and holds the current value.
    void Clear();
    void Rewind() { Clear(); }
    // Keys stay in the order added (not sorted by time).
    void AddKey(float time, float value);
    // n >= 1 plays the keys n times, -1 forever, anything else once.
    void Play(int repeatCount);
    void SetSegment(int index);
    bool Update(float dt);

    void SaveState(TBaseBuffer& buffer) const;
    // False (the track emptied and finished) when a count does not fit the bytes left.
    bool LoadState(TBaseBuffer& buffer);

    float GetValue() const { return mValue.mCurrent; }
    int KeyCount() const { return static_cast<int>(mValues.size()); }

    std::vector<float> mValues;
    std::vector<float> mTimes;
    bool mFinished = true;
    IncValue mValue;
    int mSegment = 0;
    int mRepeatCount = 1;

private:
    int SegmentCount() const;
};
