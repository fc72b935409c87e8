/*
 * Runs a shutter in stages. Activation glides the shutter left by shutter_offset, and the end of
 * that glide runs event reactions 1 and drops the object found as sh_ball down by ball_offset. The
 * ball's landing deactivates it and runs reactions 0. The stage and the glide are saved together,
 * so a reload resumes within the stage.
 */
#include "engine/objects/ShutterObject.h"

#include "engine/core/BaseBuffer.h"
#include "engine/core/Logger.h"
#include "engine/core/XmlReader.h"
#include "engine/scene/CadrObject.h"

#include <tinyxml.h>

namespace {

constexpr float kSlideTime = 0.2f;
constexpr float kFallTime = 0.4f;

} // namespace

void TShutterObject::LoadFromXml(const TiXmlElement* element, const std::string& folder) {
    TObject::LoadFromXml(element, folder);
    mShutterOffset = GetIntAttribute(element, "shutter_offset", 0);
    mBallOffset = GetIntAttribute(element, "ball_offset", 0);
}

void TShutterObject::OnShow() {
    TObject::OnShow();
    // Looked up on each show; a missing object, or one that is not a cadr object, leaves mBall
    // null.
    mBall = dynamic_cast<TCadrObject*>(FindObject("sh_ball"));
}

void TShutterObject::ActivateAt(int number, int x, int y) {
    TObject::ActivateAt(number, x, y);
    mStage = kSliding;
    // Positions are truncated to whole pixels both at the start of the glide and at every step.
    const float fromX = static_cast<float>(TruncateToInt(GetX()));
    const float fromY = static_cast<float>(TruncateToInt(GetY()));
    mGlide.Move(fromX, fromY, fromX - static_cast<float>(mShutterOffset), fromY, kSlideTime, 0.0f,
                0, false);
}

bool TShutterObject::Update(float dt) {
    TObject::Update(dt);
    if (mStage == kSliding) {
        const bool ended = mGlide.Update(dt);
        SetPosition(static_cast<float>(TruncateToInt(mGlide.GetX())),
                    static_cast<float>(TruncateToInt(mGlide.GetY())), true);
        if (ended) {
            // Reactions 1 run before the ball drops, in the same update in which the slide ends.
            ApplyEventReactions(1);
            if (mBall == nullptr) {
                // Nothing to drop: the shutter is done.
                LogLine("shutter_object %s: no sh_ball to drop", mName.c_str());
                mStage = kDone;
                ApplyEventReactions(0);
                return false;
            }
            mStage = kBallFalling;
            mBall->Activate();
            const float fromX = static_cast<float>(TruncateToInt(mBall->GetX()));
            const float fromY = static_cast<float>(TruncateToInt(mBall->GetY()));
            mGlide.Move(fromX, fromY, fromX, fromY + static_cast<float>(mBallOffset), kFallTime,
                        0.0f, 0, false);
        }
    } else if (mStage == kBallFalling && mBall != nullptr) {
        const bool ended = mGlide.Update(dt);
        mBall->SetPosition(static_cast<float>(TruncateToInt(mGlide.GetX())),
                           static_cast<float>(TruncateToInt(mGlide.GetY())), true);
        if (ended) {
            mBall->Deactivate();
            mStage = kDone;
            ApplyEventReactions(0);
        }
    }
    return false;
}

void TShutterObject::SaveState(TBaseBuffer& buffer) {
    TObject::SaveState(buffer);
    buffer.WriteByte(static_cast<uint8_t>(mStage));
    mGlide.SaveState(buffer);
}

void TShutterObject::LoadState(TBaseBuffer& buffer) {
    TObject::LoadState(buffer);
    mStage = buffer.ReadByte();
    // A byte beyond the last stage is read as closed, a stage in which Update moves nothing.
    if (mStage > kDone) {
        mStage = kClosed;
    }
    // The glide is read even after the stage is corrected, which keeps reading in step with what
    // SaveState wrote.
    mGlide.LoadState(buffer);
}
