#pragma once

#include "engine/scene/Object.h"

#include <memory>
#include <string>

class TCadrImage;

// A scene object that plays a frame strip (with an optional sound) while it is
// active. The strip is drawn over the object's own sprite and children.
class TCadrObject : public TObject {
public:
    static constexpr int kType = 18;

    TCadrObject();
    ~TCadrObject() override;

    void Draw(float parentAlpha) override;
    // Reports not finished.
    bool Update(float dt) override;
    // The strip goes to the point truncated to whole units.
    void SetPosition(float x, float y, bool moveChildren) override;
    int GetType() override { return kType; }
    void LoadGraphics() override;
    void ReleaseGraphics() override;
    void LoadState(TBaseBuffer& buffer) override;
    void LoadFromXml(const TiXmlElement* element, const std::string& folder) override;
    void SaveState(TBaseBuffer& buffer) override;
    // No texture-centre shift and no children's OnLoaded: an active strip starts playing.
    void OnLoaded() override;
    void ActivateAt(int number, int x, int y) override;
    void DeactivateAt(int number, int x, int y) override;

    TCadrImage* GetStrip() const { return mStrip.get(); }

    std::string mAnimSound;
    int mLoopCount = 1;

private:
    std::unique_ptr<TCadrImage> mStrip;
};
