// A level opened from the city map as the focus goes, under openbox.
#include "tests/app/FadeFocusXSupport.h"

#include <gtest/gtest.h>

namespace {

using korvtest::LevelOpenedAsTheFocusGoesXTest;

TEST_P(LevelOpenedAsTheFocusGoesXTest, NothingRunsBehindThePauseBox) {
    OpenTheLevelAsTheFocusGoes();
}

INSTANTIATE_TEST_SUITE_P(FadeFocus, LevelOpenedAsTheFocusGoesXTest,
                         testing::ValuesIn(korvtest::EveryMomentAndWayBack(true)),
                         korvtest::RowName);

} // namespace
