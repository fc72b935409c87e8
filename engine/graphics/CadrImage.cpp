/*
 * Cuts one texture into a grid of frame rectangles and plays them through a single sprite by
 * switching its source rectangle. TCadrImage steps one frame at a time, using a fixed frame time.
 * TTimeCadrImage steps using a timer armed with per-step times read from "ctime". Loading runs
 * from LoadFromXml through SetFrames and BuildFrameRects to GetFrameRect, which fills mFrames;
 * SetFrame, Play, Update and LoadState then all go through ClampFrame and ShowFrame. SaveState and
 * LoadState handle fixed-size records: the base record comes first and the timed record follows
 * it.
 */
#include "engine/graphics/CadrImage.h"

#include "engine/core/BaseBuffer.h"
#include "engine/core/Logger.h"
#include "engine/core/MathUtils.h"
#include "engine/core/XmlReader.h"

#include <algorithm>
#include <cstdlib>

namespace {

// The read position is counted in bits, hence the division by 8. A position past the end gives 0
// rather than wrapping the unsigned difference.
size_t BytesLeft(const TBaseBuffer& buffer) {
    const auto read = static_cast<size_t>(buffer.GetReadPosition() / 8);
    return buffer.ByteCount() > read ? buffer.ByteCount() - read : 0;
}

// Matches the base SaveState: one bool byte, one float and three ints of four bytes each (1 + 4 +
// 12).
constexpr size_t kStripRecordBytes = 17;
// Matches the timed SaveState after the base record: two ints, one bool byte, then one int (4 + 4
// + 1 + 4).
constexpr size_t kTimedRecordBytes = 13;
// More frames than any strip texture can hold come from a damaged file; the
// frame table would otherwise take all memory.
constexpr int kMaxStripFrames = 4096;
// With both limits, the largest row offset is 4095 * 65536 = 268,369,920, which fits an int.
constexpr int kMaxFrameSize = 65536;

} // namespace

// The texture is loaded before SetFrames, so the grid columns come from the real texture width;
// without a texture they fall back to the "tw" attribute.
void TCadrImage::LoadFromXml(const TiXmlElement* element, bool loadTexture,
                             const std::string& prefix) {
    const std::string filename = GetStringAttribute(element, "filename", "");
    const int x = GetIntAttribute(element, "x", 0);
    const int y = GetIntAttribute(element, "y", 0);
    const int frames = GetIntAttribute(element, "frames", 0);
    const float speed = GetFloatAttribute(element, "speed", 0.0f);
    const int cadrW = GetIntAttribute(element, "cadrw", 0);
    const int cadrH = GetIntAttribute(element, "cadrh", 0);
    mTextureWidth = GetIntAttribute(element, "tw", 0);
    mTextureHeight = GetIntAttribute(element, "th", 0);
    // Read before SetFrames, which clamps it to the frame table and shows that frame.
    mStartFrame = GetIntAttribute(element, "startcadr", 0);

    mSprite.SetPosition(static_cast<float>(x), static_cast<float>(y), false);
    mTexturePath = prefix + filename;
    mSprite.mImageName = mTexturePath;
    if (loadTexture) {
        mSprite.Load(mTexturePath);
    }
    SetFrames(frames, cadrW, cadrH, speed);

    mSprite.SetBlendMode(GetBoolAttribute(element, "additive", false) ? BlendMode::Additive
                                                                      : BlendMode::AlphaBlend);
    const float scale = GetFloatAttribute(element, "scale", 1.0f);
    // Only an explicit scale of 0 switches to per-axis scaling. For example, scale="0" scalex="2"
    // with no scaley gives 2 by 1; a missing scale means a uniform 1.
    if (scale == 0.0f) {
        mSprite.SetScaleXY(GetFloatAttribute(element, "scalex", 1.0f),
                           GetFloatAttribute(element, "scaley", 1.0f));
    } else {
        mSprite.SetScale(scale);
    }
    // Given to the sprite directly: the pivot stays where it is.
    mSprite.SetAngle(GetFloatAttribute(element, "angle", 0.0f) * kDegToRad);
    const int centerX = GetIntAttribute(element, "centerx", 0);
    const int centerY = GetIntAttribute(element, "centery", 0);
    // The pivot is set only when at least one centre value is positive; otherwise the sprite keeps
    // its own pivot.
    if (centerX > 0 || centerY > 0) {
        mSprite.SetPivot(static_cast<float>(centerX), static_cast<float>(centerY));
    }
}

void TCadrImage::SetFrames(int count, int frameWidth, int frameHeight, float frameTime) {
    // Sizes beyond any texture come from a damaged file; held so that the frame
    // offsets (up to the frame count times the size) stay within an int.
    frameWidth = std::clamp(frameWidth, -kMaxFrameSize, kMaxFrameSize);
    frameHeight = std::clamp(frameHeight, -kMaxFrameSize, kMaxFrameSize);
    mFrameSize = TRect{0, 0, frameWidth, frameHeight};
    if (count > kMaxStripFrames) {
        LogLine("Frame strip %s: %d frames, kept %d", mTexturePath.c_str(), count, kMaxStripFrames);
        count = kMaxStripFrames;
    }
    // A negative count becomes 0, which leaves mFrames empty; ShowFrame then refuses every index
    // and Play does nothing.
    mFrameCount = std::max(count, 0);
    mFrameTime = frameTime;
    mElapsed = 0.0f;
    // Any running play is stopped, so a strip must be played again after its frames change.
    mPlaying = false;
    mFinished = false;
    BuildFrameRects(mFrameCount);
    // The start frame is clamped to the table: with 10 frames, a start of 15 shows frame 9.
    mCurrentFrame = ClampFrame(mStartFrame);
    ShowFrame(mCurrentFrame);
}

TRect TCadrImage::GetFrameRect(int index) {
    const int fw = mFrameSize.w;
    const int fh = mFrameSize.h;
    // A zero width or height returns an empty rectangle before the division that counts columns.
    if (fw == 0 || fh == 0) {
        return TRect{0, 0, fw, fh};
    }
    const TTexture* texture = mSprite.GetTexturePtr();
    // A loaded texture's width wins over the "tw" attribute.
    const int textureWidth = (texture && texture->GetWidth() > 0)
                                 ? static_cast<int>(texture->GetWidth())
                                 : mTextureWidth;
    // A picture narrower than one frame still holds one column.
    const int columns = std::max(textureWidth / fw, 1);
    // For example, a texture 256 wide with 64-wide frames has 4 columns, so index 5 lies at x 64,
    // y one frame height.
    return TRect{(index % columns) * fw, (index / columns) * fh, fw, fh};
}

void TCadrImage::BuildFrameRects(int count) {
    // Every rectangle is recomputed, so calling this again after the texture loads lays the frames
    // out by the real width.
    mFrames.resize(static_cast<size_t>(std::max(count, 0)));
    for (size_t i = 0; i < mFrames.size(); ++i) {
        mFrames[i] = GetFrameRect(static_cast<int>(i));
    }
}

int TCadrImage::ClampFrame(int index) const {
    // With no frames, only negatives are raised to 0; ShowFrame then rejects the index that is
    // kept.
    if (mFrames.empty()) {
        return std::max(index, 0);
    }
    return std::clamp(index, 0, static_cast<int>(mFrames.size()) - 1);
}

bool TCadrImage::ShowFrame(int index) {
    if (index < 0 || static_cast<size_t>(index) >= mFrames.size()) {
        return false;
    }
    const TRect& r = mFrames[static_cast<size_t>(index)];
    mSprite.SetSourceRect(TRectF{static_cast<float>(r.x), static_cast<float>(r.y),
                                 static_cast<float>(r.w), static_cast<float>(r.h)});
    return true;
}

void TCadrImage::SetFrame(int index) {
    // Builds the table lazily when it is empty; with a frame count of 0 it stays empty.
    if (mFrames.empty()) {
        BuildFrameRects(mFrameCount);
    }
    mCurrentFrame = ClampFrame(index);
    ShowFrame(mCurrentFrame);
}

void TCadrImage::Play(int loops) {
    // With no frames the call changes nothing, including the playing flag.
    if (mFrames.empty()) {
        return;
    }
    mFinished = false;
    mCurrentFrame = ClampFrame(mStartFrame);
    mElapsed = 0.0f;
    ShowFrame(mCurrentFrame);
    // Each wrap counts one pass, and the play ends on the wrap that reaches mLoopCount. For
    // example, loops 3 ends on the third wrap; loops 0 and 1 both end on the first.
    mLoopCount = loops;
    mLoopsDone = 0;
    mPlaying = true;
}

bool TCadrImage::Update(float dt) {
    if (!mPlaying) {
        return true;
    }
    mElapsed += dt;
    if (mElapsed < mFrameTime) {
        return false;
    }
    ++mCurrentFrame;
    // At most one frame per update. The time past the frame's end counts
    // towards the next, so a strip keeps its pace at any frame rate; a whole
    // frame's worth or more (a stall) is dropped.
    mElapsed -= mFrameTime;
    // For example, with a frame time of 0.1, an elapsed time of 0.13 carries 0.03, while 0.25
    // leaves 0.15, which is dropped to 0.
    if (!(mElapsed < mFrameTime)) {
        mElapsed = 0.0f;
    }
    if (mCurrentFrame >= mFrameCount) {
        // An endless play tells the listener and returns to frame 0 rather than to the start
        // frame.
        if (mLoopCount == -1) {
            if (mListener) {
                mListener->OnCadrImageLoop(this);
            }
            mCurrentFrame = 0;
        } else {
            // The listener hears every wrap, including the one that ends the play, before the
            // finished flags are set.
            if (mListener) {
                mListener->OnCadrImageLoop(this);
            }
            ++mLoopsDone;
            if (mLoopsDone >= mLoopCount) {
                mLoopsDone = 0;
                mPlaying = false;
                mFinished = true;
            }
            // After the wrap, the strip shows the last frame when mStayOnLast is set (0 when there
            // are no frames); otherwise it shows frame 0.
            mCurrentFrame = mStayOnLast ? std::max(mFrameCount - 1, 0) : 0;
        }
    }
    ShowFrame(mCurrentFrame);
    return false;
}

void TCadrImage::SetAngle(float radians) {
    mSprite.SetAngle(radians);
    // The pivot comes from the source rectangle shown now, truncated to whole pixels: a 65-wide
    // frame pivots at x 32.
    const TRectF& src = mSprite.mDrawParams.srcRect;
    // With no source width, meaning no frame shown yet, the pivot is left alone.
    if (src.w > 0.0f) {
        // Relative to the frame, so every later frame turns about its own centre.
        mSprite.SetPivot(static_cast<float>(static_cast<int>(src.w * 0.5f)),
                         static_cast<float>(static_cast<int>(src.h * 0.5f)));
    }
}

void TCadrImage::SaveState(TBaseBuffer& buffer) const {
    // The write order must match LoadState's read order field for field.
    buffer.WriteBool(mPlaying);
    buffer.WriteFloat(mElapsed);
    buffer.WriteInt(mCurrentFrame);
    buffer.WriteInt(mLoopsDone);
    buffer.WriteInt(mLoopCount);
}

bool TCadrImage::LoadState(TBaseBuffer& buffer) {
    // The size check comes before any read, so a short buffer leaves every field unchanged.
    if (BytesLeft(buffer) < kStripRecordBytes) {
        return false;
    }
    mPlaying = buffer.ReadByte() != 0;
    mElapsed = buffer.ReadFloat();
    const int frame = buffer.ReadInt();
    mLoopsDone = buffer.ReadInt();
    mLoopCount = buffer.ReadInt();
    // The saved frame is clamped to this strip's table, so a record from a longer strip still
    // lands on a real frame.
    mCurrentFrame = ClampFrame(frame);
    // A stopped strip's source rectangle is left as it was.
    if (mPlaying) {
        ShowFrame(mCurrentFrame);
    }
    return true;
}

void TTimeCadrImage::LoadFrameTimes(const TiXmlElement* element) {
    std::vector<std::string> parts;
    // The times are appended to any already held. A part that strtod cannot parse gives 0, and
    // ArmTimer never arms a zero step, so that step passes on the next update.
    GetStringListAttribute(element, "ctime", ',', parts);
    for (const std::string& part : parts) {
        mFrameTimes.push_back(static_cast<float>(std::strtod(part.c_str(), nullptr)));
    }
    mTimePosition = 0;
}

void TTimeCadrImage::ArmTimer() {
    // Only an existing positive time arms the timer; otherwise the timer is left as it was.
    if (mTimePosition >= 0 && static_cast<size_t>(mTimePosition) < mFrameTimes.size() &&
        mFrameTimes[static_cast<size_t>(mTimePosition)] > 0.0f) {
        mFrameTimer.mDuration = mFrameTimes[static_cast<size_t>(mTimePosition)];
        mFrameTimer.mElapsed = 0.0f;
        mFrameTimer.mActive = 1;
    }
}

void TTimeCadrImage::Play(int loops) {
    mTimePosition = 0;
    // Update counts this down at the end of each pass and stops at 0. Starting from 0 goes to -1
    // and never stops; -1 is skipped entirely. For example, loops 2 plays two passes.
    mLoopsLeft = loops;
    mTimedPlaying = true;
    mFrameCounter = 0;
    // Cleared so that a missing or zero first time leaves the timer off, and the first update
    // steps at once.
    mFrameTimer.mActive = 0;
    // Timed play always starts at frame 0, not at the start frame.
    SetFrame(0);
    ArmTimer();
}

bool TTimeCadrImage::Update(float dt) {
    if (!mTimedPlaying) {
        return true;
    }
    // With no times the strip never steps, yet it still reports that it has not finished.
    if (mFrameTimes.empty()) {
        return false; // no times: it never steps
    }
    float over = 0.0f;
    // An inactive timer means the strip steps on this call, with no time carried over.
    if (mFrameTimer.IsActive()) {
        mFrameTimer.Update(dt);
        if (mFrameTimer.mElapsed < mFrameTimer.mDuration) {
            return false;
        }
        over = mFrameTimer.mElapsed - mFrameTimer.mDuration;
    }
    ++mTimePosition;
    // Passing the end of the times list completes one pass.
    if (static_cast<size_t>(mTimePosition) >= mFrameTimes.size()) {
        if (mLoopsLeft != -1) {
            --mLoopsLeft;
            if (mLoopsLeft == 0) {
                // The last step's frame stays on screen; unlike the base class, the update that
                // ends the play answers true.
                Stop();
                return true;
            }
        }
        mTimePosition = 0;
    }
    ++mFrameCounter;
    // Frames wrap on their own count, independently of the times. For example, with 3 times and 5
    // frames, the frames cycle 0 to 4 while passes are counted every 3 steps.
    if (static_cast<size_t>(mFrameCounter) >= mFrames.size()) {
        mFrameCounter = 0;
    }
    SetFrame(mFrameCounter);
    ArmTimer();
    // The next step counts the time past this one's end, up to its length.
    if (mFrameTimer.IsActive() && over > 0.0f) {
        // For example, an overshoot of 0.05 starts the next step at 0.05. An overshoot of 0.5 with
        // a 0.2 step is capped at 0.2, so the next update steps again.
        mFrameTimer.mElapsed = std::min(over, mFrameTimer.mDuration);
    }
    return false;
}

void TTimeCadrImage::SaveState(TBaseBuffer& buffer) const {
    // The base record comes first, then the 13-byte timed record.
    TCadrImage::SaveState(buffer);
    buffer.WriteInt(mFrameCounter);
    buffer.WriteInt(mLoopsLeft);
    buffer.WriteBool(mTimedPlaying);
    buffer.WriteInt(mTimePosition);
}

bool TTimeCadrImage::LoadState(TBaseBuffer& buffer) {
    // Both records are checked before the base reads anything, so a failure leaves both parts
    // unchanged.
    if (BytesLeft(buffer) < kStripRecordBytes + kTimedRecordBytes ||
        !TCadrImage::LoadState(buffer)) {
        return false;
    }
    mFrameCounter = buffer.ReadInt();
    mLoopsLeft = buffer.ReadInt();
    mTimedPlaying = buffer.ReadByte() != 0;
    const int position = buffer.ReadInt();
    // The saved step is clamped into the current times list.
    mTimePosition =
        mFrameTimes.empty() ? 0 : std::clamp(position, 0, static_cast<int>(mFrameTimes.size()) - 1);
    mFrameCounter = ClampFrame(mFrameCounter);
    // The time already spent in a step is not saved, so a restored step runs its full length.
    mFrameTimer.mActive = 0;
    if (mTimedPlaying) {
        SetFrame(mFrameCounter);
        ArmTimer();
    }
    return true;
}
