#pragma once

#include "engine/graphics/IncValue.h"
#include "engine/graphics/StaticImage.h"

#include <cstdint>

class TFader;

// Told by a fader as its transition goes. The window manager swaps screens in
// OnFaderDark; a handler may start the fader again.
class TFaderListener {
public:
    virtual ~TFaderListener() = default;

    virtual void OnFaderStart(TFader* fader) { (void)fader; }
    // The cover is complete.
    virtual void OnFaderDark(TFader* fader) { (void)fader; }
    virtual void OnFaderDone(TFader* fader) { (void)fader; }
};

// A full-screen transition.
class TFader {
public:
    TFader() = default;
    virtual ~TFader() = default;
    TFader(const TFader&) = delete;
    TFader& operator=(const TFader&) = delete;

    virtual void Update(float dt) { (void)dt; }
    virtual void Draw() {}
    virtual void SpareHookA(int32_t value) { (void)value; }
    // Begins the transition.
    virtual void Start() {}
    virtual void SpareHookB() {}
    // Drops and loads the overlay texture again.
    virtual void ReloadTexture() {}

    TFaderListener* mListener = nullptr;
};

enum TFaderShadowState : int32_t {
    FADER_DARKEN = 0,
    FADER_BRIGHTEN = 1,
    FADER_HOLD = 2,
    FADER_IDLE = 3,
};

// Darkens the screen with "textures/gui/sh1", reports full cover, brightens,
// holds, then reports done.
class TFaderShadow final : public TFader {
public:
    TFaderShadow();

    void Update(float dt) override;
    void Draw() override;
    void Start() override;
    void ReloadTexture() override;
    // A one-way fade (rooms: 0 to 0.7 in 0.2 s with no return).
    void StartFade(float from, float to, float time);
    float GetAlpha() const { return mTween.GetValue(); }

    StaticImage mImage;
    int32_t mState = FADER_IDLE;
    IncValue mTween;
    float mHoldTime = 0.2f;
    float mTotalTime = 1.0f;
    bool mNoReturn = false;
    float mHoldCountdown = 0.2f;
};

// The picture every fader and shadow draws; opaque black over the design space.
extern const char* const kShadowTexture;
