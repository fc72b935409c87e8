// A screen change on its way when the focus goes, from a dialog over a
// level: Next on the picture-complete window, and Start Over and Map on the
// game menu.
#include "tests/app/ScreenChangeInFlightSupport.h"

#include <gtest/gtest.h>

namespace {

using korvtest::InFlightRow;
using korvtest::Route;

class FromALevelInFlightTest : public korvtest::ScreenChangeInFlightTest {};

TEST_P(FromALevelInFlightTest, NothingRunsBehindThePauseBoxAndAllGoesOnAfterTheReturn) {
    PlayTheRow();
}

INSTANTIATE_TEST_SUITE_P(FocusLoss, FromALevelInFlightTest,
                         testing::ValuesIn(korvtest::EveryMomentOf(
                             {Route::NextLevel, Route::StartOver, Route::MapFromTheGameMenu})),
                         [](const testing::TestParamInfo<InFlightRow>& row) {
                             return korvtest::Name(row.param);
                         });

} // namespace
