/*
 * Parses a font descriptor into FontData: layers, defines, a 256-entry char map and a cache of
 * layer images. HandleCommand matches the command word in any case against a fixed table, checks
 * the parameter count, and handles the font-wide commands itself. It resolves the remaining
 * commands against the layer named by the first parameter and hands per-character lists to helpers
 * for widths, orders, offsets, image rectangles and kerning. Character data and kerning live in
 * sparse 256-entry blocks indexed by code >> 8. Failures return false through Error, which keeps
 * the first message of a command for Load to log with the failing line.
 */
#include "engine/graphics/ImageFontData.h"

#include "engine/core/Logger.h"
#include "engine/core/StringUtils.h"
#include "engine/graphics/FontManager.h"
#include "engine/graphics/Texture.h"

#include <algorithm>

namespace {

// std::to_wstring's text for an int, without its formatted print (a font's
// rectangle lists hold thousands of them).
std::wstring DecimalText(int value) {
    // Builds the digits backward from the end of the buffer. The magnitude is widened to long long
    // so negating the smallest int stays defined. For -305 this writes 5, 0, 3, then '-', giving
    // "-305".
    wchar_t digits[16];
    wchar_t* end = digits + 16;
    wchar_t* p = end;
    long long magnitude = value < 0 ? -static_cast<long long>(value) : value;
    // A do-while loop, so zero still yields "0".
    do {
        *--p = static_cast<wchar_t>(L'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0) {
        *--p = L'-';
    }
    return std::wstring(p, end);
}

// Texts passed to Error; Load logs the first one recorded by the failing command.
const wchar_t kMsgParamCount[] = L"Invalid Number of Parameters";
const wchar_t kMsgParamType[] = L"Invalid Paramater Type";
const wchar_t kMsgSizeMismatch[] = L"List Size Mismatch";
const wchar_t kMsgUnknownCommand[] = L"Unknown Command";
const wchar_t kMsgUndefinedLayer[] = L"Undefined Layer";
const wchar_t kMsgLayerExists[] = L"Layer Already Exists";
const wchar_t kMsgImageFailed[] = L"Failed to Load Image";
const wchar_t kMsgNoImage[] = L"Layer image not set";
const wchar_t kMsgOutOfBounds[] = L"Image rectangle out of bounds";

enum class Cmd {
    Define,
    CreateHorzSpanRectList,
    SetDefaultPointSize,
    SetCharMap,
    CreateLayer,
    CreateLayerFrom,
    LayerRequireTags,
    LayerExcludeTags,
    LayerPointRange,
    LayerSetPointSize,
    LayerSetImage,
    LayerSetDrawMode,
    LayerSetColorMult,
    LayerSetColorAdd,
    LayerSetAscent,
    LayerSetAscentPadding,
    LayerSetLineSpacingOffset,
    LayerSetOffset,
    LayerSetCharWidths,
    LayerSetSpacing,
    LayerSetImageMap,
    LayerSetCharOffsets,
    LayerSetKerningPairs,
    LayerSetBaseOrder,
    LayerSetCharOrders,
};

struct CommandInfo {
    const wchar_t* name;
    size_t count; // parameters, the command word included
    Cmd cmd;
};

// Searched linearly by the upper-cased word. The count includes the word itself, so
// LAYERSETASCENT, which takes a layer name and a value, has 3.
const CommandInfo kCommands[] = {
    {L"DEFINE", 3, Cmd::Define},
    {L"CREATEHORZSPANRECTLIST", 4, Cmd::CreateHorzSpanRectList},
    {L"SETDEFAULTPOINTSIZE", 2, Cmd::SetDefaultPointSize},
    {L"SETCHARMAP", 3, Cmd::SetCharMap},
    {L"CREATELAYER", 2, Cmd::CreateLayer},
    {L"CREATELAYERFROM", 3, Cmd::CreateLayerFrom},
    {L"LAYERREQUIRETAGS", 3, Cmd::LayerRequireTags},
    {L"LAYEREXCLUDETAGS", 3, Cmd::LayerExcludeTags},
    {L"LAYERPOINTRANGE", 4, Cmd::LayerPointRange},
    {L"LAYERSETPOINTSIZE", 3, Cmd::LayerSetPointSize},
    {L"LAYERSETIMAGE", 3, Cmd::LayerSetImage},
    {L"LAYERSETDRAWMODE", 3, Cmd::LayerSetDrawMode},
    {L"LAYERSETCOLORMULT", 3, Cmd::LayerSetColorMult},
    {L"LAYERSETCOLORADD", 3, Cmd::LayerSetColorAdd},
    {L"LAYERSETASCENT", 3, Cmd::LayerSetAscent},
    {L"LAYERSETASCENTPADDING", 3, Cmd::LayerSetAscentPadding},
    {L"LAYERSETLINESPACINGOFFSET", 3, Cmd::LayerSetLineSpacingOffset},
    {L"LAYERSETOFFSET", 3, Cmd::LayerSetOffset},
    {L"LAYERSETCHARWIDTHS", 4, Cmd::LayerSetCharWidths},
    {L"LAYERSETSPACING", 3, Cmd::LayerSetSpacing},
    {L"LAYERSETIMAGEMAP", 4, Cmd::LayerSetImageMap},
    {L"LAYERSETCHAROFFSETS", 4, Cmd::LayerSetCharOffsets},
    {L"LAYERSETKERNINGPAIRS", 4, Cmd::LayerSetKerningPairs},
    {L"LAYERSETBASEORDER", 3, Cmd::LayerSetBaseOrder},
    {L"LAYERSETCHARORDERS", 4, Cmd::LayerSetCharOrders},
};

// Which per-character value SetCharValues writes.
enum CharValue { kAdvance, kOrder };

// Null for a missing element or a list; only single elements carry text.
const std::wstring* SingleText(const DataElement* element) {
    if (!element || element->mIsList) {
        return nullptr;
    }
    return &static_cast<const SingleDataElementW*>(element)->mString;
}

// False when the element is not single text or its text does not parse as an int.
bool SingleInt(const DataElement* element, int& value) {
    const std::wstring* text = SingleText(element);
    return text && WStringToInt(*text, value);
}

// A character entry: exactly one character that a layer can hold.
bool OneChar(const std::wstring& text, unsigned& c) {
    // Rejects empty or multi-character entries such as "AB", and characters above what a layer's
    // blocks can hold.
    if (text.size() != 1 || static_cast<unsigned>(text[0]) > FontLayer::kMaxChar) {
        return false;
    }
    c = static_cast<unsigned>(text[0]);
    return true;
}

// Channels are given in R, G, B, A order and packed as ARGB with alpha in the top byte. Each
// channel is multiplied by 255, clamped so the int cast stays defined, and truncated, and only its
// low byte is kept. {1, 0.5, 0, 1} gives A 255, R 255, G 127, B 0.
uint32_t ColorFromFloats(const std::vector<float>& v) {
    auto channel = [](float f) {
        const float scaled = std::clamp(f * 255.0f, -2147483648.0f, 2147483520.0f);
        return static_cast<uint32_t>(static_cast<int>(scaled)) & 0xFFu;
    };
    return (channel(v[3]) << 24) | (channel(v[0]) << 16) | (channel(v[1]) << 8) | channel(v[2]);
}

} // namespace

// The kerning applied when next follows this character, or 0 when next's block has no table here.
int CharData::GetKerning(unsigned next) const {
    const unsigned block = next >> 8;
    if (block >= mKerning.size() || !mKerning[block]) {
        return 0;
    }
    return (*mKerning[block])[next & 0xFF];
}

// Grows the vector to reach block and zero-fills a new table so unset pairs kern by 0; an existing
// table is returned as it is.
KerningTable& CharData::EnsureKerningTable(unsigned block) {
    if (block >= mKerning.size()) {
        mKerning.resize(block + 1);
    }
    if (!mKerning[block]) {
        mKerning[block] = std::make_unique<KerningTable>();
        mKerning[block]->fill(0);
    }
    return *mKerning[block];
}

// Character data is left out of the copy; only settings, tags, image and metrics come across, so
// CREATELAYERFROM yields a layer with the source's look whose characters are set by its own
// commands.
FontLayer::FontLayer(const FontLayer& other)
    : mRequiredTags(other.mRequiredTags), mExcludedTags(other.mExcludedTags),
      mColorMult(other.mColorMult), mColorAdd(other.mColorAdd), mImage(other.mImage),
      mDrawMode(other.mDrawMode), mLayerOffsetX(other.mLayerOffsetX),
      mLayerOffsetY(other.mLayerOffsetY), mSpacing(other.mSpacing),
      mMinPointSize(other.mMinPointSize), mMaxPointSize(other.mMaxPointSize),
      mPointSize(other.mPointSize), mAscent(other.mAscent), mAscentPadding(other.mAscentPadding),
      mGlyphHeight(other.mGlyphHeight), mLineSpacingOffset(other.mLineSpacingOffset),
      mBaseOrder(other.mBaseOrder) {}

const CharData* FontLayer::GetCharData(unsigned c) const {
    // Null above kMaxChar or when the character's block was never created; inside an existing
    // block every character has an entry, default-valued if never set.
    if (c > kMaxChar || !mCharData[c >> 8]) {
        return nullptr;
    }
    return &(*mCharData[c >> 8])[c & 0xFF];
}

CharData& FontLayer::EnsureCharData(unsigned c) {
    // The block index is masked to 0..255; callers pass characters that OneChar has already
    // checked against kMaxChar.
    std::unique_ptr<CharBlock>& block = mCharData[(c >> 8) & 0xFF];
    if (!block) {
        block = std::make_unique<CharBlock>();
    }
    return (*block)[c & 0xFF];
}

FontData::FontData() {
    // Starts as the identity map, so a byte without a SETCHARMAP entry stands for itself.
    for (unsigned i = 0; i < 256; ++i) {
        mCharMap[i] = static_cast<uint8_t>(i);
    }
}

FontData::~FontData() {
    // Defines are held as raw pointers and deleted here.
    for (auto& entry : mDefines) {
        delete entry.second;
    }
    mDefines.clear();
    mImageCache.clear();
    mLayersByName.clear();
    mLayers.clear();
}

bool FontData::Load(const std::string& path) {
    // Loads only once; a second call returns false without touching any state.
    if (mLoaded) {
        return false;
    }
    mPath = path;
    mLastMessage.clear();
    const int commandsBefore = GetCommandCount();
    mLoaded = LoadDescriptor(path);
    // Logs only when loading failed after at least one command ran. The reason is shown only if it
    // was recorded by the last counted command, the one that failed; otherwise it is empty.
    if (!mLoaded && GetCommandCount() != commandsBefore) {
        const std::wstring reason =
            mLastMessageCommand == GetCommandCount() ? mLastMessage : std::wstring();
        LogLine("Font Descriptor Error in %s line %d: %s", path.c_str(), GetCommandLine(),
                WStringToUtf8(reason).c_str());
    }
    return true;
}

bool FontData::Error(const std::wstring& message) {
    // The first message of a command is its cause; later ones only echo it.
    if (mLastMessageCommand != GetCommandCount()) {
        mLastMessage = message;
        mLastMessageCommand = GetCommandCount();
    }
    return false;
}

// Names match in any case. A name that is not single text fails without recording a message, so
// the caller reports its own type error.
bool FontData::GetLayerFromName(const DataElement* param, FontLayer*& layer) {
    layer = nullptr;
    const std::wstring* text = SingleText(param);
    if (!text) {
        return false;
    }
    auto it = mLayersByName.find(ToUpperW(*text));
    if (it == mLayersByName.end()) {
        return Error(kMsgUndefinedLayer);
    }
    layer = it->second;
    return true;
}

bool FontData::AddLayer(const DataElement* name, std::unique_ptr<FontLayer> layer) {
    const std::wstring key = ToUpperW(*SingleText(name));
    FontLayer* added = layer.get();
    // The layer joins mLayers even when its name is taken, so Prepare still considers it in
    // creation order.
    mLayers.push_back(std::move(layer));
    if (mLayersByName.count(key)) {
        // The name keeps its first layer; the new one stays, unnamed.
        Error(kMsgLayerExists);
        return true;
    }
    mLayersByName[key] = added;
    return true;
}

bool FontData::HandleCommand(ListDataElement& params) {
    const std::vector<DataElement*>& p = params.mElements;
    // The first element must be single text, the command word; it is upper-cased so commands match
    // in any case.
    const std::wstring word = ToUpperW(*SingleText(p[0]));
    const CommandInfo* info = nullptr;
    for (const CommandInfo& candidate : kCommands) {
        if (word == candidate.name) {
            info = &candidate;
            break;
        }
    }
    if (!info) {
        return Error(kMsgUnknownCommand);
    }
    // The count is checked before any parameter is read, so every p index used below is in range.
    if (p.size() != info->count) {
        return Error(kMsgParamCount);
    }

    switch (info->cmd) {
    case Cmd::Define:
        return HandleDefine(params);
    case Cmd::CreateHorzSpanRectList: {
        std::vector<int> rect;
        std::vector<int> widths;
        // Lays rectangles left to right from rect's x. Rect (10, 20, 0, 16) with widths (5, 7)
        // defines the list ((10 20 5 16) (15 20 7 16)).
        if (!SingleText(p[1]) || !DataToIntVector(p[2], rect) || rect.size() != 4 ||
            !DataToIntVector(p[3], widths)) {
            return Error(kMsgParamType);
        }
        auto* list = new ListDataElement();
        int x = rect[0];
        for (int w : widths) {
            auto* r = new ListDataElement();
            for (int v : {x, rect[1], w, rect[3]}) {
                r->mElements.push_back(new SingleDataElementW(DecimalText(v)));
            }
            list->mElements.push_back(r);
            x += w;
        }
        SetDefine(*SingleText(p[1]), list);
        return true;
    }
    case Cmd::SetDefaultPointSize:
        if (!SingleInt(p[1], mDefaultPointSize)) {
            return Error(kMsgParamType);
        }
        return true;
    case Cmd::SetCharMap: {
        std::vector<std::wstring> from;
        std::vector<std::wstring> to;
        if (!DataToStringVector(p[1], from) || !DataToStringVector(p[2], to)) {
            return Error(kMsgParamType);
        }
        if (from.size() != to.size()) {
            return Error(kMsgSizeMismatch);
        }
        // Pairs that are not one character on each side are skipped while the rest are still
        // applied, and the command then fails; both sides are cut to their low byte.
        bool ok = true;
        for (size_t i = 0; i < from.size(); ++i) {
            if (from[i].size() != 1 || to[i].size() != 1) {
                ok = false;
                continue;
            }
            mCharMap[static_cast<unsigned>(from[i][0]) & 0xFF] =
                static_cast<uint8_t>(to[i][0] & 0xFF);
        }
        // Error is reached only when an entry was bad, and it returns false.
        return ok || Error(kMsgParamType);
    }
    case Cmd::CreateLayer:
        if (!SingleText(p[1])) {
            return Error(kMsgParamType);
        }
        return AddLayer(p[1], std::make_unique<FontLayer>());
    case Cmd::CreateLayerFrom: {
        FontLayer* source = nullptr;
        if (!SingleText(p[1]) || !SingleText(p[2])) {
            return Error(kMsgParamType);
        }
        if (!GetLayerFromName(p[2], source)) {
            return false;
        }
        return AddLayer(p[1], std::make_unique<FontLayer>(*source));
    }
    default:
        break;
    }

    // Every other command works on the layer named by its first parameter.
    FontLayer* layer = nullptr;
    if (!SingleText(p[1])) {
        return Error(kMsgParamType);
    }
    if (!GetLayerFromName(p[1], layer)) {
        return false;
    }
    int value = 0;
    // Reads p[2] as an int into out; out is left unchanged when parsing fails.
    auto intParam = [&](int& out) {
        if (!SingleInt(p[2], value)) {
            return Error(kMsgParamType);
        }
        out = value;
        return true;
    };

    switch (info->cmd) {
    case Cmd::LayerRequireTags:
    case Cmd::LayerExcludeTags: {
        std::vector<std::wstring> tags;
        if (!DataToStringVector(p[2], tags)) {
            return Error(kMsgParamType);
        }
        auto& target =
            info->cmd == Cmd::LayerRequireTags ? layer->mRequiredTags : layer->mExcludedTags;
        for (const std::wstring& tag : tags) {
            target.push_back(ToUpperW(tag));
        }
        return true;
    }
    case Cmd::LayerPointRange: {
        int low = 0;
        int high = 0;
        if (!SingleInt(p[2], low) || !SingleInt(p[3], high)) {
            return Error(kMsgParamType);
        }
        // LayerApplies reads a high of -1 as no maximum.
        layer->mMinPointSize = low;
        layer->mMaxPointSize = high;
        return true;
    }
    case Cmd::LayerSetPointSize:
        if (!intParam(layer->mPointSize)) {
            return false;
        }
        // A negative size would mirror every scaled value; it means "not scaled".
        layer->mPointSize = std::max(layer->mPointSize, 0);
        return true;
    case Cmd::LayerSetImage: {
        std::wstring file;
        if (!DataToString(p[2], file)) {
            return Error(kMsgParamType);
        }
        return SetImage(*layer, file);
    }
    case Cmd::LayerSetDrawMode:
        // Only draw modes 0 and 1 are accepted.
        if (!SingleInt(p[2], value) || (value != 0 && value != 1)) {
            return Error(kMsgParamType);
        }
        layer->mDrawMode = value;
        return true;
    case Cmd::LayerSetColorMult:
    case Cmd::LayerSetColorAdd: {
        std::vector<float> channels;
        if (!DataToFloatVector(p[2], channels) || channels.size() != 4) {
            return Error(kMsgParamType);
        }
        TColor& target = info->cmd == Cmd::LayerSetColorMult ? layer->mColorMult : layer->mColorAdd;
        target.argb = ColorFromFloats(channels);
        return true;
    }
    case Cmd::LayerSetAscent:
        return intParam(layer->mAscent);
    case Cmd::LayerSetAscentPadding:
        return intParam(layer->mAscentPadding);
    case Cmd::LayerSetLineSpacingOffset:
        return intParam(layer->mLineSpacingOffset);
    case Cmd::LayerSetSpacing:
        return intParam(layer->mSpacing);
    case Cmd::LayerSetBaseOrder:
        return intParam(layer->mBaseOrder);
    case Cmd::LayerSetOffset: {
        std::vector<int> offset;
        if (!DataToIntVector(p[2], offset) || offset.size() != 2) {
            return Error(kMsgParamType);
        }
        layer->mLayerOffsetX = offset[0];
        layer->mLayerOffsetY = offset[1];
        return true;
    }
    case Cmd::LayerSetCharWidths:
        return SetCharValues(*layer, p[2], p[3], kAdvance);
    case Cmd::LayerSetCharOrders:
        return SetCharValues(*layer, p[2], p[3], kOrder);
    case Cmd::LayerSetImageMap:
        return SetImageMap(*layer, p[2], p[3]);
    case Cmd::LayerSetCharOffsets:
        return SetCharOffsets(*layer, p[2], p[3]);
    case Cmd::LayerSetKerningPairs:
        return SetKerningPairs(*layer, p[2], p[3]);
    default:
        return Error(kMsgUnknownCommand);
    }
}

bool FontData::SetImage(FontLayer& layer, const std::wstring& file) {
    // The image path is resolved against the descriptor's directory.
    const std::string resolved =
        ResolveRelativePathForLoad(WStringToString(file), GetDirectory(mPath, false));
    // Images are cached by resolved path, so layers naming the same file share one texture; a
    // failed load is not cached.
    auto cached = mImageCache.find(resolved);
    if (cached != mImageCache.end()) {
        layer.mImage = cached->second;
        return true;
    }
    // Font images need no alpha map for hit tests.
    mBuildAlphaMap = false;
    RefHandle<TTexture> image = GetTextureAuto(resolved, false);
    mBuildAlphaMap = true;
    if (image.IsEmpty()) {
        return Error(kMsgImageFailed);
    }
    mImageCache[resolved] = image;
    layer.mImage = image;
    return true;
}

// Writes the advance or the order of each listed character, creating its block when needed. A bad
// entry is skipped and makes the command fail after the others are written.
bool FontData::SetCharValues(FontLayer& layer, const DataElement* chars, const DataElement* values,
                             int which) {
    std::vector<std::wstring> names;
    std::vector<int> numbers;
    if (!DataToStringVector(chars, names) || !DataToIntVector(values, numbers)) {
        return Error(kMsgParamType);
    }
    if (names.size() != numbers.size()) {
        return Error(kMsgSizeMismatch);
    }
    bool ok = true;
    for (size_t i = 0; i < names.size(); ++i) {
        unsigned c = 0;
        if (!OneChar(names[i], c)) {
            ok = false;
            continue;
        }
        CharData& data = layer.EnsureCharData(c);
        (which == kAdvance ? data.mAdvance : data.mOrder) = numbers[i];
    }
    return ok || Error(kMsgParamType);
}

bool FontData::SetCharOffsets(FontLayer& layer, const DataElement* chars,
                              const DataElement* offsets) {
    std::vector<std::wstring> names;
    ListDataElement scratch;
    const ListDataElement* list = nullptr;
    if (!DataToStringVector(chars, names) || !(list = ListOf(offsets, scratch))) {
        return Error(kMsgParamType);
    }
    if (names.size() != list->mElements.size()) {
        return Error(kMsgSizeMismatch);
    }
    bool ok = true;
    std::vector<int> offset;
    // Each entry must be one character paired with an (x, y) list; bad entries are skipped but
    // fail the command at the end.
    for (size_t i = 0; i < names.size(); ++i) {
        unsigned c = 0;
        if (!OneChar(names[i], c) || !DataToIntVector(list->mElements[i], offset) ||
            offset.size() != 2) {
            ok = false;
            continue;
        }
        CharData& data = layer.EnsureCharData(c);
        data.mGlyphOffsetX = offset[0];
        data.mGlyphOffsetY = offset[1];
    }
    return ok || Error(kMsgParamType);
}

// The layer image must be set first so each rectangle can be checked against its size. On a 128x64
// image, (120, 0, 10, 16) fails because 120 + 10 > 128.
bool FontData::SetImageMap(FontLayer& layer, const DataElement* chars, const DataElement* rects) {
    std::vector<std::wstring> names;
    ListDataElement scratch;
    const ListDataElement* list = nullptr;
    if (!DataToStringVector(chars, names) || !(list = ListOf(rects, scratch))) {
        return Error(kMsgParamType);
    }
    if (names.size() != list->mElements.size()) {
        return Error(kMsgSizeMismatch);
    }
    if (layer.mImage.IsEmpty()) {
        return Error(kMsgNoImage);
    }
    const int imageWidth = static_cast<int>(layer.mImage->GetWidth());
    const int imageHeight = static_cast<int>(layer.mImage->GetHeight());
    bool ok = true;
    std::vector<int> r;
    for (size_t i = 0; i < names.size(); ++i) {
        unsigned c = 0;
        if (!OneChar(names[i], c) || !DataToIntVector(list->mElements[i], r) || r.size() != 4) {
            ok = false;
            continue;
        }
        if (r[0] < 0 || r[1] < 0 || r[0] + r[2] > imageWidth || r[1] + r[3] > imageHeight) {
            // An out-of-bounds rectangle stops the command at once, keeping the rectangles already
            // written.
            return Error(kMsgOutOfBounds);
        }
        layer.EnsureCharData(c).mImageRect = TRect{r[0], r[1], r[2], r[3]};
    }
    // Glyph height is recomputed over every character of the layer as the largest rectangle height
    // plus y offset, so height 16 with offset 3 gives 19. Offsets set after this command do not
    // change it until the image map is set again.
    int height = 0;
    for (const auto& block : layer.mCharData) {
        if (!block) {
            continue;
        }
        for (const CharData& data : *block) {
            height = std::max(height, data.mImageRect.h + data.mGlyphOffsetY);
        }
    }
    layer.mGlyphHeight = height;
    return ok || Error(kMsgParamType);
}

// Each entry names two characters, the first followed by the second, with an offset. Only the
// offset's low byte is kept, read as signed, so -2 stays -2 and 200 becomes -56.
bool FontData::SetKerningPairs(FontLayer& layer, const DataElement* pairs,
                               const DataElement* offsets) {
    std::vector<std::wstring> names;
    std::vector<int> numbers;
    if (!DataToStringVector(pairs, names) || !DataToIntVector(offsets, numbers)) {
        return Error(kMsgParamType);
    }
    if (names.size() != numbers.size()) {
        return Error(kMsgSizeMismatch);
    }
    bool ok = true;
    for (size_t i = 0; i < names.size(); ++i) {
        unsigned a = 0;
        unsigned b = 0;
        if (names[i].size() != 2 || !OneChar(names[i].substr(0, 1), a) ||
            !OneChar(names[i].substr(1), b)) {
            ok = false;
            continue;
        }
        // The pairs before this entry stay written and later ones are ignored; the command
        // succeeds even if earlier entries were bad.
        if (!layer.HasBlock(a >> 8)) {
            // A first character the layer does not hold ends the list, quietly.
            return true;
        }
        KerningTable& table = layer.EnsureCharData(a).EnsureKerningTable(b >> 8);
        table[b & 0xFF] = static_cast<int8_t>(static_cast<uint8_t>(numbers[i] & 0xFF));
    }
    return ok || Error(kMsgParamType);
}
