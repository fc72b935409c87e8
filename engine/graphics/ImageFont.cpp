/*
 * Draws and measures text with a layered bitmap font whose descriptor data is shared, through a
 * use count, by every duplicate. Prepare picks the layers that match the point size and tags,
 * copies each layer's glyph source rectangles, and folds the layers' ascent, height, padding and
 * line spacing into the font metrics. Setters only clear mPrepared, and measuring and drawing
 * re-prepare lazily through EnsurePrepared. DrawText turns each character of each active layer
 * into a command from a program-wide pool and links the commands into 256 order buckets. It then
 * draws the buckets from lowest to highest, so layer order and per-character order decide which
 * glyph paints on top.
 */
#include "engine/graphics/ImageFont.h"

#include "engine/core/ScreenMetrics.h"
#include "engine/core/StringUtils.h"
#include "engine/graphics/ImageFontData.h"
#include "engine/graphics/Texture.h"

#include <algorithm>
#include <limits>

namespace {

// One glyph to draw. The texture pointer is borrowed from the font's active
// layer, which outlives the drawing call, so the pool keeps no texture alive.
struct GlyphDrawCommand {
    TTexture* mImage = nullptr;
    int mDestX = 0;
    int mDestY = 0;
    TRect mSourceRect;
    float mScale = 1.0f;
    int mDrawMode = -1;
    TColor mColor;
    // Links the commands of one order bucket in the order they were queued; it is reset to null
    // for each command because pool slots are reused by every call.
    GlyphDrawCommand* mNext = nullptr;
};

// Program-wide: the command pool and the first/last command of each order bucket.
GlyphDrawCommand gPool[ImageFont::kMaxGlyphCommands];
// gBucketFirst[o] heads the list of commands with order o (0..255) and gBucketLast[o] is its tail,
// so appending takes constant time; DrawText clears both at the start of each call.
GlyphDrawCommand* gBucketFirst[256];
GlyphDrawCommand* gBucketLast[256];

// Scales the caller's channel by mult/255, adds add and caps at 255; e.g. caller 200, mult 128,
// add 10 gives 25600/255 = 100, then 110, while caller 255, mult 255, add 20 gives 275, capped to
// 255.
int CapChannel(int caller, int mult, int add) {
    return std::min(caller * mult / 255 + add, 255);
}

// A layer whose multiply color is 255 in every channel and whose add color is zero passes the
// caller's color through unchanged.
TColor GlyphColor(TColor caller, const FontLayer& layer) {
    const TColor& m = layer.mColorMult;
    const TColor& a = layer.mColorAdd;
    return TColor(CapChannel(caller.R(), m.R(), a.R()), CapChannel(caller.G(), m.G(), a.G()),
                  CapChannel(caller.B(), m.B(), a.B()), CapChannel(caller.A(), m.A(), a.A()));
}

// Truncation toward zero that stays defined for values beyond int.
int Trunc(float v) {
    // Written as "not greater" so that NaN also lands here and yields the minimum instead of an
    // undefined cast.
    if (!(v > -2147483648.0f)) {
        return std::numeric_limits<int>::min();
    }
    if (v >= 2147483648.0f) {
        return std::numeric_limits<int>::max();
    }
    // In range the cast drops the fraction toward zero: 3.9f gives 3 and -2.7f gives -2.
    return static_cast<int>(v);
}

unsigned ToCode(wchar_t c) {
    // Goes through uint32_t so the code is an unsigned value whatever the signedness of wchar_t.
    return static_cast<unsigned>(static_cast<uint32_t>(c));
}

} // namespace

ActiveFontLayer::ActiveFontLayer(const ActiveFontLayer& other)
    : mLayer(other.mLayer), mImage(other.mImage) {
    // Blocks missing in the source stay null, so the copy keeps the same sparse layout.
    for (size_t i = 0; i < mGlyphRects.size(); ++i) {
        if (other.mGlyphRects[i]) {
            mGlyphRects[i] = std::make_unique<GlyphRectBlock>(*other.mGlyphRects[i]);
        }
    }
}

ImageFont::ImageFont(const std::string& path) : mFontData(new FontData()) {
    // Takes this font's use of the fresh data; duplicates add their own uses, and the destructor
    // deletes the data when the count reaches zero.
    ++mFontData->mUseCount;
    mFontData->Load(path);
    // The default point size is set before Prepare, so the first choice of layers uses it. If the
    // descriptor failed, Prepare does nothing but mPrepared is still set, so the font is not
    // re-prepared.
    mPointSize = mFontData->mDefaultPointSize;
    Prepare();
    mPrepared = true;
}

ImageFont::ImageFont(const ImageFont& other)
    : TMyFont(other), mFontData(other.mFontData), mPointSize(other.mPointSize), mTags(other.mTags),
      mPrepared(other.mPrepared), mScale(other.mScale) {
    // The data is shared, but the active layers are deep-copied, so a later Prepare on either font
    // leaves the other untouched.
    ++mFontData->mUseCount;
    mActiveLayers.reserve(other.mActiveLayers.size());
    for (const auto& layer : other.mActiveLayers) {
        mActiveLayers.push_back(std::make_unique<ActiveFontLayer>(*layer));
    }
}

ImageFont::~ImageFont() {
    // Active layers point into the data's layers, so they are released before the data can be
    // deleted.
    mActiveLayers.clear();
    if (--mFontData->mUseCount == 0) {
        delete mFontData;
    }
}

ImageFont* ImageFont::Duplicate() const {
    return new ImageFont(*this);
}

bool ImageFont::IsLoaded() const {
    return mFontData->mLoaded;
}

int ImageFont::GetDefaultPointSize() const {
    return mFontData->mDefaultPointSize;
}

void ImageFont::SetPointSize(int size) {
    // Only marks the font stale; layers are chosen again on the next measure or draw.
    mPointSize = size;
    mPrepared = false;
}

void ImageFont::SetScale(float scale) {
    mScale = scale;
    mPrepared = false;
}

bool ImageFont::AddTag(const std::string& tag) {
    if (HasTag(tag)) {
        return false;
    }
    // Stored upper-cased, like the layer tags FontData reads, so LayerApplies can compare them
    // directly.
    mTags.push_back(ToUpperW(StringToWString(tag)));
    mPrepared = false;
    return true;
}

bool ImageFont::RemoveTag(const std::string& tag) {
    // The argument is upper-cased the same way, so removal ignores letter case; AddTag keeps tags
    // unique, so one erase is enough.
    auto it = std::find(mTags.begin(), mTags.end(), ToUpperW(StringToWString(tag)));
    if (it == mTags.end()) {
        return false;
    }
    mTags.erase(it);
    mPrepared = false;
    return true;
}

bool ImageFont::HasTag(const std::string& tag) const {
    return std::find(mTags.begin(), mTags.end(), ToUpperW(StringToWString(tag))) != mTags.end();
}

std::wstring ImageFont::GetDefine(const std::string& name) const {
    const DataElement* value = mFontData->GetDefine(StringToWString(name));
    return value ? DescParserW::DataElementToString(value) : std::wstring();
}

void ImageFont::EnsurePrepared() {
    if (!mPrepared) {
        Prepare();
        mPrepared = true;
    }
}

// A layer applies when the point size is at least its minimum and at most its maximum (-1 means no
// maximum), every required tag is set, and no font tag is excluded. For example, a layer with
// range 10..-1 that requires BOLD applies at size 12 with tags {BOLD, SHADOW} unless SHADOW is
// among its excluded tags.
bool ImageFont::LayerApplies(const FontLayer& layer) const {
    if (layer.mMinPointSize > mPointSize) {
        return false;
    }
    if (layer.mMaxPointSize != -1 && mPointSize > layer.mMaxPointSize) {
        return false;
    }
    for (const std::wstring& tag : layer.mRequiredTags) {
        if (std::find(mTags.begin(), mTags.end(), tag) == mTags.end()) {
            return false;
        }
    }
    for (const std::wstring& tag : mTags) {
        if (std::find(layer.mExcludedTags.begin(), layer.mExcludedTags.end(), tag) !=
            layer.mExcludedTags.end()) {
            return false;
        }
    }
    return true;
}

bool ImageFont::IsUnscaled(const FontLayer& layer) const {
    // A layer with point size 0 keeps its native size at any font point size; only mScale can then
    // scale it.
    return mScale == 1.0f && (layer.mPointSize == 0 || layer.mPointSize == mPointSize);
}

// Multiplies before dividing. With layer size 20, font size 30 and scale 1, the factor is 30 and
// the divisor 20, so an ascent of 15 becomes 450/20 = 22.5, truncated to 22.
int ImageFont::ScaleValue(int value, const FontLayer& layer) const {
    if (IsUnscaled(layer)) {
        return value;
    }
    float factor = mScale;
    float divisor = 1.0f;
    if (layer.mPointSize != 0) {
        factor = static_cast<float>(mPointSize) * mScale;
        divisor = static_cast<float>(layer.mPointSize);
    }
    return Trunc(static_cast<float>(value) * factor / divisor);
}

void ImageFont::Prepare() {
    if (!mFontData->mLoaded) {
        return;
    }
    // Metrics restart at zero and are rebuilt only from the layers that apply now.
    mActiveLayers.clear();
    mAscent = 0;
    mAscentPadding = 0;
    mFontHeight = 0;
    mLineSpacingOffset = 0;
    bool first = true;
    for (const auto& layerPtr : mFontData->mLayers) {
        const FontLayer& layer = *layerPtr;
        if (!LayerApplies(layer)) {
            continue;
        }
        // Scaled layers keep the source rectangles too: their glyphs are drawn
        // scaled from the layer image.
        auto active = std::make_unique<ActiveFontLayer>();
        active->mLayer = &layer;
        active->mImage = layer.mImage;
        // Only blocks the layer defines are allocated; DrawText reads mGlyphRects[c >> 8] only
        // after the same layer returned CharData for c, so that block exists here.
        for (size_t b = 0; b < layer.mCharData.size(); ++b) {
            if (!layer.mCharData[b]) {
                continue;
            }
            active->mGlyphRects[b] = std::make_unique<GlyphRectBlock>();
            for (size_t i = 0; i < 256; ++i) {
                (*active->mGlyphRects[b])[i] = (*layer.mCharData[b])[i].mImageRect;
            }
        }
        mActiveLayers.push_back(std::move(active));

        // Ascent and height take the largest value over the active layers.
        mAscent = std::max(mAscent, ScaleValue(layer.mAscent, layer));
        mFontHeight = std::max(mFontHeight, ScaleValue(layer.mGlyphHeight, layer));
        const int padding = ScaleValue(layer.mAscentPadding, layer);
        const int lineSpacing = ScaleValue(layer.mLineSpacingOffset, layer);
        // Padding takes the smallest value and line spacing the largest; first seeds both so the
        // zero reset cannot win. For example, paddings 4 then 2 give 2.
        mAscentPadding = first ? padding : std::min(mAscentPadding, padding);
        mLineSpacingOffset = first ? lineSpacing : std::max(mLineSpacingOffset, lineSpacing);
        first = false;
    }
}

int ImageFont::CharWidth8(uint8_t c) {
    return CharWidthKern8(c, 0);
}

// Maps both bytes through the char map, then returns the largest advance plus kerning over the
// active layers. A previous of 0 means there is no preceding character, so no spacing or kerning
// is added. Layers without block 0 are skipped, since every narrow code falls in it.
int ImageFont::CharWidthKern8(uint8_t c, uint8_t previous) {
    EnsurePrepared();
    const unsigned code = mFontData->mCharMap[c];
    const unsigned prev = previous != 0 ? mFontData->mCharMap[previous] : 0;
    int result = 0;
    for (const auto& active : mActiveLayers) {
        const FontLayer& layer = *active->mLayer;
        if (!layer.HasBlock(0)) {
            continue;
        }
        const int advance = ScaleValue(layer.GetCharData(code)->mAdvance, layer);
        int kern = 0;
        if (prev != 0) {
            // Layer spacing plus the previous character's kerning toward this one, scaled
            // together. Unscaled, spacing 1 with kerning -3 gives -2, so an advance of 10 measures
            // 8.
            kern = ScaleValue(layer.mSpacing + layer.GetCharData(prev)->GetKerning(code), layer);
        }
        result = std::max(result, advance + kern);
    }
    return result;
}

int ImageFont::CharWidthW(wchar_t c) {
    return CharWidthKernW(c, 0);
}

int ImageFont::CharWidthKernW(wchar_t c, wchar_t previous) {
    EnsurePrepared();
    unsigned code = ToCode(c);
    unsigned prev = ToCode(previous);
    // Only codes below 256 go through the char map; wider codes are looked up as they are.
    if (code < 256) {
        code = mFontData->mCharMap[code];
    }
    if (prev != 0 && prev < 256) {
        prev = mFontData->mCharMap[prev];
    }
    int result = 0;
    for (const auto& active : mActiveLayers) {
        const FontLayer& layer = *active->mLayer;
        const CharData* data = layer.GetCharData(code);
        // Each layer is checked for the character itself, so a layer that lacks it adds nothing,
        // and a character no layer holds measures 0.
        if (!data) {
            continue;
        }
        const int advance = ScaleValue(data->mAdvance, layer);
        int kern = 0;
        const CharData* before = prev != 0 ? layer.GetCharData(prev) : nullptr;
        if (before) {
            kern = ScaleValue(layer.mSpacing + before->GetKerning(code), layer);
        }
        result = std::max(result, advance + kern);
    }
    return result;
}

int ImageFont::StringWidth(const std::wstring& text) {
    EnsurePrepared();
    int width = 0;
    uint8_t previous = 0;
    for (wchar_t c : text) {
        // Narrow measuring keeps only the low 8 bits of each character, so wide text measures as
        // its folded bytes.
        const auto code = static_cast<uint8_t>(ToCode(c) & 0xFF);
        width += CharWidthKern8(code, previous);
        previous = code;
    }
    return width;
}

int ImageFont::StringWidthW(const std::wstring& text) {
    EnsurePrepared();
    int width = 0;
    wchar_t previous = 0;
    for (wchar_t c : text) {
        // The first character is measured with previous 0, so no spacing is added before it.
        width += CharWidthKernW(c, previous);
        previous = c;
    }
    return width;
}

void ImageFont::DrawStringEx(int x, int y, const std::wstring& text, TColor color,
                             const TRect& rect, std::vector<TRect>* glyphRects, int* width,
                             bool draw) {
    (void)rect;
    DrawText(x, y, text, color, glyphRects, width, draw, false);
}

void ImageFont::DrawStringExW(int x, int y, const std::wstring& text, TColor color,
                              const TRect& rect, std::vector<TRect>* glyphRects, int* width,
                              bool draw) {
    (void)rect;
    DrawText(x, y, text, color, glyphRects, width, draw, true);
}

void ImageFont::DrawString(int x, int y, const std::wstring& text, TColor color, const TRect& rect,
                           bool draw) {
    DrawStringEx(x, y, text, color, rect, nullptr, nullptr, draw);
}

void ImageFont::DrawStringW(int x, int y, const std::wstring& text, TColor color, const TRect& rect,
                            bool draw) {
    DrawStringExW(x, y, text, color, rect, nullptr, nullptr, draw);
}

void ImageFont::DrawText(int x, int y, const std::wstring& text, TColor color,
                         std::vector<TRect>* glyphRects, int* width, bool draw, bool wide) {
    // The buckets are program-wide, so clearing them drops any command linked by an earlier call;
    // pool slots are then reused from index 0.
    std::fill(std::begin(gBucketFirst), std::end(gBucketFirst), nullptr);
    std::fill(std::begin(gBucketLast), std::end(gBucketLast), nullptr);
    if (glyphRects) {
        glyphRects->clear();
    }
    // An unloaded font reports width 0 and draws nothing; glyphRects has already been emptied.
    if (!mFontData->mLoaded) {
        if (width) {
            *width = 0;
        }
        return;
    }
    EnsurePrepared();

    const auto& charMap = mFontData->mCharMap;
    // Narrow drawing folds each character to its low byte and maps it; wide drawing maps only
    // codes below 256. This matches the two CharWidthKern forms.
    auto mapCode = [&](wchar_t c) -> unsigned {
        const unsigned code = ToCode(c);
        if (!wide) {
            return charMap[code & 0xFF];
        }
        return code < 256 ? charMap[code] : code;
    };

    int used = 0;
    int pen = x;
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned c = mapCode(text[i]);
        // The following character, or 0 at the end, selects this glyph's kerning; layer spacing is
        // added only when a next character exists.
        const unsigned next = i + 1 < text.size() ? mapCode(text[i + 1]) : 0;
        // Each layer moves the pen by its own amount and the farthest wins, so stacked layers such
        // as a shadow do not push the text apart.
        int lineEnd = pen;
        for (const auto& active : mActiveLayers) {
            const FontLayer& layer = *active->mLayer;
            // The narrow form looks only in block 0 (its codes are all below 256).
            const CharData* d = layer.GetCharData(c);
            if (!d) {
                continue;
            }
            // The layer's drawing factor is font size over layer size times mScale, or mScale
            // alone for a layer without a point size. For example, font 24, layer 16 and scale 1
            // give 1.5.
            float f = mScale;
            if (layer.mPointSize != 0) {
                f = static_cast<float>(mPointSize) / static_cast<float>(layer.mPointSize) * mScale;
            }
            const int kerning = next != 0 ? layer.mSpacing + d->GetKerning(next) : 0;
            const TRect& source = (*active->mGlyphRects[c >> 8])[c & 0xFF];
            int destX = 0;
            int destY = 0;
            int advance = 0;
            int kern = 0;
            int drawnW = source.w;
            int drawnH = source.h;
            // y is the baseline, so the glyph top sits the layer ascent above it, shifted by the
            // glyph and layer offsets.
            if (f == 1.0f) {
                destX = pen + d->mGlyphOffsetX + layer.mLayerOffsetX;
                destY = y + d->mGlyphOffsetY - layer.mAscent + layer.mLayerOffsetY;
                advance = d->mAdvance;
                kern = kerning;
            } else {
                // When scaled, the offsets are combined first and truncated once. With f 1.5,
                // ascent 12, glyph offset 2 and layer offset 0, destY = y - Trunc(10 * 1.5) = y -
                // 15.
                destX = pen + Trunc(static_cast<float>(d->mGlyphOffsetX + layer.mLayerOffsetX) * f);
                destY = y - Trunc(static_cast<float>(layer.mAscent - d->mGlyphOffsetY -
                                                     layer.mLayerOffsetY) *
                                  f);
                advance = Trunc(static_cast<float>(d->mAdvance) * f);
                kern = Trunc(static_cast<float>(kerning) * f);
                // The scaled sizes feed only glyphRects; the command keeps the unscaled source
                // rectangle and carries f as its scale.
                drawnW = Trunc(static_cast<float>(source.w) * f);
                drawnH = Trunc(static_cast<float>(source.h) * f);
            }
            // Once the pool is full, no further glyph is queued and later glyphs no longer move
            // the pen, so the width covers only queued glyphs.
            if (used == kMaxGlyphCommands) {
                break;
            }
            GlyphDrawCommand& command = gPool[used++];
            command.mImage = active->mImage.Get();
            command.mDestX = destX;
            command.mDestY = destY;
            command.mSourceRect = source;
            command.mScale = f;
            command.mDrawMode = layer.mDrawMode;
            command.mColor = GlyphColor(color, layer);
            command.mNext = nullptr;
            // The bucket is character order plus layer base order, shifted by 128 and clamped to
            // 0..255. For example, base order -1 with character order 0 lands in bucket 127 and
            // draws before a base-order-0 layer in bucket 128.
            const int order = std::clamp(d->mOrder + layer.mBaseOrder + 128, 0, 255);
            if (gBucketLast[order]) {
                gBucketLast[order]->mNext = &command;
            } else {
                gBucketFirst[order] = &command;
            }
            gBucketLast[order] = &command;
            // One rectangle for each queued glyph of each layer, so a two-layer font gives two
            // rectangles per character.
            if (glyphRects) {
                glyphRects->push_back(TRect{destX, destY, drawnW, drawnH});
            }
            lineEnd = std::max(lineEnd, pen + advance + kern);
        }
        pen = lineEnd;
    }
    if (width) {
        *width = pen - x;
    }
    // Measuring stops once the commands are queued; the next call overwrites them.
    if (!draw) {
        return;
    }
    // Buckets are walked from order 0 upward, so higher orders paint over lower ones; within a
    // bucket the queue order holds.
    for (GlyphDrawCommand* bucket : gBucketFirst) {
        for (GlyphDrawCommand* command = bucket; command; command = command->mNext) {
            TTexture* image = command->mImage;
            const TRect& src = command->mSourceRect;
            // A glyph with no image, an image of width zero or an empty source rectangle is
            // skipped here, but it already counted toward width and glyphRects.
            if (!image || image->GetWidth() == 0 || src.w <= 0 || src.h <= 0) {
                continue;
            }
            const TColor& c = command->mColor;
            const float alpha = static_cast<float>(c.A()) / 255.0f;
            // The font's mOffsetX and mOffsetY shift only the drawn position, not the reported
            // rectangles or width.
            DrawParams params(static_cast<float>(command->mDestX + mOffsetX),
                              static_cast<float>(command->mDestY + mOffsetY), alpha,
                              command->mScale, DrawFlags::SourceRect);
            params.srcRect = TRectF{static_cast<float>(src.x), static_cast<float>(src.y),
                                    static_cast<float>(src.w), static_cast<float>(src.h)};
            params.color = TColorF::FromBytes(c.R(), c.G(), c.B(), c.A());
            params.blendMode = BlendMode::AlphaBlend;
            image->Draw(params);
        }
    }
}
