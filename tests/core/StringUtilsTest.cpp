/*
 * Tests the string helpers: byte-wise widening and narrowing, UTF-8 decoding and encoding with
 * U+FFFD replacement, path splitting, printf-style formatting, comparison and case mapping,
 * trimming, splitting and number parsing. Most tests are tables whose rows sit at the edges of
 * each rule, such as malformed UTF-8, both kinds of path separator, and inputs the number parsers
 * must reject. The tests share no state and can run in any order.
 */
#include "engine/core/StringUtils.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

TEST(StringUtilsTest, ByteWideningAndAllOrNothingNarrowing) {
    // Each byte becomes the wide character of the same unsigned value, so a byte with the high bit
    // set does not turn negative.
    EXPECT_EQ(StringToWString("A\xE9\xFF"), (std::wstring{L'A', 0xE9, 0xFF}));
    EXPECT_EQ(StringToWString(""), L"");
    EXPECT_EQ(WStringToString(std::wstring{L'A', 0xE9, 0xFF}), "A\xE9\xFF");
    EXPECT_EQ(WStringToString(L"abc\x100"), "") << "one character above 255 empties the result";
    EXPECT_EQ(WStringToString(L"\x0416"), "");
    // Minus one as wchar_t is out of the byte range whether wchar_t is signed or not, so the whole
    // result is empty again.
    EXPECT_EQ(WStringToString(std::wstring{L'a', static_cast<wchar_t>(-1)}), "");
}

TEST(StringUtilsTest, Utf8DecodesOneCodePointPerCharacter) {
    struct Case {
        const char* name;
        std::string utf8;
        std::wstring wide;
    };
    // Each bad byte or rejected sequence gives one U+FFFD per byte, as the overlong, surrogate and
    // above-range rows show, and a zero byte is kept as a character.
    const Case cases[] = {
        {"ascii", "Mosaic", L"Mosaic"},
        {"two-byte", "\xC3\xA9t\xC3\xA9", L"\x00E9t\x00E9"},
        {"cyrillic", "\xD0\x98\xD0\xB3\xD1\x80\xD0\xB0", L"\x0418\x0433\x0440\x0430"},
        {"three-byte", "\xE2\x82\xAC", L"\x20AC"},
        {"non-BMP", "\xF0\x9F\x8E\xA8!", std::wstring{static_cast<wchar_t>(0x1F3A8), L'!'}},
        {"highest code point", "\xF4\x8F\xBF\xBF", std::wstring{static_cast<wchar_t>(0x10FFFF)}},
        {"lone continuation", "a\x80z", L"a\xFFFDz"},
        {"cut two-byte sequence at end", "a\xC3", L"a\xFFFD"},
        {"cut three-byte sequence", "\xE2\x82z", L"\xFFFDz"},
        {"overlong slash", "\xC0\xAF", L"\xFFFD\xFFFD"},
        {"overlong three-byte", "\xE0\x80\xAF", L"\xFFFD\xFFFD\xFFFD"},
        {"encoded surrogate", "\xED\xA0\x80", L"\xFFFD\xFFFD\xFFFD"},
        {"above U+10FFFF", "\xF4\x90\x80\x80", L"\xFFFD\xFFFD\xFFFD\xFFFD"},
        {"invalid lead bytes", "\xFE\xFF", L"\xFFFD\xFFFD"},
        {"latin-1 text", "caf\xE9", L"caf\xFFFD"},
        {"embedded zero", std::string("a\0b", 3), std::wstring(L"a\0b", 3)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utf8ToWString(c.utf8), c.wide) << c.name;
        // The check agrees with the decoder: valid exactly when nothing is replaced.
        EXPECT_EQ(IsValidUtf8(c.utf8), c.wide.find(kReplacementChar) == std::wstring::npos)
            << c.name;
    }
}

TEST(StringUtilsTest, Utf8EncodesAndRoundTrips) {
    const std::wstring text{
        L'A', 0xE9, 0x0416, 0x20AC, static_cast<wchar_t>(0x1F3A8), static_cast<wchar_t>(0x10FFFF)};
    const std::string utf8 = WStringToUtf8(text);
    EXPECT_EQ(utf8, "A\xC3\xA9\xD0\x96\xE2\x82\xAC\xF0\x9F\x8E\xA8\xF4\x8F\xBF\xBF");
    EXPECT_EQ(Utf8ToWString(utf8), text);

    const std::wstring invalid{0xD800, L'x', static_cast<wchar_t>(0x110000),
                               static_cast<wchar_t>(-5)};
    // A surrogate, a value above U+10FFFF and a negative value each encode as the three-byte
    // replacement, while x passes through unchanged.
    EXPECT_EQ(WStringToUtf8(invalid), "\xEF\xBF\xBDx\xEF\xBF\xBD\xEF\xBF\xBD");

    // Invalid input decodes to U+FFFD, which then survives the round trip.
    const std::wstring decoded = Utf8ToWString("ok\xFF");
    EXPECT_EQ(Utf8ToWString(WStringToUtf8(decoded)), decoded);
}

TEST(StringUtilsTest, LongTextsConvertWhole) {
    std::string utf8;
    // 20000 two-byte sequences: 40000 bytes must decode to exactly 20000 characters and encode
    // back byte for byte.
    for (int i = 0; i < 20000; ++i) {
        utf8 += "\xD0\xAF";
    }
    const std::wstring wide = Utf8ToWString(utf8);
    EXPECT_EQ(wide.size(), 20000u);
    EXPECT_EQ(WStringToUtf8(wide), utf8);
}

TEST(StringUtilsTest, PathParts) {
    struct Case {
        std::string path;
        std::string directory;
        std::string directoryWithSeparator;
        std::string name;
    };
    // Both slash kinds separate and the last one wins; only the last extension is removed, and a
    // dot in a directory name is no extension.
    const Case cases[] = {
        {"textures/gui/sh1", "textures/gui", "textures/gui/", "sh1"},
        {"sh1", "", "", "sh1"},
        {"dir.old/name", "dir.old", "dir.old/", "name"},
        {"archive.tar.gz", "", "", "archive.tar"},
        {"a\\b/c.png", "a\\b", "a\\b/", "c"},
        {"a/b\\c.png", "a/b", "a/b\\", "c"},
        {"/root.xml", "", "/", "root"},
        {"folder/", "folder", "folder/", ""},
        {"", "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // The flag keeps the trailing separator: for /root.xml the directory is empty without it
        // and a lone slash with it.
        EXPECT_EQ(GetDirectory(c.path, false), c.directory);
        EXPECT_EQ(GetDirectory(c.path, true), c.directoryWithSeparator);
        EXPECT_EQ(GetFileNameWithoutExtension(c.path), c.name);
    }
}

TEST(StringUtilsTest, FormatStringHasNoLengthLimit) {
    EXPECT_EQ(FormatString("%d-%s-%.2f", 7, "x", 1.5), "7-x-1.50");
    EXPECT_EQ(FormatString("%s", ""), "");

    // Several va_list arguments after the long one catch a list walked twice.
    const std::string five(500, 'q');
    EXPECT_EQ(FormatString("%s|%d|%s|%d", five.c_str(), 12, "tail", 34), five + "|12|tail|34");
    // The width alone makes a 500-character result with the digit last, so output may be far
    // longer than its arguments.
    std::string padded = FormatString("%500d", 5);
    EXPECT_EQ(padded.size(), 500u);
    EXPECT_EQ(padded.back(), '5');

    const std::string huge(2'000'000, 'h');
    const std::string out = FormatString("<%s>", huge.c_str());
    EXPECT_EQ(out.size(), huge.size() + 2);
    EXPECT_EQ(out.front(), '<');
    EXPECT_EQ(out.back(), '>');

    EXPECT_EQ(FormatString("%s", "160 chars boundary").size(), 18u);
    // Lengths just below, at and above 160 must all come back whole.
    for (size_t n : {159u, 160u, 161u}) {
        EXPECT_EQ(FormatString("%s", std::string(n, 'b').c_str()).size(), n);
    }
}

TEST(StringUtilsTest, ComparingAndCaseMapping) {
    // Case-sensitive and exact in length; two nulls are equal, a null and an empty string are not.
    EXPECT_TRUE(StrEqual("Sound", "Sound"));
    EXPECT_FALSE(StrEqual("Sound", "sound"));
    EXPECT_FALSE(StrEqual("Sound", "Sounds"));
    EXPECT_TRUE(StrEqual(nullptr, nullptr));
    EXPECT_FALSE(StrEqual("", nullptr));

    EXPECT_EQ(ToLower("GameName \xC3\x89"), "gamename \xC3\x89") << "only A to Z change";
    // Only a to z are raised; digits, spaces and accented letters stay as they are.
    EXPECT_EQ(ToUpperW(L"mosaic 5 \x00E9"), L"MOSAIC 5 \x00E9");
}

TEST(StringUtilsTest, TrimLeftTrimsSpacesAtBothEnds) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // TrimLeft trims both ends, as the test name says; only the space character counts, so tabs
    // stay.
    const Case cases[] = {
        {"  a b  ", "a b"}, {"     ", ""}, {"", ""},    {"\tx\t", "\tx\t"},
        {"x", "x"},         {" y", "y"},   {"z ", "z"},
    };
    for (const auto& c : cases) {
        // TrimLeft works in place on a writable buffer with its terminator, so each case gets a
        // fresh copy; TrimSpaces takes the text and returns a new string.
        std::vector<char> copy(c.text, c.text + strlen(c.text) + 1);
        EXPECT_STREQ(TrimLeft(copy.data()), c.expected) << "for \"" << c.text << "\"";
        EXPECT_EQ(TrimSpaces(c.text), c.expected) << "for \"" << c.text << "\"";
    }
    EXPECT_EQ(TrimLeft(nullptr), nullptr);
}

TEST(StringUtilsTest, SplitStringDropsEmptyPieces) {
    struct Case {
        const char* text;
        char delimiter;
        std::vector<std::string> pieces;
    };
    // Pieces lose their surrounding spaces and empty pieces are dropped, but tabs are kept, as the
    // x row shows.
    const Case cases[] = {
        {",a, ,b ,,", ',', {"a", "b"}},
        {"1,2;3,4", ';', {"1,2", "3,4"}},
        {"  one  ", ',', {"one"}},
        {"", ',', {}},
        {" , ,", ',', {}},
        {"a b", ' ', {"a", "b"}},
        {"x\t,y", ',', {"x\t", "y"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Starts non-empty to show that SplitString clears the output before filling it; the
        // return value is the piece count.
        std::vector<std::string> out{"stale"};
        EXPECT_EQ(SplitString(c.text, c.delimiter, out), static_cast<int>(c.pieces.size()));
        EXPECT_EQ(out, c.pieces);
        out = {"stale"};
        EXPECT_EQ(SplitString(std::string(c.text), c.delimiter, out),
                  static_cast<int>(c.pieces.size()));
        EXPECT_EQ(out, c.pieces);
    }
    std::vector<std::string> out{"stale"};
    // Null text gives zero pieces and still empties the output.
    EXPECT_EQ(SplitString(static_cast<const char*>(nullptr), ',', out), 0);
    EXPECT_TRUE(out.empty());
}

TEST(StringUtilsTest, WStringToIntTable) {
    struct Case {
        std::wstring text;
        bool ok;
        int value;
    };
    // Decimal with an optional leading minus, or hex after 0x or 0X with no sign; no spaces or
    // trailing characters. 0x alone is 0, and 4294967297 is 2^32 + 1, which wraps to 1.
    const Case cases[] = {
        {L"0", true, 0},
        {L"42", true, 42},
        {L"-42", true, -42},
        {L"0x1F", true, 31},
        {L"0Xff", true, 255},
        {L"0x", true, 0},
        {L"007", true, 7},
        {L"2147483647", true, 2147483647},
        {L"-2147483648", true, -2147483647 - 1},
        {L"4294967297", true, 1}, // wraps instead of overflowing
        {L"", false, 0},
        {L"4.5", false, 0},
        {L"-0x10", false, 0},
        {L"1x2", false, 0},
        {L"1f", false, 0},
        {L" 1", false, 0},
        {L"1-", false, 0},
        {L"0x1G", false, 0},
    };
    for (const auto& c : cases) {
        // Starts at 99 so the table shows that a rejected text sets the value to 0 instead of
        // leaving it.
        int value = 99;
        EXPECT_EQ(WStringToInt(c.text, value), c.ok) << WStringToUtf8(c.text);
        EXPECT_EQ(value, c.value) << WStringToUtf8(c.text);
    }
}

TEST(StringUtilsTest, WStringToFloatTable) {
    struct Case {
        std::wstring text;
        bool ok;
        float value;
    };
    // Digits with at most one point, on either side of them, and an optional leading minus;
    // exponents, plus signs and spaces are rejected.
    const Case cases[] = {
        {L"3.25", true, 3.25f},   {L"-0.5", true, -0.5f}, {L"12", true, 12.0f},
        {L"0.125", true, 0.125f}, {L".5", true, 0.5f},    {L"7.", true, 7.0f},
        {L"1e3", false, 0.0f},    {L"", false, 0.0f},     {L"1.2.3", false, 0.0f},
        {L" 1", false, 0.0f},     {L"1-", false, 0.0f},   {L"+1", false, 0.0f},
    };
    for (const auto& c : cases) {
        float value = 99.0f;
        EXPECT_EQ(WStringToFloat(c.text, value), c.ok) << WStringToUtf8(c.text);
        EXPECT_FLOAT_EQ(value, c.value) << WStringToUtf8(c.text);
    }
}

} // namespace
