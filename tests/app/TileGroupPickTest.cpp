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
#include "tests/support/TestSupport.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const char* const kGroupPictures[] = {"groupsq", "groupci", "grouphx"};

struct Rgb {
    int r = 0;
    int g = 0;
    int b = 0;
};

std::ostream& operator<<(std::ostream& out, const Rgb& c) {
    return out << c.r << "," << c.g << "," << c.b;
}

int Distance(const Rgb& a, const Rgb& b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

bool Near(const Rgb& a, const Rgb& b, int within = 16) {
    return std::abs(a.r - b.r) < within && std::abs(a.g - b.g) < within &&
           std::abs(a.b - b.b) < within;
}

// The mean colour of a picture file of the demo assets, an inset border left out.
Rgb FileMean(const std::string& file, int inset) {
    SDL_Surface* loaded = IMG_Load((korvtest::DemoAssetsRoot() + "/" + file).c_str());
    EXPECT_NE(loaded, nullptr) << file;
    if (!loaded) {
        return {};
    }
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    long sum[3] = {0, 0, 0};
    long n = 0;
    for (int y = inset; y < argb->h - inset; ++y) {
        for (int x = inset; x < argb->w - inset; ++x) {
            const Uint32 p = static_cast<const Uint32*>(argb->pixels)[y * argb->pitch / 4 + x];
            sum[0] += (p >> 16) & 255;
            sum[1] += (p >> 8) & 255;
            sum[2] += p & 255;
            ++n;
        }
    }
    SDL_FreeSurface(argb);
    n = std::max(n, 1L);
    return {static_cast<int>(sum[0] / n), static_cast<int>(sum[1] / n),
            static_cast<int>(sum[2] / n)};
}

class TileGroupPanelTest : public korvtest::LevelPlayTest {
protected:
    // A frame as drawn, its pixels asked for at design-space points.
    struct Frame {
        int w = 0;
        std::vector<uint32_t> pixels;
        Rgb Mean(int x, int y, int width, int height) const {
            const int h = w > 0 ? static_cast<int>(pixels.size()) / w : 0;
            long sum[3] = {0, 0, 0};
            long n = 0;
            for (int py = y; py < y + height; ++py) {
                for (int px = x; px < x + width; ++px) {
                    const int wx = std::clamp(WindowX(px), 0, w - 1);
                    const int wy = std::clamp(WindowY(py), 0, h - 1);
                    const uint32_t p = pixels[static_cast<size_t>(wy) * static_cast<size_t>(w) +
                                              static_cast<size_t>(wx)];
                    sum[0] += (p >> 16) & 255;
                    sum[1] += (p >> 8) & 255;
                    sum[2] += p & 255;
                    ++n;
                }
            }
            n = std::max(n, 1L);
            return {static_cast<int>(sum[0] / n), static_cast<int>(sum[1] / n),
                    static_cast<int>(sum[2] / n)};
        }
        // The mean of a widget's picture as drawn, a border left out.
        Rgb Mean(TMyWindow* window, int inset) const {
            int32_t x = 0;
            int32_t y = 0;
            window->GetAbsolutePosition(x, y);
            return Mean(x + inset, y + inset, window->mWidth - 2 * inset,
                        window->mHeight - 2 * inset);
        }
    };
    static Frame Grab() {
        Frame frame;
        frame.pixels = ReadFrame(&frame.w);
        return frame;
    }

    // The tips a returning player has seen: none of them takes a click here.
    static void TipsSeen() {
        for (const char* key :
             {"TipHint", "TipChangeColor", "TipChangeTileset", "TipRomeMode", "TipChainCell",
              "TipLogicMode", "TipClickToCloseBoard", "TipSecretSkip"}) {
            TUserInfo::Instance()->AddPair("IHelpShown", key);
        }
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

    // The panel opened by its round button, steady.
    void OpenPanel() {
        Click(Board()->mHud.mTileArrow);
        ASSERT_TRUE(StepUntil([]() { return Board()->mHud.mTilePanel.GetAlpha() == 1.0f; }, 120));
    }
    // The pointer away from the panel until it has gone.
    void LetPanelGo() {
        MoveTo(1300, 740);
        ASSERT_TRUE(StepUntil([]() { return Board()->mHud.mTilePanel.GetAlpha() == 0.0f; }, 600));
    }

    // The preview and then the panel's pictures drawn from the look's
    // pictures of each group (look: a tileset folder name).
    void ExpectPreviewAndPanelIn(const std::string& look, const std::string& when) {
        const std::string folder = "textures/tilesets/" + look + "/";
        TMyImage* preview = Board()->mHud.mShapeImage;
        ASSERT_NE(preview, nullptr);
        ASSERT_TRUE(preview->mVisible) << when;
        const int group = TUserInfo::Instance()->mTileVariant;
        ASSERT_GE(group, 0);
        ASSERT_LT(group, 3);
        MoveTo(1300, 740);
        ASSERT_TRUE(StepUntil([]() { return !Board()->mEffects.mDialogShadow; }, 300))
            << when << ": a closed dialog's shadow still over the board";
        const Rgb wantPreview = FileMean(folder + kGroupPictures[group] + ".png", 6);
        const Rgb drawnPreview = Grab().Mean(preview, 6);
        EXPECT_TRUE(Near(drawnPreview, wantPreview))
            << when << ": preview drawn " << drawnPreview << " want " << wantPreview << " of "
            << folder << kGroupPictures[group];
        OpenPanel();
        const Frame panel = Grab();
        for (TMyImage* item : Board()->mHud.mTileGroupImages) {
            ASSERT_GE(item->mId, 0);
            ASSERT_LT(item->mId, 3);
            const Rgb want = FileMean(folder + kGroupPictures[item->mId] + ".png", 6);
            const Rgb drawn = panel.Mean(item, 6);
            EXPECT_TRUE(Near(drawn, want)) << when << ": panel group " << item->mId << " drawn "
                                           << drawn << " want " << want << " of " << folder;
        }
        LetPanelGo();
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
                               public testing::WithParamInterface<FirstPickCase> {
protected:
    static void Centre(TMyWindow* window, int& x, int& y) {
        int32_t ax = 0;
        int32_t ay = 0;
        window->GetAbsolutePosition(ax, ay);
        x = ax + window->mWidth / 2;
        y = ay + window->mHeight / 2;
    }
};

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
    MosaicItem_t* painted = nullptr;
    for (auto& row : layout->mItems) {
        for (auto& item : row) {
            if (!painted && item->mActive && item->mSolution == number) {
                painted = item.get();
            }
        }
    }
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
    Centre(Board()->mHud.mTileArrow, ax, ay);
    int hx = 0;
    int hy = 0;
    ASSERT_EQ(Board()->mHud.mTileGroupImages.size(), 3u);
    Centre(Board()->mHud.mTileGroupImages[2], hx, hy);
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
    const Frame frame = Grab();
    const std::string folder = "textures/tilesets/meadow/";
    const std::string colour = std::to_string(number);
    const Rgb cell = frame.Mean(painted->mX + 4, painted->mY + 4, painted->mW - 8, painted->mH - 8);
    const Rgb hexagon = FileMean(folder + "hx" + colour + ".png", 4);
    const Rgb square = FileMean(folder + "sq" + colour + ".png", 4);
    EXPECT_LT(Distance(cell, hexagon), Distance(cell, square))
        << "cell drawn " << cell << ", hexagon " << hexagon << ", square " << square;
    const Rgb preview = frame.Mean(Board()->mHud.mShapeImage, 6);
    const Rgb hexagons = FileMean(folder + "grouphx.png", 6);
    const Rgb squares = FileMean(folder + "groupsq.png", 6);
    EXPECT_LT(Distance(preview, hexagons), Distance(preview, squares))
        << "preview drawn " << preview << ", hexagons " << hexagons << ", squares " << squares;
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
// is open, and the new look as soon as the solved crab has closed.
TEST_F(TileGroupPanelTest, ThePreviewAndThePanelShowTheLookOfTheBoardShown) {
    StartNewPlayerToMap(2, "Ines");
    Steps(120);
    DismissTip();
    TipsSeen();
    OpenLevel(2, 5); // The Tide Pool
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
    ExpectPreviewAndPanelIn("meadow", "the meadow board");

    MosaicLayout_t* shell = OpenSecret(1);
    ASSERT_NE(shell, nullptr);
    ExpectPreviewAndPanelIn("night", "the night shell open");
    Click(1300, 400); // beside the board: the shell closes
    ASSERT_TRUE(StepUntil([layout]() { return !layout->mOpenSecret; }, 300));
    ExpectPreviewAndPanelIn("meadow", "the shell closed");

    MosaicLayout_t* crab = OpenSecret(0);
    ASSERT_NE(crab, nullptr);
    ChooseLook(7); // meadow to night
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(layout->mTileset->mName, "night");
    ASSERT_EQ(layout->mOpenSecret, crab);
    ExpectPreviewAndPanelIn("meadow", "the crab open after the look changed");
    for (int round = 0; round < 3 && !crab->mSolved; ++round) {
        Paint(crab);
    }
    ASSERT_TRUE(crab->mSolved);
    ASSERT_TRUE(StepUntil([layout]() { return !layout->mOpenSecret; }, 300));
    ExpectPreviewAndPanelIn("night", "the crab solved");
}

} // namespace
