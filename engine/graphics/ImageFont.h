#pragma once

#include "engine/core/KorvellinCommon/RefHandle.h"
#include "engine/graphics/DrawObject.h"
#include "engine/graphics/Font.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class FontData;
class FontLayer;
class TTexture;

using GlyphRectBlock = std::array<TRect, 256>;

// One font layer prepared for drawing at the font's point size, scale and tags.
class ActiveFontLayer final {
public:
    ActiveFontLayer() = default;
    // Copies every glyph block and shares the image.
    ActiveFontLayer(const ActiveFontLayer& other);
    ActiveFontLayer& operator=(const ActiveFontLayer&) = delete;

    const FontLayer* mLayer = nullptr; // owned by the font data
    RefHandle<TTexture> mImage;
    std::array<std::unique_ptr<GlyphRectBlock>, 256> mGlyphRects; // source rectangles in mImage
};

// The layered bitmap font built from a font descriptor file. Duplicates share
// the descriptor's data. Text is drawn with y on the baseline; the narrow
// operations use the low 8 bits of each character through the char map.
//
// Drawing goes through one program-wide pool of glyph commands: one call at a
// time, on the main thread, never nested.
class ImageFont final : public TMyFont {
public:
    // Glyph commands one drawing call can hold; the rest of the line is dropped.
    static constexpr int kMaxGlyphCommands = 4096;

    // Loads the descriptor (logical path); a font whose descriptor fails draws
    // nothing and measures 0.
    explicit ImageFont(const std::string& path);
    ~ImageFont() override;
    ImageFont& operator=(const ImageFont&) = delete;

    using TMyFont::DrawString;

    int StringWidth(const std::wstring& text) override;
    int StringWidthW(const std::wstring& text) override;
    int CharWidthW(wchar_t c) override;
    int CharWidthKernW(wchar_t c, wchar_t previous) override;
    ImageFont* Duplicate() const override;

    // Chooses the layers for the point size and tags and folds their metrics.
    void Prepare();
    // x is where the pen starts, y the baseline. The rectangle is not used
    // (clipping is the caller's). glyphRects (emptied first) receives one
    // rectangle per glyph, width the advance of the line; draw false only measures.
    void DrawStringEx(int x, int y, const std::wstring& text, TColor color, const TRect& rect,
                      std::vector<TRect>* glyphRects, int* width, bool draw);
    void DrawStringExW(int x, int y, const std::wstring& text, TColor color, const TRect& rect,
                       std::vector<TRect>* glyphRects, int* width, bool draw);
    int CharWidth8(uint8_t c);
    int CharWidthKern8(uint8_t c, uint8_t previous);
    void DrawString(int x, int y, const std::wstring& text, TColor color, const TRect& rect,
                    bool draw);
    void DrawStringW(int x, int y, const std::wstring& text, TColor color, const TRect& rect,
                     bool draw);

    void SetPointSize(int size);
    int GetPointSize() const { return mPointSize; }
    void SetScale(float scale);
    int GetDefaultPointSize() const;
    // Tags match in any letter case.
    bool AddTag(const std::string& tag);
    bool RemoveTag(const std::string& tag);
    bool HasTag(const std::string& tag) const;
    // A define of the descriptor as text ("(a, b)" for a list); empty when undefined.
    std::wstring GetDefine(const std::string& name) const;
    void EnsurePrepared();

    bool IsLoaded() const;
    bool IsPrepared() const { return mPrepared; }
    const FontData* GetFontData() const { return mFontData; }
    size_t GetActiveLayerCount() const { return mActiveLayers.size(); }

private:
    ImageFont(const ImageFont& other);

    bool LayerApplies(const FontLayer& layer) const;
    bool IsUnscaled(const FontLayer& layer) const;
    // A layer value at the font's point size and scale, truncated toward zero.
    int ScaleValue(int value, const FontLayer& layer) const;
    void DrawText(int x, int y, const std::wstring& text, TColor color,
                  std::vector<TRect>* glyphRects, int* width, bool draw, bool wide);

    FontData* mFontData = nullptr; // shared; deleted by the last font using it
    int mPointSize = 0;
    std::vector<std::wstring> mTags;
    bool mPrepared = false;
    std::vector<std::unique_ptr<ActiveFontLayer>> mActiveLayers;
    float mScale = 1.0f;
};
