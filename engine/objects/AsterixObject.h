#pragma once

#include "engine/graphics/IncValue.h"
#include "engine/scene/Object.h"

// "asterix": a star that turns around its centre for ever once activated.
// Only the started flag is saved; a restored star turns again from 0.
class TAsterixObject final : public TObject {
public:
    static constexpr int kType = 14;

    TAsterixObject();

    bool Update(float dt) override;
    // Restarts the turn from 0 degrees.
    void Start() override;
    int GetType() override { return kType; }
    // Draws from the centre so the star turns about it.
    void LoadGraphics() override;
    void LoadState(TBaseBuffer& buffer) override;
    void LoadFromXml(const TiXmlElement* element, const std::string& folder) override;
    void SaveState(TBaseBuffer& buffer) override;
    void ActivateAt(int number, int x, int y) override;

    // The angle shown now, degrees.
    float GetShownDegrees() const { return mShownDegrees; }

    IncValue mTurn;
    float mRotTime = 3.0f;
    bool mClockwise = true;
    bool mStarted = false;

private:
    float mShownDegrees = 0.0f;
};
