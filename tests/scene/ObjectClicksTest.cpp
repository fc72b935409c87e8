/*
 * Table-driven checks of the click counters: advancing a counter against its limit, deciding
 * whether the limit is reached, and which click or tool number still hands over a whole
 * object-name list. The limit check switches to the tool counter when the object needs tools. Each
 * case sets fields directly, so the expected numbers can be read from the table. A final test
 * presses an object with no listener to show that counting and hiding do not depend on one.
 */
#include "engine/scene/Object.h"

#include "tests/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace scenetest;

// A counter advances only while it is below limit minus one. For example {5, 7} becomes 6, {6, 7}
// stays at 6, and a limit of 0 never lets -1 advance.
TEST(ObjectClicks, CounterAdvancesBelowItsLimitOnly) {
    const struct {
        int counter;
        int limit;
        bool advanced;
        int after;
    } cases[] = {
        {-1, 1, true, 0},   {0, 1, false, 0}, {-1, kUnlimitedClicks, true, 0},
        {5, 7, true, 6},    {6, 7, false, 6}, {9, 7, false, 9},
        {-1, 0, false, -1},
    };
    TObject object;
    for (const auto& c : cases) {
        int counter = c.counter;
        EXPECT_EQ(object.AdvanceCounter(counter, c.limit), c.advanced)
            << c.counter << "/" << c.limit;
        EXPECT_EQ(counter, c.after) << c.counter << "/" << c.limit;
    }
}

// The limit is reached when the counter equals max minus one. With tools needed, only the tool
// counter and its max count, so nine clicks against a max of 1 still leave the limit unreached.
TEST(ObjectClicks, ClickRangeIsMeasuredOnTheToolCounterWhenToolsAreNeeded) {
    const struct {
        const char* name;
        bool needsTools;
        int clicks, maxClicks, toolClicks, maxToolClicks;
        bool reached;
    } cases[] = {
        {"first click of one", false, -1, 1, 5, 1, false},
        {"one click taken", false, 0, 1, -1, 99, true},
        {"unlimited", false, 500, kUnlimitedClicks, 0, 1, false},
        {"tools: clicks ignored", true, 9, 1, -1, 2, false},
        {"tools: last use taken", true, -1, 99, 1, 2, true},
    };
    for (const auto& c : cases) {
        TObject object;
        if (c.needsTools) {
            object.mNeededTools = {"key"};
        }
        object.mClicks = c.clicks;
        object.mMaxClicks = c.maxClicks;
        object.mToolClicks = c.toolClicks;
        object.mMaxClicksTool = c.maxToolClicks;
        EXPECT_EQ(object.IsClickLimitReached(), c.reached) << c.name;
        // SetClickLimitReached writes the max itself into the counter that the check uses, and the
        // check then reports reached.
        object.SetClickLimitReached();
        EXPECT_TRUE(object.IsClickLimitReached()) << c.name;
        EXPECT_EQ(c.needsTools ? object.mToolClicks : object.mClicks,
                  c.needsTools ? c.maxToolClicks : c.maxClicks)
            << c.name;
    }
}

// With two names, a click hands the list at number 2 but not at 3, while a tool use hands it at 1
// but not at 2.
TEST(ObjectClicks, WholeNameListsPassAtTheLengthForClicksOnlyBelowItForTools) {
    const struct {
        const char* name;
        bool tool;
        int number;
        bool handed;
    } cases[] = {
        {"click 2 of two names", false, 2, true},
        {"click 3 of two names", false, 3, false},
        {"tool 1 of two names", true, 1, true},
        {"tool 2 of two names", true, 2, false},
    };
    for (const auto& c : cases) {
        RecordingListener listener;
        TObject object;
        LoadObject(object, R"(<object id="lever" robjafterclick="r1,r2" robjaftertool="r1,r2"/>)");
        object.mListener = &listener;
        if (c.tool) {
            object.mToolClicks = c.number;
            object.ApplyToolReactions(0, 0);
        } else {
            object.mClicks = c.number;
            object.ApplyClickReactions(0, 0);
        }
        EXPECT_EQ(listener.calls.size(), c.handed ? 1u : 0u) << c.name;
    }
}

// mListener is never set, so the press, the reactions and the flag events run with no listener.
TEST(ObjectClicks, WithoutAListenerCountingAndHidingStillHappen) {
    TObject object;
    LoadObject(object,
               R"(<object id="o" w="10" h="10" cob="1" hideonclick="1" flags="f;g" eflags="e"/>)");
    TObjectMouseEvent event = EventAt(5, 5);
    EXPECT_TRUE(object.OnMouseDown(&event));
    EXPECT_EQ(object.mClicks, 0);
    EXPECT_FALSE(object.IsVisible());
    // Out-of-range and negative numbers select nothing (and nothing can be reported).
    object.ApplyEventReactions(-1);
    object.ApplyEventReactions(1000);
    object.RaiseFlagEvents(-5, object.mFlags);
}

} // namespace
