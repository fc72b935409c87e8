/*
 * Checks the INI reader, which splits lines into sections of key and value strings that can be
 * read back as text, int or float. Parse takes a buffer, its length and a flag that drops earlier
 * sections. Load goes through the file layer, so "user:" names work. Sections and keys match by
 * exact case, and GetSection creates a missing section while FindSection does not.
 */
#include "engine/core/IniFile.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

void ParseText(IniFile_t& ini, const std::string& text, bool clear = true) {
    ini.Parse(text.data(), text.size(), clear);
}

} // namespace

TEST(IniFileTest, LinesFollowTheFormat) {
    struct Case {
        const char* text;
        const char* section;
        const char* key;
        const char* expected; // null: the key is absent
    };
    // Spaces are trimmed around a key but kept in its value, and a line splits at its first "=". A
    // bare word makes a key with an empty value, and tabs stay in keys. Lines starting with ";"
    // and lines before any section are ignored. A header name ends at the first "]", and the rest
    // of its line is dropped. Of two equal keys the last wins, and a repeated section adds to the
    // first.
    const Case cases[] = {
        {"[S]\r\n  speed = 12 \r\n", "S", "speed", " 12 "},
        {"[S]\r\na=b=c\r\n", "S", "a", "b=c"},
        {"[S]\r\nword\r\n", "S", "word", ""},
        {"[S]\r\n  word  \r\n", "S", "word", ""},
        {"[S]\r\n\tkey=v\r\n", "S", "\tkey", "v"},
        {"[S]\r\n\tkey=v\r\n", "S", "key", nullptr},
        {"[S]\r\n;key=v\r\n", "S", ";key", nullptr},
        {"[S]\r\n;key=v\r\n", "S", "key", nullptr},
        {"key=v\r\n[S]\r\n", "S", "key", nullptr}, // before any section
        {"[Main] extra\r\nk=1\r\n", "Main", "k", "1"},
        {"[Main] extra\r\nk=1\r\n", "Main] extra", "k", nullptr},
        {"[ Open\r\nk=1", " Open", "k", "1"}, // no "]": to the line end; last line needs no end
        {"[S]\r\nk=1\r\nk=2\r\n", "S", "k", "2"},
        {"[S]\r\nk=1\r\n[T]\r\nx=0\r\n[S]\r\nm=3\r\n", "S", "k", "1"},
        {"[S]\r\nk=1\r\n[T]\r\nx=0\r\n[S]\r\nm=3\r\n", "S", "m", "3"},
        {"[S]\r\nKey=1\r\n", "S", "key", nullptr},
        {"[S]\r\nk=a\rb\r\n", "S", "k", "a\rb"}, // a lone CR is text
        {"[S]\r\nk= \r\n", "S", "k", " "},
        {"[S]\r\n = v\r\n", "S", "", " v"},
    };
    for (const Case& c : cases) {
        IniFile_t ini;
        ParseText(ini, c.text);
        // GetSection creates a section that was absent, so Find can be called on it in every case.
        const std::string* value = ini.GetSection(c.section).Find(c.key);
        if (c.expected) {
            ASSERT_NE(value, nullptr) << c.text;
            EXPECT_EQ(*value, c.expected) << c.text;
        } else {
            EXPECT_EQ(value, nullptr) << c.text;
        }
    }
}

TEST(IniFileTest, LfAndCrLfFilesReadTheSame) {
    const std::string crlf =
        "; emitter\r\n[Default]\r\nfLifetime=2.5\r\nnCount=40\r\nsName=spark\r\n";
    std::string lf = crlf;
    // Removing every CR gives the LF form; the third text also drops the last line feed.
    for (size_t at = lf.find('\r'); at != std::string::npos; at = lf.find('\r')) {
        lf.erase(at, 1);
    }
    for (const std::string& text : {crlf, lf, lf.substr(0, lf.size() - 1)}) {
        IniFile_t ini;
        ParseText(ini, text);
        ASSERT_EQ(ini.GetSectionCount(), 1u);
        const IniSection_t& section = ini.GetSection("Default");
        EXPECT_FLOAT_EQ(section.GetFloat("fLifetime", -1.0f), 2.5f);
        EXPECT_EQ(section.GetInt("nCount", 0), 40);
        EXPECT_EQ(section.GetString("sName", "none"), "spark");
        // The leading "; emitter" line is not a key, so three values remain.
        EXPECT_EQ(section.Values().size(), 3u);
    }
}

TEST(IniFileTest, SectionsAndReaders) {
    IniFile_t ini;
    ParseText(ini,
              "[Main]\r\n[main]\r\nn=12abc\r\nneg= -7\r\nbig=99999999999\r\nf=0.5x\r\nbare\r\n");
    EXPECT_EQ(ini.GetSectionCount(), 2u);
    // "MAIN" matches neither section, and FindSection adds nothing.
    EXPECT_EQ(ini.FindSection("MAIN"), nullptr);
    EXPECT_EQ(ini.GetSectionCount(), 2u);
    IniSection_t& section = ini.GetSection("main");
    // GetInt reads the leading number and stops at the first non-digit. It skips the space before
    // "-7" and holds 99999999999 at the int maximum, 2147483647.
    EXPECT_EQ(section.GetInt("n", 0), 12);
    EXPECT_EQ(section.GetInt("neg", 0), -7);
    EXPECT_EQ(section.GetInt("big", 0), 2147483647);
    EXPECT_EQ(section.GetInt("bare", 5), 0); // present but empty: no digits
    EXPECT_EQ(section.GetInt("missing", 5), 5);
    EXPECT_FLOAT_EQ(section.GetFloat("f", 1.0f), 0.5f);
    EXPECT_FLOAT_EQ(section.GetFloat("missing", 1.0f), 1.0f);
    std::string out = "old";
    // The out form overwrites out in both cases.
    section.GetString("bare", "def", out);
    EXPECT_EQ(out, ""); // a bare word is a key, so not the default
    section.GetString("missing", "def", out);
    EXPECT_EQ(out, "def");
    section.SetValue("n", "3");
    EXPECT_EQ(section.GetInt("n", 0), 3);

    // Asking for an unknown section creates it.
    EXPECT_TRUE(ini.GetSection("Other").Values().empty());
    EXPECT_EQ(ini.GetSectionCount(), 3u);
}

TEST(IniFileTest, ClearFlagAndEmptyText) {
    IniFile_t ini;
    ParseText(ini, "[A]\r\nk=1\r\n");
    ParseText(ini, "[B]\r\nk=2\r\n", false);
    EXPECT_EQ(ini.GetSectionCount(), 2u);
    // The clear flag takes effect only when there is text to parse.
    ParseText(ini, "", true); // nothing happens, not even the clearing
    EXPECT_EQ(ini.GetSectionCount(), 2u);
    // With clear set, the earlier A and B sections are dropped.
    ParseText(ini, "[C]\r\n", true);
    EXPECT_EQ(ini.GetSectionCount(), 1u);
    EXPECT_NE(ini.FindSection("C"), nullptr);

    // The text ends at an embedded NUL.
    IniFile_t cut;
    // All 17 bytes are passed, so the parser is given the bytes past the NUL and still stops
    // there: k is "a" and m is absent.
    ParseText(cut, std::string("[S]\r\nk=a\0b\r\nm=1\r\n", 17));
    EXPECT_EQ(cut.GetSection("S").GetString("k", "none"), "a");
    EXPECT_EQ(cut.GetSection("S").Find("m"), nullptr);
}

TEST(IniFileTest, LoadsThroughTheFileLayer) {
    korvtest::TempDir dir;
    std::string path =
        dir.Write("assets/particles/fire.ini", "[Default]\nfSpeedMin=1.25\r\nnBlend=2\n");
    IniFile_t ini;
    ini.Load(path, true);
    EXPECT_FLOAT_EQ(ini.GetSection("Default").GetFloat("fSpeedMin", 0.0f), 1.25f);
    EXPECT_EQ(ini.GetSection("Default").GetInt("nBlend", 0), 2);

    // A missing file, or an empty one, leaves the loaded content alone.
    ini.Load(dir.Path() + "/assets/particles/none.ini", true);
    ini.Load(dir.Write("assets/particles/empty.ini", ""), true);
    EXPECT_EQ(ini.GetSectionCount(), 1u);
    EXPECT_EQ(ini.GetSection("Default").GetInt("nBlend", 0), 2);

    korvtest::WriteFile(korvtest::TestUserFolder() + "/inifile-user.ini", "[U]\r\nx=9\r\n");
    IniFile_t user;
    // The "user:" name resolves to the shared test user folder, where the file was written.
    user.Load("user:inifile-user.ini", false);
    EXPECT_EQ(user.GetSection("U").GetInt("x", 0), 9);
}
