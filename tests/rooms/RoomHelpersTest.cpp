/*
 * Tests space lookup through the rooms host, play-time text, the back hint arrow and item panel
 * scrolling. FakeRoomsHost installs itself as the rooms host while it lives, and its mSpaces gives
 * FindGameSpace the registry to search.
 */
#include "engine/core/StringUtils.h"
#include "engine/core/Termins.h"
#include "engine/rooms/ItemPanel.h"
#include "engine/rooms/Room.h"
#include "engine/rooms/SpacesRegistry.h"
#include "engine/scene/Tool.h"
#include "tests/rooms/RoomsTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace roomtest;

// Names must match exactly, and the empty name means the current space. With no host installed, or
// once the current space is unregistered, the result is null.
TEST(SpacesRegistryTest, FindsByExactNameOrTheCurrentSpace) {
    TRoom cellar;
    cellar.mSpaceName = "cellar";
    TRoom unnamed;
    TSpacesRegistry registry;
    registry.Register(&unnamed);
    registry.Register(&cellar);
    EXPECT_EQ(FindGameSpace("cellar"), nullptr) << "no registry installed";
    korvtest::FakeRoomsHost rooms;
    rooms.mSpaces = &registry;
    EXPECT_EQ(FindGameSpace("cellar"), &cellar);
    EXPECT_EQ(FindGameSpace("Cellar"), nullptr);
    EXPECT_EQ(FindGameSpace("cellar "), nullptr);
    EXPECT_EQ(FindGameSpace(""), nullptr);
    registry.SetCurrentSpace(&cellar);
    EXPECT_EQ(FindGameSpace(""), &cellar);
    registry.Unregister(&cellar);
    EXPECT_EQ(FindGameSpace(""), nullptr);
    rooms.mSpaces = nullptr;
}

// 3725.9 s is 1 h (3600), 2 min (120) and 5 s; the fraction is dropped. The unit words come from
// the termins.
TEST(SpacesRegistryTest, PlayTimeText) {
    EXPECT_EQ(GetHopaUserInfo(), nullptr);
    THopaBaseUserInfo profile;
    profile.mPlayTime[1] = 3725.9f;
    profile.mTimeFlags = 1;
    const std::wstring text = profile.FormatPlayTime();
    const std::wstring hours = TTermins::Instance()->GetWText("hours");
    const std::wstring minutes = TTermins::Instance()->GetWText("minutes");
    const std::wstring seconds = TTermins::Instance()->GetWText("secundes");
    EXPECT_EQ(text, L"1 " + hours + L", 2 " + minutes + L", 5 " + seconds);
}

// The scale starts at 1, dips to 0.9 by 2 s and returns to 1 by 4 s. The 6 s life is still running
// after 5.9 s and ends with the next 0.11 s. Drawing with a missing texture must not fail.
TEST(BackHintTest, PulsesAndEndsWithItsLife) {
    TEffectBackHint arrow(100, 50, "textures/gui/no-such-arrow", 6.0f);
    EXPECT_FLOAT_EQ(arrow.GetScale(), 1.0f);
    for (int i = 0; i < 20; ++i) {
        EXPECT_FALSE(arrow.Update(0.1f));
    }
    EXPECT_NEAR(arrow.GetScale(), 0.9f, 1e-3);
    for (int i = 0; i < 20; ++i) {
        EXPECT_FALSE(arrow.Update(0.1f));
    }
    EXPECT_NEAR(arrow.GetScale(), 1.0f, 1e-3);
    for (int i = 0; i < 19; ++i) {
        EXPECT_FALSE(arrow.Update(0.1f));
    }
    EXPECT_TRUE(arrow.Update(0.11f));
    arrow.Draw(1.0f);
}

// Eight tools t0..t7 feed four visible entries and two second entries.
class PanelTest : public testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < 8; ++i) {
            tools.push_back(std::make_unique<TTool>());
            tools.back()->mId = FormatString("t%d", i);
            panel.mItems.push_back(tools.back().get());
        }
        panel.mEntries.resize(4);
        panel.mSecondEntries.resize(2);
        panel.mVisibleCount = 4;
    }
    std::vector<std::unique_ptr<TTool>> tools;
    TItemPanel panel;
};

// ScrollToItem returns the entry index. t2 is already shown at 2, while t5 scrolls mFirstVisible
// to 2 so that it lands in the last entry. An unknown tool gives -1. Relayout(true) moves to the
// last page, starting at 8 - 4 = 4.
TEST_F(PanelTest, ScrollingBringsAnItemIntoTheLastEntry) {
    panel.Relayout(false);
    EXPECT_EQ(panel.mEntries[3].item, tools[3].get());
    EXPECT_EQ(panel.ScrollToItem(tools[2].get()), 2);
    EXPECT_EQ(panel.ScrollToItem(tools[5].get()), 3);
    EXPECT_EQ(panel.mFirstVisible, 2);
    EXPECT_EQ(panel.mEntries[3].item, tools[5].get());
    TTool stranger;
    EXPECT_EQ(panel.ScrollToItem(&stranger), -1);
    EXPECT_EQ(panel.FindEntryByItem(tools[5].get()), &panel.mEntries[3]);
    panel.Relayout(true);
    EXPECT_EQ(panel.mFirstVisible, 4);
}

// The special t1 goes to the second list; scrolling to it returns 3 and leaves mFirstVisible at 0
// rather than going below zero.
TEST_F(PanelTest, ASpecialItemNearTheStartDoesNotScrollBelowZero) {
    tools[1]->mSpecial = true;
    panel.mFirstVisible = 0;
    panel.Relayout(false);
    // The special item sits in the second list, not the first.
    panel.mSecondEntries[0].item = nullptr;
    EXPECT_EQ(panel.ScrollToItem(tools[1].get()), 3);
    EXPECT_EQ(panel.mFirstVisible, 0);
}

// The entry holding a tool of kind 3 is found in the second list; before it is set there is none.
TEST_F(PanelTest, GhostCatcherEntry) {
    class Catcher : public TTool {
    public:
        int GetToolKind() override { return 3; }
    };
    Catcher catcher;
    EXPECT_EQ(panel.FindGhostCatcherEntry(), nullptr);
    panel.SetEntryItem(panel.mSecondEntries[1], &catcher);
    EXPECT_EQ(panel.FindGhostCatcherEntry(), &panel.mSecondEntries[1]);
}

} // namespace
