#pragma once

#include "engine/core/MessageManager.h"
#include "engine/core/MyEvent.h"
#include "engine/core/ScreenMetrics.h"
#include "engine/graphics/FontManager.h"
#include "engine/gui/Fader.h"
#include "engine/gui/MyImage.h"
#include "engine/gui/TutorialWindow.h"
#include "engine/gui/UIInfoHolder.h"
#include "engine/gui/WindowManager.h"
#include "game/mosaic/BoardMahjong.h"
#include "game/mosaic/DifficultySettings.h"
#include "game/mosaic/MosaicLayoutInfo.h"
#include "game/mosaic/Reward.h"
#include "game/mosaic/RireraVtar.h"
#include "game/mosaic/StageInfo.h"
#include "game/mosaic/Tileset.h"
#include "game/screens/RoomWindow.h"
#include "game/screens/Settings.h"
#include "game/screens/UserInfo.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/gui/FakeGuiHost.h"
#include "tests/screens/FakeBoardHost.h"
#include "tests/screens/FakeGameHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace boardtest {

// The demo data loaded as start-up loads it, a software canvas of the design
// size, a player with a profile file, and the board's fake host installed.
// Time runs only through Step (the window manager's update with a fixed dt).
class BoardFixture : public testing::Test {
protected:
    void SetUp() override {
        mDesignWidth = 1366;
        mDesignHeight = 768;
        mScaleX = 1.0f;
        mScaleY = 1.0f;
        mCanvas = std::make_unique<korvtest::SoftwareCanvas>(1366, 768);
        LoadInterfaceLayout("ui/interface.xml");
        LoadSettingsXml("settings.xml");
        RireraVtarsInit();
        LoadStages("stages.xml");
        LoadFontsFromXml("fonts.xml");
        LoadTilesets("tilesets/tilesets.xml");
        SelectTileset(0);
        // Every tip answers as already seen, so no tutorial pop-up takes the pointer.
        mGuiHost.mAnswerEveryPair = true;
        TSettings::CreateInstance("mysettings")->AddUser("Tester");
        TUserInfo* user = TUserInfo::Instance();
        user->Reset();
        user->mDifficultyMode = TUserInfo::kModeNormal;
        user->SetRireraVettings(TBaseRireraVettings{});
        *TRewardConnector::Instance() = TRewardConnector{};
        mManager = TMyWindowManager::Get();
        // As at start-up: screen changes run under the shadow fader (index 1),
        // which hides and deletes the screen it replaces.
        mManager->AddFader(new TFaderShadow());
    }

    void TearDown() override {
        TMyWindowManager::Destroy();
        TBoardMahjong::DestroyInstance();
        TMyTutorialWindow::Destroy();
        TMessageManager::Destroy();
        TUserInfo::Instance()->SetListener(nullptr);
        TUserInfo::Instance()->Reset();
        TSettings::Destroy();
        ClearTilesets();
        ClearStages();
        ClearMosaicInfos();
        TFontManager::Destroy();
        TDifficultySettings::Destroy();
        InterfaceLayout.Clear();
        TRoomWindow::SetGameSource(nullptr);
        mCanvas.reset();
    }

    // A stand-in for the main menu (5) or the map (6).
    TMyWindow* Marker(int id) { return korvtest::FakeBoardHost::Marker(id); }

    TBoardMahjong* Board() { return TBoardMahjong::Instance(); }
    MosaicLayout_t* Layout() { return Board()->GetLayout(); }

    void Event(int32_t type, int32_t x, int32_t y, int32_t param = 1) {
        TMyEvent e;
        e.type = type;
        e.param = param;
        e.x = x;
        e.y = y;
        mManager->OnEvent(&e);
    }
    void Click(int32_t x, int32_t y) {
        Event(EVENT_MOUSE_MOVE, x, y, 0);
        Event(EVENT_LBUTTON_DOWN, x, y);
        Event(EVENT_LBUTTON_UP, x, y);
    }
    void RightClick(int32_t x, int32_t y) {
        Event(EVENT_MOUSE_MOVE, x, y, 0);
        Event(EVENT_RBUTTON, x, y, 1);
        Event(EVENT_RBUTTON, x, y, 0);
    }
    void ClickWindow(TMyWindow* window) {
        ASSERT_NE(window, nullptr);
        int32_t x = 0;
        int32_t y = 0;
        window->GetAbsolutePosition(x, y);
        Click(x + window->mWidth / 2, y + window->mHeight / 2);
    }
    void ClickCell(int column, int row, bool right = false) {
        MosaicItem_t* cell = Layout()->GetItem(column, row);
        ASSERT_NE(cell, nullptr);
        if (right) {
            RightClick(cell->mX + cell->mW / 2, cell->mY + cell->mH / 2);
        } else {
            Click(cell->mX + cell->mW / 2, cell->mY + cell->mH / 2);
        }
    }
    void Step(float seconds, float dt = 0.05f) {
        for (float t = 0.0f; t < seconds - 1e-4f; t += dt) {
            mManager->Update(dt);
        }
    }
    // Steps until the condition holds; false when it did not within the time.
    bool StepUntil(const std::function<bool()>& done, float seconds, float dt = 0.05f) {
        for (float t = 0.0f; t < seconds; t += dt) {
            if (done()) {
                return true;
            }
            mManager->Update(dt);
        }
        return done();
    }
    TMyWindow* Find(int32_t id) { return mManager->FindWindowById(id); }

    // Shows the host and waits until the level is being played.
    void OpenBoard() {
        mManager->ShowScreen(new TRoomWindow(), false, 0);
        ASSERT_TRUE(StepUntil([this] { return Board()->mState == BOARD_PLAYING; }, 15.0f));
        Step(0.2f);
    }
    // The profile's level started again on the open host, or the host opened on it.
    void OpenOrRestartBoard() {
        if (!Find(kRoomWindowId)) {
            OpenBoard();
            return;
        }
        Board()->StartLevel(-1, -1);
        ASSERT_TRUE(StepUntil([this] { return Board()->mState == BOARD_PLAYING; }, 15.0f));
    }

    // Paints the cells of a layout's picture with the mouse, colour by colour,
    // choosing each colour from the HUD; a secret cell is painted, opened and
    // its sub-board solved the same way. Stops after maxCells strokes.
    void SolveByPicture(MosaicLayout_t* layout = nullptr, int maxCells = 1 << 30) {
        if (!layout) {
            layout = Layout();
        }
        for (int colour = 0; colour < layout->GetColorCount(); ++colour) {
            const int number = layout->GetColorRecord(colour)->mColor;
            for (int r = 0; r < layout->mRows; ++r) {
                for (int c = 0; c < layout->mColumns; ++c) {
                    if (Board()->mState != BOARD_PLAYING) {
                        return;
                    }
                    MosaicItem_t* cell = layout->GetItem(c, r);
                    if (!cell->mActive || cell->mSolution != number ||
                        (cell->mColor == number && cell->mSecretState != 1)) {
                        continue;
                    }
                    if (maxCells-- <= 0) {
                        return;
                    }
                    if (layout->mCurrentColor != colour) {
                        ClickWindow(Board()->mHud.mColourImages.at(static_cast<size_t>(colour)));
                    }
                    Click(cell->mX + cell->mW / 2, cell->mY + cell->mH / 2);
                    if (cell->mSecretState == 1 && layout == Layout()) {
                        if (!layout->mOpenSecret) {
                            Click(cell->mX + cell->mW / 2, cell->mY + cell->mH / 2);
                        }
                        if (MosaicLayout_t* secret = layout->mOpenSecret) {
                            Step(0.5f);
                            SolveByPicture(secret);
                            Step(0.6f);
                        }
                    }
                }
            }
        }
    }

    // A cell that the current colour does not belong on and that is still
    // open in its view: painting it is a mistake.
    std::pair<int, int> WrongCell() {
        MosaicLayout_t* layout = Layout();
        const int current = layout->GetColorRecord(layout->mCurrentColor)->mColor;
        for (int r = 0; r < layout->mRows; ++r) {
            for (int c = 0; c < layout->mColumns; ++c) {
                MosaicItem_t* cell = layout->GetItem(c, r);
                if (cell->mActive && cell->mSolution != current && cell->mColor == 0 &&
                    cell->mSecretState == 0) {
                    return {c, r};
                }
            }
        }
        return {-1, -1};
    }

    // Paints one wrong cell with the mouse, choosing a colour that has one.
    bool MakeMistake() {
        MosaicLayout_t* layout = Layout();
        for (int k = 0; k < layout->GetColorCount(); ++k) {
            if (layout->mCurrentColor != k) {
                ClickWindow(Board()->mHud.mColourImages.at(static_cast<size_t>(k)));
            }
            auto [column, row] = WrongCell();
            if (column >= 0) {
                ClickCell(column, row);
                return true;
            }
        }
        return false;
    }

    int CountSound(const std::string& id) const {
        return static_cast<int>(std::count(mSounds.begin(), mSounds.end(), id));
    }

    std::unique_ptr<korvtest::SoftwareCanvas> mCanvas;
    TMyWindowManager* mManager = nullptr;
    // The toolkit's and the game's sounds, in the order they were played.
    std::vector<std::string> mSounds;
    korvtest::FakeGuiHost mGuiHost{&mSounds};
    korvtest::FakeGameHost mGameHost{&mSounds, ""};
    korvtest::FakeBoardHost mBoardHost;
};

} // namespace boardtest
