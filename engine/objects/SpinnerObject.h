#pragma once

#include "engine/graphics/ClippingImage.h"
#include "engine/graphics/IncValue.h"
#include "engine/objects/TransparentObject.h"
#include "engine/scene/Object.h"

#include <memory>
#include <vector>

// "spinner": a reel of pictures seen one at a time. Each taken press steps
// the reel one picture toward the front of the list (wrapping from the first
// to the last), the new picture sliding in from above.
class TSpinnerObject : public TObject {
public:
    static constexpr int kType = 72;

    bool Update(float dt) override;
    int GetType() override { return kType; }
    // Taken presses step the reel; a press during a slide is taken and ignored.
    bool OnMouseDown(TObjectMouseEvent* event) override;
    void LoadGraphics() override;
    void ReleaseGraphics() override;
    // The current picture's index; an index outside the list is ignored.
    void LoadState(TBaseBuffer& buffer) override;
    void LoadFromXml(const TiXmlElement* element, const std::string& folder) override;
    void SaveState(TBaseBuffer& buffer) override;
    // The object's own test, or the current picture's pixels.
    bool ContainsPoint(int x, int y) override;
    // Draws as TObject, then the current and sliding pictures, clipped. Only
    // callers that want it call it.
    virtual void DrawFullAlpha();

    // The position that counts: the previous picture while sliding, else the
    // current one; -1 without pictures.
    int GetPosition() const;
    int GetCurrentIndex() const { return mCurrent; }
    bool IsSliding() const { return mPrevious >= 0; }
    // Makes a picture current (shown), hiding the one before; false for an
    // index outside the list.
    bool SetCurrentIndex(int index);

    int mStepHeight = 0;
    float mSlideTime = 0.2f;
    IncValue mSlide;
    TRect mClip;
    std::vector<std::unique_ptr<TClippingImage>> mPictures;
    int mCurrent = -1;
    int mPrevious = -1;

private:
    void Step();
};

// "spinner_seq": a container of spinners solved when each shows its "correct"
// position; it then runs its event reactions 0 and locks itself and them.
class TSpinnerSequenceObject final : public TTransparentObject {
public:
    static constexpr int kType = 73;

    bool Update(float dt) override;
    int GetType() override { return kType; }
    void LoadFromXml(const TiXmlElement* element, const std::string& folder) override;
    // Collects the spinner children in child order.
    void InitChildren() override;

    // Whether every spinner shows its position; a spinner without an entry
    // in "correct" does not.
    bool IsCombinationShown() const;

    std::vector<int> mCorrect;
    std::vector<TSpinnerObject*> mSpinners;
};
