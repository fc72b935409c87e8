#pragma once

#include "engine/core/Timer.h"
#include "engine/graphics/AlphaStaticImage.h"
#include "engine/graphics/IncValue.h"
#include "engine/scene/Object.h"

#include <array>
#include <memory>
#include <string>

// The two pauses of a morph cycle and which one comes next (0 or 1).
struct TMorphPoint {
    float pause = 0.0f;
    float pause2 = 0.0f;
    int next = 0;
};

// The object's sprite with a second image over it whose alpha swings between
// a minimum and a maximum, with alternating pauses: pause, fade to max,
// pause2, fade to min, and so on while the object is active.
class TMorphingObject : public TObject {
public:
    static constexpr int kType = 51;

    TMorphingObject();
    ~TMorphingObject() override;

    void Draw(float parentAlpha) override;
    bool Update(float dt) override;
    int GetType() override { return kType; }
    void LoadGraphics() override;
    void ReleaseGraphics() override;
    void LoadFromXml(const TiXmlElement* element, const std::string& folder) override;
    // Activating an inactive object fades it toward max at once.
    void ActivateAt(int number, int x, int y) override;
    // The box around the object's own box and the morph image's.
    bool ContainsPoint(int x, int y) override;

    // The morph image back at min alpha, no fade.
    virtual void ResetMorph();
    // Forward fades min -> max, backward max -> min, over the time.
    virtual void StartMorph(bool forward);
    virtual void RestartMorph();

    bool IsPausing() const { return mPauseTimer.IsActive(); }

    AlphaStaticImage mMorph;
    TTimer mPauseTimer;
    float mTime = 2.0f;
    std::shared_ptr<TMorphPoint> mPauses;
    float mMinAlpha = 0.0f;
    float mMaxAlpha = 1.0f;
    int mScore = 0;
    std::string mMorphName;
};

// A morph object whose own sprite fades the other way at the same time. The
// sprite exists only once graphics are loaded; until then only the
// counter-fade runs, and loading the graphics gives the sprite its value.
class TDoubleMorphingObject final : public TMorphingObject {
public:
    TDoubleMorphingObject();
    ~TDoubleMorphingObject() override;

    bool Update(float dt) override;
    void LoadGraphics() override;
    void ResetMorph() override;
    void StartMorph(bool forward) override;
    void RestartMorph() override;

    IncValue mCounterFade;

private:
    void ApplySpriteAlpha();
};

// Two images that take turns: the current one fades out and, a pause after
// that began, the other fades in. Its images are drawn only through
// DrawImages, which nothing in the engine calls: it draws as a plain object.
class TMorphingObject2 final : public TObject {
public:
    static constexpr int kType = 52;

    TMorphingObject2();
    ~TMorphingObject2() override;

    bool Update(float dt) override;
    int GetType() override { return kType; }
    void LoadGraphics() override;
    void ReleaseGraphics() override;
    void LoadFromXml(const TiXmlElement* element, const std::string& folder) override;
    void ActivateAt(int number, int x, int y) override;
    bool ContainsPoint(int x, int y) override;

    void DrawImages();
    void StartMorph(bool forward);

    int GetCurrentIndex() const { return mCurrent; }

    std::array<AlphaStaticImage, 2> mImages;
    int mCurrent = 0;
    TTimer mPauseTimer;
    bool mStarted = true;
    float mTime = 2.0f;
    float mPause = 1.0f;
    int mScore = 0;
    std::array<std::string, 2> mImageNames;
};
