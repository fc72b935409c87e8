// A control of the running level pressed before the focus goes and held
// through the loss: while the pause box is up it fires nothing, wherever it
// is let go; held through the return it acts as it would with no pause,
// firing when let go over it and doing nothing when carried off it. And no
// control stays lit after the return where the pointer no longer is.
#include "engine/gui/Button.h"
#include "tests/app/FocusPauseSupport.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace {

// The controls, each with the windows that must be open to reach it.
enum class Control { Hint, Menu, StartOver, Map, QuitOk };
// What the player does with the control held when the focus goes.
enum class Way { OffDuringThePause, OnDuringThePause, OffAfterTheReturn, OnAfterTheReturn };

const char* Name(Control control) {
    switch (control) {
    case Control::Hint:
        return "Hint";
    case Control::Menu:
        return "Menu";
    case Control::StartOver:
        return "StartOver";
    case Control::Map:
        return "Map";
    case Control::QuitOk:
        return "QuitOk";
    }
    return "?";
}

const char* Name(Way way) {
    switch (way) {
    case Way::OffDuringThePause:
        return "CarriedOffAndLetGoDuringThePause";
    case Way::OnDuringThePause:
        return "LetGoOnItDuringThePause";
    case Way::OffAfterTheReturn:
        return "HeldThroughTheReturnThenCarriedOff";
    case Way::OnAfterTheReturn:
        return "HeldThroughTheReturnThenLetGoOnIt";
    }
    return "?";
}

// Failing rows print their names, not bytes.
void PrintTo(Control control, std::ostream* os) {
    *os << Name(control);
}
void PrintTo(Way way, std::ostream* os) {
    *os << Name(way);
}

using Row = std::tuple<Control, Way>;

std::string Name(const Row& row) {
    return std::string(Name(std::get<0>(row))) + "_" + Name(std::get<1>(row));
}

class HeldControlThroughThePauseTest : public korvtest::FocusPauseFixture,
                                       public testing::WithParamInterface<Row> {
protected:
    // The control on the level, the game menu or the quit question opened
    // by clicks as a player opens them.
    TMyWindow* OpenTo(Control control) {
        if (control == Control::Hint) {
            return Board()->mHud.mHintButton;
        }
        if (control == Control::Menu) {
            return Board()->mHud.mMenuButton;
        }
        Click(Board()->mHud.mMenuButton);
        EXPECT_TRUE(StepUntil([]() { return ShownDialog(WINDOW_ID_GAME_MENU) != nullptr; }));
        TFlyWindow* menu = ShownDialog(WINDOW_ID_GAME_MENU);
        if (!menu) {
            return nullptr;
        }
        if (control == Control::StartOver) {
            return ChildWithId(menu, 5);
        }
        if (control == Control::Map) {
            return ChildWithId(menu, 9);
        }
        Click(ChildWithId(menu, 3));
        EXPECT_TRUE(StepUntil([]() { return ShownDialog(WINDOW_ID_QUIT_GAME) != nullptr; }));
        TFlyWindow* question = ShownDialog(WINDOW_ID_QUIT_GAME);
        return question ? ChildWithId(question, 1) : nullptr;
    }

    // What the player sees of the level.
    struct Seen {
        int hintsUsed;
        std::vector<int> marks;
        bool gameMenu;
        bool quitQuestion;
        bool map;
        bool mainMenu;
    };
    static Seen Look() {
        return {Board()->mHintsUsed,
                layouttest::Marks(*Board()->GetLayout()),
                ShownDialog(WINDOW_ID_GAME_MENU) != nullptr,
                ShownDialog(WINDOW_ID_QUIT_GAME) != nullptr,
                ScreenShown(WINDOW_ID_MAP),
                ScreenShown(WINDOW_ID_MAIN_MENU)};
    }

    // The level as it stands once the control is let go: as `before`, or
    // with the control's one act done.
    void ExpectActedOnce(Control control, const Seen& before, bool fired) {
        const Seen after = Look();
        const bool hint = fired && control == Control::Hint;
        EXPECT_EQ(after.hintsUsed, before.hintsUsed + (hint ? 1 : 0))
            << (hint ? "no hint was spent" : "a hint was spent");
        const bool menuOpens = fired && control == Control::Menu;
        const bool menuCloses = fired && control != Control::Hint && control != Control::Menu;
        EXPECT_EQ(after.gameMenu, (before.gameMenu || menuOpens) && !menuCloses)
            << "the game menu was opened or closed";
        if (fired && (control == Control::Map || control == Control::QuitOk)) {
            EXPECT_EQ(after.map, control == Control::Map) << "the level was not left for the map";
            EXPECT_EQ(after.mainMenu, control == Control::QuitOk)
                << "the level was not left for the main menu";
            return;
        }
        EXPECT_FALSE(after.map) << "the level was left for the map";
        EXPECT_FALSE(after.mainMenu) << "the level was left for the main menu";
        EXPECT_EQ(after.quitQuestion, before.quitQuestion) << "the quit question was answered";
        if (fired && control == Control::StartOver) {
            EXPECT_NE(after.marks, before.marks) << "the level did not start over";
        } else {
            EXPECT_EQ(after.marks, before.marks) << "the level started over: its painting is lost";
        }
    }
};

TEST_P(HeldControlThroughThePauseTest, FiresOnlyWhenLetGoOverItAfterTheReturn) {
    const auto [control, way] = GetParam();
    PlayTheLighthouseWithACellPainted();
    ASSERT_FALSE(HasFatalFailure());
    TMyWindow* target = OpenTo(control);
    ASSERT_NE(target, nullptr) << "the control is not there";
    Steps(30);
    int x = 0;
    int y = 0;
    CentreOf(target, x, y);
    const Seen before = Look();
    ASSERT_TRUE(ScreenShown(WINDOW_ID_ROOM)) << "the level is not on top";

    MoveTo(x, y);
    PushButton(x, y, true);
    Step();
    ASSERT_EQ(Manager()->GetPressed(), target) << "the press did not reach the control";
    Focus(SDL_WINDOWEVENT_FOCUS_LOST);
    Steps(10);
    ASSERT_NE(Manager()->FindWindowById(WINDOW_ID_PAUSE), nullptr);
    const bool offIt = way == Way::OffDuringThePause || way == Way::OffAfterTheReturn;
    const int letGoX = offIt ? kBesideTheBoardX : x;
    const int letGoY = offIt ? kBesideTheBoardY : y;
    if (way == Way::OffDuringThePause || way == Way::OnDuringThePause) {
        MoveTo(letGoX, letGoY);
        PushButton(letGoX, letGoY, false);
        Step();
        Steps(30);
        ExpectActedOnce(control, before, false);
        EXPECT_NE(Manager()->FindWindowById(WINDOW_ID_PAUSE), nullptr) << "the pause ended";
        Focus(SDL_WINDOWEVENT_FOCUS_GAINED);
    } else {
        Focus(SDL_WINDOWEVENT_FOCUS_GAINED);
        Steps(10);
        ASSERT_EQ(Manager()->FindWindowById(WINDOW_ID_PAUSE), nullptr);
        ASSERT_EQ(Manager()->GetPressed(), target) << "the press was lost at the return";
        MoveTo(letGoX, letGoY);
        PushButton(letGoX, letGoY, false);
        Step();
    }
    // Long enough for a menu to fly in or out and a screen change to end.
    Steps(240);
    ExpectActedOnce(control, before, way == Way::OnAfterTheReturn);

    if (control == Control::Hint && way != Way::OnAfterTheReturn) {
        // The button was left as it was: the next click spends a hint.
        HideTip();
        Click(Board()->mHud.mHintButton);
        Steps(10);
        EXPECT_EQ(Board()->mHintsUsed, before.hintsUsed + 1) << "the next click spent no hint";
    }
}

std::vector<Row> EveryControlAndWay() {
    std::vector<Row> rows;
    for (const Control control :
         {Control::Hint, Control::Menu, Control::StartOver, Control::Map, Control::QuitOk}) {
        for (const Way way : {Way::OffDuringThePause, Way::OnDuringThePause,
                              Way::OffAfterTheReturn, Way::OnAfterTheReturn}) {
            rows.emplace_back(control, way);
        }
    }
    return rows;
}

INSTANTIATE_TEST_SUITE_P(FocusLoss, HeldControlThroughThePauseTest,
                         testing::ValuesIn(EveryControlAndWay()),
                         [](const testing::TestParamInfo<Row>& row) { return Name(row.param); });

// A control lit under the pointer when the focus goes, the pointer moved
// away under the pause box: after the return the control is drawn as it is
// with the pointer elsewhere, not lit, before any move or press.
class ControlLookAfterThePauseTest : public korvtest::FocusPauseFixture {
protected:
    // The menu button's pixels as drawn now.
    static std::vector<uint32_t> MenuButtonPixels() {
        int width = 0;
        const std::vector<uint32_t> frame = ReadFrame(&width);
        const TMyWindow* button = Board()->mHud.mMenuButton;
        int left = 0;
        int top = 0;
        button->GetAbsolutePosition(left, top);
        std::vector<uint32_t> pixels;
        const int x0 = WindowX(left);
        const int y0 = WindowY(top);
        const int x1 = WindowX(left + button->mWidth);
        const int y1 = WindowY(top + button->mHeight);
        for (int py = y0; py < y1; ++py) {
            for (int px = x0; px < x1; ++px) {
                pixels.push_back(frame.at(static_cast<size_t>(py) * static_cast<size_t>(width) +
                                          static_cast<size_t>(px)));
            }
        }
        return pixels;
    }
};

TEST_F(ControlLookAfterThePauseTest, AControlLitWhenTheFocusWentIsUnlitOnceThePointerIsElsewhere) {
    PlayTheLighthouse();
    ASSERT_FALSE(HasFatalFailure());
    Steps(60);
    DismissTip();
    HideTip();
    TMyButton* menu = Board()->mHud.mMenuButton;
    int x = 0;
    int y = 0;
    CentreOf(menu, x, y);
    MoveTo(kPointerRestX, kPointerRestY);
    Steps(5);
    const std::vector<uint32_t> unlit = MenuButtonPixels();
    MoveTo(x, y);
    Steps(5);
    ASSERT_EQ(menu->GetState(), BUTTON_STATE_OVER);
    ASSERT_NE(MenuButtonPixels(), unlit) << "the button looks the same lit";

    Focus(SDL_WINDOWEVENT_FOCUS_LOST);
    Steps(10);
    MoveTo(kPointerRestX, kPointerRestY);
    Steps(10);
    Focus(SDL_WINDOWEVENT_FOCUS_GAINED);
    Steps(10);
    ASSERT_EQ(Manager()->FindWindowById(WINDOW_ID_PAUSE), nullptr);
    EXPECT_FALSE(menu->mHover) << "the button kept a hover it does not have";
    EXPECT_EQ(MenuButtonPixels(), unlit) << "the button is drawn lit with the pointer elsewhere";

    // And lit again where the pointer comes to rest on it under the box.
    Focus(SDL_WINDOWEVENT_FOCUS_LOST);
    Steps(10);
    MoveTo(x, y);
    Steps(10);
    Focus(SDL_WINDOWEVENT_FOCUS_GAINED);
    Steps(10);
    EXPECT_EQ(menu->GetState(), BUTTON_STATE_OVER) << "the button under the pointer is not lit";
}

} // namespace
