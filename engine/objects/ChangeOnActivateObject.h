#pragma once

#include "engine/graphics/AlphaStaticImage.h"
#include "engine/scene/Object.h"

#include <memory>
#include <vector>

// "change_on_activate": each activation fades the current picture out and
// then the next one in; a change-on-activate parent reads the current index.
class TChangeOnActivateObject : public TObject {
public:
    static constexpr int kType = 76;

    bool Update(float dt) override;
    int GetType() override { return kType; }
    void LoadGraphics() override;
    void ReleaseGraphics() override;
    // A "cur_idx" of -1 or outside the pictures starts at the first one.
    void LoadFromXml(const TiXmlElement* element, const std::string& folder) override;
    // Starts the fade-out unless a fade runs; without pictures only TObject's.
    void ActivateAt(int number, int x, int y) override;
    // Draws as TObject, then the current picture. Only callers that want it call it.
    virtual void DrawFullAlpha();

    int GetCurrentIndex() const { return mCurrent; }
    bool IsFading() const { return !mPictures.empty() && !mPictures[mCurrent]->mFade.mDone; }

    float mAlphaTime = 0.1f;
    std::vector<std::unique_ptr<AlphaStaticImage>> mPictures;
    int mCurrent = 0;
};
