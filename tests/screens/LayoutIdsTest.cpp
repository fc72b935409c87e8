// The screens act on the ids their shipped layouts give: for every layout,
// each element that does something is clicked with the pointer, its id is the
// one the layout gives it, and what the click starts is what its name says.
#include "engine/gui/Button.h"
#include "engine/gui/GameCursors.h"
#include "engine/gui/MessageBox.h"
#include "engine/gui/Slider.h"
#include "game/mosaic/Tileset.h"
#include "game/screens/GameMenuWindow.h"
#include "game/screens/HelpWindow.h"
#include "game/screens/LevelCompleteWindow.h"
#include "game/screens/LevelNameWindow.h"
#include "game/screens/MainMenu.h"
#include "game/screens/MapWindow.h"
#include "game/screens/MoreGamesWindow.h"
#include "game/screens/OptionsWindow.h"
#include "game/screens/PauseWindow.h"
#include "game/screens/ScreenServices.h"
#include "game/screens/SelectDifficultyModeWindow.h"
#include "game/screens/SelectUserWindow.h"
#include "game/screens/UserNameWindow.h"
#include "tests/screens/ScreenTestSupport.h"

#include <cctype>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

using screentest::ScreenTest;

// Checks that, for every shipped screen layout, each element that acts carries the id the layout
// gives it and that a pointer click on it does what its name says. Each row of the case table
// pairs three things. An opener builds the window with the players or settings it needs. An
// optional step brings the element into play. A check judges what the click started. The one
// parameterised test opens the window, finds the element, compares its id, runs the step, clicks
// and pumps, and settles before checking again if needed. A listener member records every dialog
// fly-out, and a flag holds a check box's mark read before the click.
class LayoutIdsTest;

using TOpen = std::function<TMyWindow*(LayoutIdsTest&)>;
using TStep = std::function<void(LayoutIdsTest&, TMyWindow*)>;
using TActed = std::function<bool(LayoutIdsTest&, TMyWindow*)>;

// One row of the table. It holds the layout's base name (the test prints it as ui/<layout>.xml),
// the element's name in that layout and the id that element must carry. Openers, checks and steps
// all get the fixture, so they can reach its helpers and recorded state.
struct LayoutIdCase {
    const char* layout;
    const char* element;
    // Compared with the found element's mId; a row with 0 expects the element to carry id 0.
    int32_t id;
    // Builds and shows the window and returns it; the test stops at once on nullptr.
    TOpen open;
    // Called after the click with the opened window, possibly twice (after one pump, then after
    // settling), so it should read state without changing it.
    TActed acted;
    TStep before = nullptr; // brings the element into play first
};

// gtest finds this overload by argument-dependent lookup and prints a case's parameter as its
// layout and element rather than raw bytes.
void PrintTo(const LayoutIdCase& c, std::ostream* os) {
    *os << c.layout << " " << c.element;
}

// Each fixture instance runs one row, taken through GetParam.
class LayoutIdsTest : public ScreenTest, public testing::WithParamInterface<LayoutIdCase> {
public:
    // The rows below reach the fixture's helpers.
    using ScreenTest::AddPlayers;
    using ScreenTest::Click;
    using ScreenTest::Dialog;
    using ScreenTest::Manager;
    using ScreenTest::mBoard;
    using ScreenTest::mSound;
    using ScreenTest::Pump;
    using ScreenTest::Settle;

    // Tells which dialog flew out with which result.
    class Spy final : public TFlyWindowListener {
    public:
        // Records each fly-out in order with the dialog's id and the result the click gave it; the
        // window pointer is dropped.
        void OnFlyOutDone(TFlyWindow* window, int32_t id, int32_t result) override {
            (void)window;
            mDone.emplace_back(id, result);
        }
        // Each test gets a new fixture, so this holds every fly-out since the row's window opened.
        std::vector<std::pair<int32_t, int32_t>> mDone;
    } mSpy;

    void SetUp() override {
        ScreenTest::SetUp();
        // Clears the main menu's once-per-run flags, so rows that open it do not depend on which
        // rows ran before.
        TMainMenu::ResetRunFlags();
    }
    void TearDown() override {
        ScreenTest::TearDown();
        // Destroys the cursor singleton that the customcursor row reads through TGameCursors::Get,
        // after the base teardown.
        TGameCursors::Destroy();
    }

    // True only if exactly one fly-out happened with this id and result; none, or a second one,
    // fails. Example: username's cancel must leave just {WINDOW_ID_USER_NAME, 2}.
    bool FlewOut(int32_t id, int32_t result) const {
        return mSpy.mDone == std::vector<std::pair<int32_t, int32_t>>{{id, result}};
    }
    // The screen pushed last, or nullptr when none is shown; Becomes checks its type after a
    // screen change.
    static TMyWindow* Top() {
        return Manager()->GetScreens().empty() ? nullptr : Manager()->GetScreens().back();
    }
    // Shows the window as the current screen with no transition and pumps one frame before the row
    // looks up its elements.
    static TMyWindow* Screen(TMyWindow* window) {
        Manager()->ShowScreen(window, false, 0);
        Pump();
        return window;
    }
    // Adds the window as a popup and settles, so its fly-in is over before the element is checked
    // for visibility and clicked.
    static TMyWindow* Popup(TMyWindow* window) {
        Manager()->AddPopup(window);
        Settle();
        return window;
    }
    // nullptr when the name is missing or the child is not a button.
    static TMyButton* Button(TMyWindow* window, const char* name) {
        return dynamic_cast<TMyButton*>(window->FindChildByName(name));
    }
    // False for a missing or non-button child as well as for an unchecked one.
    static bool Checked(TMyWindow* window, const char* name) {
        TMyButton* button = Button(window, name);
        return button && button->mChecked;
    }

    // The links the screens opened, through the game's host.
    const std::vector<std::string>& mOpened = mSound.mOpenedUrls;
    korvtest::LogCapture mLog;
    bool mWas = false; // a state read before the click
};

// Openers, each with the players its screen needs.
TMyWindow* MainMenu(LayoutIdsTest& t) {
    t.AddPlayers({"Anna"});
    return t.Screen(new TMainMenu());
}
TMyWindow* Map(LayoutIdsTest& t) {
    t.AddPlayers({"Anna"});
    return t.Screen(new TMapWindow());
}
TMyWindow* PlayerList(LayoutIdsTest& t) {
    t.AddPlayers({"Anna", "Ben"});
    // Two players, so the list has a slot at index 0 to choose that is not the one marked at
    // first.
    return t.Popup(new TSelectUserWindow(&t.mSpy));
}
TMyWindow* NameWindow(LayoutIdsTest& t) {
    return t.Popup(new TUserNameWindow(&t.mSpy));
}
TMyWindow* Difficulty(LayoutIdsTest& t) {
    t.AddPlayers({"Anna"});
    return t.Popup(new TSelectDifficultyModeWindow(&t.mSpy));
}
TMyWindow* GameMenu(LayoutIdsTest& t) {
    t.mBoard.mGameType = 0; // a game type with two tile looks to browse
    return t.Popup(new TGameMenuWindow("ui/gamemenu.xml", &t.mSpy));
}
TMyWindow* Help(LayoutIdsTest& t) {
    return t.Popup(new THelpWindow(&t.mSpy));
}
TMyWindow* Options(LayoutIdsTest& t) {
    t.AddPlayers({"Anna"});
    TUserInfo* user = TUserInfo::Instance();
    // All four volumes start at full. A click in a slider's middle then shows as a value below 0.9
    // in the Volume check.
    user->mMusicVolume = user->mSoundVolume = user->mVoiceVolume = user->mExtraVolume = 1.0f;
    return t.Popup(new TOptionsWindow("ui/options.xml", 0, &t.mSpy));
}
TMyWindow* Pause(LayoutIdsTest& t) {
    return t.Popup(new TPauseWindow());
}
TMyWindow* MoreGames(LayoutIdsTest& t) {
    return t.Screen(new TMoreGamesWindow());
}
TMyWindow* LevelComplete(LayoutIdsTest& t) {
    LevelCompleteRecord record;
    // Only the layout name is filled in; the second argument and the stats stay empty.
    record.mLayoutName = "lighthouse";
    return t.Popup(new TLevelCompleteWindow(record, nullptr, TLevelStats{}, &t.mSpy));
}
TMyWindow* LevelName(LayoutIdsTest& t) {
    return t.Popup(new TLevelNameWindow(&t.mSpy));
}
TMyWindow* BoxOk(LayoutIdsTest& t) {
    // The id 77 given here is the one the Spy must see. BoxOkCancel uses 78, so the two boxes'
    // fly-outs are told apart.
    return t.Popup(new TMessageBoxOkWindow(&t.mSpy, "", "sureexit", 77));
}
TMyWindow* BoxOkCancel(LayoutIdsTest& t) {
    return t.Popup(new TMessageBoxOkCancelWindow(&t.mSpy, "quit", "sureexit", 78));
}
TMyWindow* QuitGame(LayoutIdsTest& t) {
    auto* window = new TFlyWindow(&t.mSpy, true, "ui/quitgame.xml");
    // A bare fly window loads the quit layout; its id is set by hand so that its fly-out reports
    // WINDOW_ID_QUIT_GAME.
    window->mId = WINDOW_ID_QUIT_GAME;
    return t.Popup(window);
}

// What a click started.
TActed Opens(int32_t id) {
    // Holds when a dialog with this id is open after the click; the clicked window itself is not
    // consulted.
    return [id](LayoutIdsTest& t, TMyWindow*) { return t.Dialog(id) != nullptr; };
}
TActed HidesAndOpens(int32_t id) {
    return [id](LayoutIdsTest& t, TMyWindow* window) {
        // Also needs the opener to have hidden itself, unlike the gamemenu_changedifficulty row,
        // whose check wants the menu still visible.
        return t.Dialog(id) != nullptr && !window->mVisible;
    };
}
TActed FliesOut(int32_t id, int32_t result) {
    return [id, result](LayoutIdsTest& t, TMyWindow*) { return t.FlewOut(id, result); };
}
template <typename Screen> TActed Becomes() {
    // Holds when the top screen is of the given type, so a click that leaves the old screen on top
    // fails.
    return [](LayoutIdsTest& t, TMyWindow*) { return dynamic_cast<Screen*>(t.Top()) != nullptr; };
}
// A number the clicked window shows: its city, page, mode or tile look.
template <typename Window> TActed Reads(int32_t (*read)(Window&), int32_t want) {
    return [read, want](LayoutIdsTest&, TMyWindow* window) {
        // The window is cast without a check, so a row must pair Reads with an opener that builds
        // that window type.
        return read(*static_cast<Window*>(window)) == want;
    };
}
TActed City(int32_t city) {
    return Reads<TMapWindow>([](TMapWindow& map) { return map.GetDisplayedCity(); }, city);
}
TActed HistoryPage(int32_t page) {
    return Reads<TMapWindow>([](TMapWindow& map) { return map.GetHistory().GetIndex(); }, page);
}
TActed Mode(int32_t mode) {
    return Reads<TSelectDifficultyModeWindow>(
        [](TSelectDifficultyModeWindow& dialog) { return dialog.GetSelectedMode(); }, mode);
}
TActed HelpPage(int32_t page) {
    return Reads<THelpWindow>([](THelpWindow& help) { return help.GetDocument().GetIndex(); },
                              page);
}
TActed TileLook(int32_t index) {
    return Reads<TGameMenuWindow>([](TGameMenuWindow& menu) { return menu.GetTilesetIndex(); },
                                  index);
}
TActed Campaign(int32_t campaign) {
    return [campaign](LayoutIdsTest&, TMyWindow*) {
        // Reads the campaign from the user singleton, not from the map window.
        return TUserInfo::Instance()->mCampaign == campaign;
    };
}
TActed Link(int which) {
    return [which](LayoutIdsTest& t, TMyWindow* window) {
        auto* screen = static_cast<TMoreGamesWindow*>(window);
        // Exactly one link must have been opened, and it must be the one the screen reports for
        // that button: 1 selects the first link, any other value the second.
        return t.mOpened == std::vector<std::string>{which == 1 ? screen->GetFirstLink()
                                                                : screen->GetSecondLink()};
    };
}
// A check box: its mark flipped from what it was before the click.
TActed Flipped(const char* name) {
    // Compares with mWas, which only a before step sets. Every row using Flipped runs Remember,
    // directly or through CustomThenRemember; without it the comparison would be with false.
    return
        [name](LayoutIdsTest& t, TMyWindow* window) { return t.Checked(window, name) != t.mWas; };
}
TStep Remember(const char* name) {
    return [name](LayoutIdsTest& t, TMyWindow* window) { t.mWas = t.Checked(window, name); };
}
TStep ClickFirst(const char* name) {
    return [name](LayoutIdsTest& t, TMyWindow* window) {
        // Clicks and pumps one frame; the result of FindChildByName goes to Click unchecked.
        t.Click(window->FindChildByName(name));
        t.Pump();
    };
}
TStep CustomThenRemember(const char* name) {
    return [name](LayoutIdsTest& t, TMyWindow* window) {
        // Custom mode comes first because the custom settings are in play only after it, as the
        // customcb row checks through hintbtn's visibility. The mark is read only then.
        ClickFirst("customcb")(t, window);
        Remember(name)(t, window);
    };
}
// A slider clicked in its middle: the volume and the sound manager follow.
TActed Volume(float TUserInfo::*volume, const char* line) {
    return [volume, line](LayoutIdsTest& t, TMyWindow*) {
        // The value must drop below 0.9 from the opener's 1.0. When a line is given, the sound
        // double must also have logged it exactly once. Example: the sound row needs "volume 0 50"
        // once, while music and extra pass nullptr and skip that part.
        return TUserInfo::Instance()->*volume < 0.9f && (!line || t.mSound.Count(line) == 1);
    };
}

// Rows whose check needs a prior change get a before step. prevhistory, prev and help_prev first
// go forward so going back is a change; mixed first selects usual, casualcb first selects
// expertcb, and apply first picks normal mode.
const LayoutIdCase kCases[] = {
    // The main menu acts by its elements' names; its layout gives no ids.
    {"mainmenu", "main_play", 0, MainMenu, Opens(WINDOW_ID_DIFFICULTY)},
    {"mainmenu", "main_options", 0, MainMenu, Opens(WINDOW_ID_OPTIONS)},
    {"mainmenu", "main_help", 0, MainMenu, Opens(WINDOW_ID_HELP)},
    {"mainmenu", "main_profiles", 0, MainMenu, Opens(WINDOW_ID_SELECT_USER)},
    {"mainmenu", "notyoulbl", 0, MainMenu, Opens(WINDOW_ID_SELECT_USER)},
    {"mainmenu", "main_exit", 0, MainMenu, Opens(TMainMenu::kExitConfirmId)},
    {"mainmenu", "main_moregames", 0, MainMenu, Becomes<TMoreGamesWindow>()},

    {"map", "menu", 1, Map, Becomes<TMainMenu>()},
    {"map", "nexthistory", 12, Map, HistoryPage(1)},
    {"map", "prevhistory", 11, Map, HistoryPage(0), ClickFirst("nexthistory")},
    {"map", "nextcity", 21, Map,
     [](LayoutIdsTest& t, TMyWindow* window) {
         // A fresh player has not finished the first city, so nextcity must leave city 0 shown and
         // bring up the locked-cities tip.
         TMyTutorialWindow* tip = TMyTutorialWindow::Peek();
         return City(0)(t, window) && tip && tip->GetCurrentKey() == "TipMapLockedCities";
     }},
    {"map", "prevcity", 20, Map, City(0),
     [](LayoutIdsTest&, TMyWindow* window) {
         // Moves to city 1 and refreshes the arrows, so prevcity, which is disabled on city 0, is
         // there to click back.
         static_cast<TMapWindow*>(window)->ShowCity(1);
         static_cast<TMapWindow*>(window)->UpdateCityButtons();
     }},
    {"map", "usual", 101, Map, Campaign(1)},
    {"map", "mixed", 100, Map, Campaign(0), ClickFirst("usual")},

    {"selectuser", "create", 1, PlayerList, Opens(WINDOW_ID_USER_NAME)},
    {"selectuser", "delete", 2, PlayerList, Opens(TSelectUserWindow::kDeleteConfirmId)},
    {"selectuser", "ok", 3, PlayerList, FliesOut(WINDOW_ID_SELECT_USER, 0)},
    {"selectuser", "name1", 0, PlayerList,
     [](LayoutIdsTest&, TMyWindow* window) {
         auto* list = static_cast<TSelectUserWindow*>(window);
         // Slot name1 is index 0. With two players another index is marked at first, so the click
         // must both mark 0 and count as a changed choice.
         return list->GetMarkedIndex() == 0 && list->IsChoiceChanged();
     }},

    {"username", "ok", 1, NameWindow, FliesOut(WINDOW_ID_USER_NAME, 1)},
    {"username", "cancel", 2, NameWindow, FliesOut(WINDOW_ID_USER_NAME, 2)},

    {"selectdifficultymode", "casualcb", 1, Difficulty, Mode(TUserInfo::kModeCasual),
     ClickFirst("expertcb")},
    {"selectdifficultymode", "normalcb", 2, Difficulty, Mode(TUserInfo::kModeNormal)},
    {"selectdifficultymode", "expertcb", 3, Difficulty, Mode(TUserInfo::kModeExpert)},
    {"selectdifficultymode", "customcb", 4, Difficulty,
     [](LayoutIdsTest& t, TMyWindow* window) {
         // Custom mode must also reveal hintbtn, which the custom-setting rows below rely on.
         return Mode(TUserInfo::kModeCustom)(t, window) &&
                window->FindChildByName("hintbtn")->mVisible;
     }},
    {"selectdifficultymode", "hintbtn", 101, Difficulty,
     [](LayoutIdsTest& t, TMyWindow* window) {
         // The mark must flip, and the hint slider's visibility must follow the new mark.
         return Flipped("hintbtn")(t, window) &&
                window->FindChildByName("hintsld")->mVisible == t.Checked(window, "hintbtn");
     },
     CustomThenRemember("hintbtn")},
    {"selectdifficultymode", "usetimerbtn", 33, Difficulty, Flipped("usetimerbtn"),
     CustomThenRemember("usetimerbtn")},
    {"selectdifficultymode", "showbonustimebtn", 34, Difficulty, Flipped("showbonustimebtn"),
     CustomThenRemember("showbonustimebtn")},
    {"selectdifficultymode", "mosaicadvanced", 35, Difficulty,
     [](LayoutIdsTest& t, TMyWindow* window) {
         // Advanced and casual act as a pair: checking one leaves the other unchecked.
         return t.Checked(window, "mosaicadvanced") && !t.Checked(window, "mosaiccasual");
     },
     CustomThenRemember("mosaicadvanced")},
    {"selectdifficultymode", "mosaiccasual", 36, Difficulty,
     [](LayoutIdsTest& t, TMyWindow* window) {
         return t.Checked(window, "mosaiccasual") && !t.Checked(window, "mosaicadvanced");
     },
     [](LayoutIdsTest& t, TMyWindow* window) {
         // Custom first so the mosaic options are in play, then advanced, so casual starts
         // unchecked and its click is a change.
         ClickFirst("customcb")(t, window);
         ClickFirst("mosaicadvanced")(t, window);
     }},
    {"selectdifficultymode", "apply", -1, Difficulty,
     [](LayoutIdsTest& t, TMyWindow*) {
         // Apply must fly out with -1 and store the mode picked before it, normal.
         return t.FlewOut(WINDOW_ID_DIFFICULTY, -1) &&
                TUserInfo::Instance()->mDifficultyMode == TUserInfo::kModeNormal;
     },
     ClickFirst("normalcb")},
    {"selectdifficultymode", "cancel", -2, Difficulty, FliesOut(WINDOW_ID_DIFFICULTY, -2)},

    {"gamemenu", "gamemenu_options", 1, GameMenu, HidesAndOpens(WINDOW_ID_OPTIONS)},
    {"gamemenu", "gamemenu_help", 2, GameMenu, HidesAndOpens(WINDOW_ID_HELP)},
    {"gamemenu", "gamemenu_quit", 3, GameMenu, HidesAndOpens(WINDOW_ID_QUIT_GAME)},
    {"gamemenu", "gamemenu_continue", 4, GameMenu, FliesOut(WINDOW_ID_GAME_MENU, 4)},
    {"gamemenu", "gamemenu_replay", 5, GameMenu, FliesOut(WINDOW_ID_GAME_MENU, 5)},
    {"gamemenu", "next", 7, GameMenu, TileLook(1)},
    {"gamemenu", "prev", 6, GameMenu, TileLook(0), ClickFirst("next")},
    {"gamemenu", "gamemenu_changedifficulty", 8, GameMenu,
     [](LayoutIdsTest& t, TMyWindow* window) {
         // Unlike options, help and quit, this opens the difficulty dialog over a game menu that
         // stays visible.
         return t.Dialog(WINDOW_ID_DIFFICULTY) != nullptr && window->mVisible;
     }},
    {"gamemenu", "gamemenu_selectlevel", 9, GameMenu, FliesOut(WINDOW_ID_GAME_MENU, 9)},

    {"help", "help_next", 3, Help, HelpPage(1)},
    {"help", "help_prev", 1, Help, HelpPage(0), ClickFirst("help_next")},
    {"help", "help_close", 2, Help, FliesOut(WINDOW_ID_HELP, 2)},

    // Without a window here the switch is only asked for; the whole game's
    // tests see the window change.
    {"options", "fullscreen", 2, Options,
     [](LayoutIdsTest& t, TMyWindow*) { return t.mLog.Contains("update display fullscreen = "); }},
    {"options", "widescreen", 3, Options, Flipped("widescreen"), Remember("widescreen")},
    {"options", "customcursor", 4, Options,
     [](LayoutIdsTest& t, TMyWindow* window) {
         // The button's mark, the cursor object and the saved setting must all agree on the
         // flipped value.
         return Flipped("customcursor")(t, window) && TGameCursors::Get()->mCustom == !t.mWas &&
                TSettings::Instance()->IsCustomCursor() == !t.mWas;
     },
     Remember("customcursor")},
    {"options", "music", 5, Options, Volume(&TUserInfo::mMusicVolume, nullptr)},
    {"options", "sound", 6, Options, Volume(&TUserInfo::mSoundVolume, "volume 0 50")},
    {"options", "voice", 9, Options, Volume(&TUserInfo::mVoiceVolume, "volume 1 50")},
    {"options", "extra", 10, Options, Volume(&TUserInfo::mExtraVolume, nullptr)},
    {"options", "menu", 12, Options, FliesOut(WINDOW_ID_OPTIONS, 12)},
    {"options", "ok", 14, Options, FliesOut(WINDOW_ID_OPTIONS, 14)},

    // The pause screen only shows: a click on it starts nothing.
    {"pause", "text", 0, Pause,
     [](LayoutIdsTest& t, TMyWindow* window) {
         // The row only checks that the pause window is registered under its id and that its text
         // element is disabled.
         return t.Manager()->FindWindowById(WINDOW_ID_PAUSE) == window &&
                window->FindChildByName("text")->mDisabled;
     }},

    {"moregames", "first", 10, MoreGames, Link(1)},
    {"moregames", "second", 11, MoreGames, Link(2)},
    {"moregames", "back", 1, MoreGames, Becomes<TMainMenu>()},

    {"levelcomplete", "repeat", 1, LevelComplete, FliesOut(TLevelCompleteWindow::kId, 1)},
    {"levelcomplete", "mainmenu", 2, LevelComplete, FliesOut(TLevelCompleteWindow::kId, 2)},
    {"levelcomplete", "nextlevel", 3, LevelComplete, FliesOut(TLevelCompleteWindow::kId, 3)},

    // The title card has no buttons: a click anywhere on it sends it away.
    {"levelname", "levelname_stage", 0, LevelName,
     [](LayoutIdsTest& t, TMyWindow*) {
         // Only the id is checked, not the result the card flies out with.
         return t.mSpy.mDone.size() == 1 && t.mSpy.mDone[0].first == TLevelNameWindow::kId;
     }},

    {"mbok", "ok", 1, BoxOk, FliesOut(77, 1)},
    {"mbokcancel", "ok", 1, BoxOkCancel, FliesOut(78, 1)},
    {"mbokcancel", "cancel", 2, BoxOkCancel, FliesOut(78, 2)},
    {"quitgame", "ok", 1, QuitGame, FliesOut(WINDOW_ID_QUIT_GAME, 1)},
    {"quitgame", "cancel", 2, QuitGame, FliesOut(WINDOW_ID_QUIT_GAME, 2)},
};

TEST_P(LayoutIdsTest, AClickOnTheElementStartsWhatItsNameSays) {
    const LayoutIdCase& c = GetParam();
    TMyWindow* window = c.open(*this);
    ASSERT_NE(window, nullptr);
    // Looked up by name, so a renamed element fails here with the layout's path rather than later.
    TMyWindow* element = window->FindChildByName(c.element);
    ASSERT_NE(element, nullptr) << "ui/" << c.layout << ".xml has no " << c.element;
    // EXPECT rather than ASSERT, so a wrong id is reported and the click is still tried.
    EXPECT_EQ(element->mId, c.id);
    if (c.before) {
        c.before(*this, window);
    }
    // Checked after the before step, because some elements show only once it has run, such as the
    // custom difficulty settings.
    ASSERT_TRUE(element->mVisible) << "not there to click";
    Click(element);
    // Most clicks act at once; dialogs fly out and screens fade over time.
    Pump();
    // A check that already holds after one pump passes without settling; only a check that does
    // not yet hold gets the extra time.
    if (!c.acted(*this, window)) {
        Settle();
        EXPECT_TRUE(c.acted(*this, window));
    }
}

std::string CaseName(const testing::TestParamInfo<LayoutIdCase>& info) {
    std::string name = std::string(info.param.layout) + "_" + info.param.element;
    for (char& ch : name) {
        // Test names may hold only letters, digits and underscores, so any other character becomes
        // '_'. The cast keeps isalnum away from negative char values. Example: mainmenu with
        // main_play gives mainmenu_main_play.
        if (!std::isalnum(static_cast<unsigned char>(ch))) {
            ch = '_';
        }
    }
    return name;
}

// One test per row of kCases, named by CaseName.
INSTANTIATE_TEST_SUITE_P(ShippedLayouts, LayoutIdsTest, testing::ValuesIn(kCases), CaseName);

} // namespace
