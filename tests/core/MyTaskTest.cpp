#include "engine/core/MyTask.h"

#include "engine/core/Ticks.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A task on a hand-driven clock that records the tick of every run.
class CountingTask final : public TMyTask {
public:
    bool Execute() override {
        runs.push_back(mNextDue);
        return result;
    }
    std::vector<uint32_t> runs;
    bool result = true;
};

class MyTaskTest : public testing::Test {
protected:
    void SetUp() override {
        SetTickSource([this] { return mNow; });
    }
    void TearDown() override { SetTickSource(nullptr); }

    uint32_t mNow = 0;
};

} // namespace

TEST_F(MyTaskTest, NewTaskIsDueNow) {
    mNow = 4321;
    CountingTask task;
    EXPECT_EQ(task.mNextDue, 4321u);
    EXPECT_EQ(task.mInterval, 0);
    EXPECT_EQ(task.mRescheduleFromNow, 0);
    EXPECT_EQ(task.mCatchUp, 0);
    EXPECT_TRUE(task.IsDue());
}

TEST_F(MyTaskTest, IsDueComparesAcrossTheWrap) {
    struct Case {
        uint32_t due;
        uint32_t now;
        bool expected;
    };
    const Case cases[] = {
        {1000, 999, false},
        {1000, 1000, true},
        {1000, 1001, true},
        {0xFFFFFFF0u, 0x10, true},
        {0x10, 0xFFFFFFF0u, false},
        {TMyTask::kNever, 0, false},
        {TMyTask::kNever, 0xFFFFFFFEu, false},
    };
    CountingTask task;
    for (const Case& c : cases) {
        task.mNextDue = c.due;
        mNow = c.now;
        EXPECT_EQ(task.IsDue(), c.expected) << c.due << " at " << c.now;
    }
}

TEST_F(MyTaskTest, RunReschedulesFromDueTickOrFromNow) {
    struct Case {
        uint8_t fromNow;
        uint8_t catchUp;
        uint32_t due;
        uint32_t now;
        size_t runs;
        uint32_t firstRun; // the next-due tick the first run sees
        uint32_t nextDue;  // also what the last run saw
    };
    const Case cases[] = {
        // 50 ms late, 16 ms steps from the due tick: four catch-up runs.
        {0, 1, 1000, 1050, 4, 1016, 1064},
        // Without catch-up one run, however late.
        {0, 0, 1000, 1050, 1, 1016, 1016},
        // From now: one run, next due a whole interval after now.
        {1, 1, 1000, 1050, 1, 1066, 1066},
        {1, 0, 1000, 1000, 1, 1016, 1016},
        // More than 1000 ms late: starts afresh from the current tick.
        {0, 1, 1000, 2001, 1, 2017, 2017},
        // Exactly 1000 ms late still catches up: 1016 ... 2008.
        {0, 1, 1000, 2000, 63, 1016, 2008},
        // Catch-up across the counter's wrap stops once past now.
        {0, 1, 0xFFFFFFE0u, 0xFFFFFFFAu, 2, 0xFFFFFFF0u, 0},
        {0, 1, 0xFFFFFFF0u, 0x10, 2, 0, 0x10},
    };
    for (const Case& c : cases) {
        CountingTask task;
        task.mInterval = 16;
        task.mRescheduleFromNow = c.fromNow;
        task.mCatchUp = c.catchUp;
        task.mNextDue = c.due;
        mNow = c.now;
        EXPECT_TRUE(task.Run());
        EXPECT_EQ(task.mNextDue, c.nextDue) << c.due << " at " << c.now;
        ASSERT_EQ(task.runs.size(), c.runs) << c.due << " at " << c.now;
        EXPECT_EQ(task.runs.front(), c.firstRun) << c.due << " at " << c.now;
        EXPECT_EQ(task.runs.back(), c.nextDue) << c.due << " at " << c.now;
    }
}

TEST_F(MyTaskTest, ExecuteFalseStopsTheCatchUp) {
    CountingTask task;
    task.mInterval = 16;
    task.mCatchUp = 1;
    task.mNextDue = 1000;
    task.result = false;
    mNow = 1050;
    EXPECT_FALSE(task.Run());
    EXPECT_EQ(task.runs.size(), 1u);
    EXPECT_EQ(task.mNextDue, 1016u);
}

TEST_F(MyTaskTest, BaseTaskRunsAndAnswersTrue) {
    mNow = 500;
    TMyTask task;
    task.mInterval = 16;
    task.mRescheduleFromNow = 1;
    EXPECT_TRUE(task.Run());
    EXPECT_EQ(task.mNextDue, 516u);
    EXPECT_FALSE(task.IsDue());
    mNow = 516;
    EXPECT_TRUE(task.IsDue());
}
