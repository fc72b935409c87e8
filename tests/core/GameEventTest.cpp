/*
 * Checks game event records and how posting treats names that are already waiting. Before each
 * test the fixture empties the pending events and fixes the tick source at 777, so creation ticks
 * are known; afterwards it removes the receiver and the tick source. A post with a delay leaves
 * its name pending, while a post without a delay goes straight to the receiver, if there is one,
 * and is not kept.
 */
#include "engine/core/GameEvent.h"

#include "engine/core/Ticks.h"

#include <gtest/gtest.h>

namespace {

class GameEventTest : public testing::Test {
protected:
    void SetUp() override {
        ClearGameEvents();
        SetTickSource([] { return 777u; });
    }
    void TearDown() override {
        ClearGameEvents();
        SetGameEventReceiver(nullptr);
        SetTickSource(nullptr);
    }
};

} // namespace

TEST_F(GameEventTest, ConstructorFillsTheRecord) {
    // Only the first parameter is given; the record gets id -1, two empty parameters, zeroed
    // reserved fields and the tick taken from the source.
    TGameEvent event("closeminigame", 150, "room7");
    EXPECT_EQ(event.mName, "closeminigame");
    EXPECT_EQ(event.mId, -1);
    EXPECT_EQ(event.mParameters[0], "room7");
    EXPECT_EQ(event.mParameters[1], "");
    EXPECT_EQ(event.mParameters[2], "");
    EXPECT_EQ(event.mReserved[0] + event.mReserved[1] + event.mReserved[2] + event.mReservedTail,
              0);
    EXPECT_EQ(event.mCreationTick, 777u);
    EXPECT_EQ(event.mDelay, 150u);
    TGameEvent copy = event;
    EXPECT_EQ(copy.mParameters[0], "room7");
    EXPECT_EQ(copy.mCreationTick, 777u);
}

TEST_F(GameEventTest, APendingNameTurnsAwayUnforcedPosts) {
    int received = 0;
    SetGameEventReceiver([&](const TGameEvent& event, const std::string& name) {
        EXPECT_EQ(event.mName, name);
        ++received;
    });

    EXPECT_FALSE(IsGameEventPending("closeminigame"));
    PostGameEvent(TGameEvent("closeminigame", 150));
    EXPECT_TRUE(IsGameEventPending("closeminigame"));
    // Pending names must match exactly, case included.
    EXPECT_FALSE(IsGameEventPending("CloseMiniGame"));

    // Pending now: an unforced undelayed post of that name is dropped, a forced one passes.
    PostGameEvent(TGameEvent("closeminigame", 0));
    EXPECT_EQ(received, 0);
    PostGameEvent(TGameEvent("closeminigame", 0), true);
    EXPECT_EQ(received, 1);
    // A forced post with a delay does not reach the receiver at once; the name simply stays
    // pending.
    PostGameEvent(TGameEvent("closeminigame", 150), true);
    EXPECT_TRUE(IsGameEventPending("closeminigame"));
    EXPECT_EQ(received, 1);
}

TEST_F(GameEventTest, UndelayedEventsLeaveNoTrace) {
    for (int i = 0; i < 3; ++i) {
        PostGameEvent(TGameEvent("flag_open", 0, "x"));
        EXPECT_FALSE(IsGameEventPending("flag_open"));
    }
    // Without a receiver nothing happens; a later delayed post is still accepted.
    PostGameEvent(TGameEvent("flag_open", 10));
    EXPECT_TRUE(IsGameEventPending("flag_open"));
    EXPECT_TRUE(GetGameEventNameFilter().empty());
    EXPECT_FALSE(IsGameEventFiltered("flag_open"));
}
