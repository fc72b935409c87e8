/*
 * Runs an animation object built from a room file element: a frame strip and a list of motion
 * steps. Each step waits a random pause, then moves. Update drives the cycle, which runs pause,
 * StartStepMove, UpdateStepMove, then NextMotionStep, wrapping to the first step. The base kind's
 * move hooks do nothing and report the move over at once. TLineMovingAnimObject supplies a real
 * straight-line mover and credits the time left over after a move to the next pause. SaveState and
 * LoadState write and read the step index and the flags in the same order.
 */
#include "engine/objects/AnimObject.h"

#include "engine/core/BaseBuffer.h"
#include "engine/core/Logger.h"
#include "engine/core/XmlReader.h"
#include "engine/objects/KindXml.h"
#include "engine/objects/RunningTime.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <tinyxml.h>

namespace {

// More frames than any strip holds; a larger count from data is cut to it.
constexpr int kMaxFrames = 4096;

// A function-local static, so one generator serves every animation object.
std::function<int()>& RandomSource() {
    static std::function<int()> source;
    return source;
}

int NextRandom() {
    const auto& source = RandomSource();
    // An empty function falls back to std::rand.
    return source ? source() : std::rand();
}

} // namespace

void TAnimObject::SetRandomSource(std::function<int()> source) {
    RandomSource() = std::move(source);
}

TAnimObject::TAnimObject() {
    mPause.mFinishAtOnce = true;
}

TAnimObject::~TAnimObject() = default;

// Only the test path sets mActive; otherwise Update does nothing until ActivateAt runs.
void TAnimObject::LoadFromXml(const TiXmlElement* element, const std::string& folder) {
    TObject::LoadFromXml(element, folder);
    const bool play = GetBoolAttribute(element, "play", false);
    mStripFile = folder + GetStringAttribute(element, "filename");
    const int frameWidth = GetIntAttribute(element, "cadr_width", -1);
    const int frameHeight = GetIntAttribute(element, "cadr_height", -1);
    // -1 is passed through when the element gives no frame count; only counts above kMaxFrames are
    // cut.
    int frames = GetIntAttribute(element, "frames", -1);
    if (frames > kMaxFrames) {
        LogLine("anim %s: %d frames cut to %d (%s)", mName.c_str(), frames, kMaxFrames,
                XmlPlace(element).c_str());
        frames = kMaxFrames;
    }
    const float speed = GetSecondsAttribute(element, "speed", 0.0f);
    const bool test = GetBoolAttribute(element, "test", false);
    mStrip.mTexturePath = mStripFile;
    mStrip.mSprite.mImageName = mStripFile;
    mStrip.SetFrames(frames, frameWidth, frameHeight, speed);
    // The position is floored so the strip sits on whole pixels.
    mStrip.mSprite.SetPosition(std::floor(GetX()), std::floor(GetY()), false);
    mStrip.SetScale(GetScaleX());
    mStrip.SetVisible(mVisible);
    if (!test) {
        // The strip is started without end and stopped again when "play" is false.
        mStrip.Play(-1);
        mPlaying = play;
        if (!play) {
            mStrip.Stop();
        }
    } else {
        mPlaying = false;
        mActive = true;
    }
    LoadMotionSteps(element);
    StartMotion();
}

void TAnimObject::LoadMotionSteps(const TiXmlElement* element) {
    if (element == nullptr) {
        return;
    }
    for (const TiXmlElement* child = element->FirstChildElement("movedat"); child != nullptr;
         child = child->NextSiblingElement("movedat")) {
        TMotionStep step;
        step.pause = GetSecondsAttribute(child, "pause", 0.0f);
        step.spread = GetSecondsAttribute(child, "diff", 0.0f);
        // "sflp" chains a step to the previous step's end point. The first step starts at the
        // sprite's position instead. A step ending at (100,50) makes the next chained step start
        // there.
        if (GetBoolAttribute(child, "sflp", false)) {
            if (mSteps.empty()) {
                step.startX = TruncateToInt(mStrip.mSprite.GetX());
                step.startY = TruncateToInt(mStrip.mSprite.GetY());
            } else {
                step.startX = mSteps.back().endX;
                step.startY = mSteps.back().endY;
            }
        } else {
            step.startX = GetIntAttribute(child, "startX", 0);
            step.startY = GetIntAttribute(child, "startY", 0);
        }
        step.endX = GetIntAttribute(child, "endX", 0);
        step.endY = GetIntAttribute(child, "endY", 0);
        step.time = GetSecondsAttribute(child, "time", 0.0f);
        step.stopWhileWaiting = GetBoolAttribute(child, "dont_move", true);
        mSteps.push_back(step);
    }
}

const TAnimObject::TMotionStep* TAnimObject::CurrentStep() const {
    if (mStepIndex < 0 || mStepIndex >= static_cast<int>(mSteps.size())) {
        return nullptr;
    }
    return &mSteps[static_cast<size_t>(mStepIndex)];
}

void TAnimObject::StartMotion() {
    // Does nothing while a step is already moving or waiting. The index is set to -1 so
    // NextMotionStep lands on step 0.
    if (!mSteps.empty() && !mMoving && !mWaiting) {
        mStepIndex = -1;
        NextMotionStep();
    }
}

void TAnimObject::NextMotionStep() {
    if (mSteps.empty()) {
        mWaiting = false;
        return;
    }
    mWaiting = true;
    mStepIndex += 1;
    // Past the last step the index wraps to 0, so the steps repeat.
    if (mStepIndex >= static_cast<int>(mSteps.size()) || mStepIndex < 0) {
        mStepIndex = 0;
    }
    const TMotionStep& step = mSteps[static_cast<size_t>(mStepIndex)];
    const float lo = step.pause - step.spread;
    const float hi = step.pause + step.spread;
    // r lies in [0, 32766/32767], so the pause lies in [pause - spread, pause + spread]. A pause
    // of 2 with a spread of 0.5 and r = 0 gives 1.5. fabs turns a negative result into a positive
    // one: a pause of 0.2 with a spread of 0.5 gives |-0.3| = 0.3.
    const float r = static_cast<float>(NextRandom() % 32767) / 32767.0f;
    mPause.StartUnit(std::fabs(lo + r * (hi - lo)));
    if (step.stopWhileWaiting) {
        StopAnimation();
    }
}

void TAnimObject::ClearMotionFlags() {
    mMoving = false;
    mWaiting = false;
}

void TAnimObject::StopMotion() {
    ClearMotionFlags();
    // Resetting the index makes the next StartMotion begin again at the first step.
    mStepIndex = -1;
}

void TAnimObject::StartStepMove(int startX, int startY, int endX, int endY, float time) {
    (void)startX;
    (void)startY;
    (void)endX;
    (void)endY;
    (void)time;
}

bool TAnimObject::UpdateStepMove(float dt) {
    (void)dt;
    return false;
}

// The answer is false in every case.
bool TAnimObject::Update(float dt) {
    if (!mActive) {
        return false;
    }
    // A move that starts in this update runs only for the time the pause
    // left over, so the steps keep their pace at any frame rate.
    float moveTime = dt;
    if (mWaiting) {
        // The move then runs for only the part of dt that AdvanceWithLeftover answers.
        moveTime = AdvanceWithLeftover(mPause, dt);
        if (mPause.IsDone()) {
            mMoving = true;
            mWaiting = false;
            // A waiting state restored without its step (or without steps)
            // has nothing to move: it just ends.
            if (const TMotionStep* step = CurrentStep()) {
                // A copy is taken because Start and StartStepMove are virtual calls made while the
                // step is in use.
                const TMotionStep current = *step;
                if (current.stopWhileWaiting) {
                    Start();
                }
                StartStepMove(current.startX, current.startY, current.endX, current.endY,
                              current.time);
            } else {
                mMoving = false;
            }
        } else {
            moveTime = dt;
        }
    }
    if (mMoving) {
        mMoving = UpdateStepMove(moveTime);
    }
    // The strip always advances by the full dt, whether the object is waiting or moving.
    mStrip.Update(dt);
    return false;
}

void TAnimObject::ActivateAt(int number, int x, int y) {
    (void)number;
    (void)x;
    (void)y;
    // The number and position are ignored.
    mActive = true;
    Start();
}

void TAnimObject::Start() {
    mPlaying = true;
    mStrip.Play(-1);
}

void TAnimObject::StopAnimation() {
    mPlaying = false;
    mStrip.Stop();
}

void TAnimObject::SetVisible(bool visible) {
    TObject::SetVisible(visible);
    mStrip.SetVisible(visible);
}

void TAnimObject::LoadGraphics() {
    // The children still need their pictures: they are all the object shows.
    ForEachChild([](TObject& child) { child.LoadGraphics(); });
    mStrip.mSprite.Load(mStripFile);
    // Frame rectangles can be built only once the picture is loaded. Restoring the current frame
    // keeps the strip where it was before the graphics were released.
    if (mStrip.GetFrameCount() > 0) {
        mStrip.BuildFrameRects(mStrip.GetFrameCount());
        mStrip.SetFrame(mStrip.GetCurrentFrame());
    }
}

void TAnimObject::ReleaseGraphics() {
    ForEachChild([](TObject& child) { child.ReleaseGraphics(); });
    mStrip.mSprite.Release();
}

void TAnimObject::SetAnimation(const std::string& fileName, int frames, float frameTime,
                               int frameWidth, int frameHeight) {
    // The old picture, and the children's pictures too, are released; the new strip shows only
    // after the next LoadGraphics.
    ReleaseGraphics();
    mStripFile = fileName;
    mStrip.mTexturePath = fileName;
    mStrip.mSprite.mImageName = fileName;
    mStrip.SetFrames(std::min(frames, kMaxFrames), frameWidth, frameHeight, frameTime);
}

void TAnimObject::SetSpritePosition(int x, int y) {
    mStrip.mSprite.SetPosition(static_cast<float>(x), static_cast<float>(y), false);
}

void TAnimObject::DrawFullAlpha() {
    if (mActive) {
        mStrip.Draw(1.0f);
    }
}

void TAnimObject::SaveState(TBaseBuffer& buffer) {
    TObject::SaveState(buffer);
    // The step index is written in 16 bits, and LoadState must read the fields in exactly this
    // order.
    buffer.WriteInt16(mStepIndex);
    buffer.WriteBool(mPlaying);
    buffer.WriteBool(mMoving);
    buffer.WriteBool(mWaiting);
    buffer.WriteBool(mActive);
}

void TAnimObject::LoadState(TBaseBuffer& buffer) {
    TObject::LoadState(buffer);
    mStepIndex = buffer.ReadInt16();
    mPlaying = buffer.ReadBool();
    mMoving = buffer.ReadBool();
    mWaiting = buffer.ReadBool();
    mActive = buffer.ReadBool();
    // An index that does not fit the loaded steps, such as 5 with 3 steps, falls back to -1.
    if (mStepIndex < -1 || mStepIndex >= static_cast<int>(mSteps.size())) {
        LogLine("anim %s: saved step %d outside its %zu steps", mName.c_str(), mStepIndex,
                mSteps.size());
        mStepIndex = -1;
    }
    if (mSteps.empty()) {
        mWaiting = false;
    }
}

void TLineMovingAnimObject::StartStepMove(int startX, int startY, int endX, int endY, float time) {
    mMover.Move(static_cast<float>(startX), static_cast<float>(startY), static_cast<float>(endX),
                static_cast<float>(endY), time, 0.0f, 0, false);
}

bool TLineMovingAnimObject::UpdateStepMove(float dt) {
    // The time left is read before Update, so the part of dt beyond the move's end is known
    // afterwards.
    const float moveLeft = TimeLeft(mMover);
    mMover.Update(dt);
    const bool running = mMover.mRunning;
    if (!running) {
        // NextMotionStep starts the next pause at once, and stops the strip if that step asks for
        // it.
        NextMotionStep();
        // The pause counts the time past the move's end.
        const float over = dt - moveLeft;
        // A move with 0.01 s left and a dt of 0.03 credits 0.02 s to the new pause, capped at its
        // duration.
        if (over > 0.0f && !mPause.IsDone()) {
            mPause.mElapsed = std::min(over, mPause.mDuration);
        }
    }
    // The sprite follows the mover even on the last update, so it rests on the end point.
    SetSpritePosition(TruncateToInt(std::floor(mMover.GetX())),
                      TruncateToInt(std::floor(mMover.GetY())));
    return running;
}

void TLineMovingAnimObject::SaveState(TBaseBuffer& buffer) {
    TAnimObject::SaveState(buffer);
    // The mover's state goes after the base state, and LoadState reads it back in the same order.
    mMover.SaveState(buffer);
}

void TLineMovingAnimObject::LoadState(TBaseBuffer& buffer) {
    TAnimObject::LoadState(buffer);
    mMover.LoadState(buffer);
}
