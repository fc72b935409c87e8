/*
 * Checks how a TTool is built from one XML element and how it behaves afterwards. It covers image
 * names taken from the folder and image attributes, completion through counted or named parts,
 * which state id and points are current, the inventory image fallback, the exact bytes of saved
 * state, and how TToolsManager loads a tool list. Each tool is made by ToolFrom. Tests then set
 * public fields directly to reach cases the XML alone cannot produce.
 */
#include "engine/scene/Tool.h"
#include "engine/core/BufferBin.h"
#include "engine/core/XmlReader.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Makes a plain TTool from the root element of the given XML; the parse result is not checked, so
// each test's XML has to be well formed.
std::unique_ptr<TTool> ToolFrom(const std::string& xml) {
    TiXmlDocument doc;
    doc.Parse(xml.c_str());
    auto tool = std::make_unique<TTool>();
    tool->LoadFromXml(doc.RootElement());
    return tool;
}

TEST(ToolTest, ImageNamesFromTheFolder) {
    struct Case {
        const char* xml;
        const char* window;
        std::vector<std::string> inventory;
        std::vector<std::string> fly;
    };
    // Traced: folder "key/" is joined after "textures/tools/" and before a default name, so the
    // trailing slash doubles ("key//wnd"). An empty entry in "a,,b" takes the default "inv" name.
    // Without a folder the prefix is just "textures/" and the window name stays empty. A nested
    // tool adds its entries after the parent's.
    const Case cases[] = {
        {"<tool id=\"k\" folder=\"key/\"/>",
         "textures/tools/key//wnd",
         {"textures/tools/key//inv"},
         {}},
        {"<tool id=\"k\" folder=\"key/\" img=\"big\" imginv=\"a,,b\" imgfly=\"f\"/>",
         "textures/tools/key/big",
         {"textures/tools/key/a", "textures/tools/key//inv", "textures/tools/key/b"},
         {"textures/tools/key/f"}},
        {"<tool id=\"k\" imgfly=\"hand,other\"/>", "", {""}, {"textures/hand", "textures/other"}},
        {"<tool id=\"k\" imgfly=\"f\"><tool id=\"s\" imginv=\"si\" imgfly=\"sf\"/></tool>",
         "",
         {"", "textures/si"},
         {"textures/f", "textures/sf"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        auto tool = ToolFrom(c.xml);
        EXPECT_EQ(tool->mWindowImageName, c.window);
        EXPECT_EQ(tool->mInventoryImageNames, c.inventory);
        EXPECT_EQ(tool->mFlyImageNames, c.fly);
        // One fly image slot exists for each fly name, so the two counts must agree.
        EXPECT_EQ(tool->mFlyImages.size(), c.fly.size());
    }
}

TEST(ToolTest, PartsAndCompletion) {
    // With parts="3", AreAllPartsTaken turns true after the second take, but IsComplete only after
    // the third, so the two checks cannot stand in for each other.
    auto counted = ToolFrom("<tool id=\"lamp\" parts=\"3\"/>");
    counted->TakePart("");
    EXPECT_FALSE(counted->AreAllPartsTaken());
    counted->TakePart("");
    EXPECT_TRUE(counted->AreAllPartsTaken());
    EXPECT_FALSE(counted->IsComplete());
    counted->TakePart("");
    EXPECT_TRUE(counted->IsComplete());

    // Each part needs a name and exactly two values; "bad,x" has one and "four,1,2,3" has three,
    // so only left and right survive.
    auto named = ToolFrom("<tool id=\"map\" subtools=\"left,a,b;bad,x;right,c,d;four,1,2,3\"/>");
    ASSERT_EQ(named->mPartsList.size(), 2u);
    named->TakePart("left");
    named->TakePart("left");
    EXPECT_FALSE(named->IsComplete()) << "the count does not complete named parts";
    named->TakePart("right");
    EXPECT_TRUE(named->IsComplete());
    named->UntakePart("right");
    EXPECT_FALSE(named->IsComplete());

    auto global = ToolFrom("<tool id=\"g\" parts=\"5\"/>");
    // A global tool counts as complete whatever its parts; ClampMinY raises anything below -10000
    // to -10000 and leaves 5 alone.
    global->mGlobal = true;
    EXPECT_TRUE(global->IsComplete());
    EXPECT_EQ(global->ClampMinY(-20000), -10000);
    EXPECT_EQ(global->ClampMinY(5), 5);
}

TEST(ToolTest, CurrentIdAndPointsStayInRange) {
    auto tool = ToolFrom("<tool id=\"t\" imgfly=\"a,b,c\" hx=\"1\" hy=\"2\" handx=\"3\" "
                         "handy=\"4\"/>");
    // Moving to the last of the three fly images does not change the hand or hot point read from
    // the element.
    tool->mCurrentFlyIndex = 2;
    EXPECT_EQ(tool->GetHandPoint(), (std::pair<int, int>{3, 4}));
    EXPECT_EQ(tool->GetHotPoint(), (std::pair<int, int>{1, 2}));
    EXPECT_EQ(tool->GetCurrentId(), "t");

    // A nested tool element becomes a record. Its id is current until records are suppressed, and
    // an index of 9 (past the single record) also falls back to the outer id.
    auto states = ToolFrom("<tool id=\"t\"><tool id=\"s1\" handx=\"7\"/></tool>");
    EXPECT_EQ(states->GetCurrentId(), "s1");
    states->mRecordsSuppressed = true;
    EXPECT_EQ(states->GetCurrentId(), "t");
    states->mCurrentRecordIndex = 9;
    states->mRecordsSuppressed = false;
    EXPECT_EQ(states->GetCurrentId(), "t");
}

TEST(ToolTest, InventoryImageFallsBackToTheFirst) {
    auto tool = ToolFrom("<tool id=\"t\" imginv=\"a,b\" subpurtsdraw=\"1\" "
                         "subtools=\"p1,x,y\"/>");
    // With subpurtsdraw set, a taken part shows its secondImage. A mTakenCount of 7, past the one
    // part, returns to the first inventory image, as does the fly image when none are named.
    EXPECT_EQ(tool->GetInventoryImage(""), tool->mInventoryImages[0].get());
    tool->TakePart("p1");
    EXPECT_EQ(tool->GetInventoryImage(""), &tool->mPartsList[0]->secondImage);
    tool->mTakenCount = 7;
    EXPECT_EQ(tool->GetInventoryImage(""), tool->mInventoryImages[0].get());
    EXPECT_EQ(tool->GetCurrentFlyImage(), tool->mInventoryImages[0].get());
}

TEST(ToolTest, StateBytesRoundTrip) {
    auto tool = ToolFrom("<tool id=\"t\" maxclicks=\"4\" subtools=\"a,1,2;b,3,4\"/>");
    tool->TakePart("b");
    tool->mRecordsSuppressed = true;
    TBufferBin buffer;
    tool->SaveState(buffer);
    const std::vector<uint8_t> expected = {1, 0, 0, 0, 0, 1, 0, 0, 0, 4, 0, 0,
                                           0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
    EXPECT_EQ(buffer.Bytes(), expected);
    // The copy lacks maxclicks, so a restored mMaxClicks of 4 can only have come from the saved
    // bytes.
    auto copy = ToolFrom("<tool id=\"t\" subtools=\"a,1,2;b,3,4\"/>");
    copy->LoadState(buffer);
    EXPECT_TRUE(copy->mRecordsSuppressed);
    EXPECT_EQ(copy->mTakenCount, 1);
    EXPECT_EQ(copy->mMaxClicks, 4);
    EXPECT_FALSE(copy->mPartsList[0]->taken);
    EXPECT_TRUE(copy->mPartsList[1]->taken);
}

TEST(ToolTest, ManagerDropsDuplicatesAndMakesKinds) {
    TToolsManager manager;
    class Catcher : public TTool {
    public:
        int GetToolKind() override { return 3; }
    };
    // The kind registry is static, so it is cleared right after loading to keep Catcher out of
    // other tests.
    TToolsManager::RegisterToolKind("ghostcatcher", [] { return std::make_unique<Catcher>(); });
    TiXmlDocument doc;
    doc.Parse("<r><tools><tool id=\"a\" power=\"2\"/><tool id=\"a\" power=\"5\"/>"
              "<tool id=\"g\" type=\"ghostcatcher\"/><tool id=\"A\"/></tools></r>");
    manager.LoadTools(doc.RootElement(), true, "room");
    TToolsManager::ClearToolKinds();
    // The second "a" (power 5) is dropped and the first kept, leaving a, g and A.
    ASSERT_EQ(manager.GetTools().size(), 3u);
    EXPECT_EQ(manager.FindTool("a")->mPower.GetValue(), 2.0f);
    EXPECT_EQ(manager.FindTool("g")->GetToolKind(), 3);
    // Lookup compares ids exactly: a trailing space finds nothing, and "A" is a different tool
    // from "a".
    EXPECT_EQ(manager.FindTool("a "), nullptr);
    EXPECT_NE(manager.FindTool("A"), manager.FindTool("a"));
}

TEST(ToolTest, PowerRunsDown) {
    auto tool = ToolFrom("<tool id=\"t\" powertime=\"2\"/>");
    // Traced: powertime 2 and a start of 1.0 leave 0.5 after one second of Update, half of it gone
    // in half the time.
    EXPECT_FLOAT_EQ(tool->StartEffect(1.0f), 1.0f);
    tool->Update(1.0f);
    EXPECT_NEAR(tool->mPower.GetValue(), 0.5f, 1e-4);
    tool->Reset();
    EXPECT_EQ(tool->mPower.GetValue(), 0.0f);
}

} // namespace
