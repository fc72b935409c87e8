#pragma once

#include "engine/core/Timer.h"
#include "engine/graphics/DrawObject.h"
#include "engine/graphics/StaticImage.h"

#include <string>
#include <vector>

class TBaseBuffer;
class TiXmlElement;

// A frame animation cut from one texture in a grid (left to right, then row
// by row), shown through one sprite. Owners place the sprite itself.
class TCadrImage : public DrawObject {
public:
    TCadrImage() = default;
    ~TCadrImage() override = default;

    // Reads a frame-strip element; the texture is loaded only when asked.
    void LoadFromXml(const TiXmlElement* element, bool loadTexture, const std::string& prefix);
    void SetFrames(int count, int frameWidth, int frameHeight, float frameTime);
    TRect GetFrameRect(int index);
    void BuildFrameRects(int count);
    void SetFrame(int index);
    int GetFrameCount() const { return mFrameCount; }
    int GetCurrentFrame() const { return mCurrentFrame; }
    bool IsPlaying() const { return mPlaying; }
    StaticImage& GetSprite() { return mSprite; }

    void Draw(float parentAlpha) override { mSprite.Draw(parentAlpha); }
    // True only when called while not playing; the update that ends a play answers false.
    bool Update(float dt) override;
    void SetVisible(bool visible) override { mSprite.SetVisible(visible); }
    bool IsVisible() override { return mSprite.IsVisible(); }
    float GetX() override { return mSprite.GetX(); }
    float GetY() override { return mSprite.GetY(); }
    void SetScale(float s) override { mSprite.SetScale(s); }
    void SetScaleXY(float sx, float sy) override { mSprite.SetScaleXY(sx, sy); }
    // Turns the sprite and moves its pivot to the centre of the frame shown now.
    void SetAngle(float radians) override;
    float GetAngle() override { return mSprite.GetAngle(); }

    // The 17-byte record. False (nothing changed) when fewer bytes are left.
    virtual bool LoadState(TBaseBuffer& buffer);
    // Restarts from the start frame; loops -1 plays without end, 0 plays once.
    virtual void Play(int loops);
    // The current frame stays on screen.
    virtual void Stop() { mPlaying = false; }
    virtual void SaveState(TBaseBuffer& buffer) const;

    bool mPlaying = false;
    TRect mFrameSize;
    int mFrameCount = 1;
    float mFrameTime = 0.0f;
    float mElapsed = 0.0f;
    int mCurrentFrame = 0;
    int mStartFrame = 0;
    StaticImage mSprite;
    std::string mTexturePath;
    int mLoopCount = 1;
    int mLoopsDone = 0;
    int mTextureWidth = 0; // lays out the frames while the sprite has no texture
    int mTextureHeight = 0;
    bool mStayOnLast = false;
    TCadrImageListener* mListener = nullptr; // not owned
    std::vector<TRect> mFrames;

protected:
    // Shows a frame when it exists; false otherwise.
    bool ShowFrame(int index);
    int ClampFrame(int index) const;
};

// A frame strip whose steps have their own durations ("ctime"). Frames and
// times step together; only the end of the times counts a pass.
class TTimeCadrImage : public TCadrImage {
public:
    TTimeCadrImage() = default;
    ~TTimeCadrImage() override = default;

    bool Update(float dt) override;
    bool LoadState(TBaseBuffer& buffer) override;
    // loops 0 plays without end.
    void Play(int loops) override;
    void Stop() override { mTimedPlaying = false; }
    void SaveState(TBaseBuffer& buffer) const override;
    virtual void LoadFrameTimes(const TiXmlElement* element);

    bool IsTimedPlaying() const { return mTimedPlaying; }

    std::vector<float> mFrameTimes;
    int mTimePosition = 0;
    TTimer mFrameTimer;
    bool mTimedPlaying = false;
    int mFrameCounter = 0;
    int mLoopsLeft = 0;

private:
    void ArmTimer();
};
