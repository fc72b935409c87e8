// The round tile-look button beside the board as a player sees it, read from
// the drawn frame: live (warm face, bright arrow) on a board whose game type
// has tile groups, and plainly dead (grey, faded, no bright arrow) on one
// without, wherever the pointer is, so that a dead button is not taken for
// a broken live one.
#include "engine/gui/Button.h"
#include "game/mosaic/BoardMahjong.h"
#include "game/mosaic/GameTypes.h"
#include "tests/app/LevelPlaySupport.h"
#include "tests/app/TileLookSupport.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

namespace {

using korvtest::ColourText;
using korvtest::DrawnFrame;

struct ArrowCase {
    const char* name;
    int level; // on the first city's map
    int layType;
    bool live;
};

std::ostream& operator<<(std::ostream& out, const ArrowCase& c) {
    return out << c.name;
}

// What the eye takes from the button: how coloured its face is and how many
// pixels of it are near white (the arrow of a live button).
struct ArrowLook {
    SDL_Color face{};
    int saturation = 0; // of the face's mean, in thousandths
    int brightPixels = 0;
};

// The button's middle, inside its round edge, as drawn.
ArrowLook LookOf(const DrawnFrame& frame, const TMyWindow* button) {
    int32_t x = 0;
    int32_t y = 0;
    button->GetAbsolutePosition(x, y);
    ArrowLook look;
    look.face = frame.Mean(button, 14);
    const int high = std::max({look.face.r, look.face.g, look.face.b});
    const int low = std::min({look.face.r, look.face.g, look.face.b});
    look.saturation = high > 0 ? 1000 * (high - low) / high : 0;
    for (int py = y + 8; py < y + button->mHeight - 8; ++py) {
        for (int px = x + 8; px < x + button->mWidth - 8; ++px) {
            const SDL_Color c = frame.At(px, py);
            if (std::min({c.r, c.g, c.b}) >= 200) {
                ++look.brightPixels;
            }
        }
    }
    return look;
}

std::string LookText(const ArrowLook& look) {
    return "face " + ColourText(look.face) + ", saturation " + std::to_string(look.saturation) +
           ", bright pixels " + std::to_string(look.brightPixels);
}

class TileArrowLookTest : public korvtest::LevelPlayTest,
                          public testing::WithParamInterface<ArrowCase> {};

TEST_P(TileArrowLookTest, TheRoundButtonLooksLiveOnlyWhereItWorks) {
    const ArrowCase& c = GetParam();
    StartNewPlayerToMap(2, "Ada");
    ASSERT_FALSE(HasFatalFailure());
    Steps(120);
    DismissTip();
    OpenLevel(c.level, c.layType);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(GameTypeInfo(c.layType).mTilesetsAllowed, c.live);
    TMyButton* arrow = Board()->mHud.mTileArrow;
    ASSERT_NE(arrow, nullptr);
    ASSERT_EQ(arrow->mDisabled, !c.live);
    MoveTo(kBesideTheBoardX, kBesideTheBoardY);
    ASSERT_TRUE(StepUntil([]() { return !Board()->mEffects.mDialogShadow; }, 300))
        << "a closed dialog's shadow still over the board";
    HideTip();

    // The spot without the button: what lies under it, to be told from it.
    arrow->mVisible = false;
    const ArrowLook under = LookOf(DrawnFrame::Grab(), arrow);
    arrow->mVisible = true;

    // The pointer on the button's lower right corner: the drawn pointer
    // then lies below the middle that is read.
    int32_t bx = 0;
    int32_t by = 0;
    arrow->GetAbsolutePosition(bx, by);
    const int ax = bx + arrow->mWidth - 3;
    const int ay = by + arrow->mHeight - 3;
    const struct {
        const char* pointer;
        bool onIt;
        bool held;
    } pointers[] = {
        {"away", false, false}, {"resting on it", true, false}, {"held down on it", true, true}};
    for (const auto& p : pointers) {
        SCOPED_TRACE(std::string(c.name) + ", pointer " + p.pointer);
        MoveTo(p.onIt ? ax : kBesideTheBoardX, p.onIt ? ay : kBesideTheBoardY);
        if (p.held) {
            PushButton(ax, ay, true);
        }
        Steps(2);
        EXPECT_EQ(Manager()->GetHovered() == arrow, p.onIt);
        const ArrowLook look = LookOf(DrawnFrame::Grab(), arrow);
        EXPECT_GT(korvtest::Distance(look.face, under.face), 60)
            << "the button is not drawn: " << LookText(look) << "; under it " << LookText(under);
        if (c.live) {
            EXPECT_GE(look.saturation, 350) << LookText(look);
            EXPECT_GE(look.brightPixels, 200) << LookText(look);
        } else {
            EXPECT_LE(look.saturation, 250) << LookText(look);
            EXPECT_LE(look.brightPixels, 10) << LookText(look);
        }
    }
    PushButton(ax, ay, false);
    Step();
}

// The Anchor has tile groups; The Net Shed's and The Gull's game types have
// none.
INSTANTIATE_TEST_SUITE_P(Levels, TileArrowLookTest,
                         testing::Values(ArrowCase{"TheAnchorLive", 1, 1, true},
                                         ArrowCase{"TheNetShedDead", 3, 4, false},
                                         ArrowCase{"TheGullDead", 4, 8, false}),
                         [](const testing::TestParamInfo<ArrowCase>& row) {
                             return std::string(row.param.name);
                         });

} // namespace
