/*
 * Checks the text table that maps keys to display texts read from a spreadsheet-style XML
 * workbook. The helpers build a workbook whose first worksheet holds the given rows and whose
 * second worksheet holds a row that must never be read. The fixture writes each text to a new file
 * and loads it into one table, so later loads in a test add to what earlier ones left. The tests
 * cover key folding, which cell supplies a value, answers for missing keys, wide and narrow
 * conversion, failed loads, merging and the shared instance.
 */
#include "engine/core/Termins.h"

#include "engine/core/StringUtils.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

std::string Row(const std::string& cells) {
    return "<Row>" + cells + "</Row>\n";
}
std::string Cell(const std::string& data) {
    return "<Cell><Data>" + data + "</Data></Cell>";
}

// The second worksheet has the same row shape with the key "second_sheet"; a test expects HasText
// to answer false for it, which shows only the first worksheet is read.
std::string Workbook(const std::string& rows) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Workbook><Worksheet><Table>\n" + rows +
           "</Table></Worksheet><Worksheet><Table>" + Row(Cell("second_sheet") + Cell("ignored")) +
           "</Table></Worksheet></Workbook>\n";
}

// A text table loaded from a file written below a temporary "assets" folder.
class TerminsTest : public testing::Test {
protected:
    bool LoadRows(const std::string& rows) { return LoadText(Workbook(rows)); }
    bool LoadText(const std::string& text) {
        // The counter gives each call its own file name, so a second load in one test reads its
        // own new file rather than one already written under the same name.
        return mTable.Load(mDir.Write("assets/termins" + std::to_string(mFiles++) + ".xml", text));
    }

    korvtest::TempDir mDir;
    TTermins mTable;
    int mFiles = 0;
};

const std::string kCyrillic =
    "\xd0\x9c\xd0\xbe\xd0\xb7\xd0\xb0\xd0\xb8\xd0\xba\xd0\xb0"; // "Мозаика"
const std::wstring kCyrillicWide = L"\u041c\u043e\u0437\u0430\u0438\u043a\u0430";

} // namespace

TEST_F(TerminsTest, KeysMatchWithAsciiLettersLowerCased) {
    ASSERT_TRUE(LoadRows(Row(Cell("GameName") + Cell("Tile Quest")) +
                         Row(Cell("\xc3\x84pfelX") + Cell("apples"))));
    for (const char* key : {"GameName", "gamename", "GAMENAME"}) {
        EXPECT_EQ(mTable.GetText(key), "Tile Quest") << key;
        EXPECT_EQ(mTable.GetWText(key), L"Tile Quest") << key;
    }
    // Only ASCII letters fold: the UTF-8 bytes of Ä stay, so "ä" does not match.
    EXPECT_EQ(mTable.GetText("\xc3\x84PFELx"), "apples");
    // Lower-case "ä" has different bytes from "Ä", so the lookup fails and, as for any missing
    // key, the key itself comes back.
    EXPECT_EQ(mTable.GetText("\xc3\xa4pfelx"), "\xc3\xa4pfelx");
    EXPECT_FALSE(mTable.HasText("second_sheet"));
}

TEST_F(TerminsTest, RowsAndCellsFollowTheSpreadsheetForm) {
    // Per row: a later duplicate replaces an earlier one after folding, '#' becomes a newline, a
    // key-only row stores nothing, an empty value is stored, a rich ss:Data cell is read through
    // its Font when plain Data is absent or empty, cells after the second are ignored, and a
    // Comment element between cells does not count as a cell.
    ASSERT_TRUE(LoadRows(
        Row(Cell("dup") + Cell("first")) + Row(Cell("DUP") + Cell("second")) +
        Row(Cell("lines") + Cell("one#two#")) + Row(Cell("keyonly")) +
        Row(Cell("empty") + Cell("")) + Row(Cell("") + Cell("no key")) +
        Row("<Cell><Other>x</Other></Cell>" + Cell("no data")) +
        Row(Cell("rich") + "<Cell><ss:Data><Font>bold#text</Font></ss:Data></Cell>") +
        Row(Cell("richempty") +
            "<Cell><Data></Data><ss:Data><Font>from font</Font></ss:Data></Cell>") +
        Row(Cell("plainwins") +
            "<Cell><Data>plain</Data><ss:Data><Font>font</Font></ss:Data></Cell>") +
        Row(Cell("third") + Cell("second cell") + Cell("third cell")) +
        Row("<Cell><Data>spaced</Data></Cell><Comment/><Cell><Data>after comment</Data></Cell>")));

    EXPECT_EQ(mTable.GetText("dup"), "second");
    EXPECT_EQ(mTable.GetWText("lines"), L"one\ntwo\n");
    // A key-only row leaves no entry, unlike "empty", whose empty second cell is stored and
    // answers "" instead of the key.
    EXPECT_FALSE(mTable.HasText("keyonly"));
    EXPECT_EQ(mTable.GetText("keyonly"), "keyonly");
    EXPECT_TRUE(mTable.HasText("empty"));
    EXPECT_EQ(mTable.GetText("empty"), "");
    EXPECT_EQ(mTable.GetWText("empty"), L"");
    EXPECT_EQ(mTable.GetText("rich"), "bold\ntext");
    EXPECT_EQ(mTable.GetText("richempty"), "from font");
    EXPECT_EQ(mTable.GetText("plainwins"), "plain");
    EXPECT_EQ(mTable.GetText("third"), "second cell");
    EXPECT_EQ(mTable.GetText("spaced"), "after comment");
}

TEST_F(TerminsTest, MissingKeysAnswerWithTheKey) {
    ASSERT_TRUE(LoadRows(Row(Cell("known") + Cell("yes"))));
    EXPECT_EQ(mTable.GetText("Play_Button"), "Play_Button");
    EXPECT_EQ(mTable.GetWText("Play_Button"), L"Play_Button");
    // Widened byte by byte, not decoded.
    EXPECT_EQ(mTable.GetWText("caf\xc3\xa9"), std::wstring(L"caf\u00c3\u00a9"));
    EXPECT_EQ(mTable.GetWText(""), L"");
    // The five extra arguments leave the text "yes" as it is.
    EXPECT_EQ(mTable.GetWText("known", "a", "b", "c", "d", "e"), L"yes");
}

TEST_F(TerminsTest, NonLatinTextsStayWide) {
    ASSERT_TRUE(LoadRows(Row(Cell("title_ru") + Cell(kCyrillic)) +
                         Row(Cell("latin1") + Cell("Caf\xc3\xa9")) +
                         Row(Cell("astral") + Cell("tile \xf0\x9f\x80\x84"))));
    EXPECT_EQ(mTable.GetWText("title_ru"), kCyrillicWide);
    EXPECT_EQ(mTable.GetText("title_ru"), ""); // narrow text cannot hold it
    EXPECT_EQ(WStringToUtf8(mTable.GetWText("title_ru")), kCyrillic);
    EXPECT_EQ(mTable.GetWText("latin1"), L"Caf\u00e9");
    // Text in the Latin-1 range narrows to one byte per character, while GetWText keeps the
    // decoded character.
    EXPECT_EQ(mTable.GetText("latin1"), "Caf\xe9");
    EXPECT_EQ(mTable.GetWText("astral"), std::wstring(L"tile ") + static_cast<wchar_t>(0x1F004));
}

TEST_F(TerminsTest, FailedLoadsAnswerFalseAndKeepTheTable) {
    ASSERT_TRUE(LoadRows(Row(Cell("kept") + Cell("still here"))));
    korvtest::LogCapture log;

    // A missing file logs the same two lines that the XML file layer writes for any failed load.
    EXPECT_FALSE(mTable.Load(mDir.Path() + "/assets/none.xml"));
    EXPECT_EQ(log.Lines().size(), 2u);
    // Each malformed text (no Worksheet, a Worksheet without a Table, a cut-off document) answers
    // false and leaves the earlier "kept" entry in place.
    EXPECT_FALSE(LoadText("<Workbook><Table/></Workbook>"));
    EXPECT_FALSE(LoadText("<Workbook><Worksheet><Rows/></Worksheet></Workbook>"));
    EXPECT_FALSE(LoadText("<Workbook><Worksheet><Table>"));
    EXPECT_EQ(mTable.GetText("kept"), "still here");

    TTermins empty;
    EXPECT_FALSE(empty.Load(mDir.Path() + "/assets/none.xml"));
    EXPECT_EQ(empty.GetText("GameName"), "GameName");
    EXPECT_TRUE(LoadRows("")); // a table without rows still loads
}

TEST_F(TerminsTest, ASecondFileAddsAndReplaces) {
    ASSERT_TRUE(LoadRows(Row(Cell("a") + Cell("one")) + Row(Cell("b") + Cell("two"))));
    // "B" folds to "b", so the second file replaces that value, adds "c" and leaves "a" untouched.
    ASSERT_TRUE(LoadRows(Row(Cell("B") + Cell("zwei")) + Row(Cell("c") + Cell("drei"))));
    EXPECT_EQ(mTable.GetText("a"), "one");
    EXPECT_EQ(mTable.GetText("b"), "zwei");
    EXPECT_EQ(mTable.GetText("c"), "drei");
}

TEST(TerminsConversionTest, WideAndNarrowRoundTripTypedText) {
    TTermins table;
    EXPECT_EQ(table.ToWide(""), L"");
    EXPECT_EQ(table.ToWide(kCyrillic), kCyrillicWide);
    EXPECT_EQ(table.ToWide("Ren\xc3\xa9"), L"Ren\u00e9");
    // A byte that cannot be read as UTF-8 becomes U+FFFD rather than ending the conversion.
    EXPECT_EQ(table.ToWide("a\xff"), L"a\ufffd");
    // A player's typed name survives the trip to narrow text and back.
    for (const std::wstring& name :
         {std::wstring(L"Ann"), std::wstring(L"Ren\u00e9"), kCyrillicWide}) {
        EXPECT_EQ(table.ToWide(table.ToNarrow(name)), name);
    }
    // Unlike GetText, which answers "" for this word, ToNarrow encodes it as UTF-8.
    EXPECT_EQ(table.ToNarrow(kCyrillicWide), kCyrillic);
    EXPECT_FALSE(table.IsJapanese());
}

TEST(TerminsDemoTest, DemoTableGivesTheTitleAndItsTexts) {
    // Destroy first so the test starts from a fresh shared instance whatever earlier tests loaded;
    // Instance then answers the same pointer on each call.
    TTermins::Destroy();
    TTermins* table = TTermins::Instance();
    EXPECT_EQ(TTermins::Instance(), table);
    ASSERT_TRUE(table->Load("termins.xml"));
    EXPECT_EQ(WStringToUtf8(table->GetWText("GameName")), "Tessavane 5");
    EXPECT_EQ(table->GetText("play"), "Play");
    EXPECT_EQ(table->GetWText("LanguageNative"), L"\u0420\u0443\u0441\u0441\u043a\u0438\u0439");
    EXPECT_NE(table->GetWText("sureexit").find(L'\n'), std::wstring::npos);
    // The '#' markers in the demo file come out as newlines, so none remain.
    EXPECT_EQ(table->GetWText("sureexit").find(L'#'), std::wstring::npos);
    EXPECT_TRUE(table->HasText("TipHint"));
    EXPECT_NE(table->GetText("TipHint"), "TipHint");
    TTermins::Destroy();
    // After Destroy, Instance builds a new table with nothing loaded, so it answers with the key;
    // the last Destroy leaves no loaded instance for later tests.
    EXPECT_EQ(TTermins::Instance()->GetText("GameName"), "GameName");
    TTermins::Destroy();
}
