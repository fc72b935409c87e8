// What a new player sees on the way through the campaign, read from the
// drawn frames: the tips' boxes, the tile looks and groups, the pointer's
// picture, the names, the HUD's bursts and the boards' paper.
#include "app/FrameLoop.h"
#include "app/GameApp.h"
#include "app/Startup.h"
#include "engine/core/File.h"
#include "engine/core/Logger.h"
#include "engine/core/ScreenMetrics.h"
#include "engine/core/Ticks.h"
#include "engine/graphics/Renderer.h"
#include "engine/gui/FlyWindow.h"
#include "engine/gui/GameCursors.h"
#include "engine/gui/GuiHost.h"
#include "engine/gui/MessageBox.h"
#include "engine/gui/MyImage.h"
#include "engine/gui/SimpleTextImage.h"
#include "engine/gui/TutorialWindow.h"
#include "engine/gui/UIInfoHolder.h"
#include "engine/gui/UIWindowRecords.h"
#include "engine/gui/WindowManager.h"
#include "engine/media/SoundManager.h"
#include "engine/rooms/RoomsHost.h"
#include "engine/scene/LabyrinthObject.h"
#include "engine/scene/SceneHost.h"
#include "game/mosaic/BoardHost.h"
#include "game/mosaic/BoardMahjong.h"
#include "game/mosaic/LevelInfo.h"
#include "game/mosaic/MosaicItem.h"
#include "game/mosaic/MosaicLayout.h"
#include "game/mosaic/MosaicLayoutLabyrinth.h"
#include "game/mosaic/StageInfo.h"
#include "game/mosaic/Tileset.h"
#include "game/screens/GameHost.h"
#include "game/screens/HelpWindow.h"
#include "game/screens/MainMenu.h"
#include "game/screens/MapWindow.h"
#include "game/screens/Settings.h"
#include "game/screens/UserInfo.h"
#include "tests/app/PlayThroughSupport.h"
#include "tests/app/TileLookSupport.h"
#include "tests/support/Contrast.h"
#include "tests/support/TestSupport.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

using korvtest::CampaignPlayThrough;
using korvtest::ColourOf;
using korvtest::ColourText;
using korvtest::LoadPicture;
using korvtest::Near;

// The tips a new player meets, as the screen shows them: each tip's box is
// drawn, not only its arrows.
class NewPlayerPlayThrough : public CampaignPlayThrough {
protected:
    using Frame = korvtest::DrawnFrame;
    static Frame GrabFrame() { return Frame::Grab(); }
    static SDL_Color PixelAt(int x, int y) { return GrabFrame().At(x, y); }

    // A level opened from the map, its help page and first tip closed.
    void OpenPastItsTips(int city, int level, int layType) {
        OpenFromMap(city, level, layType);
        WaitForLevelTips();
        DismissTip();
        DismissTip();
    }
    static TMyWindow* ChildNamed(TMyWindow* window, const char* name) {
        return window ? window->FindChildByName(name) : nullptr;
    }
    // The texel at the middle of a picture file of the demo assets.
    static SDL_Color MiddleTexel(const std::string& file) {
        SDL_Surface* argb = LoadPicture(file);
        EXPECT_NE(argb, nullptr) << file;
        if (!argb) {
            return SDL_Color{};
        }
        const Uint32 texel =
            static_cast<const Uint32*>(argb->pixels)[(argb->h / 2) * argb->pitch / 4 + argb->w / 2];
        SDL_FreeSurface(argb);
        return ColourOf(texel);
    }
    // The same colour, perhaps dimmed: the shares of red, green and blue match.
    static bool SameShade(SDL_Color a, SDL_Color b) {
        const float sa = static_cast<float>(a.r + a.g + a.b) + 1.0f;
        const float sb = static_cast<float>(b.r + b.g + b.b) + 1.0f;
        return std::abs(a.r / sa - b.r / sb) < 0.04f && std::abs(a.g / sa - b.g / sb) < 0.04f &&
               std::abs(a.b / sa - b.b / sb) < 0.04f;
    }
    // The middle of a window or cell on screen shows the middle of that
    // picture (dimmed or not, when only the shade counts).
    void ExpectDrawnAs(int x, int y, const std::string& file, const std::string& what,
                       bool shadeOnly = false) {
        const SDL_Color want = MiddleTexel(file);
        const SDL_Color drawn = PixelAt(x, y);
        EXPECT_TRUE(shadeOnly ? SameShade(drawn, want) : Near(drawn, want, 24))
            << what << ": drawn " << ColourText(drawn) << " want " << ColourText(want) << " of "
            << file;
    }

    // Each colour button of the layout beside the board shows its tile
    // look's "btnN" picture (folder: the look's, ending in "/").
    void ExpectColourButtonsDrawnFrom(MosaicLayout_t* layout, const std::string& folder,
                                      const std::string& when) {
        TBoardMahjong* board = TBoardMahjong::Instance();
        for (int k = 0; k < layout->GetColorCount(); ++k) {
            TMyImage* ball = board->mHud.mColourImages[static_cast<size_t>(k)];
            int32_t x = 0;
            int32_t y = 0;
            ball->GetAbsolutePosition(x, y);
            ExpectDrawnAs(x + ball->mWidth / 2, y + ball->mHeight / 2,
                          folder + "btn" + std::to_string(layout->GetColorRecord(k)->mColor) +
                              ".png",
                          when + " colour button " + std::to_string(k), true);
        }
    }

    // Waits for the tip of that key to come to rest and checks that its box
    // is on screen where it stands: the paper of the box beside its text.
    void ExpectTipBoxDrawn(const std::string& key) {
        const bool shown = StepUntil(
            [&key]() {
                TMyTutorialWindow* tip = TMyTutorialWindow::Peek();
                return tip && tip->mVisible && tip->GetState() == FLY_STATE_SHOWN &&
                       tip->GetCurrentKey() == key && tip->mAlpha == 1.0f;
            },
            300);
        ASSERT_TRUE(shown) << key;
        Shot("tip_" + key);
        TMyTutorialWindow* tip = TMyTutorialWindow::Peek();
        SDL_Surface* argb = LoadPicture("textures/gui/tutorial.png");
        ASSERT_NE(argb, nullptr);
        // The box rests centred on the step's place.
        const auto* step = InterfaceLayout.FindObjectAs<TUITutorial>(key);
        ASSERT_NE(step, nullptr) << key;
        const int x = step->mX - tip->mWidth / 2;
        const int y = step->mY - tip->mHeight / 2;
        // The margins left and right of the texts, half way down.
        for (const int px : {14, tip->mWidth - 14}) {
            const int py = tip->mHeight / 2;
            const Uint32 texel =
                static_cast<const Uint32*>(argb->pixels)[py * argb->pitch / 4 + px];
            const SDL_Color want = ColourOf(texel);
            const SDL_Color drawn = PixelAt(x + px, y + py);
            EXPECT_TRUE(Near(drawn, want, 24)) << key << " at " << px << "," << py << ": drawn "
                                               << ColourText(drawn) << " want " << ColourText(want);
        }
        SDL_FreeSurface(argb);
    }

    // The game menu, opened by its button in the middle of a level.
    void OpenGameMenu() {
        Click(TBoardMahjong::Instance()->mHud.mMenuButton);
        ASSERT_TRUE(StepUntil([]() { return ShownDialog(WINDOW_ID_GAME_MENU) != nullptr; }));
    }
    // The open game menu's way back to the level, and the board's cells shown again.
    void BackToTheLevel(MosaicLayout_t* layout) {
        Click(ChildWithId(ShownDialog(WINDOW_ID_GAME_MENU), 4));
        ASSERT_TRUE(
            StepUntil([]() { return Manager()->FindWindowById(WINDOW_ID_GAME_MENU) == nullptr; }));
        ASSERT_TRUE(StepUntil([layout]() { return layout->mAppearState == 2; }, 600));
        Steps(30);
    }
    // In the middle of a level, the display to full screen and back, each way
    // by the box in the options of the game menu.
    void FullScreenAndBack(MosaicLayout_t* layout) {
        for (int toggle = 0; toggle < 2; ++toggle) {
            OpenGameMenu();
            ASSERT_FALSE(HasFatalFailure());
            Click(ChildWithId(ShownDialog(WINDOW_ID_GAME_MENU), 1));
            ASSERT_TRUE(StepUntil([]() { return ShownDialog(WINDOW_ID_OPTIONS) != nullptr; }));
            Click(ChildNamed(ShownDialog(WINDOW_ID_OPTIONS), "fullscreen"));
            Steps(10);
            Click(ChildNamed(ShownDialog(WINDOW_ID_OPTIONS), "ok"));
            ASSERT_TRUE(StepUntil([]() { return ShownDialog(WINDOW_ID_GAME_MENU) != nullptr; }));
            BackToTheLevel(layout);
            ASSERT_FALSE(HasFatalFailure());
        }
    }
};

// The tips a new player meets one after the other, each with its box drawn:
// the colour tip when the first help page closes and the hint tip after the
// first stroke; on the map the tip of a locked city; in the second campaign
// the Roman numbers tip when its first help page closes.
TEST_F(NewPlayerPlayThrough, EveryTipInTurnDrawsItsBox) {
    StartAsNewPlayer("Tia");
    OpenFromMap(0, 0, 0);
    WaitForLevelTips();
    TFlyWindow* help = ShownDialog(WINDOW_ID_HELP);
    ASSERT_NE(help, nullptr);
    Click(ChildWithId(help, 2));
    ExpectTipBoxDrawn("TipChangeColor");
    DismissTip();
    MosaicLayout_t* layout = TBoardMahjong::Instance()->GetLayout();
    const int number = layout->GetColorRecord(layout->mCurrentColor)->mColor;
    MosaicItem_t* first = FreeCellToPaint(*layout, number);
    ASSERT_NE(first, nullptr);
    Click(first->mX + first->mW / 2, first->mY + first->mH / 2);
    ExpectTipBoxDrawn("TipHint");
    for (int round = 0; round < 3 && !layout->mSolved; ++round) {
        Paint(layout);
    }
    ExpectCompleted(0, 0, "lighthouse");
    BackToTheMap();

    // The next city while this one's levels are still to play.
    auto* map = dynamic_cast<TMapWindow*>(TopScreen());
    ASSERT_NE(map, nullptr);
    Click(ChildWithId(map, 21));
    ExpectTipBoxDrawn("TipMapLockedCities");
    DismissTip();

    // The winter campaign opens on its Roman numbers.
    Click(ChildWithId(map, 101));
    ASSERT_EQ(TUserInfo::Instance()->mCampaign, 1);
    Steps(10);
    DismissTip();
    OpenFromMap(0, 0, 5);
    WaitForLevelTips();
    help = ShownDialog(WINDOW_ID_HELP);
    ASSERT_NE(help, nullptr);
    Click(ChildWithId(help, 2));
    ExpectTipBoxDrawn("TipRomeMode");
}

// A tile look chosen in the game menu in the middle of a level dresses the
// whole board at once: every cell, painted or not, those of the rows and
// columns outside the picture too, the colour buttons, the preview of the
// tile group and the panel's group pictures; a stroke made in the new look
// paints the colour of the button chosen, in that look. On the first board
// of the first city, a night board and a daylight one, there and back, and
// still after full screen and back; the clue bands stay as they were drawn.
TEST_F(NewPlayerPlayThrough, ATileLookChosenMidLevelDressesTheWholeBoard) {
    StartAsNewPlayer("Kai");
    TBoardMahjong* board = TBoardMahjong::Instance();

    const char* shapeNames[] = {"sq", "ci", "hx"};

    // The clue bands left of and above the board, pixel by pixel.
    auto clueBands = [](const Frame& frame, MosaicLayout_t* layout) {
        std::vector<Uint32> pixels;
        const TRect area = layout->mClueArea;
        for (int y = area.y; y < area.y + area.h; ++y) {
            for (int x = area.x; x < area.x + area.w; ++x) {
                // The cells, and a rim the scaled picture blends with them.
                if (x >= layout->mStartX - 2 && y >= layout->mStartY - 2) {
                    continue;
                }
                const SDL_Color c = frame.At(x, y);
                pixels.push_back((Uint32{c.r} << 16) | (Uint32{c.g} << 8) | c.b);
            }
        }
        return pixels;
    };
    // The pointer off the board (no cell is hovered) and the shadow of a
    // closed dialog gone: the clue bands as drawn.
    auto bandsNow = [&](MosaicLayout_t* layout) {
        MoveTo(kPointerRestX, kPointerRestY);
        Steps(60);
        return clueBands(GrabFrame(), layout);
    };
    // The backdrop shows through the frame's paper under the bands: its
    // cross-fade to the level's picture, ten seconds from the start of play,
    // is over before the bands are compared.
    auto backdropStill = [board]() {
        TBoardBackground& back = board->mEffects.mBackground;
        return !back.IsSwitchRequested() && back.mBack0.IsFinished() && back.mBack1.IsFinished();
    };

    auto expectLook = [&](MosaicLayout_t* layout, const std::string& tileset,
                          const std::vector<Uint32>& bands, const std::string& when) {
        ASSERT_NE(layout->mTileset, nullptr) << when;
        EXPECT_EQ(layout->mTileset->mName, tileset) << when;
        MoveTo(kPointerRestX, kPointerRestY); // the pointer off the board: no cell is hovered
        Steps(60);                            // and the shadow of a closed dialog gone
        Shot(when);
        const Frame frame = GrabFrame();
        const std::string folder = "textures/tilesets/" + tileset + "/";
        const int group = layout->mTileGroup;
        ASSERT_GE(group, 0);
        ASSERT_LT(group, 3);
        int wrong = 0;
        for (auto& row : layout->mItems) {
            for (auto& item : row) {
                std::string file;
                if (item->mColor == 0) {
                    file = "empty";
                } else if (item->mColor == -1) {
                    file = "none";
                } else if (item->mColor == -2) {
                    file = "cross";
                } else {
                    file = shapeNames[group] + std::to_string(item->mColor);
                }
                SDL_Color want;
                SDL_Color drawn;
                bool same = false;
                if (item->mColor > 0) {
                    // A painted cell may be dimmed and carry the star of a
                    // reward found in it: its middle shows its tile's shade.
                    want = MiddleTexel(folder + file + ".png");
                    drawn = frame.At(item->mX + item->mW / 2, item->mY + item->mH / 2);
                    same = SameShade(drawn, want);
                } else {
                    const int inset = 4;
                    want = korvtest::PictureMean(folder + file + ".png", inset);
                    drawn = frame.Mean(item->mX + inset, item->mY + inset, item->mW - 2 * inset,
                                       item->mH - 2 * inset);
                    same = Near(drawn, want, 16);
                }
                if (!same) {
                    ++wrong;
                    ADD_FAILURE() << when << ": cell " << item->mColumn << "," << item->mRow
                                  << (item->mActive ? "" : " (outside the picture)") << " drawn "
                                  << ColourText(drawn) << " want " << ColourText(want) << " of "
                                  << folder << file;
                }
                if (wrong > 6) {
                    return;
                }
            }
        }
        ExpectColourButtonsDrawnFrom(layout, folder, when);
        // The bands lie half see-through on the frame, so the backdrop's own
        // movement shows a little; a band, line or number missing shows a lot.
        const std::vector<Uint32> now = clueBands(frame, layout);
        ASSERT_EQ(now.size(), bands.size());
        int changed = 0;
        for (size_t i = 0; i < now.size(); ++i) {
            for (int shift : {0, 8, 16}) {
                const int a = static_cast<int>((now[i] >> shift) & 255);
                const int b = static_cast<int>((bands[i] >> shift) & 255);
                if (std::abs(a - b) > 24) {
                    ++changed;
                    break;
                }
            }
        }
        EXPECT_EQ(changed, 0) << when << ": pixels of the clue bands changed";

        // The preview of the group the cells take, and the panel of tile
        // groups, opened by its arrow, with each group in the look.
        korvtest::ExpectPreviewAndPanelIn(*this, frame, tileset, group, when);
    };

    // The game menu's tile arrow: 6 the look before, 7 the look after.
    auto chooseLook = [&](MosaicLayout_t* layout, int arrow) {
        OpenGameMenu();
        ASSERT_FALSE(HasFatalFailure());
        Click(ChildWithId(ShownDialog(WINDOW_ID_GAME_MENU), arrow));
        Steps(2);
        BackToTheLevel(layout);
    };
    // A stroke on a cell of the colour of that index, its button chosen
    // first; the cell is then painted with that colour.
    auto stroke = [&](MosaicLayout_t* layout, int colour) -> MosaicItem_t* {
        const int number = layout->GetColorRecord(colour)->mColor;
        if (layout->mCurrentColor != colour) {
            Click(board->mHud.mColourImages[static_cast<size_t>(colour)]);
        }
        EXPECT_EQ(layout->mCurrentColor, colour);
        MosaicItem_t* cell = FreeCellToPaint(*layout, number);
        EXPECT_NE(cell, nullptr) << "no cell left of colour " << number;
        if (cell) {
            Click(cell->mX + cell->mW / 2, cell->mY + cell->mH / 2);
            EXPECT_EQ(cell->mColor, number) << cell->mColumn << "," << cell->mRow;
        }
        DismissTip(); // the tip a first stroke brings
        return cell;
    };

    const struct {
        int campaign;
        int level;
        int layType;
        const char* name;
        const char* own;
        const char* other;
        int toOther; // the menu's arrow from the own look to the other
    } cases[] = {{0, 0, 0, "lighthouse", "meadow", "night", 7},
                 {1, 2, 1, "lantern", "night", "meadow", 6},
                 {1, 1, 0, "sled", "meadow", "night", 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (TUserInfo::Instance()->mCampaign != c.campaign) {
            auto* map = dynamic_cast<TMapWindow*>(TopScreen());
            ASSERT_NE(map, nullptr);
            Click(ChildWithId(map, 100 + c.campaign));
            ASSERT_EQ(TUserInfo::Instance()->mCampaign, c.campaign);
            Steps(10);
            DismissTip();
        }
        OpenPastItsTips(0, c.level, c.layType);
        DismissTip();
        MosaicLayout_t* layout = board->GetLayout();
        ASSERT_NE(layout, nullptr);
        ASSERT_TRUE(StepUntil(backdropStill, 900));
        const std::string name = c.name;
        // A cell painted in the board's own look before the look changes.
        ASSERT_NE(stroke(layout, layout->mCurrentColor), nullptr);
        std::vector<Uint32> bands = bandsNow(layout);
        expectLook(layout, c.own, bands, name + "_own_look");
        chooseLook(layout, c.toOther);
        expectLook(layout, c.other, bands, name + "_other_look");
        // A stroke of another colour in the new look.
        ASSERT_NE(stroke(layout, layout->mCurrentColor == 0 ? 1 : 0), nullptr);
        bands = bandsNow(layout);
        expectLook(layout, c.other, bands, name + "_second_stroke");
        FullScreenAndBack(layout);
        expectLook(layout, c.other, bands, name + "_after_full_screen");
        chooseLook(layout, c.toOther == 6 ? 7 : 6);
        expectLook(layout, c.own, bands, name + "_own_look_again");
        if (HasFatalFailure()) {
            return;
        }
        LeaveForTheMap();
    }
}

// The tile-group preview beside the colours shows the group the cells take:
// squares at first, then circles and hexagons as the player picks them.
TEST_F(NewPlayerPlayThrough, TheTileGroupPreviewShowsTheChosenGroup) {
    StartAsNewPlayer("Ada");
    OpenPastItsTips(0, 0, 0);
    TBoardMahjong* board = TBoardMahjong::Instance();
    ASSERT_NE(board->mHud.mShapeImage, nullptr);
    ASSERT_NE(board->mHud.mTileArrow, nullptr);
    ASSERT_GE(board->mHud.mTileGroupImages.size(), 3u);
    // The preview's area as drawn, the pointer away from it.
    auto previewArea = [this, board]() {
        MoveTo(kPointerRestX, kPointerRestY);
        int32_t x = 0;
        int32_t y = 0;
        board->mHud.mShapeImage->GetAbsolutePosition(x, y);
        const Frame frame = GrabFrame();
        std::vector<Uint32> area;
        for (int dy = 0; dy < board->mHud.mShapeImage->mHeight; dy += 2) {
            for (int dx = 0; dx < board->mHud.mShapeImage->mWidth; dx += 2) {
                const SDL_Color c = frame.At(x + dx, y + dy);
                area.push_back(static_cast<Uint32>(c.r << 16 | c.g << 8 | c.b));
            }
        }
        return area;
    };
    auto differences = [](const std::vector<Uint32>& a, const std::vector<Uint32>& b) {
        size_t n = 0;
        for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
            n += a[i] != b[i] ? 1 : 0;
        }
        return n;
    };
    std::vector<std::vector<Uint32>> shown;
    for (size_t group : {1, 2, 0}) {
        Click(board->mHud.mTileArrow);
        DismissTip();
        Steps(30);
        Click(board->mHud.mTileGroupImages[group]);
        EXPECT_EQ(board->GetLayout()->mTileGroup, static_cast<int>(group));
        Steps(120); // the panel fades away
        Shot("tile_group_" + std::to_string(group));
        shown.push_back(previewArea());
    }
    // Circles, hexagons and squares each show a picture of their own.
    const size_t some = shown[0].size() / 20;
    EXPECT_GT(differences(shown[0], shown[2]), some) << "circles drawn as squares";
    EXPECT_GT(differences(shown[1], shown[2]), some) << "hexagons drawn as squares";
    EXPECT_GT(differences(shown[1], shown[0]), some) << "hexagons drawn as circles";
}

// The pointer's picture follows what lies under it: a dialog closed under
// the pointer leaves the arrow over the empty menu, not the hand of the
// button it closed with.
TEST_F(NewPlayerPlayThrough, TheHandGoesWithTheDialogClosedUnderThePointer) {
    StartAsNewPlayer("Eli");
    auto* map = dynamic_cast<TMapWindow*>(TopScreen());
    ASSERT_NE(map, nullptr);
    Click(ChildWithId(map, 1)); // the main menu
    ASSERT_TRUE(StepUntil([]() { return ScreenShown(WINDOW_ID_MAIN_MENU); }, 2000));
    Steps(30);
    Click(TopScreen()->FindChildByName("main_exit"));
    ASSERT_TRUE(StepUntil([]() { return ShownDialog(TMainMenu::kExitConfirmId) != nullptr; }));
    TMyWindow* cancel = ChildWithId(ShownDialog(TMainMenu::kExitConfirmId), 2);
    ASSERT_NE(cancel, nullptr);
    int x = 0;
    int y = 0;
    CentreOf(cancel, x, y);
    MoveTo(x, y);
    ASSERT_NE(TGameCursors::Get()->mCurrent, nullptr);
    EXPECT_NE(TGameCursors::Get()->mCurrent->mName, "default");
    Click(x, y);
    ASSERT_TRUE(StepUntil(
        []() { return Manager()->FindWindowById(TMainMenu::kExitConfirmId) == nullptr; }, 300));
    Steps(5);
    int32_t lx = 0;
    int32_t ly = 0;
    TMyWindow* under = Manager()->FindWindowAt(x, y, lx, ly);
    ASSERT_EQ(under, TopScreen()) << "a widget lies under the closed dialog's button";
    ASSERT_NE(TGameCursors::Get()->mCurrent, nullptr);
    EXPECT_EQ(TGameCursors::Get()->mCurrent->mName, "default");
}

// A disabled button shows no hand: it cannot be clicked.
TEST_F(NewPlayerPlayThrough, ADisabledButtonShowsNoHand) {
    StartAsNewPlayer("Uma");
    auto* map = dynamic_cast<TMapWindow*>(TopScreen());
    ASSERT_NE(map, nullptr);
    auto* previous = dynamic_cast<TMyButton*>(ChildWithId(map, 20)); // no city before the first
    ASSERT_NE(previous, nullptr);
    ASSERT_TRUE(previous->mDisabled);
    MoveTo(700, 700);
    int x = 0;
    int y = 0;
    CentreOf(previous, x, y);
    MoveTo(x, y);
    ASSERT_NE(TGameCursors::Get()->mCurrent, nullptr);
    EXPECT_EQ(TGameCursors::Get()->mCurrent->mName, "default");
}

// A new player's name that another player has already is refused with a
// message that says so, and nobody is added.
TEST_F(NewPlayerPlayThrough, ATakenNameIsRefusedAsTaken) {
    StartAsNewPlayer("Ivo");
    Click(ChildWithId(TopScreen(), 1)); // the map's way to the main menu
    ASSERT_TRUE(StepUntil([]() { return ScreenShown(WINDOW_ID_MAIN_MENU); }, 2000));
    Steps(30);
    Click(TopScreen()->FindChildByName("main_profiles"));
    ASSERT_TRUE(StepUntil([]() { return ShownDialog(WINDOW_ID_SELECT_USER) != nullptr; }));
    Click(ChildWithId(ShownDialog(WINDOW_ID_SELECT_USER), 1)); // create
    ASSERT_TRUE(StepUntil([]() { return ShownDialog(WINDOW_ID_USER_NAME) != nullptr; }));
    Key(SDLK_END);
    for (int i = 0; i < 12; ++i) {
        Key(SDLK_BACKSPACE);
    }
    // The first player's name, "Player" and the typed "Ivo", in other letters' case.
    ASSERT_EQ(TSettings::Instance()->GetUserName(0), "PlayerIvo");
    Type("playerivo");
    Click(ChildWithId(ShownDialog(WINDOW_ID_USER_NAME), 1));
    TFlyWindow* refusal = nullptr;
    ASSERT_TRUE(StepUntil(
        [&refusal]() {
            for (TMyWindow* window : Manager()->GetPopups()) {
                auto* box = dynamic_cast<TMessageBoxOkWindow*>(window);
                if (box && box->GetState() == FLY_STATE_SHOWN) {
                    refusal = box;
                    return true;
                }
            }
            return false;
        },
        300));
    Shot("name_taken");
    auto* message = dynamic_cast<TSimpleTextImage*>(refusal->FindChildByName("mess"));
    ASSERT_NE(message, nullptr);
    EXPECT_NE(message->GetText().find(L"taken"), std::wstring::npos);
    EXPECT_EQ(TSettings::Instance()->GetUserCount(), 1);
}

// A level captioned "Three Colours" is painted with three colours.
TEST_F(NewPlayerPlayThrough, EveryThreeColourLevelHasThreeColours) {
    StartAsNewPlayer("Noa");
    const struct {
        int city;
        int level;
        int layType;
    } levels[] = {{0, 1, 1}, {1, 1, 10}, {1, 3, 11}};
    for (const auto& level : levels) {
        OpenFromMap(level.city, level.level, level.layType);
        ASSERT_EQ(TBoardMahjong::GetGameTypeCaption(level.layType), "GameThreeColor");
        EXPECT_EQ(TBoardMahjong::Instance()->GetLayout()->GetColorCount(), 3)
            << level.city << "," << level.level;
        LeaveForTheMap();
    }
}

// Two strokes of several right cells each within five seconds bring the
// bonus-time burst: its count is drawn over the HUD it flies out of, not
// hidden behind the tile-group preview.
TEST_F(NewPlayerPlayThrough, TheBonusTimeBurstIsDrawnOverTheHud) {
    StartAsNewPlayer("Oto");
    OpenPastItsTips(0, 0, 0);
    TBoardMahjong* board = TBoardMahjong::Instance();
    MosaicLayout_t* layout = board->GetLayout();
    // Pairs of side-by-side cells of the current colour still unpainted.
    std::vector<std::pair<MosaicItem_t*, MosaicItem_t*>> pairs;
    const int number = layout->GetColorRecord(layout->mCurrentColor)->mColor;
    for (auto& row : layout->mItems) {
        for (size_t c = 0; c + 1 < row.size(); c += 2) {
            MosaicItem_t* a = row[c].get();
            MosaicItem_t* b = row[c + 1].get();
            if (a->mActive && b->mActive && a->mSolution == number && b->mSolution == number) {
                pairs.emplace_back(a, b);
            }
        }
    }
    ASSERT_GE(pairs.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        MosaicItem_t* a = pairs[i].first;
        MosaicItem_t* b = pairs[i].second;
        MoveTo(a->mX + a->mW / 2, a->mY + a->mH / 2);
        SDL_Event press{};
        press.type = SDL_MOUSEBUTTONDOWN;
        press.button.button = SDL_BUTTON_LEFT;
        press.button.state = SDL_PRESSED;
        press.button.x = WindowX(a->mX + a->mW / 2);
        press.button.y = WindowY(a->mY + a->mH / 2);
        Push(press);
        Step();
        SDL_Event drag{};
        drag.type = SDL_MOUSEMOTION;
        drag.motion.state = SDL_BUTTON_LMASK;
        drag.motion.x = WindowX(b->mX + b->mW / 2);
        drag.motion.y = WindowY(b->mY + b->mH / 2);
        Push(drag);
        Step();
        SDL_Event release = press;
        release.type = SDL_MOUSEBUTTONUP;
        release.button.state = SDL_RELEASED;
        release.button.x = drag.motion.x;
        release.button.y = drag.motion.y;
        Push(release);
        Step();
        EXPECT_EQ(b->mColor, number);
        DismissTip();
    }
    ASSERT_TRUE(StepUntil([board]() { return board->mEffects.mBonusTime != nullptr; }, 60));
    Steps(40); // the burst arrives at its place
    MoveTo(kPointerRestX, kPointerRestY);
    Shot("bonus_time");
    // The burst's badge covers the preview's middle tile (red), its count
    // written in blue over it.
    const Frame frame = GrabFrame();
    int32_t px = 0;
    int32_t py = 0;
    board->mHud.mShapeImage->GetAbsolutePosition(px, py);
    const int w = board->mHud.mShapeImage->mWidth;
    const int h = board->mHud.mShapeImage->mHeight;
    int blue = 0;
    int red = 0;
    for (int y = py + h / 3; y < py + 2 * h / 3; ++y) {
        for (int x = px + w / 3; x < px + 2 * w / 3; ++x) {
            const SDL_Color c = frame.At(x, y);
            blue += c.b > 150 && c.r < 90 && c.g < 90 ? 1 : 0;
            red += c.r > 150 && c.g < 90 && c.b < 90 ? 1 : 0;
        }
    }
    EXPECT_GT(blue, 20);
    EXPECT_LT(red, (w / 3) * (h / 3) / 10);
}

// A finished level's picture on the map is painted in the colours of the
// tiles the player painted it with.
TEST_F(NewPlayerPlayThrough, TheMapShowsAFinishedPictureInItsTileColours) {
    StartAsNewPlayer("Ola");
    PlayPaintedLevel(0, 0, 0, "lighthouse");
    MosaicLayout_t* layout = TBoardMahjong::Instance()->GetLayout();
    ASSERT_NE(layout->mTileset, nullptr);
    const std::string tileset = layout->mTileset->mName;
    struct Cell {
        int row;
        int column;
        int colour;
    };
    std::vector<Cell> cells;
    int rows = 0;
    int columns = 0;
    for (auto& row : layout->mItems) {
        for (auto& item : row) {
            rows = std::max(rows, item->mRow + 1);
            columns = std::max(columns, item->mColumn + 1);
            if (item->mSolution > 0) {
                cells.push_back({item->mRow, item->mColumn, item->mSolution});
            }
        }
    }
    ASSERT_FALSE(cells.empty());
    BackToTheMap();
    auto* map = dynamic_cast<TMapWindow*>(TopScreen());
    ASSERT_NE(map, nullptr);
    TLevelMarker* marker = map->GetMarkers()[0].get();
    ASSERT_GT(marker->mStars, 0);
    MoveTo(kPointerRestX, kPointerRestY);
    Shot("map_finished_picture");
    const Frame frame = GrabFrame();
    StaticImage preview = marker->GetPreview();
    const int w = preview.GetWidth();
    const int h = preview.GetHeight();
    const int left = static_cast<int>(preview.mX) - w / 2;
    const int top = static_cast<int>(preview.mY) - h / 2;
    // One square per cell inside a one-pixel rim.
    const int cell = std::min((w - 2) / columns, (h - 2) / rows);
    ASSERT_GT(cell, 2);
    for (const Cell& c : cells) {
        const std::string tile =
            "textures/tilesets/" + tileset + "/sq" + std::to_string(c.colour) + ".png";
        const SDL_Color want = MiddleTexel(tile);
        const SDL_Color drawn =
            frame.At(left + 1 + c.column * cell + cell / 2, top + 1 + c.row * cell + cell / 2);
        EXPECT_TRUE(SameShade(drawn, want))
            << "cell " << c.row << "," << c.column << " colour " << c.colour << ": drawn "
            << ColourText(drawn) << " tile " << ColourText(want);
    }
}

// A chained cell shows its chain plainly whatever its colour, and the secret
// board opened from it lies on opaque paper: nothing of the main board shows
// through it.
TEST_F(NewPlayerPlayThrough, ASecretBoardLiesOnOpaquePaper) {
    StartAsNewPlayer("Ria");
    OpenPastItsTips(0, 2, 5);
    MosaicLayout_t* layout = TBoardMahjong::Instance()->GetLayout();
    MosaicItem_t* cell = PaintFirstChainedCell();
    ASSERT_NE(cell, nullptr);
    ASSERT_EQ(cell->mColor, cell->mSolution);
    DismissTip();
    MoveTo(kPointerRestX, kPointerRestY);
    Steps(10);
    Shot("chained_cell");
    {
        const Frame frame = GrabFrame();
        int dark = 0;
        // Inside the tile's own edge.
        for (int y = cell->mY + 6; y < cell->mY + cell->mH - 6; ++y) {
            for (int x = cell->mX + 6; x < cell->mX + cell->mW - 6; ++x) {
                const SDL_Color c = frame.At(x, y);
                dark += c.r + c.g + c.b < 240 ? 1 : 0;
            }
        }
        EXPECT_GT(dark, cell->mW * cell->mH / 40) << "the chain's rim";
    }

    Click(cell->mX + cell->mW / 2, cell->mY + cell->mH / 2);
    ASSERT_NE(layout->mOpenSecret, nullptr);
    Steps(90); // the board zooms into its pocket
    MosaicLayout_t* secret = layout->mOpenSecret;
    ASSERT_NE(secret, nullptr);
    Shot("secret_board");
    SDL_Surface* paper = LoadPicture("textures/frames/pocketback.png");
    ASSERT_NE(paper, nullptr);
    const Uint32 texel = static_cast<const Uint32*>(paper->pixels)[paper->pitch / 4 * 4 + 4];
    SDL_FreeSurface(paper);
    EXPECT_EQ(texel >> 24, 255u) << "the pocket's paper is opaque";
    // The corner above the row clues and left of the column clues: paper only.
    const SDL_Color want = ColourOf(texel);
    const Frame frame = GrabFrame();
    MosaicItem_t* first = secret->mItems[0][0].get();
    const SDL_Color drawn = frame.At(first->mX - 30, first->mY - 30);
    EXPECT_TRUE(Near(drawn, want, 8))
        << "drawn " << ColourText(drawn) << " paper " << ColourText(want);
}

// Before anything is painted, the separator gaps of the mill's board show
// the frame's paper as on any board, not the scenery behind the cells.
TEST_F(NewPlayerPlayThrough, TheMillsSeparatorGapsShowNoScenery) {
    StartAsNewPlayer("Kai");
    OpenPastItsTips(1, 2, 6);
    MosaicLayout_t* layout = TBoardMahjong::Instance()->GetLayout();
    MoveTo(kPointerRestX, kPointerRestY);
    Steps(120); // the help page's shadow fades away
    Shot("mill_unpainted");
    // The frame's paper, light and nearly grey where the scenery is sky,
    // wheat and grass.
    auto paperLike = [](SDL_Color c) {
        const int high = std::max({c.r, c.g, c.b});
        const int low = std::min({c.r, c.g, c.b});
        return high - low < 30 && c.r + c.g + c.b > 450;
    };
    const Frame frame = GrabFrame();
    int gaps = 0;
    for (size_t c = 0; c + 1 < layout->mItems[0].size(); ++c) {
        MosaicItem_t* left = layout->mItems[0][c].get();
        MosaicItem_t* right = layout->mItems[0][c + 1].get();
        if (right->mX <= left->mX + left->mW) {
            continue;
        }
        ++gaps;
        for (auto& row : layout->mItems) {
            MosaicItem_t* cell = row[c].get();
            const SDL_Color drawn = frame.At(cell->mX + cell->mW, cell->mY + cell->mH / 2);
            EXPECT_TRUE(paperLike(drawn)) << "gap after column " << c << " row " << cell->mRow
                                          << ": drawn " << ColourText(drawn);
        }
    }
    EXPECT_GT(gaps, 0);
}

} // namespace
