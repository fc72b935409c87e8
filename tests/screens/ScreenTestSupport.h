/*
 * Builds a fixture for screen tests. SetUp fixes the design size at 1366 x 768, empties the test
 * user folder, and loads the shipped XML data: terms, interface layout, fonts, settings, stages
 * and tilesets. It then creates the settings object and a reset profile and installs a fader.
 * TearDown destroys those singletons and drops pending SDL events. In between, the static helpers
 * drive the one window manager: Pump advances it by fixed time steps, ClickAt and Click feed it a
 * mouse move, press and release, and Dialog and CountPopups look windows up by id.
 */
#pragma once

#include "engine/core/File.h"
#include "engine/core/ScreenMetrics.h"
#include "engine/core/Termins.h"
#include "engine/graphics/FontManager.h"
#include "engine/gui/Fader.h"
#include "engine/gui/FlyWindow.h"
#include "engine/gui/TutorialWindow.h"
#include "engine/gui/UIInfoHolder.h"
#include "engine/gui/WindowManager.h"
#include "game/mosaic/DifficultySettings.h"
#include "game/mosaic/StageInfo.h"
#include "game/mosaic/Tileset.h"
#include "game/screens/Settings.h"
#include "game/screens/UserInfo.h"
#include "game/screens/UserNameWindow.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/gui/FakeGuiHost.h"
#include "tests/screens/FakeGameHost.h"
#include "tests/support/TestSupport.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace screentest {

// The shipped data on a software renderer, a fresh settings object and
// profile, the spies installed and a window manager to drive.
class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        mDesignWidth = 1366;
        mDesignHeight = 768;
        ClearUserFolder();
        TTermins::Instance()->Load("termins.xml");
        LoadInterfaceLayout("ui/interface.xml");
        LoadFontsFromXml("fonts.xml");
        LoadSettingsXml("settings.xml");
        LoadStages("stages.xml");
        LoadTilesets("tilesets/tilesets.xml");
        // The "mysettings" kind gives the file-backed settings object rather than the dummy one
        // that other kind names produce.
        TSettings::CreateInstance("mysettings");
        TUserInfo::Instance()->Reset();
        TUserInfo::Instance()->SetListener(nullptr);
        // No player records a tip as seen: every tutorial step shows.
        mGui.mAnswerEveryPair = false;
        // Each call makes a new user-name window for whatever listener the GUI host passes in.
        mGui.mMakeUserNameWindow = [](TFlyWindowListener* listener) -> TMyWindow* {
            return new TUserNameWindow(listener);
        };
        // As at start-up: screens change under fader 1, which frees the old one.
        Manager()->AddFader(new TFaderShadow());
    }
    void TearDown() override {
        // Every singleton made in SetUp is destroyed here, so the next test's SetUp builds each
        // one afresh.
        TMyTutorialWindow::Destroy();
        TMyWindowManager::Destroy();
        TSettings::Destroy();
        TUserInfo::Instance()->Reset();
        ClearTilesets();
        ClearStages();
        TDifficultySettings::Destroy();
        InterfaceLayout.Clear();
        TFontManager::Destroy();
        TTermins::Destroy();
        // Ends any text input a name field started and discards queued SDL events, so none of them
        // reach the next test's window manager.
        SDL_StopTextInput();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }

    static void ClearUserFolder() {
        // Removes what is inside the folder but not the folder itself, so the path stays valid for
        // the settings and profile files written later.
        for (const auto& entry : std::filesystem::directory_iterator(korvtest::TestUserFolder())) {
            std::filesystem::remove_all(entry.path());
        }
    }
    static TMyWindowManager* Manager() { return TMyWindowManager::Get(); }
    // Each frame is one Update with the same step; the defaults give one frame of 0.05 s.
    static void Pump(int frames = 1, float dt = 0.05f) {
        for (int i = 0; i < frames; ++i) {
            Manager()->Update(dt);
        }
    }
    // Pumps until every dialog has arrived or gone.
    static void Settle() { Pump(60); }
    static void ClickAt(int x, int y) {
        // Relative and absolute coordinates are the same point; the move comes first so the
        // manager sees the cursor over the target before the press and release.
        TMyMouseEvent event;
        event.x = x;
        event.y = y;
        event.absX = x;
        event.absY = y;
        event.buttons = 1;
        Manager()->OnMouseMove(&event);
        Manager()->OnMouseDown(&event);
        Manager()->OnMouseUp(&event);
    }
    static void Click(TMyWindow* window) {
        // A gtest ASSERT in a void function returns from it on failure, so a null window is never
        // dereferenced below.
        ASSERT_NE(window, nullptr);
        int32_t x = 0;
        int32_t y = 0;
        window->GetAbsolutePosition(x, y);
        // Clicks the centre of the window's on-screen rectangle; for example, a 200 x 50 window at
        // 100,40 is clicked at 200,65.
        ClickAt(x + window->mWidth / 2, y + window->mHeight / 2);
    }
    static TFlyWindow* Dialog(int32_t id) {
        // Null when no window has the id or when the one found is not a TFlyWindow.
        return dynamic_cast<TFlyWindow*>(Manager()->FindWindowById(id));
    }
    // Counts shown and delayed popups together, so a dialog that is queued twice while one copy is
    // showing counts as 2.
    static int CountPopups(int32_t id) {
        int n = 0;
        for (TMyWindow* window : Manager()->GetPopups()) {
            n += window->mId == id ? 1 : 0;
        }
        for (TMyWindow* window : Manager()->GetDelayedPopups()) {
            n += window->mId == id ? 1 : 0;
        }
        return n;
    }
    static void AddPlayers(std::initializer_list<const char*> names) {
        for (const char* name : names) {
            TSettings::Instance()->AddUser(name);
        }
    }

    korvtest::SoftwareCanvas mCanvas{1366, 768};
    // What the screens ask of the sound manager and of the board.
    korvtest::FakeGameHost mSound;
    // A second name for the same host object, not a second host.
    korvtest::FakeGameHost& mBoard = mSound;
    korvtest::FakeGuiHost mGui;
};

} // namespace screentest
