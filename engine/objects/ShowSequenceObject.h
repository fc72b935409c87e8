#pragma once

#include "engine/core/Timer.h"
#include "engine/graphics/IncValue.h"
#include "engine/scene/Object.h"

#include <string>
#include <vector>

// "seq_show": shows its children one at a time, each for "showtime" with a
// "delaytime" pause between, for "count" cycles (-1 endless). Only Activate
// starts it; reactions that call ActivateAt do not.
class TShowSequenceObject final : public TObject {
public:
    enum Stage { kIdle = 0, kShowing = 1, kPausing = 2 };

    bool Update(float dt) override;
    void LoadFromXml(const TiXmlElement* element, const std::string& folder) override;
    void InitChildren() override {}
    // Locked: nothing. Otherwise (re)starts from child 0.
    void Activate() override;

    // Shows child i alone with the "sounda" sounds; outside the children hides all.
    void ShowChild(int index);

    float mShowTime = 1.0f;
    float mPauseTime = 0.5f;
    IncValue mTimer;
    int mStage = kIdle;
    int mIndex = -1;
    int mCycles = 1;
    int mCyclesDone = 0;
    bool mStartActive = false;

private:
    // The pause is over: the next child, or the end of the last cycle.
    void NextShow();
};

// "cadritemsobj": while active shows one child per "speed" seconds like the
// frames of a strip; after "count" cycles it stops with its event reactions 0.
class TCadrItemsObject final : public TObject {
public:
    static constexpr int kType = 19;

    void Draw(float parentAlpha) override;
    // Inactive: nothing at all, not even the plain object update.
    bool Update(float dt) override;
    int GetType() override { return kType; }
    void LoadState(TBaseBuffer& buffer) override;
    void LoadFromXml(const TiXmlElement* element, const std::string& folder) override;
    void SaveState(TBaseBuffer& buffer) override;
    // Active: starts; otherwise may show the child at the index.
    void OnLoaded() override;
    void ActivateAt(int number, int x, int y) override;
    // Also stops the first "sounda" sound.
    void DeactivateAt(int number, int x, int y) override;

    void ShowChild(int index);

    IncValue mFrameTimer;
    float mSpeed = 0.0f;
    int mCycles = 1;
    int mIndex = 0;
    int mCyclesDone = 0;
    bool mShowOnFirstEntry = true;
};

// "delay_loops_sound": activated, plays "sound" after each of the "delays"
// in turn, then starts over ("loop" -1) or runs its event reactions 0.
class TDelayLoopsSoundObject final : public TObject, public TTimerListener {
public:
    static constexpr int kType = 62;

    TDelayLoopsSoundObject() { mTimer.mListener = this; }
    TDelayLoopsSoundObject(const TDelayLoopsSoundObject&) = delete;
    TDelayLoopsSoundObject& operator=(const TDelayLoopsSoundObject&) = delete;

    bool Update(float dt) override;
    // From the first delay; a first delay of 0 or less (or none) starts nothing.
    void Start() override;
    int GetType() override { return kType; }
    void LoadFromXml(const TiXmlElement* element, const std::string& folder) override;
    void ActivateAt(int number, int x, int y) override;
    // Plays the sound and waits for the next delay.
    void OnTimerComplete() override;

    std::vector<float> mDelays;
    std::size_t mNextDelay = 0;
    std::string mSound;
    TTimer mTimer;
    int mLoop = 1;

private:
    void Next();
};
