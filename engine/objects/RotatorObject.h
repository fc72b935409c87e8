#pragma once

#include "engine/graphics/StaticImage.h"
#include "engine/objects/RotationEffect.h"
#include "engine/scene/Object.h"

#include <memory>
#include <vector>

// "rotator": each activation turns its "img" picture by "turns" full turns
// over |"time"| seconds, one turn at a time; the end of a turn runs event 0.
// The picture is never drawn: only the end of the turn shows.
class TRotatorObject final : public TObject, public TRotationEffectListener {
public:
    static constexpr int kType = 46;

    TRotatorObject();
    ~TRotatorObject() override;

    bool Update(float dt) override;
    int GetType() override { return kType; }
    void LoadGraphics() override;
    void ReleaseGraphics() override;
    void LoadState(TBaseBuffer& buffer) override;
    void LoadFromXml(const TiXmlElement* element, const std::string& folder) override;
    void SaveState(TBaseBuffer& buffer) override;
    void ActivateAt(int number, int x, int y) override;
    // Draws as TObject, then the picture. Only callers that want it call it.
    virtual void DrawFullAlpha();

    void OnRotationEffectDone(const std::string& name) override;

    // Starts a turn unless one runs.
    void StartTurn();
    bool IsTurning() const;
    StaticImage& GetImage() { return mImage; }

    float mTurns = 0.0f;
    float mTime = -1.0f;
    bool mPending = false;

private:
    // Updates a copy of the list, then deletes the parts that are done.
    void UpdateParts(float dt);

    StaticImage mImage;
    std::vector<std::unique_ptr<TSimpleObject>> mParts;
};
