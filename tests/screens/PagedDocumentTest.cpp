/*
 * Tests TPagedDocument and the help window built on it. TPagedDocument loads pages of texts,
 * images and animations from an XML help file or an INI history file. The PagedDocumentTest
 * fixture points the asset root at a temporary folder, so each test loads only the files it
 * writes, and restores the demo root in TearDown. The help window tests use ScreenTest with the
 * demo assets. The checks cover how each format applies page offsets, how short or malformed
 * entries are skipped and logged, how outsized numbers are clamped, and how stepping stays within
 * the pages.
 */
#include "game/screens/PagedDocument.h"

#include "engine/gui/Button.h"
#include "engine/gui/SimpleTextImage.h"
#include "game/screens/HelpWindow.h"
#include "tests/screens/ScreenTestSupport.h"

namespace {

using screentest::ScreenTest;

class PagedDocumentTest : public ::testing::Test {
protected:
    void SetUp() override { SetAssetsRoot(mDir.Path() + "/"); }
    void TearDown() override { SetAssetsRoot(korvtest::DemoAssetsRoot()); }
    korvtest::TempDir mDir;
};

// In XML, a page's DX/DY move only images and animations: the image at 5,6 ends at 105,13 and the
// animation's x of 1 ends at 101. Texts keep their own coordinates. The empty page counts, and the
// "other" node does not, giving 2 pages.
TEST_F(PagedDocumentTest, HelpPagesReadRectanglesAndMoveOnlyPicturesByTheOffsets) {
    mDir.Write("help.xml", R"(<help>
      <page DX="100" DY="7">
        <text rect="10.20.300.40" id="k1" color="255.0.0.255" align="1" font="big" fontsize="14"/>
        <text x="10" id="k2"/>
        <text rect="1.2.3" y="5" id="k3"/>
        <image x="5" y="6" image="a"/>
        <cadrimage filename="b" x="1" y="2" frames="2" cadrw="4" cadrh="4" speed="0.1"/>
      </page>
      <page/>
      <other/>
    </help>)");
    TPagedDocument doc;
    doc.LoadFromXml("help.xml", false);
    ASSERT_EQ(doc.GetPageCount(), 2);
    const TDocumentPage* page = doc.GetPage(0);
    ASSERT_EQ(page->texts.size(), 3u);
    const TDocumentText& first = page->texts[0];
    EXPECT_EQ((std::vector<int>{first.x, first.y, first.w, first.h}),
              (std::vector<int>{10, 20, 300, 40}));
    // The text holds the key itself when no text table is loaded.
    EXPECT_EQ(first.text, L"k1"); // no text table: the key itself
    // Colour parts from 0 to 255 are scaled to 0 to 1, so 255 red reads as 1.0.
    EXPECT_FLOAT_EQ(first.color.r, 1.0f);
    EXPECT_EQ(first.align, 1);
    EXPECT_EQ(first.font, "big");
    EXPECT_EQ(first.fontSize, 14);
    const TDocumentText& second = page->texts[1];
    EXPECT_EQ((std::vector<int>{second.x, second.y, second.w, second.h}),
              (std::vector<int>{10, 0, 0, 0}));
    // A rect with three numbers is ignored, so the separate y of 5 is used.
    EXPECT_EQ(page->texts[2].y, 5); // three numbers are no rectangle
    ASSERT_EQ(page->images.size(), 1u);
    EXPECT_EQ(page->images[0]->x, 105);
    EXPECT_EQ(page->images[0]->y, 13);
    ASSERT_EQ(page->animations.size(), 1u);
    EXPECT_EQ(page->animations[0].x, 101);
    // Animations start playing as soon as they are loaded.
    EXPECT_TRUE(page->animations[0].animation->IsPlaying());
}

TEST_F(PagedDocumentTest, HistoryPagesMoveTextsReadHexColoursAndSkipShortLines) {
    mDir.Write("h.ini", "[Main]\nPagesCount=2\n"
                        "[Page0]\nDX=100\nDY=50\n"
                        "Text0=5,6,200,30,key,FF000000,0\n"
                        "Text1=1,2,3,4,key2,00FF0000,1,12,big\n"
                        "Text2=1,2,3,4,short\n"
                        "Text3=9,9,9,9,after,FF000000,0\n"
                        "Image0=1,2,pic\nImage1=1,2\nImage2=3,4,pic2\n"
                        "[Page1]\nText1=0,0,1,1,skipped,FF000000,0\n"
                        "[Page2]\nText0=0,0,1,1,never,FF000000,0\n");
    korvtest::LogCapture log;
    TPagedDocument doc;
    doc.LoadFromIni("h.ini", false);
    ASSERT_EQ(doc.GetPageCount(), 2);
    const TDocumentPage* page = doc.GetPage(0);
    ASSERT_EQ(page->texts.size(), 3u);
    const TDocumentText& text = page->texts[0];
    EXPECT_EQ(text.x, 105);
    EXPECT_EQ(text.y, 56);
    EXPECT_EQ(text.w, 200);
    EXPECT_EQ(text.text, L"key");
    // "FF000000" gives alpha 1 and red 0, and "00FF0000" gives alpha 0 and red 1, so the first hex
    // pair is alpha and the second is red.
    EXPECT_EQ(text.color.r, 0.0f);
    EXPECT_EQ(text.color.a, 1.0f);
    EXPECT_EQ(page->texts[1].color.a, 0.0f);
    EXPECT_EQ(page->texts[1].color.r, 1.0f);
    EXPECT_EQ(page->texts[1].fontSize, 12);
    EXPECT_EQ(page->texts[1].font, "big");
    EXPECT_EQ(page->texts[2].text, L"after");
    ASSERT_EQ(page->images.size(), 2u);
    EXPECT_EQ(page->images[0]->x, 101);
    EXPECT_EQ(page->images[1]->name, "pic2");
    EXPECT_TRUE(log.Contains("Text2 has 5 of 7 pieces, skipped"));
    EXPECT_TRUE(log.Contains("Image1 has 2 of 3 pieces, skipped"));
    // The series stops at the first missing key.
    EXPECT_TRUE(doc.GetPage(1)->texts.empty());
    // An alpha pair of 80 gives 128/255.
    EXPECT_EQ(TPagedDocument::ParseIniColor("80FF8000").a, 128.0f / 255.0f);
}

// The page count is capped at 256, with a log line. Offset sums are clamped to plus or minus
// 1000000: 200 + 2147483647 yields 1000000 instead of overflowing int, and -200 - 2147483647
// yields -1000000.
TEST_F(PagedDocumentTest, OutsizedOffsetsAndPageCountsAreHeldWithinReach) {
    mDir.Write("big.ini", "[Main]\nPagesCount=2147483647\n"
                          "[Page0]\nDX=2147483647\nDY=-2147483647\n"
                          "Text0=200,-200,5,5,key,FF000000,0\nImage0=2147483647,1,pic\n");
    mDir.Write("big.xml", R"(<h><page DX="2147483647"><image x="5" image="p"/></page></h>)");
    korvtest::LogCapture log;
    TPagedDocument ini;
    ini.LoadFromIni("big.ini", false);
    EXPECT_EQ(ini.GetPageCount(), 256);
    EXPECT_TRUE(log.Contains("only 256 pages are read"));
    const TDocumentPage* page = ini.GetPage(0);
    EXPECT_EQ(page->texts[0].x, 1000000);
    EXPECT_EQ(page->texts[0].y, -1000000);
    EXPECT_EQ(page->images[0]->x, 1000000);
    ini.mX = 1366;
    // Drawing with these clamped positions and an mX of 1366 only has to return.
    ini.Draw(0, 1.0f);
    TPagedDocument xml;
    xml.LoadFromXml("big.xml", false);
    // The XML offset is clamped the same way.
    EXPECT_EQ(xml.GetPage(0)->images[0]->x, 1000000);
}

TEST_F(PagedDocumentTest, StepsStayWithinThePagesAndNothingStepsWithoutPages) {
    mDir.Write("three.xml", "<h><page/><page/><page/></h>");
    TPagedDocument doc;
    doc.LoadFromXml("three.xml", false);
    // PrevPage at page 0 still returns true and stays at 0. Three NextPage calls from 0 also
    // return true, though the third cannot move past index 2.
    EXPECT_TRUE(doc.PrevPage());
    EXPECT_EQ(doc.GetIndex(), 0);
    EXPECT_TRUE(doc.NextPage());
    EXPECT_TRUE(doc.NextPage());
    EXPECT_TRUE(doc.NextPage());
    EXPECT_EQ(doc.GetIndex(), 2);
    // Empty, unclosed, childless and binary input each give a document where both steps return
    // false and Draw returns.
    for (const char* content : {"", "<h>", "<h></h>", "\x01\x02garbage"}) {
        mDir.Write("bad.xml", content);
        TPagedDocument empty;
        empty.LoadFromXml("bad.xml", false);
        EXPECT_FALSE(empty.NextPage());
        EXPECT_FALSE(empty.PrevPage());
        empty.Draw(0, 1.0f);
    }
    TPagedDocument missing;
    // A missing INI file gives no pages.
    missing.LoadFromIni("none.ini", false);
    EXPECT_EQ(missing.GetPageCount(), 0);
    EXPECT_FALSE(missing.NextPage());
}

using HelpWindowTest = ScreenTest;

// Prev (id 1) shows on every page but the first, and next (id 3) on every page but the last. Close
// (id 2) removes the dialog.
TEST_F(HelpWindowTest, PageButtonsFollowThePage) {
    auto* help = new THelpWindow(nullptr);
    Manager()->AddPopup(help);
    Settle();
    // Three general pages, then the labyrinth's, the mystery lands', the
    // mixed colours' and the few mistakes'.
    const int pages = help->GetDocument().GetPageCount();
    ASSERT_EQ(pages, 7);
    TMyWindow* prev = help->FindChildById(1);
    TMyWindow* next = help->FindChildById(3);
    for (int page = 0; page < pages; ++page) {
        EXPECT_EQ(help->GetDocument().GetIndex(), page);
        EXPECT_EQ(prev->mVisible, page > 0) << page;
        EXPECT_EQ(next->mVisible, page < pages - 1) << page;
        if (page < pages - 1) {
            Click(next);
        }
    }
    Click(prev);
    EXPECT_EQ(help->GetDocument().GetIndex(), pages - 2);
    help->Draw();
    Click(help->FindChildById(2));
    Settle();
    EXPECT_EQ(Dialog(WINDOW_ID_HELP), nullptr);
}

// SetSinglePage(1) jumps to page 1, hides both step buttons, shows close and sets mShowDelay to
// 1.5. Adding the window yields exactly one help popup.
TEST_F(HelpWindowTest, ASinglePageShowsOnlyCloseAfterADelay) {
    auto* help = new THelpWindow(nullptr);
    help->SetSinglePage(1);
    EXPECT_EQ(help->GetDocument().GetIndex(), 1);
    EXPECT_FALSE(help->FindChildById(1)->mVisible);
    EXPECT_FALSE(help->FindChildById(3)->mVisible);
    EXPECT_TRUE(help->FindChildById(2)->mVisible);
    EXPECT_FLOAT_EQ(help->mShowDelay, 1.5f);
    Manager()->AddPopup(help);
    EXPECT_EQ(CountPopups(WINDOW_ID_HELP), 1);
}

TEST_F(HelpWindowTest, AMissingHelpFileLeavesOnlyClose) {
    korvtest::TempDir dir;
    // The root points at an empty folder only while the window is built, so both the help file and
    // its layout are missing. The demo root is restored before AddPopup.
    SetAssetsRoot(dir.Path() + "/assets/");
    auto* help = new THelpWindow(nullptr);
    SetAssetsRoot(korvtest::DemoAssetsRoot());
    Manager()->AddPopup(help);
    EXPECT_EQ(help->GetDocument().GetPageCount(), 0);
    // With no layout loaded, the next button is never created.
    EXPECT_EQ(help->FindChildById(3), nullptr); // no layout either: nothing to show
}

} // namespace
