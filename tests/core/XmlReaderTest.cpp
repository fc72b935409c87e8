/*
 * Checks the helpers that read typed values from TinyXML element attributes, and the holder that
 * loads, checks and keeps an XML document. Attribute readers take a possibly null element, a name,
 * a default and sometimes an alternate name; numbers split at operators, colours come from dotted
 * bytes or hex, and list readers either replace or append to the caller's container. TXmlFile
 * loads through the file layer and refuses invalid UTF-8, NUL bytes, rootless documents and
 * nesting deeper than kMaxXmlDepth before parsing. It logs two lines on each failure and can name
 * each element's file and row.
 */
#include "engine/core/XmlReader.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>

namespace {

// An element with one attribute "v" (or none when the text is null).
std::unique_ptr<TiXmlElement> ElementWith(const char* text) {
    // The attribute is left out when text is null, so tests can tell an absent attribute from one
    // that is present but empty.
    auto element = std::make_unique<TiXmlElement>("item");
    if (text) {
        element->SetAttribute("v", text);
    }
    return element;
}

struct Rgba {
    // Each channel starts at -1, so a channel the reader never writes fails the comparisons.
    float r = -1.0f;
    float g = -1.0f;
    float b = -1.0f;
    float a = -1.0f;
};

// Writes an XML file below a folder named "assets", which the file layer takes unchanged.
std::string WriteXml(const korvtest::TempDir& dir, const std::string& name,
                     const std::string& content) {
    return dir.Write("assets/" + name, content);
}

// Declaring UTF-8 makes character references above 255 come back as UTF-8 bytes.
const char* const kDecl = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

} // namespace

TEST(XmlReaderTest, BoolAcceptsOnlyExactOneAndTrue) {
    struct Case {
        const char* text;
        bool expected;
    };
    const Case cases[] = {
        {"true", true}, {"1", true},   {"True", false}, {"TRUE", false},  {"yes", false},
        {"2", false},   {" 1", false}, {"0", false},    {"false", false}, {"1 ", false},
    };
    for (const Case& c : cases) {
        auto element = ElementWith(c.text);
        // Passing the opposite of the expected result as the default means a pass cannot come from
        // the default: "True" with default true must still answer false.
        EXPECT_EQ(GetBoolAttribute(element.get(), "v", !c.expected), c.expected)
            << '"' << c.text << '"';
    }
}

TEST(XmlReaderTest, MissingValuesGiveTheDefault) {
    auto empty = ElementWith("");
    auto absent = ElementWith(nullptr);
    for (bool def : {true, false}) {
        EXPECT_EQ(GetBoolAttribute(empty.get(), "v", def), def);
        EXPECT_EQ(GetBoolAttribute(absent.get(), "v", def), def);
        EXPECT_EQ(GetBoolAttribute(nullptr, "v", def), def);
    }
    // Empty and absent both count as missing for the bool, int and float readers.
    EXPECT_EQ(GetIntAttribute(empty.get(), "v", 7), 7);
    EXPECT_EQ(GetIntAttribute(nullptr, "v", 7), 7);
    EXPECT_FLOAT_EQ(GetFloatAttribute(empty.get(), "v", 2.5f), 2.5f);
    EXPECT_FLOAT_EQ(GetFloatAttribute(nullptr, "v", 2.5f), 2.5f);

    // A string attribute that is present but empty is the empty string, not the default.
    EXPECT_EQ(GetStringAttribute(empty.get(), "v", "def"), "");
    EXPECT_EQ(GetStringAttribute(absent.get(), "v", "def"), "def");
    EXPECT_EQ(GetAttribute(nullptr, "v", "def"), "def");
    std::string out = "old";
    GetStringAttribute(out, absent.get(), "v", "def");
    EXPECT_EQ(out, "def");
}

TEST(XmlReaderTest, AlternateNameIsReadWhenTheMainOneIsMissing) {
    TiXmlElement element("sprite");
    element.SetAttribute("visible", "");
    element.SetAttribute("v", "0");
    element.SetAttribute("x", "10");
    element.SetAttribute("xx", "20");
    element.SetAttribute("s", "1.5");

    EXPECT_FALSE(GetBoolAttribute(&element, "visible", true, "v"));   // empty main, alternate "0"
    EXPECT_TRUE(GetBoolAttribute(&element, "visible", true));         // no alternate: the default
    EXPECT_TRUE(GetBoolAttribute(&element, "visible", true, "none")); // alternate absent too
    EXPECT_EQ(GetIntAttribute(&element, "x", 0, "xx"), 10);           // main present wins
    EXPECT_EQ(GetIntAttribute(&element, "posx", 0, "xx"), 20);
    // The alternate name "" names no attribute, so the default 3 is kept.
    EXPECT_EQ(GetIntegerAttribute(&element, "posx", 3, ""), 3);
    EXPECT_FLOAT_EQ(GetFloatAttribute(&element, "scale", 0.0f, "s"), 1.5f);
}

TEST(XmlReaderTest, IntegersSplitAtTheLastPlusOrInnerMinus) {
    struct Case {
        const char* text;
        int expected;
    };
    // The text splits at its last '+', or else at a '-' that is not its first character, and each
    // side converts from its leading number, skipping blanks and giving 0 if there is none: "2-+1"
    // splits at '+' into "2-" (2) and "1" for 3. Text with no number gives 0, not the default
    // 1234, and results beyond int saturate.
    const Case cases[] = {
        {"5", 5},
        {"-5", -5},
        {"10+2", 12},
        {"10-2", 8},
        {"+3", 3},
        {"3+", 3},
        {"-1-2", -3},
        {"abc", 0},
        {" 7", 7},
        {"1+2+3", 4},
        {"12abc", 12},
        {"-", 0},
        {"4-", 4},
        {"+-2", -2},
        {"2-+1", 3},
        {"99999999999", INT_MAX},
        {"-99999999999", INT_MIN},
        // Sides too long for 64 bits add without overflowing.
        {"99999999999999999999999+1312", INT_MAX},
        {"-99999999999999999999999-5", INT_MIN},
    };
    // "1+2+3" splits once, at the last '+': the left part "1+2" converts as 1.
    for (const Case& c : cases) {
        auto element = ElementWith(c.text);
        EXPECT_EQ(GetIntAttribute(element.get(), "v", 1234), c.expected) << '"' << c.text << '"';
    }
}

TEST(XmlReaderTest, FloatsFollowTheSameSplittingWithoutExponents) {
    struct Case {
        const char* text;
        float expected;
    };
    // "1e-5" splits at its inner '-' into "1e", read as 1, and "5", so 1 - 5 = -4; exponents are
    // never read.
    const Case cases[] = {
        {"0.25", 0.25f}, {"1.5-0.5", 1.0f}, {"1e-5", -4.0f}, {"-2.5", -2.5f},
        {"1+0.5", 1.5f}, {"x", 0.0f},       {".5", 0.5f},    {"-1.5-1", -2.5f},
    };
    for (const Case& c : cases) {
        auto element = ElementWith(c.text);
        EXPECT_FLOAT_EQ(GetFloatAttribute(element.get(), "v", 99.0f), c.expected)
            << '"' << c.text << '"';
    }
}

TEST(XmlReaderTest, ColoursFromDottedBytesOrHex) {
    struct Case {
        const char* text;
        Rgba expected;
    };
    const float k128 = 128.0f / 255.0f;
    // Four dotted parts are the bytes r.g.b.a over 255. Otherwise the text is a hex number, 0x
    // allowed, whose bytes run alpha, red, green, blue, so "80ff0000" gives alpha k128 and full
    // red. Shorter values such as "00ff00", or the 1 read from "1.2.3", come out with alpha 1.
    const Case cases[] = {
        {"255.0.0.255", {1, 0, 0, 1}},
        {"255.0.0.0", {1, 0, 0, 0}},
        {"ff0000", {1, 0, 0, 1}},
        {"80ff0000", {1, 0, 0, k128}},
        {"00ff00", {0, 1, 0, 1}},
        {"1.2.3", {0, 0, 1.0f / 255.0f, 1}}, // three parts: read as the hex number 1
        {"zz", {0, 0, 0, 1}},                // neither form: opaque black
        {"1ff0000ff", {0, 0, 1, 1}},         // more than 8 digits: the low 32 bits
        {"0x80000080", {0, 0, k128, k128}},
        {"0.128.255.128", {0, k128, 1, k128}},
    };
    const Rgba def{0.5f, 0.5f, 0.5f, 0.5f};
    for (const Case& c : cases) {
        auto element = ElementWith(c.text);
        Rgba got = GetColorAttribute(element.get(), "v", def);
        EXPECT_FLOAT_EQ(got.r, c.expected.r) << c.text;
        EXPECT_FLOAT_EQ(got.g, c.expected.g) << c.text;
        EXPECT_FLOAT_EQ(got.b, c.expected.b) << c.text;
        EXPECT_FLOAT_EQ(got.a, c.expected.a) << c.text;
    }

    // A null or empty attribute writes the default into every channel of the out value, replacing
    // its -1 starts.
    for (const char* missing : {static_cast<const char*>(nullptr), ""}) {
        auto element = ElementWith(missing);
        Rgba out;
        GetColorAttribute(out, element.get(), "v", def);
        EXPECT_FLOAT_EQ(out.r, 0.5f);
        EXPECT_FLOAT_EQ(out.a, 0.5f);
    }
}

TEST(XmlReaderTest, FourIntsKeepWhatWasReadBeforeAFailure) {
    struct Case {
        const char* text;
        const char* separator;
        bool ok;
        int expected[4];
    };
    // The scan reads an int and expects the separator straight after it, so values read before a
    // failure stay and the rest keep -9. A blank after a separator is skipped but one before it
    // stops the scan, and a fifth value is ignored once four are read.
    const Case cases[] = {
        {"1.2.3.4", ".", true, {1, 2, 3, 4}},
        {"1.2.3", ".", false, {1, 2, 3, -9}},
        {"-1.20.3.4", ".", true, {-1, 20, 3, 4}},
        {"10, 20,30 ,40",
         ",",
         false,
         {10, 20, 30, -9}}, // a blank before the separator stops the scan
        {"10, 20,30, 40", ",", true, {10, 20, 30, 40}},
        {"a.b.c.d", ".", false, {-9, -9, -9, -9}},
        {"1,2,3,4", ".", false, {1, -9, -9, -9}},
        {"1.2.3.4.5", ".", true, {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        auto element = ElementWith(c.text);
        int values[4] = {-9, -9, -9, -9};
        EXPECT_EQ(GetFourIntsAttribute(element.get(), "v", values, c.separator), c.ok) << c.text;
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(values[i], c.expected[i]) << c.text << " value " << i;
        }
    }

    auto absent = ElementWith(nullptr);
    int x = 5, y = 6, w = 7, h = 8;
    // An absent attribute writes none of the four, so the sum 5 + 6 + 7 + 8 = 26 survives.
    EXPECT_FALSE(GetFourIntsAttribute(absent.get(), "v", x, y, w, h));
    EXPECT_EQ(x + y + w + h, 26);
    auto partial = ElementWith("1.2");
    // "1.2" sets x and y with the default separator and fails before w, which keeps 7.
    EXPECT_FALSE(GetFourIntsAttribute(partial.get(), "v", x, y, w, h));
    EXPECT_EQ(x, 1);
    EXPECT_EQ(y, 2);
    EXPECT_EQ(w, 7);
}

TEST(XmlReaderTest, StringListIsReplacedByTrimmedItems) {
    std::vector<std::string> list = {"stale"};
    auto element = ElementWith("a, b,,c");
    // Items are trimmed and empty ones dropped, and the list is replaced, so "stale" goes.
    GetStringListAttribute(element.get(), "v", ',', list);
    EXPECT_EQ(list, (std::vector<std::string>{"a", "b", "c"}));

    for (const char* missing : {static_cast<const char*>(nullptr), ""}) {
        auto empty = ElementWith(missing);
        list = {"stale"};
        GetStringListAttribute(empty.get(), "v", ',', list);
        EXPECT_TRUE(list.empty());
    }
}

TEST(XmlReaderTest, PairAndFloatListsAppend) {
    struct Case {
        const char* text;
        std::vector<std::pair<int, int>> expected;
    };
    // Groups split at ';' and items at ','; blanks are trimmed, empty groups skipped, a single
    // item pairs with 0 and a third item is dropped.
    const Case cases[] = {
        {"1,2;3,4", {{1, 2}, {3, 4}}},
        {"1,2;;3,4", {{1, 2}, {3, 4}}},
        {" 1 , 2 ; 3,4 ;", {{1, 2}, {3, 4}}},
        {"5;6,7", {{5, 0}, {6, 7}}}, // a group of one item: second value 0
        {"1,2,9", {{1, 2}}},
        {"", {}},
    };
    for (const Case& c : cases) {
        auto element = ElementWith(c.text);
        // The {-1, -1} start must survive, which shows these readers append rather than replace.
        std::vector<std::pair<int, int>> pairs = {{-1, -1}};
        GetIntPairListAttribute(element.get(), "v", pairs);
        std::vector<std::pair<int, int>> expected = {{-1, -1}};
        expected.insert(expected.end(), c.expected.begin(), c.expected.end());
        EXPECT_EQ(pairs, expected) << c.text;
    }

    auto floats = ElementWith("0.5,1.5;2;;-3,4.25");
    std::vector<std::pair<float, float>> floatPairs = {{9.0f, 9.0f}};
    GetFloatPairListAttribute(floats.get(), "v", floatPairs);
    EXPECT_EQ(floatPairs, (std::vector<std::pair<float, float>>{
                              {9.0f, 9.0f}, {0.5f, 1.5f}, {2.0f, 0.0f}, {-3.0f, 4.25f}}));

    // Plain float lists split at ';' as well and skip the empty item.
    auto list = ElementWith("1.5; 2;;-3");
    std::vector<float> values = {7.0f};
    GetFloatListAttribute(list.get(), "v", values);
    EXPECT_EQ(values, (std::vector<float>{7.0f, 1.5f, 2.0f, -3.0f}));
    // A null element appends nothing.
    GetFloatListAttribute(nullptr, "v", values);
    EXPECT_EQ(values.size(), 4u);
}

TEST(XmlReaderTest, ChildElementsAndElementText) {
    TiXmlDocument doc;
    doc.Parse("<root><a>first</a><b><c/>tail</b><a/><a>third</a>text</root>");
    const TiXmlElement* root = doc.RootElement();
    ASSERT_NE(root, nullptr);

    std::vector<TiXmlElement*> children = {nullptr};
    // Matching children are appended in document order after the existing null entry, the empty
    // <a/> included.
    GetChildElements(root, "a", children);
    ASSERT_EQ(children.size(), 4u);
    EXPECT_EQ(GetElementText(children[1]), "first");
    // <a/> has no child, so its text is "".
    EXPECT_EQ(GetElementText(children[2]), "");
    EXPECT_EQ(GetElementText(children[3]), "third");

    GetChildElements(nullptr, "a", children);
    GetChildElements(root, "missing", children);
    EXPECT_EQ(children.size(), 4u);

    // The first child of <b> is an element, so <b> has no text even though text follows.
    EXPECT_EQ(GetElementText(root->FirstChildElement("b")), "");
    EXPECT_EQ(GetElementText(root), "");
    EXPECT_EQ(GetElementText(nullptr), "");
}

TEST(XmlReaderTest, LoadsThroughTheFileLayer) {
    korvtest::TempDir dir;
    std::string path =
        WriteXml(dir, "ok.xml",
                 std::string(kDecl) + "<!-- note -->\n<config name=\"x\">"
                                      "<t>&#1046;&#x2603;</t><u>\xc3\xa9</u></config>\n");
    // TXmlFile loads in its constructor, and Root stays null on failure; Path answers the path it
    // was given.
    TXmlFile file(path);
    TiXmlElement* root = file.Root();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(file.Path(), path);
    EXPECT_STREQ(root->Value(), "config");
    EXPECT_EQ(GetStringAttribute(root, "name"), "x");
    // Character references above 255 arrive as UTF-8 because the file declares it.
    EXPECT_EQ(GetElementText(root->FirstChildElement("t")), "\xd0\x96\xe2\x98\x83");
    EXPECT_EQ(GetElementText(root->FirstChildElement("u")), "\xc3\xa9");

    // A holder given another file drops its document for the new one.
    std::string second = WriteXml(dir, "second.xml", std::string(kDecl) + "<other/>");
    file = TXmlFile(second);
    root = file.Root();
    ASSERT_NE(root, nullptr);
    EXPECT_STREQ(root->Value(), "other");

    // The per-user folder works as well.
    korvtest::WriteFile(korvtest::TestUserFolder() + "/xmlreader-user.xml", "<u a=\"3\"/>");
    // The "user:" prefix reads from the per-user folder that TestUserFolder names.
    TXmlFile user("user:xmlreader-user.xml");
    ASSERT_NE(user.Root(), nullptr);
    EXPECT_EQ(GetIntAttribute(user.Root(), "a", 0), 3);
}

TEST(XmlReaderTest, FailedLoadsLogTwoLinesAndGiveNull) {
    korvtest::TempDir dir;
    struct Case {
        std::string path;
        std::string firstLine;
    };
    const std::string missing = dir.Path() + "/assets/missing.xml";
    const std::string broken = WriteXml(dir, "broken.xml", std::string(kDecl) + "<a>\n<b>\n</a>\n");
    const std::string empty = WriteXml(dir, "empty.xml", "");
    const std::string folder = dir.Path() + "/assets/";
    // Line ends count the same in any convention.
    const std::string brokenCrLf =
        WriteXml(dir, "brokencrlf.xml", std::string(kDecl) + "<a>\r\n<b>\r\n</a>\r\n");
    const std::string brokenCr =
        WriteXml(dir, "brokencr.xml", std::string(kDecl) + "<a>\r<b>\r</a>\r");
    // Damaged text is refused before the parser sees it: TinyXML steps over a
    // cut UTF-8 sequence past the end of its buffer (a fuzzer found this one:
    // a file ending inside an attribute name with a two-byte lead).
    const std::string cutSequence = WriteXml(dir, "cut.xml", "<fonts>\n    <font id=\"defa\xd9");
    const std::string nul =
        WriteXml(dir, "nul.xml", std::string("<a>\xef\xef\xef", 7) + '\0' + "<bcd");
    const std::string overlong = WriteXml(dir, "overlong.xml", "<a t=\"\xc0\xaf\"/>");
    const std::string surrogate = WriteXml(dir, "surrogate.xml", "<a t=\"\xed\xa0\x80\"/>");
    const std::string latin1 = WriteXml(dir, "latin1.xml", "<a t=\"caf\xe9\"/>");
    // Parsed, but nothing a loader can read: the document must not stay behind.
    const std::string declaration = WriteXml(dir, "decl.xml", kDecl);
    const std::string comment = WriteXml(dir, "comment.xml", "<!-- only a note -->");
    const std::string lone = WriteXml(dir, "lone.xml", "<");
    const std::string invalidUtf8 = " error=Text is not valid UTF-8 line = 0";
    const std::string noRoot = " error=No root element line = 0";
    const Case cases[] = {
        {missing, "File not found " + missing + " error=Failed to open file line = 0"},
        {broken, "File not found " + broken + " error=Error reading end tag. line = 4"},
        {brokenCrLf, "File not found " + brokenCrLf + " error=Error reading end tag. line = 4"},
        {brokenCr, "File not found " + brokenCr + " error=Error reading end tag. line = 4"},
        {empty, "File not found " + empty + " error=Error document empty. line = 0"},
        {folder, "File not found " + folder + " error=Failed to open file line = 0"},
        {cutSequence, "File not found " + cutSequence + invalidUtf8},
        {nul, "File not found " + nul + " error=NUL byte in the text line = 0"},
        {overlong, "File not found " + overlong + invalidUtf8},
        {surrogate, "File not found " + surrogate + invalidUtf8},
        {latin1, "File not found " + latin1 + invalidUtf8},
        {declaration, "File not found " + declaration + noRoot},
        {comment, "File not found " + comment + noRoot},
        {lone, "File not found " + lone + noRoot},
    };
    for (const Case& c : cases) {
        // The capture is made per case so each file's log is compared on its own.
        korvtest::LogCapture log;
        TXmlFile file(c.path);
        EXPECT_EQ(file.Root(), nullptr) << c.path;
        EXPECT_EQ(log.Lines(),
                  (std::vector<std::string>{c.firstLine, "File not found " + c.path + " "}));
    }
}

// Elements nested n deep, each start tag written as given, the innermost
// holding the given content.
std::string Nested(int n, const std::string& start, const std::string& end = "</a>",
                   const std::string& inner = "") {
    // With the default end tag, Nested(2, "<a>") gives "<a><a></a></a>".
    std::string text;
    for (int i = 0; i < n; ++i) {
        text += start;
    }
    text += inner;
    for (int i = 0; i < n; ++i) {
        text += end;
    }
    return text;
}

// How deep the elements below the node nest.
int DepthBelow(const TiXmlNode* node) {
    // Counts element levels only; from the document node the root is the first level, so a lone
    // <a/> gives 1.
    int depth = 0;
    for (const TiXmlElement* child = node->FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement()) {
        depth = std::max(depth, 1 + DepthBelow(child));
    }
    return depth;
}

TEST(XmlReaderTest, DocumentsNestedTooDeepAreRefusedBeforeTheParserRecurses) {
    korvtest::TempDir dir;
    const std::string limit = std::to_string(kMaxXmlDepth);
    // At the limit the whole tree loads, whatever else the levels hold.
    const struct {
        const char* name;
        std::string text;
    } accepted[] = {
        {"plain", Nested(kMaxXmlDepth, "<a>")},
        {"siblings do not nest",
         Nested(kMaxXmlDepth - 1, "<b/><c></c><a x=\"1\">", "</a>", "<b/><c></c>")},
        {"markup that holds no element",
         std::string(kDecl) + "<!DOCTYPE a>" +
             Nested(kMaxXmlDepth, "<!-- <a><a> --><a><![CDATA[<a><a>]]><?pi <a>?>")},
        {"end tags with blanks", Nested(kMaxXmlDepth, "<a>", "</a >")},
    };
    // In the siblings case kMaxXmlDepth - 1 levels each open <a> beside <b/> and <c></c>, and the
    // inner <b/><c></c> adds the last level. Comments, CDATA and processing instructions holding
    // "<a>" add none, and "</a >" still closes.
    for (const auto& c : accepted) {
        SCOPED_TRACE(c.name);
        TXmlFile file(WriteXml(dir, "ok.xml", c.text));
        ASSERT_NE(file.Root(), nullptr);
        EXPECT_EQ(DepthBelow(file.Root()->GetDocument()), kMaxXmlDepth);
    }
    // One level more is refused with the line of the tag that went too deep;
    // so is the deep room that exhausted the stack, also where a naive count
    // of tags would be misled by quoted values or a declaration.
    const std::string tooDeep = "File not found %s error=Elements nested deeper than " + limit;
    const struct {
        const char* name;
        std::string text;
        std::string error;
    } refused[] = {
        {"one level more", Nested(kMaxXmlDepth + 1, "<a>"), tooDeep + " line = 1"},
        {"an empty element one level more",
         Nested(kMaxXmlDepth, "<a>", "</a>", "<b/>"),
         tooDeep + " line = 1"},
        {"on its own line", "<r>\n" + Nested(kMaxXmlDepth, "<a>\n"),
         tooDeep + " line = " + std::to_string(kMaxXmlDepth + 1)},
        {"the deep room", "<room><Objects>" + Nested(20000, "<object>", "</object>"),
         tooDeep + " line = 1"},
        {"closing marks inside quoted values",
         Nested(kMaxXmlDepth + 1, "<a x=\"/>\" y='</a>'>"), tooDeep + " line = 1"},
        {"a quoted '>' in the declaration hides nothing",
         "<?xml version=\"> <a b='\"?>" + Nested(kMaxXmlDepth + 1, "<a>") + "'>",
         tooDeep + " line = 1"},
        {"a declaration inside an element",
         "<r>" + Nested(kMaxXmlDepth, "<?xml version=\"</a></a>\"?><a>"),
         tooDeep + " line = 1"},
        {"a declaration in another encoding", "<?xml version=\"1.0\" x=\"caf\xc3\xa9\"?><a/>",
         "File not found %s error=Unreadable XML declaration line = 1"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        const std::string path = WriteXml(dir, "deep.xml", c.text);
        korvtest::LogCapture log;
        TXmlFile file(path);
        EXPECT_EQ(file.Root(), nullptr);
        std::string first = c.error;
        // The %s in each expected error is replaced with the path the case was written to.
        first.replace(first.find("%s"), 2, path);
        EXPECT_EQ(log.Lines(), (std::vector<std::string>{first, "File not found " + path + " "}));
    }
}

TEST(XmlReaderTest, FilesAreHeldApartAndNameTheirElementsPlaces) {
    korvtest::TempDir dir;
    std::string first =
        WriteXml(dir, "first.xml", std::string(kDecl) + "<first v=\"1\">\n\n  <bad/>\n</first>");
    std::string second = WriteXml(dir, "second.xml", std::string(kDecl) + "<second v=\"2\"/>");

    // Two files open at once: neither takes the other's elements.
    TXmlFile one(first);
    TXmlFile two(second);
    ASSERT_NE(one.Root(), nullptr);
    ASSERT_NE(two.Root(), nullptr);
    EXPECT_STREQ(one.Root()->Value(), "first");
    EXPECT_EQ(GetIntAttribute(two.Root(), "v", 0), 2);

    // A bad element is named by file and row, also through the element alone.
    const TiXmlElement* bad = one.Root()->FirstChildElement("bad");
    ASSERT_NE(bad, nullptr);
    EXPECT_EQ(one.Place(bad), first + ":4");
    EXPECT_EQ(XmlPlace(bad), first + ":4");
    // The root of second.xml follows the declaration, so it is on row 2.
    EXPECT_EQ(XmlPlace(two.Root()), second + ":2");

    // Moving a file keeps its elements where they are; the old holder is empty.
    std::vector<TXmlFile> kept;
    // After the move the element pointer is unchanged and XmlPlace still finds its file, so places
    // do not depend on which TXmlFile holds the document.
    kept.push_back(std::move(one));
    EXPECT_EQ(one.Root(), nullptr);
    EXPECT_EQ(kept.front().Root()->FirstChildElement("bad"), bad);
    EXPECT_EQ(XmlPlace(bad), first + ":4");

    // A missing file logs its two lines and names no place.
    korvtest::LogCapture log;
    TXmlFile none(dir.Path() + "/assets/none.xml");
    EXPECT_EQ(none.Root(), nullptr);
    EXPECT_EQ(log.Lines().size(), 2u);

    // A document parsed from text has no file name: only its line.
    TiXmlDocument text;
    text.Parse("<a>\n<b/></a>");
    // Without a file name the place is "line" and the row; a null element gives "".
    EXPECT_EQ(XmlPlace(text.FirstChildElement()->FirstChildElement("b")), "line 2");
    EXPECT_EQ(XmlPlace(nullptr), "");
}
