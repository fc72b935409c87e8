#pragma once

#include "engine/graphics/CadrImage.h"
#include "engine/graphics/IncValue.h"
#include "engine/graphics/LineMover.h"
#include "engine/scene/Object.h"

#include <functional>
#include <string>
#include <vector>

// "anim": a frame strip with a script of motion steps (wait a random pause,
// then move), run only while the object is active. This kind has no mover of
// its own, so its steps only wait: one pause, then it rests. The object makes
// no sprite of its own and the strip is drawn only by DrawFullAlpha, which
// nothing calls: on screen it shows only its children.
class TAnimObject : public TObject {
public:
    static constexpr int kType = 11;

    // One "movedat" element.
    struct TMotionStep {
        float pause = 0.0f;
        float spread = 0.0f;
        int startX = 0;
        int startY = 0;
        int endX = 0;
        int endY = 0;
        float time = 0.0f;
        // Stop the strip while waiting, restart it when the move begins.
        bool stopWhileWaiting = true;
    };

    // The generator the pauses draw from (the C library's by default); tests
    // script it. Null restores the default.
    static void SetRandomSource(std::function<int()> source);

    TAnimObject();
    ~TAnimObject() override;

    bool Update(float dt) override;
    void SetVisible(bool visible) override;
    // Plays the strip without end.
    void Start() override;
    int GetType() override { return kType; }
    // Only the strip's picture; the object's own sprite is not made.
    void LoadGraphics() override;
    void ReleaseGraphics() override;
    void LoadState(TBaseBuffer& buffer) override;
    void LoadFromXml(const TiXmlElement* element, const std::string& folder) override;
    void SaveState(TBaseBuffer& buffer) override;
    // Sets the active flag and starts the strip; no activation sounds.
    void ActivateAt(int number, int x, int y) override;
    bool IsActive() override { return mActive; }

    // Draws the strip while active. Only callers that want it call it.
    virtual void DrawFullAlpha();
    virtual void SetAnimation(const std::string& fileName, int frames, float frameTime,
                              int frameWidth, int frameHeight);
    virtual void StopAnimation();
    virtual void SetSpritePosition(int x, int y);
    virtual void LoadMotionSteps(const TiXmlElement* element);
    // Moves the strip from start to end over time; nothing in this kind.
    virtual void StartStepMove(int startX, int startY, int endX, int endY, float time);
    virtual void StartMotion();
    // Waits the next step's pause (wrapping to the first step).
    virtual void NextMotionStep();
    virtual void ClearMotionFlags();
    virtual void StopMotion();
    // Advances the running move; false when it is over (always, here).
    virtual bool UpdateStepMove(float dt);

    TCadrImage& GetStrip() { return mStrip; }
    const std::vector<TMotionStep>& GetSteps() const { return mSteps; }
    const IncValue& GetPauseTimer() const { return mPause; }

    std::string mStripFile;
    bool mPlaying = false;
    int mStepIndex = -1;
    bool mMoving = false;
    bool mWaiting = false;

protected:
    // The current step, or null when the index is outside the list.
    const TMotionStep* CurrentStep() const;

    TCadrImage mStrip;
    std::vector<TMotionStep> mSteps;
    IncValue mPause;
};

// "animlinemover": an animation object whose steps really move its strip
// along straight lines, pause, move, pause, round and round.
class TLineMovingAnimObject final : public TAnimObject {
public:
    static constexpr int kType = 12;

    int GetType() override { return kType; }
    void LoadState(TBaseBuffer& buffer) override;
    void SaveState(TBaseBuffer& buffer) override;
    bool IsMovable() override { return true; }
    void StartStepMove(int startX, int startY, int endX, int endY, float time) override;
    bool UpdateStepMove(float dt) override;

    TLineMover mMover;
};
