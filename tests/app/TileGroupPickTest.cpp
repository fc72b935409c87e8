// The tile-group panel and the 3x3 preview beside the colours, as a player
// meets them in the whole game driven by pointer input: the group picked in
// the panel is the one the cells are drawn with and the profile keeps, and
// the preview and the panel show the look (tileset) of the board on screen,
// a secret board's own while it is open.
#include "engine/gui/Button.h"
#include "engine/gui/MyImage.h"
#include "engine/gui/TutorialWindow.h"
#include "engine/gui/WindowTypes.h"
#include "game/mosaic/BoardMahjong.h"
#include "game/mosaic/MosaicItem.h"
#include "game/mosaic/MosaicLayout.h"
#include "game/mosaic/Tileset.h"
#include "game/screens/MapWindow.h"
#include "game/screens/Settings.h"
#include "game/screens/UserInfo.h"
#include "tests/app/LevelPlaySupport.h"
#include "tests/app/TileLookSupport.h"
#include "tests/support/TestSupport.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using korvtest::ColourText;
using korvtest::Distance;
using korvtest::DrawnFrame;
using korvtest::PictureMean;

class TileGroupPanelTest : public korvtest::LevelPlayTest {
protected:
    // The tips a returning player has seen: none of them takes a click here.
    static void TipsSeen() {
        for (const char* key :
             {"TipHint", "TipChangeColor", "TipChangeTileset", "TipRomeMode", "TipChainCell",
              "TipLogicMode", "TipClickToCloseBoard", "TipSecretSkip"}) {
            TUserInfo::Instance()->AddPair("IHelpShown", key);
        }
    }

    // A returning player's The Tide Pool, on the normal difficulty.
    void PlayTheTidePool() {
        StartNewPlayerToMap(2, "Ines");
        ASSERT_FALSE(HasFatalFailure());
        Steps(120);
        DismissTip();
        TipsSeen();
        OpenLevel(2, 5);
    }

    // The game menu's tile look arrow (6 the look before, 7 the look after),
    // then Continue.
    void ChooseLook(int arrow) {
        Click(Board()->mHud.mMenuButton);
        ASSERT_TRUE(StepUntil([]() { return ShownDialog(WINDOW_ID_GAME_MENU) != nullptr; }));
        Click(ChildWithId(ShownDialog(WINDOW_ID_GAME_MENU), arrow));
        Steps(2);
        Click(ChildWithId(ShownDialog(WINDOW_ID_GAME_MENU), 4));
        ASSERT_TRUE(
            StepUntil([]() { return Manager()->FindWindowById(WINDOW_ID_GAME_MENU) == nullptr; }));
        MosaicLayout_t* layout = Board()->GetLayout();
        ASSERT_TRUE(StepUntil([layout]() { return layout->mAppearState == 2; }, 600));
    }

    // A painted cell drawn in the look's tile of its colour in that group:
    // nearer to it than to the tile of the other group.
    static void ExpectCellDrawnIn(const DrawnFrame& frame, const MosaicItem_t* cell,
                                  const std::string& look, int group, int other) {
        static const char* const kShapes[] = {"sq", "ci", "hx"};
        const std::string folder = "textures/tilesets/" + look + "/";
        const std::string colour = std::to_string(cell->mColor);
        const SDL_Color drawn = frame.Mean(cell->mX + 4, cell->mY + 4, cell->mW - 8, cell->mH - 8);
        const SDL_Color want = PictureMean(folder + kShapes[group] + colour + ".png", 4);
        const SDL_Color unwanted = PictureMean(folder + kShapes[other] + colour + ".png", 4);
        EXPECT_LT(Distance(drawn, want), Distance(drawn, unwanted))
            << "cell drawn " << ColourText(drawn) << ", " << kShapes[group] << " "
            << ColourText(want) << ", " << kShapes[other] << " " << ColourText(unwanted);
    }

    // The panel opened by its round button, steady.
    void OpenPanel() { korvtest::OpenTileGroupPanel(*this); }
    // The pointer away from the panel until it has gone.
    void LetPanelGo() { korvtest::LetTileGroupPanelGo(*this); }

    // The preview in the look's picture of the group the shown board is
    // drawn with, and the panel's pictures of every group in the look
    // (look: a tileset folder name).
    void ExpectPreviewAndPanelIn(const std::string& look, int group, const std::string& when) {
        MoveTo(kPointerRestX, kPointerRestY);
        ASSERT_TRUE(StepUntil([]() { return !Board()->mEffects.mDialogShadow; }, 300))
            << when << ": a closed dialog's shadow still over the board";
        korvtest::ExpectPreviewAndPanelIn(*this, DrawnFrame::Grab(), look, group, when);
    }
};

// The first tile group a new player picks, in the panel that the click on
// the round button brings while the tip pointing at it is up (the tip goes
// with that click) or after the tip was closed on its own box: hexagons,
// drawn on the painted cell and in the preview, and kept in the saved
// profile. The pick comes once the panel has faded in, after the player has
// looked the pictures over for a while with the pointer still on the round
// button (longer than the panel's two seconds), in the frame after the click
// that opened it, or in the same frame as that click (a frame slow enough
// for the player's two clicks to queue up).
struct FirstPickCase {
    const char* name;
    bool closeTipFirst;
    int framesBetween; // -1: the same frame
};

std::ostream& operator<<(std::ostream& out, const FirstPickCase& c) {
    return out << c.name;
}

class FirstTileGroupPickTest : public TileGroupPanelTest,
                               public testing::WithParamInterface<FirstPickCase> {};

TEST_P(FirstTileGroupPickTest, TheFirstPickAfterTheTileLookTipTakes) {
    const FirstPickCase& c = GetParam();
    StartNewPlayerToMap(2, "Noa");
    Steps(120);
    DismissTip();
    OpenLevel(1, 1); // The Anchor
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(TipGone());
    MosaicLayout_t* layout = Board()->GetLayout();
    ASSERT_EQ(layout->mTileGroup, 0);
    const int number = layout->GetColorRecord(layout->mCurrentColor)->mColor;
    MosaicItem_t* painted = FreeCellToPaint(*layout, number);
    ASSERT_NE(painted, nullptr);
    ClickCell(painted); // a stroke of one cell
    ASSERT_EQ(painted->mColor, number);
    ASSERT_TRUE(StepUntil([]() { return TipShown("TipChangeTileset"); }, 300));
    if (c.closeTipFirst) {
        Click(TMyTutorialWindow::Peek());
        ASSERT_TRUE(StepUntil([]() { return TipGone(); }, 120));
    }

    int ax = 0;
    int ay = 0;
    CentreOf(Board()->mHud.mTileArrow, ax, ay);
    int hx = 0;
    int hy = 0;
    ASSERT_EQ(Board()->mHud.mTileGroupImages.size(), 3u);
    CentreOf(Board()->mHud.mTileGroupImages[2], hx, hy);
    MoveTo(ax, ay);
    PushButton(ax, ay, true);
    Step();
    PushButton(ax, ay, false);
    if (c.framesBetween >= 0) {
        Step();
        EXPECT_GT(Board()->mHud.mTilePanel.GetAlpha(), 0.0f) << "the panel comes";
        Steps(c.framesBetween);
    }
    PushMotion(hx, hy);
    PushButton(hx, hy, true);
    PushButton(hx, hy, false);
    Step();

    EXPECT_EQ(layout->mTileGroup, 2);
    EXPECT_EQ(TUserInfo::Instance()->mTileVariant, 2);
    ASSERT_TRUE(StepUntil([]() { return TipGone(); }, 120));
    // What the player sees: the painted cell and the preview in hexagons.
    LetPanelGo();
    ASSERT_FALSE(HasFatalFailure());
    const DrawnFrame frame = DrawnFrame::Grab();
    ExpectCellDrawnIn(frame, painted, "meadow", 2, 0);
    const SDL_Color preview = frame.Mean(Board()->mHud.mShapeImage, 6);
    const SDL_Color hexagons = PictureMean(korvtest::GroupPicture("meadow", 2), 6);
    const SDL_Color squares = PictureMean(korvtest::GroupPicture("meadow", 0), 6);
    EXPECT_LT(Distance(preview, hexagons), Distance(preview, squares))
        << "preview drawn " << ColourText(preview) << ", hexagons " << ColourText(hexagons)
        << ", squares " << ColourText(squares);
    // What the player keeps: the saved profile.
    auto* settings = dynamic_cast<TMySettings*>(TSettings::Instance());
    ASSERT_NE(settings, nullptr);
    TUserInfo saved;
    ASSERT_TRUE(saved.LoadFromFile("user:user" + std::to_string(settings->GetUsers()[0].mId)));
    EXPECT_EQ(saved.mTileVariant, 2);
}

INSTANTIATE_TEST_SUITE_P(TipAndTiming, FirstTileGroupPickTest,
                         testing::Values(FirstPickCase{"ThroughTheTipOnceFadedIn", false, 30},
                                         FirstPickCase{"ThroughTheTipAfterALook", false, 170},
                                         FirstPickCase{"TipClosedFirstAfterALook", true, 170},
                                         FirstPickCase{"ThroughTheTipNextFrame", false, 0},
                                         FirstPickCase{"ThroughTheTipSameFrame", false, -1},
                                         FirstPickCase{"TipClosedFirstOnceFadedIn", true, 30},
                                         FirstPickCase{"TipClosedFirstSameFrame", true, -1}),
                         [](const testing::TestParamInfo<FirstPickCase>& row) {
                             return std::string(row.param.name);
                         });

// The Tide Pool is painted on meadow tiles; its crab board is meadow too and
// its shell board night. With the shell open the preview and the panel show
// night, and meadow again once it is closed. A look chosen while the crab is
// open changes the main board, not the crab: the crab's meadow shows while it
// is open, and the new look as soon as the solved crab has closed. The
// secret boards are drawn in squares whatever group the player picked (here
// circles), and the preview shows their squares while they are open.
TEST_F(TileGroupPanelTest, ThePreviewAndThePanelShowTheLookOfTheBoardShown) {
    PlayTheTidePool();
    ASSERT_FALSE(HasFatalFailure());
    MosaicLayout_t* layout = Board()->GetLayout();
    ASSERT_EQ(layout->GetSecrets().size(), 2u);
    ASSERT_EQ(layout->mTileset->mName, "meadow");
    ASSERT_EQ(layout->GetSecrets()[0]->mTileset->mName, "meadow");
    ASSERT_EQ(layout->GetSecrets()[1]->mTileset->mName, "night");
    // Circles: the preview shows the group picked, not the first.
    OpenPanel();
    Click(Board()->mHud.mTileGroupImages[1]);
    ASSERT_EQ(TUserInfo::Instance()->mTileVariant, 1);
    LetPanelGo();
    ExpectPreviewAndPanelIn("meadow", 1, "the meadow board");

    MosaicLayout_t* shell = OpenSecret(1);
    ASSERT_NE(shell, nullptr);
    ExpectPreviewAndPanelIn("night", 0, "the night shell open");
    Click(kBesideTheBoardX, kBesideTheBoardY); // the shell closes
    ASSERT_TRUE(StepUntil([layout]() { return !layout->mOpenSecret; }, 300));
    ExpectPreviewAndPanelIn("meadow", 1, "the shell closed");

    MosaicLayout_t* crab = OpenSecret(0);
    ASSERT_NE(crab, nullptr);
    ChooseLook(7); // meadow to night
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(layout->mTileset->mName, "night");
    ASSERT_EQ(layout->mOpenSecret, crab);
    ExpectPreviewAndPanelIn("meadow", 0, "the crab open after the look changed");
    for (int round = 0; round < 3 && !crab->mSolved; ++round) {
        PaintByPicture(crab);
    }
    ASSERT_TRUE(crab->mSolved);
    ASSERT_TRUE(StepUntil([layout]() { return !layout->mOpenSecret; }, 300));
    ExpectPreviewAndPanelIn("night", 1, "the crab solved");
}

// A pointer that leaves the window from the round button that opened the
// panel, or from the panel, rests on nothing: the panel goes two seconds
// after the leave (and its fade), as it does for a pointer moved away inside
// the window. A pointer that comes back onto it before then holds it again.
struct LeaveCase {
    const char* name;
    bool fromPanel;
};

std::ostream& operator<<(std::ostream& out, const LeaveCase& c) {
    return out << c.name;
}

class PanelLeaveTest : public TileGroupPanelTest, public testing::WithParamInterface<LeaveCase> {
protected:
    // The window events SDL sends as the pointer leaves the window and as
    // it comes back; a motion inside follows the coming back.
    void WindowEvent(Uint8 what) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = what;
        event.window.windowID = SDL_GetWindowID(gMainWindow);
        Push(event);
    }
    void PointerLeaves() {
        WindowEvent(SDL_WINDOWEVENT_LEAVE);
        Step();
    }
    void PointerComesBackTo(int x, int y) {
        WindowEvent(SDL_WINDOWEVENT_ENTER);
        PushMotion(x, y);
        Step();
    }
    // The place the pointer leaves from: the middle of the round button or
    // of the panel's circles.
    static void Spot(bool onPanel, int& x, int& y) {
        TMyWindow* window = onPanel ? static_cast<TMyWindow*>(Board()->mHud.mTileGroupImages.at(1))
                                    : static_cast<TMyWindow*>(Board()->mHud.mTileArrow);
        CentreOf(window, x, y);
    }
    // The panel as drawn: each group's picture there, or none of them.
    static void ExpectPanelDrawn(bool drawn, const std::string& when) {
        const DrawnFrame frame = DrawnFrame::Grab();
        const std::string look = Board()->GetLayout()->mTileset->mName;
        for (const TMyImage* item : Board()->mHud.mTileGroupImages) {
            if (drawn) {
                korvtest::ExpectGroupPictureDrawn(frame, item, look, item->mId,
                                                  when + ": group " + std::to_string(item->mId));
            } else {
                const SDL_Color want = PictureMean(korvtest::GroupPicture(look, item->mId), 6);
                const SDL_Color there = frame.Mean(item, 6);
                EXPECT_FALSE(korvtest::Near(there, want, 16))
                    << when << ": group " << item->mId << " still drawn " << ColourText(there);
            }
        }
    }
    // Frames of the driver's clock (16 ms each) in a span of seconds.
    static int FramesIn(float seconds) { return static_cast<int>(seconds / 0.016f); }
};

TEST_P(PanelLeaveTest, ThePanelGoesOnceThePointerHasLeftTheWindow) {
    StartNewPlayerToMap(2, "Vera");
    Steps(120);
    DismissTip();
    TipsSeen();
    OpenLevel(1, 1); // The Anchor
    ASSERT_FALSE(HasFatalFailure());
    TileGroupPanel& panel = Board()->mHud.mTilePanel;
    int x = 0;
    int y = 0;
    Spot(GetParam().fromPanel, x, y);

    OpenPanel();
    ASSERT_FALSE(HasFatalFailure());
    MoveTo(x, y);
    Steps(FramesIn(3.0f));
    ASSERT_EQ(panel.GetAlpha(), 1.0f) << "the pointer rests on it";
    PointerLeaves();
    EXPECT_EQ(Manager()->GetHovered(), nullptr) << "a pointer outside hovers nothing";
    Steps(FramesIn(1.5f));
    EXPECT_EQ(panel.GetAlpha(), 1.0f) << "not before two seconds";
    ExpectPanelDrawn(true, "1.5 s after the leave");
    Steps(FramesIn(0.5f + 0.3f) + 2);
    EXPECT_EQ(panel.GetAlpha(), 0.0f) << "gone 2 s and its fade after the leave";
    ExpectPanelDrawn(false, "2 s and the fade after the leave");

    // Out and back onto it within the two seconds: held while it rests there.
    OpenPanel();
    ASSERT_FALSE(HasFatalFailure());
    MoveTo(x, y);
    PointerLeaves();
    Steps(FramesIn(1.0f));
    PointerComesBackTo(x, y);
    Steps(FramesIn(4.0f));
    EXPECT_EQ(panel.GetAlpha(), 1.0f) << "the pointer came back onto it";
    ExpectPanelDrawn(true, "4 s after the pointer came back");
    PointerLeaves();
    Steps(FramesIn(2.0f + 0.3f) + 2);
    EXPECT_EQ(panel.GetAlpha(), 0.0f) << "gone after the second leave";
}

INSTANTIATE_TEST_SUITE_P(FromWhere, PanelLeaveTest,
                         testing::Values(LeaveCase{"FromTheRoundButton", false},
                                         LeaveCase{"FromThePanel", true}),
                         [](const testing::TestParamInfo<LeaveCase>& row) {
                             return std::string(row.param.name);
                         });

// A secret board is drawn in squares whatever group the player picked, and
// the preview beside the colours shows those squares while it is open (the
// Tide Pool's crab, in meadow tiles), also after another group is picked in
// the panel meanwhile; the main board's group comes back with the main
// board.
class SecretSquaresTest : public TileGroupPanelTest, public testing::WithParamInterface<int> {};

TEST_P(SecretSquaresTest, AnOpenSecretsPreviewShowsTheSquaresItIsDrawnWith) {
    const int picked = GetParam();
    const int other = picked == 1 ? 2 : 1;
    PlayTheTidePool();
    ASSERT_FALSE(HasFatalFailure());
    MosaicLayout_t* layout = Board()->GetLayout();
    OpenPanel();
    Click(Board()->mHud.mTileGroupImages.at(static_cast<size_t>(picked)));
    ASSERT_EQ(layout->mTileGroup, picked);
    LetPanelGo();
    ASSERT_FALSE(HasFatalFailure());

    MosaicLayout_t* crab = OpenSecret(0);
    ASSERT_NE(crab, nullptr);
    ASSERT_EQ(crab->mTileset->mName, "meadow");
    MosaicItem_t* cell = nullptr;
    for (auto& row : crab->mItems) {
        for (auto& item : row) {
            if (!cell && item->mActive && item->mSolution > 0) {
                cell = item.get();
            }
        }
    }
    ASSERT_NE(cell, nullptr);
    PickColour(crab, cell->mSolution);
    ClickCell(cell);
    ASSERT_EQ(cell->mColor, cell->mSolution);
    ASSERT_EQ(layout->mOpenSecret, crab);
    auto expectSquares = [&](const std::string& when) {
        MoveTo(kPointerRestX, kPointerRestY);
        ASSERT_TRUE(StepUntil([]() { return !Board()->mEffects.mDialogShadow; }, 300));
        const DrawnFrame frame = DrawnFrame::Grab();
        ExpectCellDrawnIn(frame, cell, "meadow", 0, picked);
        ASSERT_TRUE(Board()->mHud.mShapeImage->mVisible) << when;
        korvtest::ExpectGroupPictureDrawn(frame, Board()->mHud.mShapeImage, "meadow", 0,
                                          when + ": preview");
    };
    expectSquares("the crab open");

    OpenPanel();
    Click(Board()->mHud.mTileGroupImages.at(static_cast<size_t>(other)));
    ASSERT_EQ(TUserInfo::Instance()->mTileVariant, other);
    LetPanelGo();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(layout->mOpenSecret, crab);
    expectSquares("another group picked with the crab open");

    Click(kBesideTheBoardX, kBesideTheBoardY); // the crab closes
    ASSERT_TRUE(StepUntil([layout]() { return !layout->mOpenSecret; }, 300));
    ExpectPreviewAndPanelIn("meadow", other, "the crab closed");
}

INSTANTIATE_TEST_SUITE_P(PickedGroup, SecretSquaresTest, testing::Values(1, 2),
                         [](const testing::TestParamInfo<int>& row) {
                             return std::string(row.param == 1 ? "Circles" : "Hexagons");
                         });

// The next level's title card comes up over the board with the preview
// beside the colours already in that level's look: a board finished in the
// night look, then "next" to a meadow board, shows the meadow preview from
// the card's first frame to the start of play. The card's shadow dims what
// lies under it, so the preview is told by its shade.
TEST_F(TileGroupPanelTest, TheNextLevelsTitleCardShowsItsLookFromTheFirstFrame) {
    StartNewPlayerToMap(2, "Tom");
    Steps(120);
    DismissTip();
    TipsSeen();
    OpenLevel(0, 0); // The Lighthouse, meadow
    ASSERT_FALSE(HasFatalFailure());
    MosaicLayout_t* layout = Board()->GetLayout();
    OpenPanel();
    Click(Board()->mHud.mTileGroupImages.at(1)); // circles
    LetPanelGo();
    ChooseLook(7); // meadow to night
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(layout->mTileset->mName, "night");
    for (int round = 0; round < 3 && !layout->mSolved; ++round) {
        PaintByPicture(layout);
    }
    ASSERT_TRUE(StepUntil([]() { return ShownDialog(WINDOW_ID_LEVEL_COMPLETE) != nullptr; }, 600));
    Steps(30);
    Click(ChildWithId(ShownDialog(WINDOW_ID_LEVEL_COMPLETE), 3)); // next
    ASSERT_TRUE(
        StepUntil([]() { return Manager()->FindWindowById(WINDOW_ID_LEVEL_NAME) != nullptr; }));
    ASSERT_EQ(Board()->mLevelIndex, 1);
    ASSERT_EQ(layout->mTileset->mName, "meadow");

    TMyImage* preview = Board()->mHud.mShapeImage;
    ASSERT_NE(preview, nullptr);
    const SDL_Color meadow = PictureMean(korvtest::GroupPicture("meadow", 1), 6);
    const SDL_Color night = PictureMean(korvtest::GroupPicture("night", 1), 6);
    int frames = 0;
    int looked = 0;
    for (; frames < 2000 && Board()->mState != BOARD_PLAYING; ++frames) {
        // Every frame at first, then now and then while the card stays.
        if (frames < 30 || frames % 15 == 0) {
            ASSERT_TRUE(preview->mVisible) << "frame " << frames;
            const SDL_Color drawn = DrawnFrame::Grab().Mean(preview, 6);
            EXPECT_LT(korvtest::ShadeDistance(drawn, meadow), korvtest::ShadeDistance(drawn, night))
                << "frame " << frames << " of the card: preview drawn " << ColourText(drawn)
                << ", meadow " << ColourText(meadow) << ", night " << ColourText(night);
            ++looked;
            if (HasFailure()) {
                break;
            }
        }
        if (frames == 300) {
            DismissTip(); // a card that waits for a click
        }
        Step();
    }
    EXPECT_GT(looked, 10);
}

} // namespace
