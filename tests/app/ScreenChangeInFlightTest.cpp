// A screen change on its way when the focus goes, from the screens off a
// level: a level's picture on the map, the first level's (its help page due)
// and one played before, and Play on the main menu.
#include "tests/app/ScreenChangeInFlightSupport.h"

#include <gtest/gtest.h>

namespace {

using korvtest::InFlightRow;
using korvtest::Route;

class OffALevelInFlightTest : public korvtest::ScreenChangeInFlightTest {};

TEST_P(OffALevelInFlightTest, NothingRunsBehindThePauseBoxAndAllGoesOnAfterTheReturn) {
    PlayTheRow();
}

INSTANTIATE_TEST_SUITE_P(
    FocusLoss, OffALevelInFlightTest,
    testing::ValuesIn(korvtest::EveryMomentOf({Route::FirstLevel, Route::LevelPlayedBefore,
                                               Route::MapFromTheMainMenu})),
    [](const testing::TestParamInfo<InFlightRow>& row) { return korvtest::Name(row.param); });

} // namespace
