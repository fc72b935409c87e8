// What the board shows of a tile look, read from the drawn frame: the mean
// colour of a drawn rectangle beside that of a picture file of the demo
// assets, and the one check that the tile-group preview and the group
// panel are drawn in a look's group pictures.
#pragma once

#include "engine/gui/MyImage.h"
#include "game/mosaic/BoardMahjong.h"
#include "tests/app/AppDriverSupport.h"
#include "tests/driver/AppDriver.h"
#include "tests/support/TestSupport.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace korvtest {

inline SDL_Color ColourOf(uint32_t argb) {
    return SDL_Color{static_cast<Uint8>(argb >> 16), static_cast<Uint8>(argb >> 8),
                     static_cast<Uint8>(argb), 255};
}

// A colour as "r,g,b" for a failure message.
inline std::string ColourText(SDL_Color c) {
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}

inline bool Near(SDL_Color a, SDL_Color b, int within) {
    return std::abs(a.r - b.r) < within && std::abs(a.g - b.g) < within &&
           std::abs(a.b - b.b) < within;
}

inline int Distance(SDL_Color a, SDL_Color b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

// How far apart two colours are in shade alone (their shares of red, green
// and blue, in thousandths), whatever dims one of them.
inline int ShadeDistance(SDL_Color a, SDL_Color b) {
    const int sa = a.r + a.g + a.b + 1;
    const int sb = b.r + b.g + b.b + 1;
    return std::abs(1000 * a.r / sa - 1000 * b.r / sb) +
           std::abs(1000 * a.g / sa - 1000 * b.g / sb) +
           std::abs(1000 * a.b / sa - 1000 * b.b / sb);
}

// A picture file of the demo assets as ARGB pixels; the caller frees it.
inline SDL_Surface* LoadPicture(const std::string& file) {
    SDL_Surface* loaded = IMG_Load((DemoAssetsRoot() + "/" + file).c_str());
    if (!loaded) {
        return nullptr;
    }
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    return argb;
}

// The mean colour of a picture file of the demo assets, an inset border left out.
inline SDL_Color PictureMean(const std::string& file, int inset) {
    SDL_Surface* argb = LoadPicture(file);
    EXPECT_NE(argb, nullptr) << file;
    if (!argb) {
        return SDL_Color{};
    }
    long sum[3] = {0, 0, 0};
    long n = 0;
    for (int y = inset; y < argb->h - inset; ++y) {
        for (int x = inset; x < argb->w - inset; ++x) {
            const SDL_Color c =
                ColourOf(static_cast<const uint32_t*>(argb->pixels)[y * argb->pitch / 4 + x]);
            sum[0] += c.r;
            sum[1] += c.g;
            sum[2] += c.b;
            ++n;
        }
    }
    SDL_FreeSurface(argb);
    n = std::max(n, 1L);
    return SDL_Color{static_cast<Uint8>(sum[0] / n), static_cast<Uint8>(sum[1] / n),
                     static_cast<Uint8>(sum[2] / n), 255};
}

// A frame as drawn, read back whole; its pixels asked for at design-space points.
struct DrawnFrame {
    int w = 0;
    int h = 0;
    std::vector<uint32_t> pixels;

    // The frame the game draws now.
    static DrawnFrame Grab() {
        // The fixture's reader, reached from outside a fixture.
        struct Reader : AppDriverTest {
            using AppDriverTest::ReadFrame;
        };
        DrawnFrame frame;
        frame.pixels = Reader::ReadFrame(&frame.w);
        frame.h = frame.w > 0 ? static_cast<int>(frame.pixels.size()) / frame.w : 0;
        return frame;
    }
    SDL_Color At(int x, int y) const {
        const int wx = std::clamp(TAppDriver::WindowX(x), 0, w - 1);
        const int wy = std::clamp(TAppDriver::WindowY(y), 0, h - 1);
        return ColourOf(
            pixels[static_cast<size_t>(wy) * static_cast<size_t>(w) + static_cast<size_t>(wx)]);
    }
    // The mean colour of a design-space rectangle.
    SDL_Color Mean(int x, int y, int width, int height) const {
        long sum[3] = {0, 0, 0};
        long n = 0;
        for (int py = y; py < y + height; ++py) {
            for (int px = x; px < x + width; ++px) {
                const SDL_Color c = At(px, py);
                sum[0] += c.r;
                sum[1] += c.g;
                sum[2] += c.b;
                ++n;
            }
        }
        n = std::max(n, 1L);
        return SDL_Color{static_cast<Uint8>(sum[0] / n), static_cast<Uint8>(sum[1] / n),
                         static_cast<Uint8>(sum[2] / n), 255};
    }
    // The mean of a widget's picture as drawn, a border left out.
    SDL_Color Mean(const TMyWindow* window, int inset) const {
        int32_t x = 0;
        int32_t y = 0;
        window->GetAbsolutePosition(x, y);
        return Mean(x + inset, y + inset, window->mWidth - 2 * inset, window->mHeight - 2 * inset);
    }
};

// A look's picture of a tile group (0 squares, 1 circles, 2 hexagons), as
// the preview and the panel show it; look: a tileset folder name.
inline std::string GroupPicture(const std::string& look, int group) {
    static const char* const kNames[] = {"groupsq", "groupci", "grouphx"};
    EXPECT_GE(group, 0);
    EXPECT_LT(group, 3);
    return "textures/tilesets/" + look + "/" + kNames[std::clamp(group, 0, 2)] + ".png";
}

// The mean colours of a picture file's blocks, its inset area cut into n by
// n: a group's shapes tell from another's where their means alone do not.
inline std::vector<SDL_Color> PictureBlocks(const std::string& file, int inset, int n) {
    std::vector<SDL_Color> blocks;
    SDL_Surface* argb = LoadPicture(file);
    EXPECT_NE(argb, nullptr) << file;
    if (!argb) {
        return blocks;
    }
    const int w = argb->w - 2 * inset;
    const int h = argb->h - 2 * inset;
    for (int by = 0; by < n; ++by) {
        for (int bx = 0; bx < n; ++bx) {
            long sum[3] = {0, 0, 0};
            long count = 0;
            for (int y = inset + by * h / n; y < inset + (by + 1) * h / n; ++y) {
                for (int x = inset + bx * w / n; x < inset + (bx + 1) * w / n; ++x) {
                    const SDL_Color c = ColourOf(
                        static_cast<const uint32_t*>(argb->pixels)[y * argb->pitch / 4 + x]);
                    sum[0] += c.r;
                    sum[1] += c.g;
                    sum[2] += c.b;
                    ++count;
                }
            }
            count = std::max(count, 1L);
            blocks.push_back(SDL_Color{static_cast<Uint8>(sum[0] / count),
                                       static_cast<Uint8>(sum[1] / count),
                                       static_cast<Uint8>(sum[2] / count), 255});
        }
    }
    SDL_FreeSurface(argb);
    return blocks;
}

// The same blocks of a widget's picture as drawn.
inline std::vector<SDL_Color> DrawnBlocks(const DrawnFrame& frame, const TMyWindow* window,
                                          int inset, int n) {
    int32_t x = 0;
    int32_t y = 0;
    window->GetAbsolutePosition(x, y);
    const int w = window->mWidth - 2 * inset;
    const int h = window->mHeight - 2 * inset;
    std::vector<SDL_Color> blocks;
    for (int by = 0; by < n; ++by) {
        for (int bx = 0; bx < n; ++bx) {
            const int left = x + inset + bx * w / n;
            const int top = y + inset + by * h / n;
            blocks.push_back(frame.Mean(left, top, x + inset + (bx + 1) * w / n - left,
                                        y + inset + (by + 1) * h / n - top));
        }
    }
    return blocks;
}

inline int BlocksDistance(const std::vector<SDL_Color>& a, const std::vector<SDL_Color>& b) {
    int sum = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        sum += Distance(a[i], b[i]);
    }
    return sum;
}

// The picture drawn as the look's picture of the group: its mean colour,
// inside a border that scaling blurs, and its shapes nearer to that
// picture's than to those of the look's other groups.
inline void ExpectGroupPictureDrawn(const DrawnFrame& frame, const TMyWindow* image,
                                    const std::string& look, int group, const std::string& what) {
    const SDL_Color want = PictureMean(GroupPicture(look, group), 6);
    const SDL_Color drawn = frame.Mean(image, 6);
    EXPECT_TRUE(Near(drawn, want, 16)) << what << " drawn " << ColourText(drawn) << " want "
                                       << ColourText(want) << " of " << GroupPicture(look, group);
    const int blocks = 6;
    const std::vector<SDL_Color> shown = DrawnBlocks(frame, image, 6, blocks);
    const int own = BlocksDistance(shown, PictureBlocks(GroupPicture(look, group), 6, blocks));
    for (int other = 0; other < 3; ++other) {
        if (other != group) {
            const int away =
                BlocksDistance(shown, PictureBlocks(GroupPicture(look, other), 6, blocks));
            EXPECT_LT(own, away) << what << " drawn nearer to " << GroupPicture(look, other)
                                 << " than to " << GroupPicture(look, group);
        }
    }
}

// The tile-group panel opened by its round button, steady.
inline void OpenTileGroupPanel(TAppDriver& driver) {
    TBoardHud& hud = TBoardMahjong::Instance()->mHud;
    driver.Click(hud.mTileArrow);
    ASSERT_TRUE(driver.StepUntil([&hud]() { return hud.mTilePanel.GetAlpha() == 1.0f; }, 120));
}

// The pointer away from the panel until it has gone.
inline void LetTileGroupPanelGo(TAppDriver& driver) {
    TBoardHud& hud = TBoardMahjong::Instance()->mHud;
    driver.MoveTo(AppDriverTest::kPointerRestX, AppDriverTest::kPointerRestY);
    ASSERT_TRUE(driver.StepUntil([&hud]() { return hud.mTilePanel.GetAlpha() == 0.0f; }, 600));
}

// The preview beside the colours drawn in the look's picture of the group,
// in a frame drawn with the pointer off the board; then the panel, opened
// by its button, with each group's picture in the look, and let go.
inline void ExpectPreviewAndPanelIn(TAppDriver& driver, const DrawnFrame& frame,
                                    const std::string& look, int group, const std::string& when) {
    TBoardHud& hud = TBoardMahjong::Instance()->mHud;
    ASSERT_NE(hud.mShapeImage, nullptr);
    ASSERT_TRUE(hud.mShapeImage->mVisible) << when;
    ExpectGroupPictureDrawn(frame, hud.mShapeImage, look, group, when + ": preview");
    OpenTileGroupPanel(driver);
    ASSERT_FALSE(testing::Test::HasFatalFailure()) << when;
    const DrawnFrame panel = DrawnFrame::Grab();
    for (const TMyImage* item : hud.mTileGroupImages) {
        ExpectGroupPictureDrawn(panel, item, look, item->mId,
                                when + ": panel group " + std::to_string(item->mId));
    }
    LetTileGroupPanelGo(driver);
}

} // namespace korvtest
