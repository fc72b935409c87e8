// Every control of the main menu, the player list, the options and the map
// (its level pictures too), pressed before the focus goes and let go under
// the pause box, on it or beside it: nothing acts (ControlSweepSupport.h).
#include "tests/app/ControlSweepSupport.h"

#include <gtest/gtest.h>

namespace {

using korvtest::ControlSweepTest;

TEST_F(ControlSweepTest, NothingOnTheMainMenuActsUnderThePauseBox) {
    SweepScreen(
        "main menu", [this]() { StartAtTheMainMenu(); }, 8);
}

TEST_F(ControlSweepTest, NothingOnThePlayerListActsUnderThePauseBox) {
    SweepScreen(
        "player list",
        [this]() {
            StartAtTheMainMenu();
            ASSERT_FALSE(HasFatalFailure());
            OpenDialog(TopScreen()->FindChildByName("main_profiles"), WINDOW_ID_SELECT_USER);
        },
        5);
}

TEST_F(ControlSweepTest, NothingOnTheOptionsActsUnderThePauseBox) {
    SweepScreen(
        "options",
        [this]() {
            StartAtTheMainMenu();
            ASSERT_FALSE(HasFatalFailure());
            OpenDialog(TopScreen()->FindChildByName("main_options"), WINDOW_ID_OPTIONS);
        },
        4);
}

TEST_F(ControlSweepTest, NothingOnTheMapActsUnderThePauseBox) {
    SweepScreen(
        "map", [this]() { StartOnTheMap(); }, 8);
}

} // namespace
