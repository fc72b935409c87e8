// A control pressed before the focus goes and held through the return acts
// as it would with no pause, whichever way the player comes back (by the
// system, or by Space closing the pause box): held still, it fires when let
// go on it; carried off it and back on under the pause box, it has lost its
// press, as a drag off a button and back loses it, and fires nothing.
#include "tests/app/FocusPauseSupport.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <tuple>

namespace {

enum class Back { BySystem, BySpace };
enum class Path { HeldStill, OffAndBackOn };

const char* Name(Back back) {
    return back == Back::BySystem ? "BackBySystem" : "BackBySpace";
}
const char* Name(Path path) {
    return path == Path::HeldStill ? "HeldStill" : "CarriedOffAndBackOn";
}
void PrintTo(Back back, std::ostream* os) {
    *os << Name(back);
}
void PrintTo(Path path, std::ostream* os) {
    *os << Name(path);
}

using Row = std::tuple<Back, Path>;

class ControlBackOnUnderThePauseTest : public korvtest::FocusPauseFixture,
                                       public testing::WithParamInterface<Row> {};

TEST_P(ControlBackOnUnderThePauseTest, FiresOnlyIfNeverCarriedOff) {
    const auto [back, path] = GetParam();
    PlayTheLighthouseWithACellPainted();
    ASSERT_FALSE(HasFatalFailure());
    TMyWindow* hint = Board()->mHud.mHintButton;
    int x = 0;
    int y = 0;
    CentreOf(hint, x, y);
    const int hintsBefore = Board()->mHintsUsed;

    MoveTo(x, y);
    PushButton(x, y, true);
    Step();
    ASSERT_EQ(Manager()->GetPressed(), hint) << "the press did not reach the control";
    Focus(SDL_WINDOWEVENT_FOCUS_LOST);
    Steps(10);
    ASSERT_NE(Manager()->FindWindowById(WINDOW_ID_PAUSE), nullptr);
    if (path == Path::OffAndBackOn) {
        MoveTo(kBesideTheBoardX, kBesideTheBoardY);
        Steps(5);
        MoveTo(x, y);
        Steps(5);
    }
    if (back == Back::BySystem) {
        Focus(SDL_WINDOWEVENT_FOCUS_GAINED);
    } else {
        Key(SDLK_SPACE);
    }
    // Let go while the pause box may still be flying out.
    Step();
    EXPECT_EQ(Board()->mHintsUsed, hintsBefore) << "a hint was spent before the release";
    PushButton(x, y, false);
    Step();
    Steps(60);
    const bool fires = path == Path::HeldStill;
    EXPECT_EQ(Board()->mHintsUsed, hintsBefore + (fires ? 1 : 0))
        << (fires ? "held still through the return, it did not fire"
                  : "carried off and back on under the pause box, it fired");
    EXPECT_EQ(Manager()->FindWindowById(WINDOW_ID_PAUSE), nullptr) << "the pause box stayed";
}

INSTANTIATE_TEST_SUITE_P(
    FocusLoss, ControlBackOnUnderThePauseTest,
    testing::Combine(testing::Values(Back::BySystem, Back::BySpace),
                     testing::Values(Path::HeldStill, Path::OffAndBackOn)),
    [](const testing::TestParamInfo<Row>& row) {
        return std::string(Name(std::get<0>(row.param))) + "_" + Name(std::get<1>(row.param));
    });

} // namespace
