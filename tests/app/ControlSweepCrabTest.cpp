// Every control of The Tide Pool with its first secret, the crab, open,
// pressed before the focus goes and let go under the pause box, on it or
// beside it: nothing acts, and the crab stays open (ControlSweepSupport.h).
#include "tests/app/ControlSweepSupport.h"

#include <gtest/gtest.h>

namespace {

using korvtest::ControlSweepTest;

TEST_F(ControlSweepTest, NothingAroundTheOpenCrabActsUnderThePauseBox) {
    SweepScreen(
        "open crab",
        [this]() {
            StartOnTheMap();
            ASSERT_FALSE(HasFatalFailure());
            OpenLevel(2, 5); // The Tide Pool
            ASSERT_FALSE(HasFatalFailure());
            ASSERT_NE(OpenSecret(0), nullptr) << "the crab did not open";
        },
        8);
}

} // namespace
