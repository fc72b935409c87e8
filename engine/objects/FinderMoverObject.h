#pragma once

#include "engine/graphics/IncValue.h"
#include "engine/objects/MoverObject.h"

class TTextObject;

// "finder_mover": a mover that writes "found/total" on its first text child
// and keeps that text at an offset from itself. Clicks never move it; only
// activation does (or the away timer, which nothing starts yet).
class TFinderMoverObject final : public TMoverObject {
public:
    // The mover's update; the text follows when it is the first child.
    bool Update(float dt) override;
    // The object record and the found count; the path position is not kept.
    void LoadState(TBaseBuffer& buffer) override;
    void LoadFromXml(const TiXmlElement* element, const std::string& folder) override;
    void SaveState(TBaseBuffer& buffer) override;
    // Finds the text child and writes the counts on it.
    void OnLoaded() override;

    TTextObject* mCounterText = nullptr; // a child
    int mTextOffsetX = 0;
    int mTextOffsetY = 0;
    int mTotal = 0;
    int mFound = 0;
    bool mMoveWhenComplete = true;
    IncValue mAwayTimer;
    float mAwayTime = 1.0f;

private:
    void ShowCounts();
    void PlaceText();
};
