#pragma once

#include <tinyxml.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

// Thin readers over TinyXML shared by every loader. Value conventions:
// - an attribute that is absent or empty counts as missing and gives the default;
// - bool: exactly "1" or "true" is true, any other text false;
// - int/float: "a+b" (last '+') is a sum, "a-b" (last '-', not the first
//   character) a difference, anything else the C library's decimal conversion;
// - colour: "r.g.b.a" integers / 255, else hex AARRGGBB where alpha 0 means opaque;
// - lists: ';' between groups, ',' inside one; items trimmed of spaces, empty ones dropped.
// Every reader takes a null element as "missing".

// How deep elements may nest in a document. TinyXML's parser and the loaders
// recurse once per level, so a deeper document could exhaust the stack; the
// shipped data nests 4 deep.
constexpr int kMaxXmlDepth = 256;

// One parsed data file (logical path, read through TFile), freed when the
// holder goes; movable, and its elements stay where they are when it moves.
// A file holding a NUL byte or invalid UTF-8, nesting elements deeper than
// kMaxXmlDepth, or with no element at all, is refused like a file that does
// not parse: the failure is logged and Root() is null.
class TXmlFile final {
public:
    explicit TXmlFile(const std::string& path);
    ~TXmlFile();
    TXmlFile(TXmlFile&& other) noexcept;
    TXmlFile& operator=(TXmlFile&& other) noexcept;
    TXmlFile(const TXmlFile&) = delete;
    TXmlFile& operator=(const TXmlFile&) = delete;

    // The first element, or null when the file was refused.
    TiXmlElement* Root() const { return mRoot; }
    const std::string& Path() const { return mPath; }
    // Where the node stands, "file:row", for log lines about a bad element.
    std::string Place(const TiXmlNode* node) const;

private:
    std::unique_ptr<TiXmlDocument> mDocument;
    TiXmlElement* mRoot = nullptr;
    std::string mPath;
};

// "file:row" of a node of a document opened by TXmlFile, for readers that
// were handed only the element; "line row" for a document parsed from text,
// "" for a null node.
std::string XmlPlace(const TiXmlNode* node);

// The attribute's text when present (also when empty), else the default.
std::string GetStringAttribute(const TiXmlElement* element, const char* name,
                               const std::string& def = std::string());
void GetStringAttribute(std::string& out, const TiXmlElement* element, const char* name,
                        const std::string& def);
std::string GetAttribute(const TiXmlElement* element, const char* name,
                         const std::string& def = std::string());

// The alternate name is read when the main one is missing (absent or empty).
bool GetBoolAttribute(const TiXmlElement* element, const char* name, bool def,
                      const char* alternate = "");
int GetIntAttribute(const TiXmlElement* element, const char* name, int def,
                    const char* alternate = "");
int GetIntegerAttribute(const TiXmlElement* element, const char* name, int def,
                        const char* alternate = "");
float GetFloatAttribute(const TiXmlElement* element, const char* name, float def,
                        const char* alternate = "");

// The colour as r, g, b, a (0..1 for sensible texts); false, and rgba untouched,
// when the attribute is missing.
bool GetColorAttributeRgba(const TiXmlElement* element, const char* name, float rgba[4]);

// For any four-float colour record with members r, g, b, a (TColorF); the
// colour type lives in graphics, which this layer must not include.
template <typename ColorF>
ColorF GetColorAttribute(const TiXmlElement* element, const char* name, const ColorF& def) {
    float rgba[4];
    if (!GetColorAttributeRgba(element, name, rgba)) {
        return def;
    }
    ColorF color = def;
    color.r = rgba[0];
    color.g = rgba[1];
    color.b = rgba[2];
    color.a = rgba[3];
    return color;
}

template <typename ColorF>
void GetColorAttribute(ColorF& out, const TiXmlElement* element, const char* name,
                       const ColorF& def) {
    out = GetColorAttribute(element, name, def);
}

// Four decimal integers joined by the separator ("." for rectangles x.y.w.h).
// True only when all four were read; values read before a failure stay written.
bool GetFourIntsAttribute(const TiXmlElement* element, const char* name, int out[4],
                          const char* separator = ".");
bool GetFourIntsAttribute(const TiXmlElement* element, const char* name, int& a, int& b, int& c,
                          int& d, const char* separator = ".");

// Replaces the list by the items (an absent attribute gives an empty list).
void GetStringListAttribute(const TiXmlElement* element, const char* name, char delimiter,
                            std::vector<std::string>& out);
// These append. A group of one item gives a pair whose second value is 0.
void GetIntPairListAttribute(const TiXmlElement* element, const char* name,
                             std::vector<std::pair<int, int>>& out);
void GetFloatPairListAttribute(const TiXmlElement* element, const char* name,
                               std::vector<std::pair<float, float>>& out);
void GetFloatListAttribute(const TiXmlElement* element, const char* name, std::vector<float>& out);

// Appends every child element of that name, in document order.
void GetChildElements(const TiXmlElement* element, const char* childName,
                      std::vector<TiXmlElement*>& out);
// The text of the element's first child when that child is a text node, else "".
std::string GetElementText(const TiXmlElement* element);

// The numeric conventions above, for texts that do not come from an attribute.
int XmlTextToInt(const std::string& text);
float XmlTextToFloat(const std::string& text);
