// A level opened from the city map as the focus goes, without a window manager.
#include "tests/app/FadeFocusXSupport.h"

#include <gtest/gtest.h>

namespace {

using korvtest::LevelOpenedAsTheFocusGoesXTest;

TEST_P(LevelOpenedAsTheFocusGoesXTest, NothingRunsBehindThePauseBox) {
    OpenTheLevelAsTheFocusGoes();
}

INSTANTIATE_TEST_SUITE_P(FadeFocus, LevelOpenedAsTheFocusGoesXTest,
                         testing::ValuesIn(korvtest::EveryMomentAndWayBack(false)),
                         korvtest::RowName);

} // namespace
