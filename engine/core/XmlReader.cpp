#include "engine/core/XmlReader.h"

#include "engine/core/File.h"
#include "engine/core/Logger.h"
#include "engine/core/StringUtils.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

// No data file comes near this; a bigger one is damaged or not ours.
constexpr long kMaxXmlFileBytes = 64L * 1024 * 1024;

// The attribute's text, or null when it is absent or empty (missing).
const char* PresentText(const TiXmlElement* element, const char* name) {
    if (!element || !name || !*name) {
        return nullptr;
    }
    const char* text = element->Attribute(name);
    return (text && *text) ? text : nullptr;
}

const char* TextOrAlternate(const TiXmlElement* element, const char* name, const char* alternate) {
    const char* text = PresentText(element, name);
    if (!text && alternate && *alternate) {
        text = PresentText(element, alternate);
    }
    return text;
}

int ClampToInt(long long value) {
    if (value > INT_MAX) {
        return INT_MAX;
    }
    if (value < INT_MIN) {
        return INT_MIN;
    }
    return static_cast<int>(value);
}

// atoi without its undefined overflow: leading blanks, sign, digits; no digits give 0.
long long DecimalToInt(const std::string& text) {
    return std::strtoll(text.c_str(), nullptr, 10);
}

double DecimalToDouble(const std::string& text) {
    return std::strtod(text.c_str(), nullptr);
}

// Where a sum or difference splits the text: the last '+', else the last '-'
// that is not the first character. npos when the text is a single number.
size_t SplitPoint(const std::string& text) {
    size_t plus = text.rfind('+');
    if (plus != std::string::npos) {
        return plus;
    }
    size_t minus = text.rfind('-');
    if (minus != std::string::npos && minus != 0) {
        return minus;
    }
    return std::string::npos;
}

// One "%d" conversion as the C scanner does it; false when no digit follows.
bool ScanInt(const char*& cursor, int& value) {
    const char* p = cursor;
    while (std::isspace(static_cast<unsigned char>(*p))) {
        ++p;
    }
    const char* digits = p;
    if (*digits == '+' || *digits == '-') {
        ++digits;
    }
    if (!std::isdigit(static_cast<unsigned char>(*digits))) {
        return false;
    }
    char* end = nullptr;
    long long parsed = std::strtoll(p, &end, 10);
    value = ClampToInt(parsed);
    cursor = end;
    return true;
}

// Matches the separator the way a scan format would: a blank in it matches any
// run of white space, every other character itself.
bool MatchSeparator(const char*& cursor, const char* separator) {
    const char* p = cursor;
    for (const char* s = separator; *s; ++s) {
        if (std::isspace(static_cast<unsigned char>(*s))) {
            while (std::isspace(static_cast<unsigned char>(*p))) {
                ++p;
            }
        } else if (*p == *s) {
            ++p;
        } else {
            return false;
        }
    }
    cursor = p;
    return true;
}

int ScanFourInts(const char* text, int out[4], const char* separator) {
    const char* cursor = text;
    int count = 0;
    while (count < 4) {
        if (count > 0 && !MatchSeparator(cursor, separator)) {
            break;
        }
        if (!ScanInt(cursor, out[count])) {
            break;
        }
        ++count;
    }
    return count;
}

void ColorFromHex(const char* text, float rgba[4]) {
    // strtoull instead of "%x": any length is defined; only the low 32 bits count.
    // A text that is not hexadecimal gives 0, which is opaque black.
    auto value = static_cast<uint32_t>(std::strtoull(text, nullptr, 16));
    rgba[0] = static_cast<float>((value >> 16) & 0xFFu) / 255.0f;
    rgba[1] = static_cast<float>((value >> 8) & 0xFFu) / 255.0f;
    rgba[2] = static_cast<float>(value & 0xFFu) / 255.0f;
    uint32_t alpha = (value >> 24) & 0xFFu;
    rgba[3] = alpha == 0 ? 1.0f : static_cast<float>(alpha) / 255.0f;
}

// "a,b;c,d": a group with no items is skipped, a missing second value is zero.
template <typename T, typename Convert>
void ReadPairList(const TiXmlElement* element, const char* name, std::vector<std::pair<T, T>>& out,
                  Convert convert) {
    std::vector<std::string> groups;
    SplitString(GetStringAttribute(element, name).c_str(), ';', groups);
    std::vector<std::string> items;
    for (const std::string& group : groups) {
        if (SplitString(group.c_str(), ',', items) == 0) {
            continue;
        }
        T second = items.size() > 1 ? convert(items[1]) : T{};
        out.emplace_back(convert(items[0]), second);
    }
}

// TinyXML steps over a UTF-8 sequence by the length its lead byte announces
// without looking for the end of the text, so a cut sequence before the end
// or a NUL byte lets it read past its buffer. Only clean UTF-8 without NUL
// reaches it; anything else is a damaged file (refused, not repaired).
// Reads the whole file into text with line ends made LF, as TinyXML's own
// file reader does; returns the reason for refusing it, or "" (an empty text
// is left to TinyXML, which reports it in its own words).
std::string CleanXmlText(const std::string& path, std::string& text) {
    TFile file;
    if (!file.Open(path, false)) {
        // TinyXML's own text for this case.
        return "Failed to open file";
    }
    const long size = file.GetSize();
    if (size < 0) {
        return "Failed to read file";
    }
    if (size > kMaxXmlFileBytes) {
        return "File too large";
    }
    std::string bytes(static_cast<size_t>(size), '\0');
    if (size > 0 && file.Read(bytes.data(), bytes.size()) != 1) {
        return "Failed to read file";
    }
    if (bytes.find('\0') != std::string::npos) {
        return "NUL byte in the text";
    }
    if (!IsValidUtf8(bytes)) {
        return "Text is not valid UTF-8";
    }
    text.clear();
    text.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\r') {
            text += bytes[i];
        } else {
            text += '\n';
            if (i + 1 < bytes.size() && bytes[i + 1] == '\n') {
                ++i;
            }
        }
    }
    return std::string();
}

// The parse below follows TinyXML's own reading of a document closely enough
// to know how deep its elements nest before TinyXML, whose parser recurses
// once per level, sees it: tags end at a '>' outside a quoted value, end tags
// close a level, comments, CDATA sections and other markup hold no elements.
class TNestingScan {
public:
    explicit TNestingScan(const std::string& text) : mText(text) {}

    // "" when the elements nest at most limit deep, else the reason; row is
    // then the line (1-based) of the tag that went too deep.
    std::string Check(int limit, int& row) {
        int depth = 0;
        size_t pos = 0;
        while ((pos = mText.find('<', pos)) != std::string::npos) {
            const size_t tagStart = pos;
            if (At(pos, "</")) {
                depth = depth > 0 ? depth - 1 : 0;
                pos = After(pos, ">");
            } else if (AtNoCase(pos, "<?xml")) {
                pos = SkipDeclaration(pos + 5);
                if (pos == kUnreadable) {
                    row = RowOf(tagStart);
                    return "Unreadable XML declaration";
                }
            } else if (At(pos, "<!--")) {
                pos = After(pos + 4, "-->");
            } else if (At(pos, "<![CDATA[")) {
                pos = After(pos + 9, "]]>");
            } else if (pos + 1 < mText.size() && StartsName(mText[pos + 1])) {
                bool closed = false;
                pos = SkipTag(pos + 1, closed);
                if (pos != std::string::npos && depth + 1 > limit) {
                    row = RowOf(tagStart);
                    return "Elements nested deeper than " + std::to_string(limit);
                }
                depth += closed ? 0 : 1;
            } else {
                // "<!", "<?" and stray markup: up to the next '>'.
                pos = After(pos + 1, ">");
            }
        }
        return std::string();
    }

private:
    static constexpr size_t kUnreadable = std::string::npos - 1;

    static bool IsSpace(char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
    }
    // TinyXML takes every byte from 127 up as a letter.
    static bool StartsName(char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte >= 127 || std::isalpha(byte) || c == '_';
    }
    bool At(size_t pos, const char* literal) const {
        return mText.compare(pos, std::strlen(literal), literal) == 0;
    }
    bool AtNoCase(size_t pos, const char* literal) const {
        for (size_t i = 0; literal[i] != '\0'; ++i) {
            if (pos + i >= mText.size() ||
                std::tolower(static_cast<unsigned char>(mText[pos + i])) != literal[i]) {
                return false;
            }
        }
        return true;
    }
    // Just past the next occurrence of the literal, or npos (the text ends).
    size_t After(size_t pos, const char* literal) const {
        const size_t found = mText.find(literal, pos);
        return found == std::string::npos ? found : found + std::strlen(literal);
    }
    size_t SkipSpace(size_t pos) const {
        while (pos < mText.size() && IsSpace(mText[pos])) {
            ++pos;
        }
        return pos;
    }
    int RowOf(size_t pos) const {
        return 1 + static_cast<int>(std::count(mText.begin(),
                                               mText.begin() + static_cast<std::ptrdiff_t>(pos),
                                               '\n'));
    }

    // From just after the tag's '<': past its '>', outside quoted values;
    // closed tells an empty-element tag ("/>"). npos when the text ends.
    size_t SkipTag(size_t pos, bool& closed) const {
        char quote = 0;
        for (; pos < mText.size(); ++pos) {
            const char c = mText[pos];
            if (quote != 0) {
                quote = c == quote ? 0 : quote;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '>') {
                closed = mText[pos - 1] == '/';
                return pos + 1;
            }
        }
        return std::string::npos;
    }

    // TinyXML reads a declaration's "version", "encoding" and "standalone" as
    // attributes (a quoted value may hold a '>') and steps over anything else
    // word by word up to a '>'. Data files write plain ASCII there; anything
    // else is refused rather than guessed at (TinyXML's reading of white space
    // there depends on the encoding). From just after "<?xml": past the
    // declaration, npos when TinyXML stops reading the document there, or
    // kUnreadable.
    size_t SkipDeclaration(size_t pos) const {
        const size_t end = mText.size();
        while (pos < end) {
            if (static_cast<unsigned char>(mText[pos]) >= 127) {
                return kUnreadable;
            }
            if (mText[pos] == '>') {
                return pos + 1;
            }
            pos = SkipSpace(pos);
            if (AtNoCase(pos, "version") || AtNoCase(pos, "encoding") ||
                AtNoCase(pos, "standalone")) {
                pos = SkipDeclarationValue(pos);
                if (pos == std::string::npos || pos == kUnreadable) {
                    return pos;
                }
            } else {
                while (pos < end && mText[pos] != '>' && !IsSpace(mText[pos])) {
                    if (static_cast<unsigned char>(mText[pos]) >= 127) {
                        return kUnreadable;
                    }
                    ++pos;
                }
            }
        }
        return std::string::npos;
    }

    // One name="value" of a declaration: past it, or npos where TinyXML
    // reports an error (it reads nothing further), or kUnreadable.
    size_t SkipDeclarationValue(size_t pos) const {
        const size_t end = mText.size();
        for (; pos < end; ++pos) {
            const auto byte = static_cast<unsigned char>(mText[pos]);
            if (byte >= 127) {
                return kUnreadable;
            }
            if (!std::isalnum(byte) && byte != '_' && byte != '-' && byte != '.' && byte != ':') {
                break;
            }
        }
        pos = SkipSpace(pos);
        if (pos >= end || mText[pos] != '=') {
            return std::string::npos;
        }
        pos = SkipSpace(pos + 1);
        if (pos >= end) {
            return std::string::npos;
        }
        const char c = mText[pos];
        if (c == '"' || c == '\'') {
            const size_t close = mText.find(c, pos + 1);
            if (close == std::string::npos) {
                return close;
            }
            for (size_t i = pos + 1; i < close; ++i) {
                if (static_cast<unsigned char>(mText[i]) >= 127) {
                    return kUnreadable;
                }
            }
            return close + 1;
        }
        for (; pos < end && !IsSpace(mText[pos]) && mText[pos] != '/' && mText[pos] != '>';
             ++pos) {
            if (mText[pos] == '"' || mText[pos] == '\'') {
                return std::string::npos;
            }
            if (static_cast<unsigned char>(mText[pos]) >= 127) {
                return kUnreadable;
            }
        }
        return pos;
    }

    const std::string& mText;
};

} // namespace

int XmlTextToInt(const std::string& text) {
    size_t split = SplitPoint(text);
    if (split == std::string::npos) {
        return ClampToInt(DecimalToInt(text));
    }
    // Each side is first held to the int range, so the sum or difference of two
    // long texts cannot overflow.
    const long long left = ClampToInt(DecimalToInt(text.substr(0, split)));
    const long long right = ClampToInt(DecimalToInt(text.substr(split + 1)));
    return ClampToInt(text[split] == '+' ? left + right : left - right);
}

float XmlTextToFloat(const std::string& text) {
    size_t split = SplitPoint(text);
    if (split == std::string::npos) {
        return static_cast<float>(DecimalToDouble(text));
    }
    double left = DecimalToDouble(text.substr(0, split));
    double right = DecimalToDouble(text.substr(split + 1));
    return static_cast<float>(text[split] == '+' ? left + right : left - right);
}

TXmlFile::TXmlFile(const std::string& path) : mPath(path) {
    std::string text;
    std::string error = CleanXmlText(path, text);
    int row = 0;
    if (error.empty()) {
        error = TNestingScan(text).Check(kMaxXmlDepth, row);
    }
    if (error.empty()) {
        mDocument = std::make_unique<TiXmlDocument>();
        mDocument->Parse(text.c_str(), nullptr, TIXML_DEFAULT_ENCODING);
        // The document carries its file name, so that any element names its place.
        mDocument->SetValue(path);
        if (mDocument->Error()) {
            error = mDocument->ErrorDesc();
            row = mDocument->ErrorRow();
        } else if (!(mRoot = mDocument->FirstChildElement())) {
            // Only a declaration or a comment: nothing a loader can read.
            error = "No root element";
        }
    }
    if (mRoot) {
        return;
    }
    TLogger::Instance()->Log("File not found %s error=%s line = %d", path.c_str(), error.c_str(),
                             row);
    mDocument.reset();
    TLogger::Instance()->Log("File not found %s ", path.c_str());
}

TXmlFile::~TXmlFile() = default;

TXmlFile::TXmlFile(TXmlFile&& other) noexcept
    : mDocument(std::move(other.mDocument)), mRoot(std::exchange(other.mRoot, nullptr)),
      mPath(std::move(other.mPath)) {}

TXmlFile& TXmlFile::operator=(TXmlFile&& other) noexcept {
    if (this != &other) {
        mDocument = std::move(other.mDocument);
        mRoot = std::exchange(other.mRoot, nullptr);
        mPath = std::move(other.mPath);
    }
    return *this;
}

std::string TXmlFile::Place(const TiXmlNode* node) const {
    return XmlPlace(node);
}

std::string XmlPlace(const TiXmlNode* node) {
    if (!node) {
        return std::string();
    }
    const TiXmlDocument* document = node->GetDocument();
    const std::string row = std::to_string(node->Row());
    if (!document || document->ValueStr().empty()) {
        return "line " + row;
    }
    return document->ValueStr() + ":" + row;
}

std::string GetStringAttribute(const TiXmlElement* element, const char* name,
                               const std::string& def) {
    const char* text = (element && name) ? element->Attribute(name) : nullptr;
    return text ? std::string(text) : def;
}

void GetStringAttribute(std::string& out, const TiXmlElement* element, const char* name,
                        const std::string& def) {
    out = GetStringAttribute(element, name, def);
}

std::string GetAttribute(const TiXmlElement* element, const char* name, const std::string& def) {
    return GetStringAttribute(element, name, def);
}

bool GetBoolAttribute(const TiXmlElement* element, const char* name, bool def,
                      const char* alternate) {
    const char* text = TextOrAlternate(element, name, alternate);
    if (!text) {
        return def;
    }
    return std::strcmp(text, "1") == 0 || std::strcmp(text, "true") == 0;
}

int GetIntAttribute(const TiXmlElement* element, const char* name, int def, const char* alternate) {
    const char* text = TextOrAlternate(element, name, alternate);
    return text ? XmlTextToInt(text) : def;
}

int GetIntegerAttribute(const TiXmlElement* element, const char* name, int def,
                        const char* alternate) {
    return GetIntAttribute(element, name, def, alternate);
}

float GetFloatAttribute(const TiXmlElement* element, const char* name, float def,
                        const char* alternate) {
    const char* text = TextOrAlternate(element, name, alternate);
    return text ? XmlTextToFloat(text) : def;
}

bool GetColorAttributeRgba(const TiXmlElement* element, const char* name, float rgba[4]) {
    const char* text = PresentText(element, name);
    if (!text || !rgba) {
        return false;
    }
    int parts[4] = {0, 0, 0, 0};
    if (ScanFourInts(text, parts, ".") == 4) {
        // Each value taken as an unsigned 32-bit number, as the format always has; no clamping.
        for (int i = 0; i < 4; ++i) {
            rgba[i] = static_cast<float>(static_cast<uint32_t>(parts[i])) / 255.0f;
        }
    } else {
        ColorFromHex(text, rgba);
    }
    return true;
}

bool GetFourIntsAttribute(const TiXmlElement* element, const char* name, int out[4],
                          const char* separator) {
    const char* text = PresentText(element, name);
    if (!text || !out) {
        return false;
    }
    return ScanFourInts(text, out, separator ? separator : "") == 4;
}

bool GetFourIntsAttribute(const TiXmlElement* element, const char* name, int& a, int& b, int& c,
                          int& d, const char* separator) {
    int values[4] = {a, b, c, d};
    const char* text = PresentText(element, name);
    if (!text) {
        return false;
    }
    int count = ScanFourInts(text, values, separator ? separator : "");
    int* targets[4] = {&a, &b, &c, &d};
    for (int i = 0; i < count; ++i) {
        *targets[i] = values[i];
    }
    return count == 4;
}

void GetStringListAttribute(const TiXmlElement* element, const char* name, char delimiter,
                            std::vector<std::string>& out) {
    std::string text = GetStringAttribute(element, name, std::string());
    SplitString(text.c_str(), delimiter, out);
}

void GetIntPairListAttribute(const TiXmlElement* element, const char* name,
                             std::vector<std::pair<int, int>>& out) {
    ReadPairList(element, name, out,
                 [](const std::string& text) { return ClampToInt(DecimalToInt(text)); });
}

void GetFloatPairListAttribute(const TiXmlElement* element, const char* name,
                               std::vector<std::pair<float, float>>& out) {
    ReadPairList(element, name, out,
                 [](const std::string& text) { return static_cast<float>(DecimalToDouble(text)); });
}

void GetFloatListAttribute(const TiXmlElement* element, const char* name, std::vector<float>& out) {
    std::vector<std::string> items;
    SplitString(GetStringAttribute(element, name).c_str(), ';', items);
    for (const std::string& item : items) {
        out.push_back(static_cast<float>(DecimalToDouble(item)));
    }
}

void GetChildElements(const TiXmlElement* element, const char* childName,
                      std::vector<TiXmlElement*>& out) {
    if (!element || !childName) {
        return;
    }
    for (const TiXmlElement* child = element->FirstChildElement(childName); child;
         child = child->NextSiblingElement(childName)) {
        // The caller owns the document; the tree is not const to it.
        out.push_back(const_cast<TiXmlElement*>(child));
    }
}

std::string GetElementText(const TiXmlElement* element) {
    if (!element) {
        return std::string();
    }
    const TiXmlNode* first = element->FirstChild();
    if (!first || !first->ToText()) {
        return std::string();
    }
    return first->Value();
}
