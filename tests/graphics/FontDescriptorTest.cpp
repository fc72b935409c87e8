/*
 * Exercises DescParserW, the parser of text font descriptors, through a subclass that logs each
 * command it receives. LoadDescriptorText cuts the text into commands, builds each as a
 * ListDataElement of words and nested lists, and hands it to HandleCommand. A false return stops
 * the load, and GetError and GetCommandLine then say what failed and on which line. Define
 * commands store values that later words look up in any case. LoadDescriptor adds reading from
 * files as plain bytes or as UTF-16 in either byte order.
 */
#include "engine/graphics/FontDescriptor.h"

#include "engine/core/StringUtils.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records every command as its text form; a few command words exercise the
// conversions: Str (DataToString), Vec (DataToStringVector), Fail.
class RecordingParser final : public DescParserW {
public:
    // The first element is always taken as the command word. Only DEFINE is matched in any case
    // and handed to the base HandleDefine; the other words match case-sensitively, and unknown
    // ones log the whole list as text, e.g. "(A, b, c)".
    bool HandleCommand(ListDataElement& params) override {
        const std::wstring word = static_cast<SingleDataElementW*>(params.mElements[0])->mString;
        if (ToUpperW(word) == L"DEFINE") {
            return HandleDefine(params);
        }
        if (word == L"Fail") {
            // Error sets the message and returns false, which is what makes the load stop here.
            return Error(L"failed");
        }
        if (word == L"Str") {
            std::wstring text;
            // Returning false with no message of our own lets a test see whether the conversion
            // itself set an error: unknown names do, lists do not.
            if (!DataToString(params.mElements.at(1), text)) {
                return false;
            }
            mLog.push_back(L"Str=" + text);
            return true;
        }
        if (word == L"Vec") {
            std::vector<std::wstring> items;
            if (!DataToStringVector(params.mElements.at(1), items)) {
                return false;
            }
            std::wstring joined = L"Vec=";
            for (size_t i = 0; i < items.size(); ++i) {
                // Items are joined with "|", so "Vec (1 -2 +3 \"q\")" logs "Vec=1|-2|+3|q" with
                // the quotes removed.
                joined += (i ? L"|" : L"") + items[i];
            }
            mLog.push_back(joined);
            return true;
        }
        mLog.push_back(DataElementToString(&params));
        return true;
    }

    // One entry per command that succeeded, in the order the commands ran.
    std::vector<std::wstring> mLog;
};

// One input text and the log it must produce.
struct TextCase {
    const char* name;
    std::wstring text;
    std::vector<std::wstring> expected;
};

// In the less obvious cases, a backslash outside quotes makes the next character ordinary, so
// "a\,b" stays one word. Inside quotes, blanks that start a continuation line are still dropped.
// An escaped quote does not close the text, and after unquoting neither the backslash nor that
// quote remains.
TEST(FontDescriptorTest, CutsTextIntoCommandsAndParameters) {
    const std::vector<TextCase> cases = {
        {"plain command", L"A b c;", {L"(A, b, c)"}},
        {"commas and blanks separate alike", L"A b,c , d;", {L"(A, b, c, d)"}},
        {"remark after a semicolon", L"A 1; # remark ; B\nC 2;", {L"(A, 1)", L"(C, 2)"}},
        {"comment line and mid-line hash", L"# comment A;\n  A x#y;", {L"(A, x#y)"}},
        {"command over several lines", L"A 1\n  2,3\n(4 5);", {L"(A, 1, 2, 3, (4, 5))"}},
        {"last command without semicolon", L"A 1;B 2", {L"(A, 1)", L"(B, 2)"}},
        {"blank commands do nothing", L"A;  ; ;B;", {L"(A)", L"(B)"}},
        {"carriage returns dropped", L"A 1;\r\nB 2;\r\n", {L"(A, 1)", L"(B, 2)"}},
        {"lists side by side", L"A (x y)(z);", {L"(A, (x, y), (z))"}},
        {"nested lists", L"A ((1 2) (3)) 4;", {L"(A, ((1, 2), (3)), 4)"}},
        {"quotes keep separators", L"A \";\" 'b;c' \"x y\";", {L"(A, \";\", 'b;c', \"x y\")"}},
        {"quote of the other kind is ordinary", L"A \"it's\" '\"';", {L"(A, \"it's\", '\"')"}},
        {"quoted text loses blanks after a line break", L"A \"x\n   y\";", {L"(A, \"x\ny\")"}},
        {"backslash outside quotes escapes", L"A a\\,b;", {L"(A, a,b)"}},
        {"unquoting a doubled quote", L"Str 'it''s';", {L"Str=it's"}},
        {"double-quoted text", L"Str \"hello world\";", {L"Str=hello world"}},
        {"escaped quote stays open, then vanishes", L"Str \"a\\\"b\";", {L"Str=ab"}},
        {"doubled backslash inside quotes", L"Str \"a\\\\b\";", {L"Str=a\\b"}},
        {"numbers and signs are immediate", L"Vec (1 -2 +3 \"q\");", {L"Vec=1|-2|+3|q"}},
    };
    for (const TextCase& c : cases) {
        // A fresh parser per case keeps defines and the log from leaking between cases.
        RecordingParser parser;
        EXPECT_TRUE(parser.LoadDescriptorText(c.text))
            << c.name << ": " << WStringToUtf8(parser.GetError());
        EXPECT_EQ(parser.mLog, c.expected) << c.name;
    }
}

// A descriptor text and the exact error message GetError must return after it fails.
struct ErrorCase {
    std::wstring text;
    std::wstring message;
};

// A define name must be a plain word: a leading digit, sign or quote, or a list, is rejected by
// type. A name alone is rejected by count. A hundred nested brackets already passes the depth
// limit.
TEST(FontDescriptorTest, ReportsEachSyntaxErrorWithItsMessage) {
    const std::vector<ErrorCase> cases = {
        {L"A );", L"Unexpected List End"},
        {L"A b(c);", L"Unexpected List Start"},
        {L"A 'x;", L"Unterminated Single Quotes"},
        {L"A \"x;", L"Unterminated Double Quotes"},
        {L"A (x;", L"Unterminated List"},
        {L"A ((x);", L"Unterminated List"},
        {L"(x) y;", L"Missing Command"},
        {L"Vec (\"a\" Missing);", L"Unable to Dereference \"Missing\""},
        {L"Vec Missing;", L"Unable to Dereference \"Missing\""},
        {L"Define X (1 (2 Nope));", L"Unable to Dereference \"Nope\""},
        {L"Define 5x 1;", L"Invalid Paramater Type"},
        {L"Define -x 1;", L"Invalid Paramater Type"},
        {L"Define 'x' 1;", L"Invalid Paramater Type"},
        {L"Define (x) 1;", L"Invalid Paramater Type"},
        {L"Define x;", L"Invalid Number of Parameters"},
        {L"A " + std::wstring(100, L'(') + std::wstring(100, L')') + L";", L"List Nested Too Deep"},
    };
    for (const ErrorCase& c : cases) {
        RecordingParser parser;
        EXPECT_FALSE(parser.LoadDescriptorText(c.text)) << WStringToUtf8(c.text);
        EXPECT_EQ(parser.GetError(), c.message) << WStringToUtf8(c.text);
    }
}

TEST(FontDescriptorTest, RunawayNestingFailsWithoutExhaustingTheStack) {
    RecordingParser parser;
    // Two hundred thousand opening brackets with none closed still fail with the depth message,
    // not by running out of stack.
    EXPECT_FALSE(parser.LoadDescriptorText(L"A " + std::wstring(200000, L'(') + L";"));
    EXPECT_EQ(parser.GetError(), L"List Nested Too Deep");
}

TEST(FontDescriptorTest, FailingCommandStopsTheLoadAndKeepsEarlierEffects) {
    RecordingParser parser;
    EXPECT_FALSE(parser.LoadDescriptorText(L"A;\nDefine K (1);\n\nFail;\nB;\nDefine L (2);"));
    EXPECT_EQ(parser.mLog, std::vector<std::wstring>{L"(A)"});
    EXPECT_NE(parser.GetDefine(L"K"), nullptr);
    EXPECT_EQ(parser.GetDefine(L"L"), nullptr);
    EXPECT_EQ(parser.GetError(), L"failed");
    EXPECT_EQ(parser.GetCommandLine(), 4);
}

TEST(FontDescriptorTest, DefinesMatchInAnyCaseAndStoreDereferencedValues) {
    RecordingParser parser;
    // Define stores the value at the moment it runs, so Copy keeps (1 "b") after pair is redefined
    // as (9). A quoted define unquotes fully for Str, but inside a Vec list the name q yields its
    // stored text with the quotes still on, while an item written in place, like "b", is unquoted.
    ASSERT_TRUE(parser.LoadDescriptorText(L"define Pair (1 \"b\");\n"
                                          L"Vec PAIR;\n"
                                          L"Define Copy pair;\n"
                                          L"Define pair (9);\n"
                                          L"Vec copy;\n"
                                          L"Define Q \"x y\";\n"
                                          L"Str q;\n"
                                          L"Vec (q 2);\n"
                                          L"Define Plain word;\n"
                                          L"Str plain;\n"));
    EXPECT_EQ(parser.mLog, (std::vector<std::wstring>{L"Vec=1|b", L"Vec=1|b", L"Str=x y",
                                                      L"Vec=\"x y\"|2", L"Str=word"}));
    // The lookup ignores case and returns the latest definition.
    EXPECT_EQ(DescParserW::DataElementToString(parser.GetDefine(L"pAiR")), L"(9)");
}

// Each text fails in a conversion that sets no message, so GetError stays empty.
TEST(FontDescriptorTest, ConversionsThatFailWithoutMessage) {
    const std::vector<std::wstring> texts = {
        L"Define S 1; Vec S;", // a single-valued define is no list
        L"Vec ((1));",         // nested lists are not strings
        L"Str (a);",           // a list is no string
        L"Define L (1); Str L;",
    };
    for (const std::wstring& text : texts) {
        RecordingParser parser;
        EXPECT_FALSE(parser.LoadDescriptorText(text)) << WStringToUtf8(text);
        EXPECT_EQ(parser.GetError(), L"") << WStringToUtf8(text);
    }
}

// Items are checked in order, and an unknown name anywhere, even inside an inner list, is reported
// by name. A list or a define that holds a list fails with no message. In every case nothing is
// logged, so a failing vector has no partial effect.
TEST(FontDescriptorTest, VectorItemsFailInOrderWhateverTheirKind) {
    const struct {
        const char* name;
        std::wstring text;
        std::wstring error;
    } cases[] = {
        {"unknown name", L"Vec (1 Missing (2));", L"Unable to Dereference \"Missing\""},
        {"list before unknown name", L"Vec ((1) Missing);", L"Unable to Dereference \"Missing\""},
        {"unknown inside an inner list", L"Vec (1 (Gone));", L"Unable to Dereference \"Gone\""},
        {"define holding a list", L"Define L (1); Vec (0 L);", L""},
        {"list alone", L"Vec (0 (1));", L""},
    };
    for (const auto& c : cases) {
        RecordingParser parser;
        EXPECT_FALSE(parser.LoadDescriptorText(c.text)) << c.name;
        EXPECT_EQ(parser.GetError(), c.error) << c.name;
        EXPECT_TRUE(parser.mLog.empty()) << c.name;
    }
}

TEST(FontDescriptorTest, RedefinitionThatFailsLeavesTheNameUndefined) {
    RecordingParser parser;
    // The failed second Define removes the earlier value of X instead of keeping it.
    EXPECT_FALSE(parser.LoadDescriptorText(L"Define X (1); Define X (Missing);"));
    EXPECT_EQ(parser.GetDefine(L"X"), nullptr);
}

TEST(FontDescriptorTest, UnquoteAndIsImmediate) {
    const std::vector<std::pair<std::wstring, std::wstring>> unquote = {
        {L"'it''s'", L"it's"},    {L"\"q\"", L"q"}, {L"plain", L"plain"}, {L"''", L""},
        {L"\"a\"\"b\"", L"a\"b"}, {L"'x", L"x"},    {L"'a\"b'", L"a\"b"},
    };
    // Unquote strips the outer quote pair and turns a doubled quote of that kind into one. A lone
    // opening quote is still dropped ('x gives x). A quote of the other kind is kept as it is.
    for (const auto& [in, out] : unquote) {
        EXPECT_EQ(DescParserW::Unquote(in), out) << WStringToUtf8(in);
    }
    // Texts count as immediate when they start with a digit, a sign or a quote. Empty text and
    // texts starting with a letter, a dot, a bracket or an underscore do not.
    for (const wchar_t* text : {L"0", L"9x", L"-a", L"+", L"'", L"\"s\""}) {
        EXPECT_TRUE(DescParserW::IsImmediate(text)) << WStringToUtf8(text);
    }
    for (const wchar_t* text : {L"", L"a1", L".5", L"(", L"_x"}) {
        EXPECT_FALSE(DescParserW::IsImmediate(text)) << WStringToUtf8(text);
    }
}

TEST(FontDescriptorTest, ListCopiesAreDeep) {
    ListDataElement inner;
    inner.mElements.push_back(new SingleDataElementW(L"a"));
    ListDataElement outer;
    outer.mElements.push_back(inner.Duplicate());
    outer.mElements.push_back(new SingleDataElementW(L"b"));
    ListDataElement copy(outer);
    ListDataElement assigned;
    assigned.mElements.push_back(new SingleDataElementW(L"old"));
    // Assignment must drop the old element and deep-copy the nested list, as the copy constructor
    // does.
    assigned = outer;
    // Clearing the source afterwards shows neither the copy nor the assignment shares its
    // elements.
    outer.Clear();
    EXPECT_EQ(DescParserW::DataElementToString(&copy), L"((a), b)");
    EXPECT_EQ(DescParserW::DataElementToString(&assigned), L"((a), b)");
}

// Builds UTF-16 bytes with a byte-order mark: FE FF for big endian, FF FE for little. Code points
// above 0xFFFF become surrogate pairs; U+1F600 minus 0x10000 is 0xF600, giving 0xD800+0x3D=0xD83D
// and 0xDC00+0x200=0xDE00.
std::string Utf16(const std::wstring& text, bool bigEndian) {
    std::string bytes = bigEndian ? std::string("\xFE\xFF", 2) : std::string("\xFF\xFE", 2);
    auto unit = [&](unsigned u) {
        const char hi = static_cast<char>(u >> 8);
        const char lo = static_cast<char>(u & 0xFF);
        bytes += bigEndian ? std::string{hi, lo} : std::string{lo, hi};
    };
    for (wchar_t c : text) {
        const auto code = static_cast<unsigned>(c);
        // This branch only runs where wchar_t holds values above 0xFFFF.
        if (code >= 0x10000) {
            unit(0xD800 + ((code - 0x10000) >> 10));
            unit(0xDC00 + ((code - 0x10000) & 0x3FF));
        } else {
            unit(code);
        }
    }
    return bytes;
}

TEST(FontDescriptorTest, ReadsBytesAndBothUtf16Orders) {
    korvtest::TempDir dir;
    // The text mixes a comment line with two-byte and four-byte UTF-16 characters, one of them
    // needing a surrogate pair.
    const std::wstring text = L"A x;\n# note\nVec (\"\u00e9\" \"\u0416\" \"\U0001F600\");";
    const std::vector<std::wstring> expected = {L"(A, x)", L"Vec=\u00e9|\u0416|\U0001F600"};
    for (bool bigEndian : {false, true}) {
        RecordingParser parser;
        const std::string path = dir.Write("assets/utf16.txt", Utf16(text, bigEndian));
        EXPECT_TRUE(parser.LoadDescriptor(path));
        EXPECT_EQ(parser.mLog, expected) << "big endian " << bigEndian;
    }

    RecordingParser bytes;
    // Without a byte-order mark each byte becomes one character of the same value: 0xE9 reads as é
    // and 0xFF as ÿ.
    const std::string path = dir.Write("assets/bytes.txt", "A x;\nVec (\"\xE9\" \"\xFF\");");
    EXPECT_TRUE(bytes.LoadDescriptor(path));
    EXPECT_EQ(bytes.mLog, (std::vector<std::wstring>{L"(A, x)", L"Vec=\u00e9|\u00ff"}));
}

TEST(FontDescriptorTest, Utf16ReadingEndsAtUnitFFFF) {
    korvtest::TempDir dir;
    std::string bytes =
        Utf16(L"A;", false) + std::string("\xFF\xFF", 2) + Utf16(L"B;", false).substr(2);
    RecordingParser parser;
    EXPECT_TRUE(parser.LoadDescriptor(dir.Write("assets/end.txt", bytes)));
    EXPECT_EQ(parser.mLog, std::vector<std::wstring>{L"(A)"});
}

TEST(FontDescriptorTest, MissingFileIsLoggedAndFails) {
    korvtest::LogCapture log;
    RecordingParser parser;
    // A missing file goes to the log, not to GetError.
    EXPECT_FALSE(parser.LoadDescriptor("fonts/no-such-font.txt"));
    EXPECT_TRUE(log.Contains("error load font file fonts/no-such-font.txt"));
    EXPECT_EQ(parser.GetError(), L"");
}

} // namespace
