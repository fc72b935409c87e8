#pragma once

#include "engine/graphics/DrawObject.h"
#include "engine/graphics/StaticImage.h"
#include "engine/scene/Object.h"

#include <array>
#include <string>

// A still back image with two image layers over it that scroll endlessly,
// each at its own speed, horizontally or vertically, inside a rectangle that
// also clips them. It has no sprite and no children of its own, and runs no
// effector, executer or hint. Owners may change the settings and then apply them.
class TCloudsObject : public TObject {
public:
    struct Settings {
        std::string backImage;
        std::array<std::string, 2> layerImages;
        std::array<float, 2> speeds{0.0f, 0.0f};
        bool vertical = false;
        bool filter = false;
        TRect rect;
    };

    TCloudsObject();
    ~TCloudsObject() override;

    void Draw(float parentAlpha) override;
    bool Update(float dt) override;
    void LoadGraphics() override;
    void ReleaseGraphics() override;
    void LoadFromXml(const TiXmlElement* element, const std::string& folder) override;

    // Copies the settings into the working fields; the offsets stay.
    void ApplySettings();
    // Wraps an offset back into range after any number of lengths (a long
    // frame may carry it far past one).
    static float WrapOffset(float offset, float speed, float limit, float length);

    float GetOffset(int layer) const { return mOffsets[static_cast<size_t>(layer)]; }
    const TRect& GetWorkingRect() const { return mRect; }

    Settings mSettings;
    StaticImage mBack;
    std::array<StaticImage, 2> mLayers;
    TRect mRect;
    std::array<float, 2> mSpeeds{0.0f, 0.0f};
    std::array<float, 2> mOffsets{0.0f, 0.0f};
    bool mVertical = false;
    bool mFilter = false;
    bool mClip = true;
};
