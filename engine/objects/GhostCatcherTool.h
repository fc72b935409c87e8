#pragma once

#include "engine/graphics/BlinkValue.h"
#include "engine/graphics/IncValue.h"
#include "engine/graphics/StaticImage.h"
#include "engine/objects/EffectCatchGhostFull.h"
#include "engine/objects/VideoObject.h"
#include "engine/scene/Tool.h"

#include <memory>
#include <string>
#include <vector>

// One eye of the catcher's eye row: its picture and offset within the row.
struct TCatcherEye {
    StaticImage image;
    int x = 0;
    int y = 0;
};

// The "ghostcatcher" tool: the lens through which ghost and infrared objects
// are seen, and the tool that catches them. Applying it restarts its catcher
// movie centred on the point of use, flashes its glow, hides its finger for
// half a second, lights its eyes and, with "runeffect", starts the catch
// effect. Its two drawing passes are complete, though nothing calls them yet.
class TGhostCatcherTool : public TTool {
public:
    static constexpr int kKind = 3;

    TGhostCatcherTool();
    ~TGhostCatcherTool() override;

    int GetToolKind() override { return kKind; }
    void Reset() override;
    // Replaces the plain tool's start: no take sound, no named effect.
    void StartApply() override;
    void Apply(int x, int y, int useCounter) override;
    void Update(float dt) override;
    void DrawBack(int x, int y, int a, int b) override;
    void DrawFront(int x, int y, int a, int b) override;
    void LoadFromXml(const TiXmlElement* element) override;
    void LoadImages() override;
    void ReleaseImages() override;
    // The "shape" picture is the lens.
    StaticImage* GetLensImage() override { return &mLens; }

    // v 0..1: the target fades out and the eyes light up one by one.
    void SetCatchProgress(float v);
    void RunCatchEffect(int x, int y);

    TEffectCatchGhostFull* GetCatchEffect() const { return mCatchEffect.get(); }

    StaticImage mLens;
    StaticImage mTarget;
    StaticImage mFinger;
    StaticImage mGlow;
    std::string mLensName;
    std::string mTargetName;
    std::string mFingerName;
    std::string mGlowName;
    float mIntensity = 0.0f;
    int mFingerX = 0;
    int mFingerY = 0;
    IncValue mCatchTimer;
    TBlinkValue mGlowBlink;
    bool mCatching = false;
    std::vector<std::unique_ptr<TCatcherEye>> mEyes;
    int mLitEyes = 0;
    int mEyeX = 0;
    int mEyeY = 0;
    int mGlowX = 0;
    int mGlowY = 0;
    TVideoObject mMovie;
    int mVideoX = 0;
    int mVideoY = 0;
    bool mRunEffect = false;

private:
    // The glow back at 0 and idle.
    void StopGlow();
    // The catcher movie's run ends; a new one starts at the next apply.
    void EndMovie();

    std::unique_ptr<TEffectCatchGhostFull> mCatchEffect;
};
