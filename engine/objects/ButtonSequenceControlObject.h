#pragma once

#include "engine/core/Timer.h"
#include "engine/scene/Object.h"

#include <string>
#include <vector>

// "button_seq_control": a code lock over button children. Each press on a
// child appends its id and locks it; the right sequence (or, with
// "hasgamestate", the profile pair (key, "true") once every button is down)
// runs the event reactions 0. A failed attempt plays the wrong sound, asks
// for the hint tip, and after "unlock_time" unlocks the buttons and runs the
// click handling as click 0.
class TButtonSequenceControlObject : public TObject {
public:
    static constexpr int kType = 17;

    bool Update(float dt) override;
    int GetType() override { return kType; }
    // Taken only when a button child takes it.
    bool OnMouseDown(TObjectMouseEvent* event) override;
    // The children in list order first (the first taker stops the walk), then
    // the lock's own pointer-move handling.
    bool OnMouseMove(TObjectMouseEvent* event, bool* handled) override;
    void LoadFromXml(const TiXmlElement* element, const std::string& folder) override;
    // Also starts a fresh attempt.
    void Unlock() override;
    // Any child's test, else the lock's own.
    bool ContainsPoint(int x, int y) override;
    // Draws as TObject when visible. Only callers that want it call it.
    virtual void DrawFullAlpha();

    // Unlocks every button and forgets the entered sequence.
    void ResetSequence();
    bool IsSequenceRight() const;

    std::vector<std::string> mRightSequence;
    std::vector<std::string> mEntered;
    std::string mGameStateKey;
    TTimer mResetTimer;
    float mUnlockTime = 0.5f;
    std::string mHintTip;
    std::string mWrongSound;
};
