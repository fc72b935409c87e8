/*
 * Draws a still back image and two scrolling image layers inside a rectangle read from XML.
 * LoadFromXml fills mSettings, and ApplySettings copies the rect, speeds, direction and filter
 * into the working fields that Update and Draw use; image paths stay in mSettings for
 * LoadGraphics. Update adds speed times dt to each layer's offset and wraps it. Draw repeats each
 * layer's texture from its offset back toward the origin, one texture size per step, under an
 * optional clip to the rectangle. Layers with a missing or empty texture are skipped in both.
 */
#include "engine/scene/CloudsObject.h"

#include "engine/core/Logger.h"
#include "engine/core/XmlReader.h"
#include "engine/graphics/ClipScope.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/Texture.h"

#include <SDL.h>

#include <cmath>
#include <optional>

namespace {

// Tiles starting further right (or lower) than this are off any screen.
constexpr float kFarEdge = 16384.0f;

// The first tile position worth drawing: whole tile lengths are skipped from
// a start far beyond the screen, so a huge rect cannot make endless tiles.
float FirstTile(float p, float length) {
    // Example: p 20000 and length 1000 give ceil(3616 / 1000) = 4 lengths removed, so p becomes
    // 16000, at or below the far edge.
    if (p > kFarEdge) {
        p -= std::ceil((p - kFarEdge) / length) * length;
    }
    return p;
}

// Returns 0 for a missing texture; callers treat that as nothing to scroll or draw.
int TextureWidth(const StaticImage& image) {
    TTexture* texture = image.GetTexturePtr();
    return texture != nullptr ? texture->GetWidth() : 0;
}

int TextureHeight(const StaticImage& image) {
    TTexture* texture = image.GetTexturePtr();
    return texture != nullptr ? texture->GetHeight() : 0;
}

} // namespace

TCloudsObject::TCloudsObject() = default;

TCloudsObject::~TCloudsObject() = default;

void TCloudsObject::LoadFromXml(const TiXmlElement* element, const std::string& folder) {
    TObject::LoadFromXml(element, folder);
    // Resets the settings so values from an earlier load don't survive attributes that are now
    // absent.
    mSettings = Settings();
    const std::string rect = GetStringAttribute(element, "rect", "");
    if (!rect.empty()) {
        int v[4] = {0, 0, 0, 0};
        // Expects "x,y,w,h"; on failure the rect keeps its default after the log line.
        if (GetFourIntsAttribute(element, "rect", v, ",")) {
            mSettings.rect = TRect{v[0], v[1], v[2], v[3]};
        } else {
            LogLine("Clouds %s: rect '%s' is not four integers (%s)", mName.c_str(), rect.c_str(),
                    XmlPlace(element).c_str());
        }
    }
    const std::string plainFolder = "textures/";
    const std::string back = GetStringAttribute(element, "imgback", "");
    if (!back.empty()) {
        // The back image ignores udf: it takes the element's folder, or "textures/" when that
        // folder is empty.
        mSettings.backImage = (folder.empty() ? plainFolder : folder) + back;
    }
    const bool useFolder = GetBoolAttribute(element, "udf", true);
    const char* const layerKeys[2] = {"imgclouds", "imgclouds2"};
    const char* const speedKeys[2] = {"speed", "speed2"};
    for (size_t i = 0; i < 2; ++i) {
        const std::string name = GetStringAttribute(element, layerKeys[i], "");
        if (!name.empty()) {
            // The layers use the folder only when it is non-empty and udf is true; otherwise they
            // use "textures/".
            mSettings.layerImages[i] = (!folder.empty() && useFolder ? folder : plainFolder) + name;
        }
        mSettings.speeds[i] = GetFloatAttribute(element, speedKeys[i], 0.0f);
    }
    mSettings.vertical = GetBoolAttribute(element, "up", false);
    mSettings.filter = GetBoolAttribute(element, "canusefilter", false);
    mClip = GetBoolAttribute(element, "setcliprect", true);
    ApplySettings();
}

void TCloudsObject::ApplySettings() {
    mRect = mSettings.rect;
    mSpeeds = mSettings.speeds;
    mVertical = mSettings.vertical;
    mFilter = mSettings.filter;
}

void TCloudsObject::LoadGraphics() {
    mBack.Load(mSettings.backImage);
    // The back is placed at the rect corner only here, so a later ApplySettings does not move it
    // until graphics reload.
    mBack.SetPosition(static_cast<float>(mRect.x), static_cast<float>(mRect.y), false);
    mBuildAlphaMap = !mCheckOnlyBounds;
    for (size_t i = 0; i < 2; ++i) {
        mLayers[i].Load(mSettings.layerImages[i]);
    }
    mBuildAlphaMap = true;
}

void TCloudsObject::ReleaseGraphics() {
    mBack.Release();
    for (auto& layer : mLayers) {
        layer.Release();
    }
}

float TCloudsObject::WrapOffset(float offset, float speed, float limit, float length) {
    // No texture length, or a NaN or infinite offset, resets the offset to 0.
    if (length <= 0.0f || !std::isfinite(offset)) {
        return 0.0f;
    }
    if (speed > 0.0f) {
        if (offset > limit) {
            // As many lengths as bring it back to the limit or below.
            offset -= std::ceil((offset - limit) / length) * length;
        }
    } else if (offset < 0.0f) {
        // Zero or negative speed wraps only below 0: offset -2500 with length 1000 adds 3 lengths,
        // giving 500.
        offset += std::ceil(-offset / length) * length;
    }
    return offset;
}

bool TCloudsObject::Update(float dt) {
    if (!mVisible) {
        return false;
    }
    for (size_t i = 0; i < 2; ++i) {
        const int width = TextureWidth(mLayers[i]);
        // A layer without a texture keeps its offset unchanged.
        if (width <= 0) {
            continue;
        }
        mOffsets[i] += mSpeeds[i] * dt;
        if (mVertical) {
            const auto height = static_cast<float>(TextureHeight(mLayers[i]));
            // Vertical scrolling uses the texture height as both the limit and the length.
            mOffsets[i] = WrapOffset(mOffsets[i], mSpeeds[i], height, height);
        } else {
            // Horizontal scrolling wraps at the rect width but steps by the texture width.
            mOffsets[i] = WrapOffset(mOffsets[i], mSpeeds[i], static_cast<float>(mRect.w),
                                     static_cast<float>(width));
        }
    }
    return false;
}

void TCloudsObject::Draw(float parentAlpha) {
    if (!mVisible) {
        return;
    }
    // An empty rectangle would clip everything away.
    std::optional<TClipScope> clip;
    // The clip lasts until Draw returns, so it covers the back and both layers.
    if (mClip && mRect.w > 0 && mRect.h > 0) {
        clip.emplace(TRenderer::Get(), mRect);
    }
    if (TextureWidth(mBack) > 0) {
        // The back is drawn at full alpha, ignoring the object alpha and parentAlpha.
        mBack.Draw(1.0f);
    }
    for (size_t i = 0; i < 2; ++i) {
        StaticImage& layer = mLayers[i];
        const int width = TextureWidth(layer);
        const int height = TextureHeight(layer);
        if (width <= 0 || height <= 0) {
            continue;
        }
        layer.mAlpha = mAlpha;
        layer.SetBlendMode(mBlendMode);
        if (mVertical) {
            // Tiles step back one height until a whole tile lies above 0: rect.y 0, offset 500 and
            // height 1000 draw at 500 and -500.
            for (float p = FirstTile(static_cast<float>(mRect.y) + mOffsets[i],
                                     static_cast<float>(height));
                 p > -static_cast<float>(height); p -= static_cast<float>(height)) {
                layer.SetPosition(static_cast<float>(mRect.x), p, false);
                layer.Draw(parentAlpha);
            }
        } else {
            for (float p = FirstTile(static_cast<float>(mRect.x) + mOffsets[i],
                                     static_cast<float>(width));
                 p > -static_cast<float>(width); p -= static_cast<float>(width)) {
                layer.SetPosition(p, static_cast<float>(mRect.y), false);
                layer.Draw(parentAlpha);
            }
        }
    }
}
