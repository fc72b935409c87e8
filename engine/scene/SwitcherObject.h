#pragma once

#include "engine/graphics/IncValue.h"
#include "engine/graphics/StaticImage.h"
#include "engine/scene/Object.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

// An object with a list of frames and frame positions that steps from one
// frame to the next, with an optional cross-fade and an optional automatic
// repeat. It draws its own sprite as a plain object does; its frame images
// are drawn only through DrawFrames, which nothing in the engine calls.
class TSwitcherObject : public TObject {
public:
    TSwitcherObject();
    ~TSwitcherObject() override;

    // Counts the click delay down, runs the delay timer and the cross-fade and
    // keeps the object on its current frame's position; no TObject update.
    bool Update(float dt) override;
    int GetType() override { return kObjectSwitcher; }
    // Releases the sprite, the frame images and the children's graphics. The
    // children stay: deleting them would lose objects and put the saved
    // states written later out of step.
    void ReleaseGraphics() override;
    void LoadFromXml(const TiXmlElement* element, const std::string& folder) override;
    void OnShow() override;
    void ActivateAt(int number, int x, int y) override;
    void OnClickAction(int number, int x, int y) override;
    void Reset() override;
    void Clear() override;

    virtual void DrawFrames();
    virtual void LoadFrameImages(const std::string& folder);

    // One switch step: arms the repeat and starts a cross-fade or moves the next frame.
    void Switch();
    void AdvanceNextFrame();

    int GetCurrentFrame() const { return mCurrentFrame; }
    int GetNextFrame() const { return mNextFrame; }
    bool IsFading() const { return mFading != 0; }
    bool IsStarted() const { return mStarted; }

    int mRunMode = 1;
    int mLooped = 1;
    std::vector<std::unique_ptr<StaticImage>> mFrameImages;
    std::vector<std::string> mFrameNames;
    float mSpeed = 0.0f;
    float mDelay = 0.0f;
    IncValue mDelayTimer;
    int mCurrentFrame = 0;
    int mNextFrame = 0;
    int mFrameCount = 0;
    std::vector<std::pair<int, int>> mFramePositions;
    IncValue mCrossFade;
    int mFading = 0;
    bool mStarted = false;
    bool mActivateOnShow = false;
};
