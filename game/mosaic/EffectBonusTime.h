#pragma once

#include "engine/graphics/CadrImage2.h"
#include "engine/graphics/DrawObject.h"
#include "engine/graphics/IncValue.h"
#include "engine/graphics/LineMover.h"
#include "engine/graphics/TimeCounter.h"

#include <memory>

class EffectBonusTime;
class TSimpleTextImage;

// Told by the combo pop-up; both default to nothing.
class EffectBonusTimeListener {
public:
    virtual ~EffectBonusTimeListener() = default;
    // The final count, through EffectBonusTime::ReportCount (never from the
    // destructor: at shutdown what the board reads may already be gone).
    virtual void OnBonusTimeAdd(int count) { (void)count; }
    // Once, when the pop-up starts to fly out. The pop-up reports its own end
    // (Update returns true) and its owner removes it then; a listener that
    // deletes it here instead must not touch it afterwards.
    virtual void OnBonusTimeFly(EffectBonusTime* effect) { (void)effect; }
};

// Where the pop-up flies and how long it stays, in design units and seconds.
struct EffectBonusTimeParams {
    int startX = 44;
    int startY = 23;
    int endX = 127;
    int endY = 80;
    int textOffsetX = -26;
    int textOffsetY = -22;
    float moveTime = 0.5f;
    float holdTime = 5.0f;
};

// The combo pop-up: the sequence of "ui/combo.xml" with the count beside it.
// It flies in, holds while the player keeps making multi-cell moves (each
// AddCount restarts the hold), then flies back out.
class EffectBonusTime final : public DrawObject {
public:
    static constexpr const char* kSequencePath = "ui/combo.xml";
    static constexpr int kFirstCount = 2;

    EffectBonusTime(const EffectBonusTimeParams& params, EffectBonusTimeListener* listener);
    ~EffectBonusTime() override;
    EffectBonusTime(const EffectBonusTime&) = delete;
    EffectBonusTime& operator=(const EffectBonusTime&) = delete;

    // One more qualifying move: "newpair", count + 1, the hold starts again.
    // Allowed in any state; it never brings a leaving pop-up back.
    void AddCount();
    // Tells the listener the count once; later calls do nothing. The board
    // calls it before it deletes the pop-up, except at its own teardown.
    void ReportCount();
    bool Update(float dt) override;
    // The sequence and the number at the pop-up's alpha.
    void DrawEffect();

    int GetCount() const { return mCount; }
    // 0 flying in, 1 holding, 2 flying out.
    int GetState() const { return mState; }
    float GetAlphaValue() const { return mFade.GetValue(); }
    float GetHoldLeft() const { return mHoldCountdown.mValue; }
    bool IsHoldStopped() const { return mHoldCountdown.mStopped; }
    const TLineMover& GetMover() const { return mMover; }
    TCadrImage2& GetSequence() { return mCombo; }
    TSimpleTextImage& GetText() { return *mText; }

private:
    void FlyOut();

    EffectBonusTimeParams mParams;
    EffectBonusTimeListener* mListener = nullptr;
    TimeCounter mHoldCountdown;
    int mCount = kFirstCount;
    int mState = 0;
    TLineMover mMover;
    TCadrImage2 mCombo;
    std::unique_ptr<TSimpleTextImage> mText;
    IncValue mFade;
    bool mReported = false;
};
