#pragma once

#include "engine/graphics/StaticImage.h"
#include "engine/objects/ImageSwitcher.h"
#include "engine/scene/Object.h"

#include <memory>
#include <string>

class TSimpleTextImage;
class TUIInfoHolder;

// "text_obj": a text widget built from the layout records nested in its own
// element (the record named "text"), kept at the object's position. Nothing
// draws the widget but DrawFullAlpha.
class TTextObject final : public TObject {
public:
    static constexpr int kType = 68;

    TTextObject();
    ~TTextObject() override;
    TTextObject(const TTextObject&) = delete;
    TTextObject& operator=(const TTextObject&) = delete;

    // The widget goes to the integer parts of the point.
    void SetPosition(float x, float y, bool moveChildren) override;
    int GetType() override { return kType; }
    // The object takes the widget's position.
    void LoadFromXml(const TiXmlElement* element, const std::string& folder) override;
    virtual void DrawFullAlpha();

    // Each byte becomes the character of the same value.
    void SetText(const std::string& text);
    TSimpleTextImage* GetWidget() const { return mWidget.get(); }

private:
    std::unique_ptr<TUIInfoHolder> mLayout;
    std::unique_ptr<TSimpleTextImage> mWidget;
};

// "textinfo": stores a text key.
class TTextInfoObject : public TObject {
public:
    static constexpr int kType = 49;

    int GetType() override { return kType; }
    void LoadFromXml(const TiXmlElement* element, const std::string& folder) override;

    std::string mText;
};

// "textinfoswitch": a text with a preview picture and an image switcher whose
// selected picture is the whole hit area.
class TTextInfoSwitchImageObject final : public TTextInfoObject {
public:
    static constexpr int kType = 50;

    int GetType() override { return kType; }
    void LoadGraphics() override;
    void ReleaseGraphics() override;
    // The object record, then the switcher's two bytes.
    void LoadState(TBaseBuffer& buffer) override;
    void LoadFromXml(const TiXmlElement* element, const std::string& folder) override;
    void SaveState(TBaseBuffer& buffer) override;
    // Only the selected picture's opaque pixels.
    bool ContainsPoint(int x, int y) override;
    virtual void DrawFullAlpha();

    StaticImage mPreview;
    TImageSwitcher mSwitcher;
};
