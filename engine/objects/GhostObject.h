#pragma once

#include "engine/graphics/LineMover.h"
#include "engine/objects/VideoObject.h"
#include "engine/scene/ToolMarkTarget.h"

// The "ghost" kind: a video object whose alpha movie shows only where the
// catcher's lens lies over it. It flees from the pointer moved over it with
// its tool and is caught by a press with that tool. The room updates it only
// while the lens covers it.
class TGhostObject : public TVideoObject, public TToolMarkTarget {
public:
    static constexpr int kType = 22;

    TGhostObject() = default;
    ~TGhostObject() override;

    // The program-wide fleeing speed of ghosts; ghosts do not flee while it
    // is 0 or below (the default, as no game-wide registry supplies one).
    static void SetGhostSpeed(float speed);
    static float GetGhostSpeed();

    bool Update(float dt) override;
    int GetType() override { return kType; }
    bool OnMouseDown(TObjectMouseEvent* event) override;
    bool OnMouseMove(TObjectMouseEvent* event, bool* handled) override;
    void LoadGraphics() override;
    void LoadState(TBaseBuffer& buffer) override;
    void LoadFromXml(const TiXmlElement* element, const std::string& folder) override;
    void SaveState(TBaseBuffer& buffer) override;
    void DrawFrame() override;

    // The lens and where this object's top-left pixel lies in it; kept on
    // the current reader (nothing without one).
    void SetToolMark(int offsetX, int offsetY, const RefHandle<TTexture>& lens) override;
    void ClearToolMark() override;

    bool mCaught = false;
    TLineMover mMover;
    int mHomeX = 0;
    int mHomeY = 0;
};
