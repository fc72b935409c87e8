#pragma once

#include "engine/core/MathUtils.h"
#include "engine/graphics/StaticImage.h"

#include <string>

class TBaseBuffer;
class TiXmlElement;

// A part a mini-game holds; it marks the kind and has no operations.
class TMinigameTool {
public:
    virtual ~TMinigameTool() = default;
};

// A part that keeps a state of its own in its owner's saved state; nothing
// is written or read unless a kind says so.
class TSaveable {
public:
    virtual ~TSaveable() = default;
    virtual void LoadState(TBaseBuffer& buffer) { (void)buffer; }
    virtual void SaveState(TBaseBuffer& buffer) { (void)buffer; }
};

// Two pictures and which of them is selected, with a shown flag; the text
// switch object holds one and draws it. Not a scene object.
class TImageSwitcher final : public TMinigameTool, public TSaveable {
public:
    TImageSwitcher() = default;

    // Two bytes: the selected index, then shown.
    void LoadState(TBaseBuffer& buffer) override;
    void SaveState(TBaseBuffer& buffer) override;

    void SetShown(bool shown) { mShown = shown; }
    bool IsShown() const { return mShown; }
    // The centre of picture 0, with integer halves.
    TIntPair GetCentre();
    // "flag" and the first two "image" children ("filename", "x", "y"; the
    // folder goes in front of the name). A missing child leaves its picture empty.
    void LoadFromXml(const TiXmlElement* element, const std::string& folder);
    // Selects the other picture; always true.
    bool Toggle();

    StaticImage& SelectedPicture() { return mSelected ? mPicture1 : mPicture0; }

    StaticImage mPicture0;
    StaticImage mPicture1;
    bool mSelected = false;
    bool mShown = true;
};
