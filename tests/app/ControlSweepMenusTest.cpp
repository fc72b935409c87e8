// Every control of a new player's name and difficulty windows, the main
// menu, its help page, the player list, the options and the map (its level
// pictures too), pressed before the focus goes and let go under the pause
// box, on it or beside it: nothing acts (ControlSweepSupport.h).
#include "tests/app/ControlSweepSupport.h"

#include <gtest/gtest.h>

namespace {

using korvtest::ControlSweepTest;

// The first start: the name window over the main menu.
TEST_F(ControlSweepTest, NothingOnTheNameWindowActsUnderThePauseBox) {
    SweepScreen(
        "name window",
        [this]() {
            ASSERT_TRUE(StartUp());
            ASSERT_TRUE(SkipSplashesToMainMenu());
            ASSERT_TRUE(StepUntil([]() { return ShownDialog(WINDOW_ID_USER_NAME) != nullptr; }));
        },
        2);
}

TEST_F(ControlSweepTest, NothingOnTheDifficultyWindowActsUnderThePauseBox) {
    SweepScreen(
        "difficulty window",
        [this]() {
            ASSERT_TRUE(StartUp());
            ASSERT_TRUE(SkipSplashesToMainMenu());
            ASSERT_TRUE(StepUntil([]() { return ShownDialog(WINDOW_ID_USER_NAME) != nullptr; }));
            OpenDialog(ChildWithId(ShownDialog(WINDOW_ID_USER_NAME), 1), WINDOW_ID_DIFFICULTY);
        },
        4);
}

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

TEST_F(ControlSweepTest, NothingOnTheHelpPageActsUnderThePauseBox) {
    SweepScreen(
        "help page",
        [this]() {
            StartAtTheMainMenu();
            ASSERT_FALSE(HasFatalFailure());
            OpenDialog(TopScreen()->FindChildByName("main_help"), WINDOW_ID_HELP);
        },
        3);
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
