#pragma once

#include "engine/core/Timer.h"
#include "engine/scene/Effector.h"

#include <utility>
#include <vector>

// An effector that makes its own keyframes: for each channel it is told to
// animate ("tracks") it generates random values with random transition and
// hold times, starting from the owner's value, and (with "regen") throws the
// sequence away and generates a new one each time it has run through. A track
// without a (finite) value range holds its start value.
class TRandomEffector : public TEffector {
public:
    TRandomEffector() = default;
    ~TRandomEffector() override = default;

    void Update(float dt) override;
    // Captures the start values, generates the keys and starts when playing.
    void SetOwner(DrawObject* owner) override;
    void LoadFromXml(const TiXmlElement* element) override;
    // Also arms the regeneration after the sequence's total time.
    void Start() override;
    std::unique_ptr<TEffector> Clone() override;

    virtual void GenerateKeys();
    // Appends the owner's current value of each track; the first capture wins.
    virtual void CaptureStartValues();
    // Called before a new sequence is generated.
    virtual void OnRegenerate() {}

    float GetTotal() const { return mTotal; }
    bool IsRegenerationArmed() const { return mRegenTimer.IsActive(); }

    std::vector<int> mTracks;
    std::vector<std::pair<float, float>> mRanges;
    std::vector<float> mStartValues;
    int mChanges = 0;
    bool mRegen = true;
    bool mRts = false;
    bool mRelative = false;
    bool mRst = false;
    float mTbc = 0.0f;
    float mTbcd = 0.0f;
    float mTbr = 0.0f;
    float mTbrd = 0.0f;
    float mDt = 0.0f;
    float mDtd = 0.0f;
    TTimer mRegenTimer;
    float mTotal = 0.0f;

protected:
    TRandomEffector(const TRandomEffector& other) = default;
    // The owner's own value of a channel (its position, not its drawn box).
    float OwnerValue(int channel) const;
    // A range that exists and is finite; others make the track hold its start value.
    bool HasRange(size_t track) const;
    void ReadRandomSettings(const TiXmlElement* element);
    static float DrawInRange(float lo, float hi);
};

// A random effector that draws each track's start value from a range of its
// own ("sminmax"), anew at every regeneration.
class TRandomEffectorOwnSV final : public TRandomEffector {
public:
    TRandomEffectorOwnSV() { mChanges = 1; }
    ~TRandomEffectorOwnSV() override = default;

    void LoadFromXml(const TiXmlElement* element) override;
    std::unique_ptr<TEffector> Clone() override;
    // Draws every start value afresh; a track without a start range takes the owner's value.
    void CaptureStartValues() override;
    void OnRegenerate() override { CaptureStartValues(); }

    std::vector<std::pair<float, float>> mStartRanges;

private:
    TRandomEffectorOwnSV(const TRandomEffectorOwnSV& other) = default;
};
