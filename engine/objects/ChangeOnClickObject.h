#pragma once

#include "engine/graphics/AlphaStaticImage.h"
#include "engine/scene/Object.h"

#include <memory>
#include <vector>

// "change_on_click": a ring of pictures that steps to the next one on every
// counted press, fading the new picture in. A change-on-click parent compares
// its current index with its correct one.
class TChangeOnClickObject : public TObject {
public:
    static constexpr int kType = 70;

    bool Update(float dt) override;
    int GetType() override { return kType; }
    // Steps only on a press the object's own handling counts; without
    // pictures the press is not taken.
    bool OnMouseDown(TObjectMouseEvent* event) override;
    void LoadGraphics() override;
    void ReleaseGraphics() override;
    // A stored index outside the ring keeps the current one.
    void LoadState(TBaseBuffer& buffer) override;
    // A "cur_idx" outside the ring starts at the first picture.
    void LoadFromXml(const TiXmlElement* element, const std::string& folder) override;
    void SaveState(TBaseBuffer& buffer) override;
    // The current picture's pixels, otherwise the object's own test.
    bool ContainsPoint(int x, int y) override;
    // Draws as TObject, then the pictures. Only callers that want them call it.
    virtual void DrawFullAlpha();

    int GetCurrentIndex() const { return mCurrent; }
    int GetCorrectIndex() const { return mCorrectIndex; }
    bool IsCorrect() const { return mCurrent == mCorrectIndex; }

    int mCorrectIndex = 0;
    float mMorphingTime = 0.2f;
    std::vector<std::unique_ptr<AlphaStaticImage>> mPictures;
    int mCurrent = 0;
    int mPrevious = 0;
};
