#pragma once

#include "engine/core/KorvellinCommon/RefHandle.h"
#include "engine/graphics/LineMover.h"
#include "engine/scene/Object.h"
#include "engine/scene/ToolMarkTarget.h"

class TTexture;

// The "infrared" kind: a still image that shows only through the catcher's
// lens, composed each update into a streaming texture of its own (image
// alpha x lens alpha / 255). It flees from the pointer moved over it with its
// tool and is caught by a press with that tool.
class TInfraredObject : public TObject, public TToolMarkTarget {
public:
    static constexpr int kType = 23;

    TInfraredObject();
    ~TInfraredObject() override;

    bool Update(float dt) override;
    int GetType() override { return kType; }
    bool OnMouseDown(TObjectMouseEvent* event) override;
    bool OnMouseMove(TObjectMouseEvent* event, bool* handled) override;
    void LoadGraphics() override;
    void ReleaseGraphics() override;
    void LoadState(TBaseBuffer& buffer) override;
    void LoadFromXml(const TiXmlElement* element, const std::string& folder) override;
    void SaveState(TBaseBuffer& buffer) override;
    void NotifyChildrenD(int value) override;
    // Draws the composed image where the lens shows some of it. Only callers
    // that want it on screen call it.
    virtual void DrawComposed();

    void SetToolMark(int offsetX, int offsetY, const RefHandle<TTexture>& lens) override;
    void ClearToolMark() override;
    // Builds the composed image from the sprite, the view rectangle and the lens.
    void Compose();
    const RefHandle<TTexture>& GetComposed() const { return mComposed; }

    bool mCaught = false;
    bool mCanBeCatched = true;
    float mSpeed = 0.0f;
    bool mMaskedVisible = false;
    TLineMover mMover;
    int mHomeX = 0;
    int mHomeY = 0;
    int mMarkOffsetX = 0;
    int mMarkOffsetY = 0;
    RefHandle<TTexture> mMark;

private:
    void ClearComposed();

    RefHandle<TTexture> mComposed;
};
