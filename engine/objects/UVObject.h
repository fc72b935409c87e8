#pragma once

#include "engine/core/Timer.h"
#include "engine/graphics/IncValue.h"
#include "engine/scene/Object.h"

// "uv_obj": carries a rectangle of texture coordinates (1 = the whole
// texture). It draws as a plain object; DrawMesh is the repeating drawing a
// caller may ask for.
class TUVObject : public TObject {
public:
    static constexpr int kType = 57;

    int GetType() override { return kType; }
    void LoadFromXml(const TiXmlElement* element, const std::string& folder) override;
    // Draws the sprite once per whole texture unit the coordinates span, so
    // coordinates beyond 0..1 repeat the texture. Nothing calls it yet.
    virtual void DrawMesh(float parentAlpha);

    float mU1 = 0.0f;
    float mV1 = 0.0f;
    float mU2 = 1.0f;
    float mV2 = 1.0f;
};

// "uvspin_obj": after "stime" seconds the v coordinates scroll by one texture
// height per "time" seconds, up ("asc") or down, for ever.
class TUVSpinObject final : public TUVObject {
public:
    static constexpr int kType = 59;

    bool Update(float dt) override;
    int GetType() override { return kType; }
    void LoadFromXml(const TiXmlElement* element, const std::string& folder) override;

    float mStartDelay = 0.0f;
    float mCycleTime = 15.0f;
    float mBaseV1 = 0.0f;
    float mBaseV2 = 0.0f;
    IncValue mScroll;
    TTimer mDelay;
    bool mAscending = true;

private:
    void StartCycle();
};
