#pragma once

#include "engine/core/KorvellinCommon/RefHandle.h"
#include "engine/graphics/DrawObject.h"
#include "engine/graphics/Texture.h"

#include <string>

class TiXmlElement;

// The engine's sprite: a shared texture drawn at the object's position with
// its translation, scale, rotation, alpha, blend mode, an optional source
// rectangle and pivot. Owners may write mDrawParams' source rectangle, pivot,
// colour, flags and blend mode directly.
class StaticImage : public DrawObject {
public:
    StaticImage() = default;
    StaticImage(const StaticImage& other) = default;
    StaticImage& operator=(const StaticImage& other) = default;
    ~StaticImage() override;

    // The colour+mask pair name.jpg/name.png first, then name.png, then name.jpg.
    // An empty name only releases. True when a texture is held afterwards.
    bool Load(const std::string& name);
    void Release();
    void ShareTexture(const StaticImage& other);
    RefHandle<TTexture> GetTexture() const { return mTexture; }
    TTexture* GetTexturePtr() const { return mTexture.Get(); }
    const std::string& GetImageName() const { return mImageName; }
    void SetImageName(const std::string& name) { mImageName = name; }

    // Fills mDrawParams from the object's fields; called by every Draw.
    void UpdateDrawParams();
    bool IsOpaqueAt(int x, int y, int minAlpha) const;
    // Whether the sprite is opaque at a point; see the two cases in the source.
    bool HitTest(int x, int y);

    // Shows a region of the texture (sets the source-rectangle flag).
    void SetSourceRect(const TRectF& rect);
    // A pivot given by the owner, relative to the drawn region; kept from then on.
    void SetPivot(float x, float y);
    void SetBlendMode(int mode) { mDrawParams.blendMode = mode; }
    int GetBlendMode() const { return mDrawParams.blendMode; }
    void SetColor(const TColorF& color) { mDrawParams.color = color; }

    void Draw(float parentAlpha) override;
    void SetPosition(float x, float y, bool centered) override;
    float GetX() override;
    float GetY() override;
    float GetAngle() override { return mAngle; }
    int GetWidth() override;
    int GetHeight() override;

    bool mCentered = false;
    std::string mImageName;
    RefHandle<TTexture> mTexture;
    DrawParams mDrawParams{0.0f, 0.0f, 1.0f, 1.0f, 0};
    bool mCustomPivot = false;
};

// Applies a sprite element to a sprite (the image is named, not loaded).
void LoadSpriteFromXml(const TiXmlElement* element, StaticImage* sprite, const std::string& prefix);
