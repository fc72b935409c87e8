/*
 * Loads the catcher's pictures, eye row and movie from XML, with names placed under a
 * textures/tools folder. Apply starts a half-second timer that hides the finger, a glow blink, the
 * optional six-burst catch effect, and a restart of the movie centred on the point. Update
 * advances each of these, and StartApply and Reset return them to idle. DrawBack layers the movie,
 * the effect and the target faded by intensity at the hot point; DrawFront adds the finger, the
 * glow and the one eye matching the lit count.
 */
#include "engine/objects/GhostCatcherTool.h"

#include "engine/core/XmlReader.h"
#include "engine/graphics/Texture.h"
#include "engine/media/VideoWindow.h"

#include <tinyxml.h>

#include <algorithm>

namespace {

// How far below the point of use the catch effect's bursts end.
constexpr int kCatchEffectDrop = 250;

std::string InFolder(const std::string& folder, const std::string& name) {
    // An empty name stays empty instead of becoming the bare folder path.
    return name.empty() ? name : folder + name;
}

void DrawAt(StaticImage& image, float x, float y) {
    image.SetPosition(x, y, false);
    image.Draw(1.0f);
}

} // namespace

TGhostCatcherTool::TGhostCatcherTool() {
    mGlowBlink.mHalfCycle = true;
    // The same three movie settings are set again at the end of LoadFromXml.
    mMovie.mWithAlpha = true;
    mMovie.mStretch = false;
    mMovie.mMaxCountActive = 10000000;
}

TGhostCatcherTool::~TGhostCatcherTool() = default;

void TGhostCatcherTool::LoadFromXml(const TiXmlElement* element) {
    TTool::LoadFromXml(element);
    mLensName = GetStringAttribute(element, "shape", "");
    std::string folder = GetStringAttribute(element, "folder", "");
    // The prefix is added only when a folder is given; without one, names and the video are used
    // exactly as written.
    if (!folder.empty()) {
        folder = "textures/tools/" + folder;
    }
    // The lens name is read first, then prefixed here like the other pictures.
    mLensName = InFolder(folder, mLensName);
    mTargetName = InFolder(folder, GetStringAttribute(element, "target", ""));
    mFingerName = InFolder(folder, GetStringAttribute(element, "finger", ""));
    mGlowName = InFolder(folder, GetStringAttribute(element, "glow", ""));
    mFingerX = GetIntAttribute(element, "fingerx", 0);
    mFingerY = GetIntAttribute(element, "fingery", 0);
    mEyeX = GetIntAttribute(element, "eyex", 0);
    mEyeY = GetIntAttribute(element, "eyey", 0);
    mGlowX = GetIntAttribute(element, "glowx", 0);
    mGlowY = GetIntAttribute(element, "glowy", 0);
    // This is only an initial position, because DrawFront passes absolute coordinates to the
    // finger on every draw.
    mFinger.SetPosition(static_cast<float>(mFingerX), static_cast<float>(mFingerY), false);
    // The row is cleared so that loading again replaces the eyes instead of appending to them.
    mEyes.clear();
    std::vector<TiXmlElement*> eyes;
    GetChildElements(element, "eye", eyes);
    for (const TiXmlElement* child : eyes) {
        auto eye = std::make_unique<TCatcherEye>();
        eye->image.SetImageName(InFolder(folder, GetStringAttribute(child, "name", "")));
        eye->x = GetIntAttribute(child, "x", 0);
        eye->y = GetIntAttribute(child, "y", 0);
        mEyes.push_back(std::move(eye));
    }
    mVideoX = GetIntAttribute(element, "videox", 0);
    mVideoY = GetIntAttribute(element, "videoy", 0);
    const std::string video = GetStringAttribute(element, "video", "");
    // Without a video attribute the movie keeps whatever texture name it already had.
    if (!video.empty()) {
        mMovie.mTextureName = folder + video;
    }
    mMovie.mWithAlpha = true;
    mMovie.mStretch = false;
    mMovie.mMaxCountActive = 10000000;
    mRunEffect = GetBoolAttribute(element, "runeffect", false);
}

void TGhostCatcherTool::LoadImages() {
    if (mImagesLoaded) {
        return;
    }
    TTool::LoadImages();
    mLens.Load(mLensName);
    mTarget.Load(mTargetName);
    mFinger.Load(mFingerName);
    mGlow.Load(mGlowName);
    for (auto& eye : mEyes) {
        // Each eye reloads from the prefixed name that LoadFromXml stored on its image.
        eye->image.Load(eye->image.GetImageName());
    }
    mMovie.LoadGraphics();
}

void TGhostCatcherTool::ReleaseImages() {
    TTool::ReleaseImages();
    mLens.Release();
    mTarget.Release();
    mFinger.Release();
    mGlow.Release();
    for (auto& eye : mEyes) {
        eye->image.Release();
    }
    mMovie.ReleaseGraphics();
}

void TGhostCatcherTool::SetCatchProgress(float v) {
    // Kept to 0..1: the intensity is an alpha and the eyes a count.
    const float progress = std::clamp(v, 0.0f, 1.0f);
    // Worked example: 5 eyes at progress 0.5 give intensity 0.5 and 2 lit eyes (2.5 truncated);
    // progress 1 gives intensity 0 and all 5 lit.
    mIntensity = 1.0f - progress;
    const int eyes = static_cast<int>(mEyes.size());
    mLitEyes = std::min(eyes, static_cast<int>(static_cast<float>(eyes) * progress));
}

void TGhostCatcherTool::RunCatchEffect(int x, int y) {
    // Assigning the new effect drops any effect still running from an earlier apply.
    mCatchEffect = std::make_unique<TEffectCatchGhostFull>(TCatchPoint{x, y},
                                                           TCatchPoint{x, y + kCatchEffectDrop});
}

void TGhostCatcherTool::StopGlow() {
    // Besides zeroing the blink's parameters, the state and flags are set directly and the glow
    // alpha is zeroed now, so the glow is blank before the next Update copies the blink value.
    mGlowBlink.Setup(0.0f, 0.0f, 0.0f, 0.0f);
    mGlowBlink.mState = TBlinkValue::Idle;
    mGlowBlink.mFinished = true;
    mGlowBlink.mActive = false;
    mGlow.mAlpha = 0.0f;
}

void TGhostCatcherTool::EndMovie() {
    // The frame flags are cleared before finishing, so the next run has to decode its first frame
    // again.
    mMovie.mFrameDecoded = false;
    mMovie.mNeedsFirstFrame = true;
    mMovie.FinishVideo();
}

void TGhostCatcherTool::Apply(int x, int y, int useCounter) {
    TTool::Apply(x, y, useCounter);
    // Runs 0 to 1 over 0.5 seconds; when it ends, Update shows the finger again.
    mCatchTimer.Start(true, 0.0f, 1.0f, 0.5f);
    mGlowBlink.mHalfCycle = true;
    mGlowBlink.Setup(0.3f, 0.0f, 1.0f, 0.0f);
    mFinger.SetVisible(false);
    mCatching = true;
    // The oversized value clamps to 1, so every apply fades the target fully out and lights every
    // eye.
    SetCatchProgress(10000.0f);
    if (mRunEffect) {
        RunCatchEffect(x, y);
    }
    // The old run ends and its graphics are released before the activation, so every apply starts
    // the movie afresh.
    EndMovie();
    mMovie.ReleaseGraphics();
    mMovie.ActivateAt(0, 0, 0);
    // Centred once on the visible picture (half the coded width in the alpha layout).
    if (const TVideoWindow* reader = mMovie.GetReader()) {
        mMovie.SetPosition(
            static_cast<float>(x) - static_cast<float>(reader->GetFrameWidth()) * 0.5f,
            static_cast<float>(y) - static_cast<float>(reader->GetPictureHeight()) * 0.5f, true);
    }
}

void TGhostCatcherTool::StartApply() {
    // Unlike Reset, this leaves the intensity and the lit eyes as they are.
    mCatchEffect.reset();
    mFinger.SetVisible(true);
    mCatching = false;
    mCatchTimer.SetValue(0.0f);
    StopGlow();
    EndMovie();
}

void TGhostCatcherTool::Reset() {
    TTool::Reset();
    // With intensity 0 the target is invisible until the next SetCatchProgress; the lit-eye count
    // is kept.
    mIntensity = 0.0f;
    mCatching = false;
    StopGlow();
    mCatchEffect.reset();
    EndMovie();
}

void TGhostCatcherTool::Update(float dt) {
    TTool::Update(dt);
    // The timer advances only while catching; the update on which it completes brings the finger
    // back.
    if (mCatching && mCatchTimer.Update(dt)) {
        mFinger.SetVisible(true);
        mCatching = false;
    }
    mGlowBlink.Update(dt);
    // The glow alpha follows the blink on every update, idle or not.
    mGlow.mAlpha = mGlowBlink.GetValue();
    // The effect is dropped on the same update that reports it finished.
    if (mCatchEffect && mCatchEffect->Update(dt)) {
        mCatchEffect.reset();
    }
    mMovie.Update(dt);
}

void TGhostCatcherTool::DrawBack(int x, int y, int a, int b) {
    // The movie goes first so it lies behind the effect, the base tool and the target.
    mMovie.DrawFrame();
    if (mCatchEffect) {
        mCatchEffect->DrawEffect();
    }
    TTool::DrawBack(x, y, a, b);
    const auto hot = GetHotPoint();
    // Worked example: at x 100, y 200 with hot point (10, 20), a 40x30 target is drawn at (90,
    // 205), centred on (110, 220).
    mTarget.mAlpha = mIntensity;
    DrawAt(mTarget,
           static_cast<float>(x + hot.first) - static_cast<float>(mTarget.GetWidth()) * 0.5f,
           static_cast<float>(y + hot.second) - static_cast<float>(mTarget.GetHeight()) * 0.5f);
}

void TGhostCatcherTool::DrawFront(int x, int y, int a, int b) {
    TTool::DrawFront(x, y, a, b);
    DrawAt(mFinger, static_cast<float>(x + mFingerX), static_cast<float>(y + mFingerY));
    DrawAt(mGlow, static_cast<float>(x + mGlowX), static_cast<float>(y + mGlowY));
    // A lit count of 3 draws only the third eye (index 2); a count of 0 draws no eye.
    if (mLitEyes >= 1 && mLitEyes <= static_cast<int>(mEyes.size())) {
        TCatcherEye& eye = *mEyes[static_cast<size_t>(mLitEyes - 1)];
        DrawAt(eye.image, static_cast<float>(x + mEyeX + eye.x),
               static_cast<float>(y + mEyeY + eye.y));
    }
}
