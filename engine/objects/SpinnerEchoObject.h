#pragma once

#include "engine/graphics/StaticImage.h"
#include "engine/scene/Object.h"

#include <memory>
#include <string>
#include <vector>

class TSpinnerObject;

// "spinner_echo": one picture per position of a spinner elsewhere, found by
// the dotted path "objname" (pockets, then the object) from the root room
// the first time the echo is shown.
class TSpinnerEchoObject final : public TObject {
public:
    static constexpr int kType = 74;

    int GetType() override { return kType; }
    void LoadGraphics() override;
    void ReleaseGraphics() override;
    void LoadFromXml(const TiXmlElement* element, const std::string& folder) override;
    // Looks the spinner up until it is found once.
    void OnShow() override;
    // Draws as TObject, then the picture of the spinner's position. Only
    // callers that want it call it.
    virtual void DrawFullAlpha();

    // The picture of the spinner's current position, or null.
    StaticImage* EchoedPicture();
    TSpinnerObject* GetSpinner() const { return mSpinner; }

    std::string mSpinnerPath;
    std::vector<std::unique_ptr<StaticImage>> mPictures;
    // Not owned: an object of the room, which outlives the room's objects' shows.
    TSpinnerObject* mSpinner = nullptr;
};
