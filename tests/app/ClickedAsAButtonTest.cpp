// Controls that are not buttons but are clicked as buttons are: a level's
// picture on the map, "Not you?" on the main menu, a line of the player list
// and an Options slider. Each acts only when pressed on it and let go on it
// with the pointer still there; carried off it, its press is taken back; and
// pressed before the focus goes and let go under the pause box, on it or off
// it, it does nothing, then or after the return.
#include "engine/core/File.h"
#include "engine/gui/Slider.h"
#include "engine/gui/WindowManager.h"
#include "game/screens/MapWindow.h"
#include "game/screens/SelectUserWindow.h"
#include "game/screens/Settings.h"
#include "game/screens/UserInfo.h"
#include "tests/app/AppDriverSupport.h"
#include "tests/support/TestSupport.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace {

enum class Control { MapPicture, NotYou, PlayerLine, MusicSlider };
// What the player does with the button: a plain click; pressed, carried off
// and let go there; carried off and back on before letting go; pressed
// before the focus goes and let go on it or off it under the pause box, or
// carried off and back on under the box and let go on it after the return; and,
// on the map, pressed on bare map or on another picture and let go on it.
enum class Way {
    Click,
    CarriedOff,
    CarriedOffAndBack,
    LetGoOnItUnderThePause,
    LetGoOffItUnderThePause,
    OffAndBackUnderThePause,
    FromBareMap,
    FromAnotherPicture
};

const char* Name(Control control) {
    switch (control) {
    case Control::MapPicture:
        return "MapPicture";
    case Control::NotYou:
        return "NotYou";
    case Control::PlayerLine:
        return "PlayerLine";
    case Control::MusicSlider:
        return "MusicSlider";
    }
    return "?";
}

const char* Name(Way way) {
    switch (way) {
    case Way::Click:
        return "Click";
    case Way::CarriedOff:
        return "CarriedOffAndLetGo";
    case Way::CarriedOffAndBack:
        return "CarriedOffAndBackOnThenLetGo";
    case Way::LetGoOnItUnderThePause:
        return "PressedThenLetGoOnItUnderThePause";
    case Way::LetGoOffItUnderThePause:
        return "PressedThenLetGoOffItUnderThePause";
    case Way::OffAndBackUnderThePause:
        return "CarriedOffAndBackUnderThePauseLetGoOnItAfter";
    case Way::FromBareMap:
        return "PressedOnBareMapLetGoOnIt";
    case Way::FromAnotherPicture:
        return "PressedOnAnotherPictureLetGoOnIt";
    }
    return "?";
}

void PrintTo(Control control, std::ostream* os) {
    *os << Name(control);
}
void PrintTo(Way way, std::ostream* os) {
    *os << Name(way);
}

using Row = std::tuple<Control, Way>;

struct Point {
    int x;
    int y;
};

// Only a click acts; a slider also acts when carried off and back on, as its
// thumb is dragged back under the pointer and let go there.
bool Acts(Control control, Way way) {
    return way == Way::Click || (control == Control::MusicSlider && way == Way::CarriedOffAndBack);
}

class ClickedAsAButtonTest : public korvtest::AppDriverTest,
                             public testing::WithParamInterface<Row> {
protected:
    // The screen of the control opened as a player opens it; the point on
    // the control to press, and for the map rows the point to press first.
    void Reach(Control control, Way way) {
        if (control == Control::MapPicture) {
            StartNewPlayerToMap(2);
            ASSERT_FALSE(HasFatalFailure());
            Steps(120);
            DismissTip();
            Steps(30);
            ASSERT_EQ(TopScreen()->mId, WINDOW_ID_MAP);
            auto* map = dynamic_cast<TMapWindow*>(TopScreen());
            ASSERT_NE(map, nullptr);
            ASSERT_GE(map->GetMarkers().size(), 2u);
            const TMapRect& first = map->GetMarkers()[0]->mRect;
            const TMapRect& second = map->GetMarkers()[1]->mRect;
            mOn = {first.x + first.w / 2, first.y + first.h / 2};
            mOff = BareMapPoint(*map);
            if (way == Way::FromAnotherPicture) {
                mStart = {second.x + second.w / 2, second.y + second.h / 2};
            } else if (way == Way::FromBareMap) {
                mStart = mOff;
            } else {
                mStart = mOn;
            }
            return;
        }
        // Two players from an earlier run, Ben current.
        WritePlayers({"Anna", "Ben"});
        ASSERT_TRUE(StartUp());
        ASSERT_TRUE(SkipSplashesToMainMenu());
        ASSERT_TRUE(StepUntil([]() { return !Manager()->GetCurrentFader(); }));
        mCurrentName = TSettings::Instance()->GetCurrentUserName();
        ASSERT_EQ(mCurrentName, "Ben");
        TMyWindow* target = nullptr;
        if (control == Control::NotYou) {
            target = TopScreen()->FindChildByName("notyoulbl");
        } else if (control == Control::PlayerLine) {
            Click(TopScreen()->FindChildByName("main_profiles"));
            ASSERT_TRUE(StepUntil([]() { return List() != nullptr; }, 300));
            ASSERT_TRUE(StepUntil(
                []() {
                    return ShownDialog(WINDOW_ID_SELECT_USER) != nullptr &&
                           ShownDialog(WINDOW_ID_SELECT_USER)->GetState() == FLY_STATE_SHOWN;
                },
                300));
            mMarked = List()->GetMarkedIndex();
            ASSERT_EQ(mMarked, 1);
            target = List()->GetSlot(0);
        } else {
            Click(TopScreen()->FindChildByName("main_options"));
            ASSERT_TRUE(StepUntil(
                []() {
                    return ShownDialog(WINDOW_ID_OPTIONS) != nullptr &&
                           ShownDialog(WINDOW_ID_OPTIONS)->GetState() == FLY_STATE_SHOWN;
                },
                300));
            auto* slider = dynamic_cast<TBaseSlider*>(
                ShownDialog(WINDOW_ID_OPTIONS)->FindChildByName("music"));
            ASSERT_NE(slider, nullptr);
            mSlider = slider;
            mVolume = TUserInfo::Instance()->mMusicVolume;
            mThumb = slider->GetPosition();
            // A press on the track well away from the thumb: the thumb jumps.
            mShare = mThumb > 0.5f ? 0.15f : 0.85f;
            int32_t x = 0;
            int32_t y = 0;
            slider->GetAbsolutePosition(x, y);
            const int32_t margin = (slider->mWidth - slider->GetTrackWidth()) / 2;
            mOn = {x + margin +
                       static_cast<int>(mShare * static_cast<float>(slider->GetTrackWidth())),
                   y + slider->mHeight / 2};
            // Off it straight below, so that carrying it off drags nothing.
            mOff = {mOn.x, y + slider->mHeight + 40};
            mStart = mOn;
            return;
        }
        ASSERT_NE(target, nullptr);
        ASSERT_TRUE(target->mVisible);
        CentreOf(target, mOn.x, mOn.y);
        mOff = {mOn.x, mOn.y + target->mHeight + 60};
        int lx = 0;
        int ly = 0;
        ASSERT_NE(Manager()->FindWindowAt(mOff.x, mOff.y, lx, ly), target);
        mStart = mOn;
    }

    // A point of the map on no picture and no control.
    static Point BareMapPoint(TMapWindow& map) {
        for (int y = 120; y < 700; y += 20) {
            for (int x = 100; x < 1300; x += 20) {
                int lx = 0;
                int ly = 0;
                if (Manager()->FindWindowAt(x, y, lx, ly) != &map) {
                    continue;
                }
                bool onPicture = false;
                for (const auto& marker : map.GetMarkers()) {
                    onPicture = onPicture || marker->Contains(x, y);
                }
                if (!onPicture) {
                    return {x, y};
                }
            }
        }
        ADD_FAILURE() << "no bare map";
        return {0, 0};
    }

    static TSelectUserWindow* List() {
        return dynamic_cast<TSelectUserWindow*>(ShownDialog(WINDOW_ID_SELECT_USER));
    }

    // The button pressed, moved and let go as the row says.
    void Work(Way way) {
        MoveTo(mStart.x, mStart.y);
        PushButton(mStart.x, mStart.y, true);
        Step();
        if (way == Way::OffAndBackUnderThePause) {
            // As a drag off a button and back: its press is gone.
            Focus(SDL_WINDOWEVENT_FOCUS_LOST);
            Steps(10);
            MoveTo(mOff.x, mOff.y);
            MoveTo(mOn.x, mOn.y);
            Focus(SDL_WINDOWEVENT_FOCUS_GAINED);
            Steps(10);
            ASSERT_EQ(Manager()->FindWindowById(WINDOW_ID_PAUSE), nullptr);
            PushButton(mOn.x, mOn.y, false);
            Step();
            Steps(240);
            return;
        }
        const bool paused =
            way == Way::LetGoOnItUnderThePause || way == Way::LetGoOffItUnderThePause;
        if (paused) {
            Focus(SDL_WINDOWEVENT_FOCUS_LOST);
            Steps(10);
            ASSERT_NE(Manager()->FindWindowById(WINDOW_ID_PAUSE), nullptr);
        }
        if (way == Way::CarriedOff || way == Way::CarriedOffAndBack ||
            way == Way::LetGoOffItUnderThePause) {
            MoveTo(mOff.x, mOff.y);
        }
        Point end = way == Way::CarriedOff || way == Way::LetGoOffItUnderThePause ? mOff : mOn;
        if (way != Way::CarriedOff && way != Way::LetGoOffItUnderThePause) {
            MoveTo(end.x, end.y);
        }
        PushButton(end.x, end.y, false);
        Step();
        if (paused) {
            Steps(30);
            EXPECT_NE(Manager()->FindWindowById(WINDOW_ID_PAUSE), nullptr) << "the pause ended";
            Focus(SDL_WINDOWEVENT_FOCUS_GAINED);
            Steps(10);
            ASSERT_EQ(Manager()->FindWindowById(WINDOW_ID_PAUSE), nullptr);
        }
        // Long enough for a dialog to fly in and a screen change to end.
        Steps(240);
    }

    // What the control did, and what the player keeps of it.
    void ExpectActed(Control control, bool acted) {
        switch (control) {
        case Control::MapPicture:
            if (acted) {
                EXPECT_TRUE(StepUntil([]() { return ScreenShown(WINDOW_ID_ROOM); }, 600))
                    << "the picture's level did not open";
                EXPECT_EQ(TUserInfo::Instance()->GetCurrentProgress().mLevel, 0);
            } else {
                EXPECT_EQ(TopScreen()->mId, WINDOW_ID_MAP) << "the map was left";
                EXPECT_EQ(Manager()->GetCurrentFader(), nullptr) << "a screen change runs";
                EXPECT_FALSE(ScreenShown(WINDOW_ID_ROOM)) << "a level opened";
            }
            break;
        case Control::NotYou:
            EXPECT_EQ(ShownDialog(WINDOW_ID_SELECT_USER) != nullptr, acted)
                << (acted ? "the player list did not open" : "the player list opened");
            break;
        case Control::PlayerLine: {
            TSelectUserWindow* list = List();
            ASSERT_NE(list, nullptr) << "the list closed";
            EXPECT_EQ(list->GetMarkedIndex(), acted ? 0 : mMarked)
                << (acted ? "the line was not marked" : "the line was marked");
            // Closing the list makes the marked player current.
            Click(list->FindChildByName("ok"));
            ASSERT_TRUE(StepUntil(
                []() { return Manager()->FindWindowById(WINDOW_ID_SELECT_USER) == nullptr; }, 300));
            EXPECT_EQ(TSettings::Instance()->GetCurrentUserName(), acted ? "Anna" : mCurrentName)
                << "the wrong player is current";
            break;
        }
        case Control::MusicSlider: {
            const float volume = TUserInfo::Instance()->mMusicVolume;
            if (acted) {
                EXPECT_NEAR(volume, mShare, 0.03f) << "the music volume was not set";
            } else {
                EXPECT_EQ(volume, mVolume) << "the music volume was set";
                EXPECT_EQ(mSlider->GetPosition(), mThumb) << "the thumb stayed where it jumped";
            }
            const int id = dynamic_cast<TMySettings*>(TSettings::Instance())->GetUsers()[1].mId;
            TFlyWindow* options = ShownDialog(WINDOW_ID_OPTIONS);
            ASSERT_NE(options, nullptr) << "the options closed";
            Click(options->FindChildByName("ok"));
            ASSERT_TRUE(StepUntil(
                []() { return Manager()->FindWindowById(WINDOW_ID_OPTIONS) == nullptr; }, 300));
            TUserInfo stored;
            ASSERT_TRUE(stored.LoadFromFile(TMySettings::ProfilePath(id)));
            EXPECT_NEAR(stored.mMusicVolume, acted ? mShare : mVolume, 0.03f)
                << "the profile keeps another music volume";
            break;
        }
        }
    }

    Point mOn{};
    Point mOff{};
    Point mStart{};
    std::string mCurrentName;
    int32_t mMarked = -1;
    TBaseSlider* mSlider = nullptr;
    float mVolume = 0.0f;
    float mThumb = 0.0f;
    float mShare = 0.0f;
};

TEST_P(ClickedAsAButtonTest, ActsOnlyWhenPressedAndLetGoOnIt) {
    const auto [control, way] = GetParam();
    Reach(control, way);
    ASSERT_FALSE(HasFatalFailure());
    Work(way);
    ASSERT_FALSE(HasFatalFailure());
    ExpectActed(control, Acts(control, way));
}

std::vector<Row> Rows() {
    std::vector<Row> rows;
    for (const Control control :
         {Control::MapPicture, Control::NotYou, Control::PlayerLine, Control::MusicSlider}) {
        for (const Way way : {Way::Click, Way::CarriedOff, Way::CarriedOffAndBack,
                              Way::LetGoOnItUnderThePause, Way::LetGoOffItUnderThePause}) {
            rows.emplace_back(control, way);
        }
    }
    for (const Control control : {Control::MapPicture, Control::NotYou, Control::PlayerLine}) {
        rows.emplace_back(control, Way::OffAndBackUnderThePause);
    }
    rows.emplace_back(Control::MapPicture, Way::FromBareMap);
    rows.emplace_back(Control::MapPicture, Way::FromAnotherPicture);
    return rows;
}

INSTANTIATE_TEST_SUITE_P(Controls, ClickedAsAButtonTest, testing::ValuesIn(Rows()),
                         [](const testing::TestParamInfo<Row>& row) {
                             return std::string(Name(std::get<0>(row.param))) + "_" +
                                    Name(std::get<1>(row.param));
                         });

} // namespace
