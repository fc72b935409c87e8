#pragma once

#include "engine/graphics/LineMover.h"
#include "engine/scene/Object.h"

class TCadrObject;

// "shutter_object": activated, it slides "shutter_offset" to the left (event
// 1 at the end), then drops its "sh_ball" frame animation "ball_offset"
// down (event 0 at the end).
class TShutterObject final : public TObject {
public:
    static constexpr int kType = 34;

    enum Stage { kClosed = 0, kSliding = 1, kBallFalling = 2, kDone = 3 };

    bool Update(float dt) override;
    int GetType() override { return kType; }
    void LoadState(TBaseBuffer& buffer) override;
    void LoadFromXml(const TiXmlElement* element, const std::string& folder) override;
    void SaveState(TBaseBuffer& buffer) override;
    // Finds the ball among the descendants.
    void OnShow() override;
    void ActivateAt(int number, int x, int y) override;
    bool IsMovable() override { return true; }

    TCadrObject* mBall = nullptr; // a descendant
    TLineMover mGlide;
    int mShutterOffset = 0;
    int mBallOffset = 0;
    int mStage = kClosed;
};
