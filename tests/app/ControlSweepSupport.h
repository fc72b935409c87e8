// A sweep over every control of a screen of the whole game: each is pressed
// at its middle, the focus goes, the button is let go on it or beside it
// under the pause box, and nothing may act: the screen, the dialogs, the tip,
// the hints, the cells, every control's own state, the player's settings in
// memory and the files of the user folder stay as they were. Then the focus
// comes back and the screen is still the same. A row that finds something
// acting builds the screen again from a fresh start before the next row.
#pragma once

#include "app/GameApp.h"
#include "app/Startup.h"
#include "engine/core/Logger.h"
#include "engine/gui/Button.h"
#include "engine/gui/EditBox.h"
#include "engine/gui/Slider.h"
#include "engine/gui/TutorialWindow.h"
#include "engine/gui/Window.h"
#include "engine/gui/WindowTypes.h"
#include "game/mosaic/BoardMahjong.h"
#include "game/mosaic/MosaicItem.h"
#include "game/mosaic/MosaicLayout.h"
#include "game/screens/MainMenu.h"
#include "game/screens/MapWindow.h"
#include "game/screens/SelectUserWindow.h"
#include "game/screens/Settings.h"
#include "game/screens/UserInfo.h"
#include "tests/app/LevelPlaySupport.h"
#include "tests/mosaic/LayoutTestSupport.h"
#include "tests/support/TestSupport.h"

#include <SDL.h>
#include <cxxabi.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

namespace korvtest {

class ControlSweepTest : public LevelPlayTest {
protected:
    // A control as the sweep presses it: where, and a bare point beside it.
    struct SweptControl {
        std::string name;
        int x = 0;
        int y = 0;
        int offX = 0;
        int offY = 0;
        // Its box, in design units: the point beside it lies outside.
        int left = 0;
        int top = 0;
        int width = 0;
        int height = 0;
    };

    // What the player sees and keeps that a control could change.
    struct Look {
        int topScreen = -1;
        size_t screens = 0;
        bool screenChanging = false;
        std::vector<int> dialogs;
        std::string tip;
        bool quit = false;
        int boardState = -1;
        int hints = 0;
        bool secretOpen = false;
        std::vector<int> marks;
        std::vector<int> secretMarks;
        std::vector<std::string> controls;
        std::string player;
        int players = 0;
        float volumes[4] = {};
        int city = -1;
    };

    // Steps the game to the screen to sweep, from a fresh start.
    using Reach = std::function<void()>;

    // Every control of the screen `reach` leads to, pressed and let go on it
    // and beside it under the pause box. `minimum`: how many controls the
    // screen has at the least (a walk that finds fewer has lost its way).
    void SweepScreen(const char* screen, const Reach& reach, size_t minimum) {
        mReach = reach;
        ReachAfresh();
        ASSERT_FALSE(HasFatalFailure());
        const std::vector<SweptControl> controls = Collect(screen);
        EXPECT_GE(controls.size(), minimum) << "the walk found too few controls on the " << screen;
        std::printf("[ sweep    ] %s: %zu controls\n", screen, controls.size());
        for (const SweptControl& control : controls) {
            std::printf("[ sweep    ]   %s at %d,%d (beside: %d,%d)\n", control.name.c_str(),
                        control.x, control.y, control.offX, control.offY);
            for (const bool onIt : {true, false}) {
                const bool kept = SweepRow(control, onIt);
                if (HasFatalFailure()) {
                    return;
                }
                if (!kept) {
                    ReachAfresh();
                    ASSERT_FALSE(HasFatalFailure());
                }
            }
        }
    }

    // The game started again on an empty user folder and brought to the
    // screen being swept.
    void ReachAfresh() {
        if (gMainWindow || TLogger::Get()) {
            ShutdownApp();
        }
        TLogger::Destroy();
        for (const auto& entry : std::filesystem::directory_iterator(TestUserFolder())) {
            std::filesystem::remove_all(entry.path());
        }
        TMainMenu::ResetRunFlags();
        mReach();
        ASSERT_FALSE(HasFatalFailure());
        // Whatever flies in comes to rest.
        Steps(60);
        MoveTo(kPointerRestX, kPointerRestY);
        Step();
    }

    // One row: the control pressed, the focus lost, the button let go on it
    // or beside it under the pause box, then the focus back. True when the
    // screen stands as before the press, so the next row may use it.
    bool SweepRow(const SweptControl& control, bool onIt) {
        const std::string row = control.name + (onIt ? ", let go on it" : ", let go beside it");
        std::string faults;
        const Look atRest = LookNow();
        const std::map<std::string, std::string> files = UserFiles();
        MoveTo(control.x, control.y);
        Step();
        int lx = 0;
        int ly = 0;
        TMyWindow* hit = Manager()->FindWindowAt(control.x, control.y, lx, ly);
        PushButton(control.x, control.y, true);
        Step();
        if (Manager()->GetPressed() != hit) {
            faults += "the press did not reach it. ";
        }
        const Look pressed = LookNow();

        Focus(SDL_WINDOWEVENT_FOCUS_LOST);
        Steps(10);
        if (!Manager()->FindWindowById(WINDOW_ID_PAUSE)) {
            ADD_FAILURE() << row << ": no pause box came";
            PushButton(control.x, control.y, false);
            Step();
            Focus(SDL_WINDOWEVENT_FOCUS_GAINED);
            return false;
        }
        const float timeUsed = Board() ? Board()->mTimeUsed : 0.0f;
        const int letGoX = onIt ? control.x : control.offX;
        const int letGoY = onIt ? control.y : control.offY;
        MoveTo(letGoX, letGoY);
        PushButton(letGoX, letGoY, false);
        Step();
        Steps(30);
        // Nothing acts: all stays as the press left it, or the press is
        // taken back (a slider's thumb put back where it was).
        const Look paused = LookNow();
        const std::string underTheBox =
            Differences(atRest, paused).empty() ? "" : Differences(pressed, paused);
        if (!underTheBox.empty()) {
            faults += "acted under the pause box: " + underTheBox + ". ";
        }
        if (!Manager()->FindWindowById(WINDOW_ID_PAUSE)) {
            faults += "the pause ended. ";
        }
        if (Board() && Board()->mTimeUsed != timeUsed) {
            faults += "the level's clock ran under the pause box. ";
        }

        Focus(SDL_WINDOWEVENT_FOCUS_GAINED);
        if (!StepUntil([]() { return !Manager()->FindWindowById(WINDOW_ID_PAUSE); }, 120)) {
            faults += "the pause box stayed after the return. ";
        }
        Steps(60);
        const Look back = LookNow();
        const std::string afterTheReturn =
            Differences(atRest, back).empty() ? "" : Differences(pressed, back);
        if (underTheBox.empty() && !afterTheReturn.empty()) {
            faults += "acted after the return: " + afterTheReturn + ". ";
        }
        const std::string written = FilesChanged(files, UserFiles());
        if (!written.empty()) {
            faults += "files of the user folder changed: " + written + ". ";
        }
        if (!faults.empty()) {
            ADD_FAILURE() << row << ": " << faults;
        }
        // A control that acts on its press, before the loss, changes the
        // screen too: the next row needs it built again.
        return Differences(atRest, back).empty() && written.empty() &&
               !Manager()->FindWindowById(WINDOW_ID_PAUSE);
    }

    static TBoardMahjong* Board() {
        return ScreenShown(WINDOW_ID_ROOM) ? TBoardMahjong::Instance() : nullptr;
    }

    // The window a press at the point reaches: the one under it, or, under
    // a tip but beside its box, the window of the tip's target that the tip
    // hands the press to.
    static TMyWindow* Taker(int x, int y) {
        int lx = 0;
        int ly = 0;
        TMyWindow* hit = Manager()->FindWindowAt(x, y, lx, ly);
        TMyTutorialWindow* tip = TMyTutorialWindow::Peek();
        if (!hit || hit != static_cast<TMyWindow*>(tip) || OnTheTipsBox(x, y)) {
            return hit;
        }
        TMyWindow* target = tip->GetTarget();
        bool found = false;
        return target ? target->FindWindowAt(x, y, found, lx, ly) : nullptr;
    }

    // The point lies on a cell of the board shown or of its open secret.
    static bool OnACell(int x, int y) {
        TBoardMahjong* board = Board();
        if (!board || !board->GetLayout()) {
            return false;
        }
        const auto inside = [x, y](const MosaicLayout_t* layout) {
            for (const auto& row : layout->mItems) {
                for (const auto& cell : row) {
                    if (cell->mActive && cell->mX <= x && x < cell->mX + cell->mW &&
                        cell->mY <= y && y < cell->mY + cell->mH) {
                        return true;
                    }
                }
            }
            return false;
        };
        const MosaicLayout_t* layout = board->GetLayout();
        return inside(layout) || (layout->mOpenSecret && inside(layout->mOpenSecret));
    }

    // The map's level picture under the point, or -1.
    static int PictureAt(int x, int y) {
        auto* map = dynamic_cast<TMapWindow*>(TopScreen());
        if (!map || Manager()->GetTopPopup()) {
            return -1;
        }
        for (size_t i = 0; i < map->GetMarkers().size(); ++i) {
            if (map->GetMarkers()[i]->Contains(x, y)) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

    // The windows the sweep walks from: the top screen and every pop-up shown.
    static std::vector<TMyWindow*> Roots() {
        std::vector<TMyWindow*> roots;
        if (TopScreen()) {
            roots.push_back(TopScreen());
        }
        for (TMyWindow* popup : Manager()->GetPopups()) {
            if (popup->mVisible && popup->mAlpha > 0.0f) {
                roots.push_back(popup);
            }
        }
        return roots;
    }

    // A press at the point reaches nothing that could act: no window, a
    // screen or a pop-up's own back, or the board's host on no cell; not the
    // tip's box, nor a map picture.
    static bool Bare(int x, int y) {
        int lx = 0;
        int ly = 0;
        TMyWindow* hit = Manager()->FindWindowAt(x, y, lx, ly);
        if (PictureAt(x, y) >= 0 ||
            (hit && hit == static_cast<TMyWindow*>(TMyTutorialWindow::Peek()) &&
             OnTheTipsBox(x, y))) {
            return false;
        }
        TMyWindow* taker = Taker(x, y);
        if (!taker) {
            return true;
        }
        if (Board() && taker == Board()->mHud.mHost) {
            return !OnACell(x, y);
        }
        for (TMyWindow* root : Roots()) {
            if (taker == root) {
                return true;
            }
        }
        return false;
    }

    static std::string ClassOf(const TMyWindow* window) {
        int status = 0;
        char* name = abi::__cxa_demangle(typeid(*window).name(), nullptr, nullptr, &status);
        std::string out = status == 0 && name ? name : typeid(*window).name();
        std::free(name);
        return out;
    }

    static std::string NameOf(const char* screen, const TMyWindow* window) {
        std::ostringstream out;
        out << screen << ": " << ClassOf(window) << " id " << window->mId;
        if (!window->mName.empty()) {
            out << " \"" << window->mName << "\"";
        }
        if (window->mDisabled) {
            out << " (disabled)";
        }
        return out.str();
    }

    // Every window of the screen's trees that a press at its middle reaches
    // (through a tip, too), the board's host pressed beside its cells, and
    // the map's level pictures; each with the bare point nearest to it.
    std::vector<SweptControl> Collect(const char* screen) {
        std::vector<SweptControl> controls;
        const auto add = [&controls](const std::string& name, int x, int y, int left, int top,
                                     int width, int height) {
            for (const SweptControl& other : controls) {
                if (other.x == x && other.y == y) {
                    return;
                }
            }
            SweptControl control;
            control.name = name;
            control.x = x;
            control.y = y;
            control.left = left;
            control.top = top;
            control.width = width;
            control.height = height;
            controls.push_back(control);
        };
        TMyWindow* host = Board() ? Board()->mHud.mHost : nullptr;
        std::function<void(TMyWindow*)> walk = [&](TMyWindow* window) {
            if (!window->mVisible || window->mAlpha <= 0.0f || window->IsRemoveRequested()) {
                return;
            }
            int left = 0;
            int top = 0;
            window->GetAbsolutePosition(left, top);
            int x = 0;
            int y = 0;
            CentreOf(window, x, y);
            std::string name = NameOf(screen, window);
            if (window == host) {
                x = kBesideTheBoardX;
                y = kBesideTheBoardY;
                name += ", beside the cells";
            } else if (dynamic_cast<TBaseSlider*>(window)) {
                // Off the middle: a volume at one half would hide a release
                // that sets it.
                x = left + window->mWidth / 4;
            }
            int lx = 0;
            int ly = 0;
            const bool throughTheTip =
                Manager()->FindWindowAt(x, y, lx, ly) != window && Taker(x, y) == window;
            if (window->mWidth > 0 && window->mHeight > 0 && Taker(x, y) == window &&
                PictureAt(x, y) < 0) {
                add(throughTheTip ? name + ", through the tip" : name, x, y, left, top,
                    window->mWidth, window->mHeight);
            }
            for (TMyWindow* child : window->GetChildren()) {
                walk(child);
            }
        };
        for (TMyWindow* root : Roots()) {
            walk(root);
        }
        if (auto* map = dynamic_cast<TMapWindow*>(TopScreen()); map && !Manager()->GetTopPopup()) {
            for (size_t i = 0; i < map->GetMarkers().size(); ++i) {
                const TMapRect rect = map->GetMarkers()[i]->mRect;
                add(std::string(screen) + ": level picture " + std::to_string(i),
                    rect.x + rect.w / 2, rect.y + rect.h / 2, rect.x, rect.y, rect.w, rect.h);
            }
        }
        PlaceBeside(controls);
        return controls;
    }

    // Each control's point beside it: the nearest bare point outside its box.
    static void PlaceBeside(std::vector<SweptControl>& controls) {
        std::vector<std::pair<int, int>> bare;
        for (int y = 6; y < 768; y += 12) {
            for (int x = 6; x < 1366; x += 12) {
                if (Bare(x, y)) {
                    bare.emplace_back(x, y);
                }
            }
        }
        for (SweptControl& control : controls) {
            long best = -1;
            control.offX = kPointerRestX;
            control.offY = kPointerRestY;
            for (const auto& [x, y] : bare) {
                if (control.left <= x && x < control.left + control.width && control.top <= y &&
                    y < control.top + control.height) {
                    continue;
                }
                const long dx = x - control.x;
                const long dy = y - control.y;
                const long distance = dx * dx + dy * dy;
                if (best < 0 || distance < best) {
                    best = distance;
                    control.offX = x;
                    control.offY = y;
                }
            }
        }
    }

    // What each control of the screen's trees holds of its own: a ticked
    // box, a marked row, a slider's place, an edit box's text.
    static std::vector<std::string> ControlStates() {
        std::vector<std::string> states;
        std::function<void(TMyWindow*)> walk = [&](TMyWindow* window) {
            std::ostringstream out;
            if (auto* button = dynamic_cast<TMyButton*>(window)) {
                out << "button " << button->mId << " " << button->mName << ": checked "
                    << button->mChecked << ", selected " << button->IsSelected();
            } else if (auto* slider = dynamic_cast<TBaseSlider*>(window)) {
                out << "slider " << slider->mId << ": at " << slider->GetPosition();
            } else if (auto* edit = dynamic_cast<TMyEditWindow*>(window)) {
                out << "edit box " << edit->mId << ": " << edit->GetText().size() << " characters";
            } else if (auto* row = dynamic_cast<TSimpleTextSelected*>(window)) {
                out << "row " << row->mId << " " << row->mName << ": marked " << row->IsSelected();
            } else if (auto* list = dynamic_cast<TSelectUserWindow*>(window)) {
                out << "player list: marked " << list->GetMarkedIndex() << ", changed "
                    << list->IsChoiceChanged();
            }
            if (!out.str().empty()) {
                states.push_back(out.str());
            }
            for (TMyWindow* child : window->GetChildren()) {
                walk(child);
            }
        };
        for (TMyWindow* root : Roots()) {
            if (root->mId != WINDOW_ID_PAUSE) {
                walk(root);
            }
        }
        return states;
    }

    static Look LookNow() {
        Look look;
        TMyWindowManager* manager = Manager();
        look.topScreen = TopScreen() ? TopScreen()->mId : -1;
        look.screens = manager->GetScreens().size();
        look.screenChanging = manager->GetPendingScreen() || manager->GetCurrentFader();
        for (const auto* list : {&manager->GetPopups(), &manager->GetDelayedPopups()}) {
            for (const TMyWindow* popup : *list) {
                if (popup->mId != WINDOW_ID_PAUSE && popup->mId != WINDOW_ID_TUTORIAL &&
                    popup->mVisible) {
                    look.dialogs.push_back(popup->mId);
                }
            }
        }
        TMyTutorialWindow* tip = TMyTutorialWindow::Peek();
        if (tip && tip->mVisible && tip->mAlpha > 0.0f && !tip->IsCloseRequested()) {
            look.tip = tip->GetCurrentKey();
        }
        look.quit = gQuit != 0;
        if (TBoardMahjong* board = Board()) {
            look.boardState = board->mState;
            look.hints = board->mHintsUsed;
            if (const MosaicLayout_t* layout = board->GetLayout()) {
                look.marks = layouttest::Marks(*layout);
                look.secretOpen = layout->mOpenSecret != nullptr;
                if (layout->mOpenSecret) {
                    look.secretMarks = layouttest::Marks(*layout->mOpenSecret);
                }
            }
        }
        look.controls = ControlStates();
        if (TSettings* settings = TSettings::Instance()) {
            look.player = settings->GetCurrentUserName();
            look.players = settings->GetUserCount();
        }
        if (TUserInfo* user = TUserInfo::Instance()) {
            look.volumes[0] = user->mMusicVolume;
            look.volumes[1] = user->mSoundVolume;
            look.volumes[2] = user->mVoiceVolume;
            look.volumes[3] = user->mExtraVolume;
        }
        if (auto* map = dynamic_cast<TMapWindow*>(TopScreen())) {
            look.city = map->GetDisplayedCity();
        }
        return look;
    }

    template <typename T> static std::string Listed(const std::vector<T>& values) {
        std::ostringstream out;
        out << "[";
        for (size_t i = 0; i < values.size(); ++i) {
            out << (i ? ", " : "") << values[i];
        }
        out << "]";
        return out.str();
    }

    // What differs between two looks, in words; empty when nothing does.
    static std::string Differences(const Look& a, const Look& b) {
        std::ostringstream out;
        const auto field = [&out](const char* what, const auto& before, const auto& after) {
            if (!(before == after)) {
                out << what << ": " << before << " -> " << after << "; ";
            }
        };
        field("top screen", a.topScreen, b.topScreen);
        field("screens", a.screens, b.screens);
        field("a screen change running", a.screenChanging, b.screenChanging);
        field("dialogs", Listed(a.dialogs), Listed(b.dialogs));
        field("tip", "\"" + a.tip + "\"", "\"" + b.tip + "\"");
        field("quit asked", a.quit, b.quit);
        field("board state", a.boardState, b.boardState);
        field("hints used", a.hints, b.hints);
        field("a secret open", a.secretOpen, b.secretOpen);
        field("cells changed", 0, layouttest::CellsChanged(a.marks, b.marks));
        if (a.secretMarks.size() == b.secretMarks.size()) {
            field("secret cells changed", 0,
                  layouttest::CellsChanged(a.secretMarks, b.secretMarks));
        }
        for (size_t i = 0; i < a.controls.size() && i < b.controls.size(); ++i) {
            field("control", a.controls[i], b.controls[i]);
        }
        field("controls", a.controls.size(), b.controls.size());
        field("player", a.player, b.player);
        field("players", a.players, b.players);
        for (int i = 0; i < 4; ++i) {
            field("volume", a.volumes[i], b.volumes[i]);
        }
        field("city shown", a.city, b.city);
        return out.str();
    }

    // Every file of the user folder but the log, which the game writes all
    // the time, by its path, with its bytes.
    static std::map<std::string, std::string> UserFiles() {
        std::map<std::string, std::string> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(TestUserFolder())) {
            if (!entry.is_regular_file() || entry.path().filename() == "log.txt") {
                continue;
            }
            std::ifstream in(entry.path(), std::ios::binary);
            files[entry.path().lexically_relative(TestUserFolder()).string()] =
                std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        return files;
    }

    static std::string FilesChanged(const std::map<std::string, std::string>& before,
                                    const std::map<std::string, std::string>& after) {
        std::string changed;
        for (const auto& [path, bytes] : after) {
            const auto it = before.find(path);
            if (it == before.end()) {
                changed += path + " written; ";
            } else if (it->second != bytes) {
                changed += path + " changed; ";
            }
        }
        for (const auto& [path, bytes] : before) {
            if (!after.count(path)) {
                changed += path + " removed; ";
            }
        }
        return changed;
    }

    // Every tip marked as read: the screens swept stay as they are.
    static void TipsSeen() {
        for (const char* key :
             {"TipHint", "TipChangeColor", "TipChangeTileset", "TipRomeMode", "TipChainCell",
              "TipLogicMode", "TipClickToCloseBoard", "TipSecretSkip", "TipMapClickToPlay",
              "TipMapClickToNextStage", "TipMapLockedCities"}) {
            TUserInfo::Instance()->AddPair("IHelpShown", key);
        }
    }

    // Two players, Anna and Ben, Ben current and never played: the main menu.
    void StartAtTheMainMenu() {
        WritePlayers({"Anna", "Ben"});
        ASSERT_TRUE(StartUp());
        ASSERT_TRUE(SkipSplashesToMainMenu());
        ASSERT_TRUE(StepUntil([]() { return ScreenShown(WINDOW_ID_MAIN_MENU); }));
    }

    // A new player on the map, every tip read: the map takes clicks.
    void StartOnTheMap() {
        StartNewPlayerToMap(2, "Tove");
        ASSERT_FALSE(HasFatalFailure());
        Steps(120);
        DismissTip();
        TipsSeen();
    }

    // The same player on The Lighthouse, playing, no tip up.
    void PlayTheLighthouse() {
        StartOnTheMap();
        ASSERT_FALSE(HasFatalFailure());
        OpenLevel(0, 0);
    }

    // The dialog of that id opened by a click on the control, and at rest.
    void OpenDialog(TMyWindow* control, int32_t id) {
        ASSERT_NE(control, nullptr);
        Click(control);
        ASSERT_TRUE(StepUntil([id]() { return ShownDialog(id) != nullptr; }, 300));
    }

    Reach mReach;
};

} // namespace korvtest
