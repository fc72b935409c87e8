#pragma once

#include "engine/core/KorvellinCommon/RefHandle.h"
#include "engine/graphics/Color.h"
#include "engine/graphics/DrawObject.h"
#include "engine/graphics/FontDescriptor.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class TTexture;

using KerningTable = std::array<int8_t, 256>;

// One character of one font layer.
class CharData final {
public:
    // The kerning before the following character (0 without a table for its block).
    int GetKerning(unsigned next) const;
    // The table for a block, made (zeroed) when missing.
    KerningTable& EnsureKerningTable(unsigned block);

    TRect mImageRect;
    int mGlyphOffsetX = 0;
    int mGlyphOffsetY = 0;
    std::vector<std::unique_ptr<KerningTable>> mKerning; // by block of the following character
    int mAdvance = 0;
    int mOrder = 0;
};

using CharBlock = std::array<CharData, 256>;

// One image of a font with its glyphs, colours, metrics and the conditions
// under which it is used. Characters live in 256 blocks of 256, each made
// when a character of it is first given; code points above FFFF have none.
class FontLayer final {
public:
    static constexpr unsigned kMaxChar = 0xFFFF;

    FontLayer() = default;
    // Copies every setting and shares the image; the copy has no glyphs.
    FontLayer(const FontLayer& other);
    FontLayer& operator=(const FontLayer&) = delete;

    bool HasBlock(unsigned block) const { return block < 256 && mCharData[block] != nullptr; }
    // Null when the character's block was never given.
    const CharData* GetCharData(unsigned c) const;
    // Makes the block when needed; c must be at most kMaxChar.
    CharData& EnsureCharData(unsigned c);

    std::vector<std::wstring> mRequiredTags;
    std::vector<std::wstring> mExcludedTags;
    std::array<std::unique_ptr<CharBlock>, 256> mCharData;
    TColor mColorMult; // opaque white
    TColor mColorAdd{0, 0, 0, 0};
    RefHandle<TTexture> mImage;
    int mDrawMode = -1;
    int mLayerOffsetX = 0;
    int mLayerOffsetY = 0;
    int mSpacing = 0;
    int mMinPointSize = -1;
    int mMaxPointSize = -1;
    int mPointSize = 0; // 0: never scaled by point size
    int mAscent = 0;
    int mAscentPadding = 0;
    int mGlyphHeight = 0;
    int mLineSpacingOffset = 0;
    int mBaseOrder = 0;
};

// What a font descriptor file builds: its layers, shared by a font and its duplicates.
class FontData final : public DescParserW {
public:
    FontData();
    ~FontData() override;

    // Loads once; false (and nothing done) when already loaded. A failing
    // descriptor logs one line naming the file, the line and the reason.
    bool Load(const std::string& path);
    // The layer a parameter names (any letter case).
    bool GetLayerFromName(const DataElement* param, FontLayer*& layer);

    bool Error(const std::wstring& message) override;
    bool HandleCommand(ListDataElement& params) override;

    // The first message of the last command that reported one (empty when none).
    const std::wstring& GetLastMessage() const { return mLastMessage; }

    bool mLoaded = false;
    int mUseCount = 0;
    int mDefaultPointSize = 0;
    std::array<uint8_t, 256> mCharMap{};
    std::map<std::string, RefHandle<TTexture>> mImageCache;
    std::vector<std::unique_ptr<FontLayer>> mLayers;
    std::map<std::wstring, FontLayer*> mLayersByName;
    std::string mPath;

private:
    bool AddLayer(const DataElement* name, std::unique_ptr<FontLayer> layer);
    bool SetImage(FontLayer& layer, const std::wstring& file);
    bool SetImageMap(FontLayer& layer, const DataElement* chars, const DataElement* rects);
    bool SetKerningPairs(FontLayer& layer, const DataElement* pairs, const DataElement* offsets);
    bool SetCharValues(FontLayer& layer, const DataElement* chars, const DataElement* values,
                       int which);
    bool SetCharOffsets(FontLayer& layer, const DataElement* chars, const DataElement* offsets);

    std::wstring mLastMessage;
    int mLastMessageCommand = -1;
};
