// How the board wires its effects, as tables: what starts each one, in which
// of its lists, where and with which picture, scale and time. Each row is
// started by the player's input on the board in its host.
#include "engine/graphics/StaticImage.h"
#include "engine/gui/Button.h"
#include "game/mosaic/EffectChange3One.h"
#include "game/mosaic/EffectGo.h"
#include "game/mosaic/EffectOneBomb.h"
#include "game/mosaic/EffectRemover.h"
#include "tests/screens/BoardTestSupport.h"
#include "tests/support/Contrast.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

using boardtest::BoardFixture;

namespace {

class BoardWiringTest : public BoardFixture {
protected:
    void OpenLevel(int level) {
        TUserInfo::Instance()->GetCurrentProgress().mLevel = level;
        OpenBoard();
        ASSERT_EQ(Board()->mLevelIndex, level);
    }
    // The objects of a list of that kind.
    template <class T> std::vector<T*> Listed(const ObjectsManager& list) {
        std::vector<T*> found;
        for (const auto& entry : list.GetEntries()) {
            if (auto* object = dynamic_cast<T*>(entry.object.get())) {
                found.push_back(object);
            }
        }
        return found;
    }
};

// A mistake mark: where the mistake was made, its picture, its scale from
// start to end over its time, by game type.
TEST_F(BoardWiringTest, MistakeMarks) {
    const struct {
        int level;
        int layType;
        const char* picture; // null: no mark
        float startScale;
        float endScale;
        float duration;
    } rows[] = {
        {4, 8, EffectOneBomb::kMistakeImage, 1.0f, 1.5f, 1.0f},
        {0, 0, nullptr, 0.0f, 0.0f, 0.0f},
        {3, 4, nullptr, 0.0f, 0.0f, 0.0f}, // no bomb cell in the layout
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.level);
        TUserInfo::Instance()->GetCurrentProgress().mLevel = row.level;
        OpenOrRestartBoard();
        ASSERT_EQ(Board()->mLayType, row.layType);
        ASSERT_TRUE(MakeMistake());
        const std::vector<EffectOneBomb*> marks =
            Listed<EffectOneBomb>(Board()->mEffects.mBannerList);
        if (!row.picture) {
            EXPECT_TRUE(marks.empty());
            continue;
        }
        ASSERT_EQ(marks.size(), 1u);
        EffectOneBomb* mark = marks.front();
        EXPECT_EQ(mark->GetImage().GetImageName(), row.picture);
        EXPECT_FLOAT_EQ(mark->GetScaleValue(), row.startScale);
        // Centred on a cell of the board: the one just painted wrong.
        bool onACell = false;
        for (auto& line : Layout()->mItems) {
            for (auto& cell : line) {
                onACell |= mark->GetCenterX() == static_cast<float>(cell->mX + cell->mW / 2) &&
                           mark->GetCenterY() == static_cast<float>(cell->mY + cell->mH / 2) &&
                           cell->mColor != 0 && cell->mColor != cell->mSolution;
            }
        }
        EXPECT_TRUE(onACell) << mark->GetCenterX() << "," << mark->GetCenterY();
        Step(row.duration - 0.1f);
        EXPECT_NEAR(mark->GetScaleValue(), row.endScale, 0.1f);
        Step(0.3f);
        EXPECT_TRUE(Listed<EffectOneBomb>(Board()->mEffects.mBannerList).empty())
            << "gone after its time";
    }
}

// The banners: kind, picture and place for each way a level ends.
TEST_F(BoardWiringTest, Banners) {
    OpenLevel(0);
    SolveByPicture();
    std::vector<EffectGo*> banners = Listed<EffectGo>(Board()->mEffects.mBannerList);
    ASSERT_EQ(banners.size(), 1u);
    EXPECT_EQ(banners[0]->GetKind(), BANNER_COMPLETE);
    EXPECT_EQ(banners[0]->GetImage().GetImageName(), "textures/loc/levelcompletetext");
    EXPECT_FLOAT_EQ(banners[0]->GetCenterX(), 683.0f);
    EXPECT_FLOAT_EQ(banners[0]->GetCenterY(), 384.0f);

    Board()->StartLevel(0, 0);
    ASSERT_TRUE(StepUntil([this] { return Board()->mState == BOARD_PLAYING; }, 15.0f));
    for (int i = 0; i <= Board()->GetMaxErrors(); ++i) {
        ASSERT_TRUE(MakeMistake());
    }
    banners = Listed<EffectGo>(Board()->mEffects.mBannerList);
    ASSERT_FALSE(banners.empty());
    EXPECT_EQ(banners.back()->GetKind(), BANNER_MISTAKES);
    EXPECT_EQ(banners.back()->GetImage().GetImageName(), "textures/loc/loselevel");
}

// The hint: a spark from just above the hint button to a cell of the current
// colour, then a ring burst on that cell, offset (5, -5), growing to twice
// its size in 0.7 s.
TEST_F(BoardWiringTest, HintSparkAndRingBurst) {
    OpenLevel(0);
    ClickWindow(Board()->mHud.mHintButton);
    const std::vector<EffectRemover*> sparks = Listed<EffectRemover>(Board()->mEffects.mHintList);
    ASSERT_EQ(sparks.size(), 1u);
    EXPECT_EQ(sparks[0]->mTag, 0);
    EXPECT_EQ(CountSound("hint"), 1);
    ASSERT_FALSE(Layout()->mHintCells.empty());
    ASSERT_TRUE(StepUntil(
        [this] { return !Listed<EffectChange3One>(Board()->mEffects.mBurstList).empty(); }, 3.0f));
    EffectChange3One* ring = Listed<EffectChange3One>(Board()->mEffects.mBurstList).front();
    bool onACell = false;
    for (MosaicItem_t* cell : Layout()->mHintCells) {
        onACell |= ring->GetCenterX() == static_cast<float>(cell->mX + cell->mW / 2 + 5) &&
                   ring->GetCenterY() == static_cast<float>(cell->mY + cell->mH / 2 - 5);
    }
    EXPECT_TRUE(onACell) << ring->GetCenterX() << "," << ring->GetCenterY();
    const std::string& picture = ring->GetImage().GetImageName();
    EXPECT_TRUE(picture == EffectChange3One::HintRingName(0) ||
                picture == EffectChange3One::HintRingName(1) ||
                picture == EffectChange3One::HintRingName(2))
        << picture << ": not one of the hint's own rings";
    EXPECT_FALSE(ring->IsAdditive());
    float largest = ring->GetScaleValue();
    float life = 0.0f;
    while (!Listed<EffectChange3One>(Board()->mEffects.mBurstList).empty() && life < 2.0f) {
        largest = std::max(largest, ring->GetScaleValue());
        Step(0.05f);
        life += 0.05f;
    }
    EXPECT_NEAR(largest, 2.0f, 0.15f) << "twice its size";
    EXPECT_NEAR(life, 0.7f, 0.11f) << "one pass of 0.7 s";
}

// The hint's ring as the board makes it, drawn over a floor of cell
// pictures: in every tile look, the palest and the darkest picture (by its
// mean colour) of each group a cell can show (the player groups and the
// empty and marked cells; not the colour buttons, the current colour or the
// group pictures beside the board). Some of the ring's pixels stand out
// from the tile under them (WCAG contrast ratio of 3 or more), at its start
// and still 0.3 s later, whichever of the three coloured rings it is.
TEST_F(BoardWiringTest, TheHintRingStandsOutOnThePalestAndDarkestTileOfEveryLook) {
    OpenLevel(0);
    ClickWindow(Board()->mHud.mHintButton);
    ASSERT_TRUE(StepUntil(
        [this] { return !Listed<EffectChange3One>(Board()->mEffects.mBurstList).empty(); }, 3.0f));
    EffectChange3One* ring = Listed<EffectChange3One>(Board()->mEffects.mBurstList).front();

    constexpr int kBox = 140; // the ring grows to 128 units across
    const int left = static_cast<int>(ring->GetCenterX()) - kBox / 2;
    const int top = static_cast<int>(ring->GetCenterY()) - kBox / 2;
    SDL_Renderer* renderer = mCanvas->Renderer();
    auto read = [&]() {
        std::vector<uint32_t> pixels(static_cast<size_t>(kBox * kBox));
        const SDL_Rect box{left, top, kBox, kBox};
        EXPECT_EQ(
            SDL_RenderReadPixels(renderer, &box, SDL_PIXELFORMAT_ARGB8888, pixels.data(), kBox * 4),
            0);
        return pixels;
    };
    // The box floored with one tile picture, cell beside cell as on the board.
    auto floor = [&](TilesetTile& tile) {
        mCanvas->Clear();
        const int w = static_cast<int>(tile.mImage.GetWidth());
        const int h = static_cast<int>(tile.mImage.GetHeight());
        for (int y = top - h; y < top + kBox + h; y += h) {
            for (int x = left - w; x < left + kBox + w; x += w) {
                tile.mImage.SetPosition(static_cast<float>(x), static_cast<float>(y), false);
                tile.mImage.Draw(1.0f);
            }
        }
    };

    // The mean colour of a tile picture as drawn on the cleared canvas, over
    // its whole cell: what a floor of it looks like from afar.
    auto meanColour = [&](TilesetTile& tile) {
        mCanvas->Clear();
        const int w = static_cast<int>(tile.mImage.GetWidth());
        const int h = static_cast<int>(tile.mImage.GetHeight());
        tile.mImage.SetPosition(static_cast<float>(left), static_cast<float>(top), false);
        tile.mImage.Draw(1.0f);
        std::vector<uint32_t> pixels(static_cast<size_t>(w * h));
        const SDL_Rect cell{left, top, w, h};
        EXPECT_EQ(
            SDL_RenderReadPixels(renderer, &cell, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4),
            0);
        uint64_t sum[3] = {0, 0, 0};
        for (const uint32_t pixel : pixels) {
            for (int c = 0; c < 3; ++c) {
                sum[c] += (pixel >> (16 - 8 * c)) & 0xFFu;
            }
        }
        uint32_t mean = 0xFF000000u;
        for (int c = 0; c < 3; ++c) {
            mean |= static_cast<uint32_t>(sum[c] / pixels.size()) << (16 - 8 * c);
        }
        return mean;
    };

    struct Floor {
        std::string look;
        TilesetTile* tile;
    };
    std::vector<Floor> floors;
    std::set<int> lookGroups;
    for (int t = 0; t < GetTilesetCount(); ++t) {
        TTileset* look = GetTilesetByIndex(t);
        look->LoadTiles();
        struct Extremes {
            TilesetTile* palest = nullptr;
            TilesetTile* darkest = nullptr;
            double palestL = -1.0;
            double darkestL = 2.0;
        };
        std::map<int, Extremes> groups;
        for (auto& tile : look->mTiles) {
            if (tile->mGroup == TTileset::ButtonGroup ||
                tile->mGroup == TTileset::CurrentColorGroup ||
                tile->mGroup == TTileset::TileGroupPictureGroup) {
                continue;
            }
            ASSERT_GT(tile->mImage.GetWidth(), 0) << look->mName << " " << tile->mSprite;
            const double l = korvtest::Luminance(meanColour(*tile));
            Extremes& group = groups[tile->mGroup];
            if (l > group.palestL) {
                group.palestL = l;
                group.palest = tile.get();
            }
            if (l < group.darkestL) {
                group.darkestL = l;
                group.darkest = tile.get();
            }
        }
        for (const auto& [number, group] : groups) {
            lookGroups.insert(number);
            floors.push_back({look->mName, group.palest});
            if (group.darkest != group.palest) {
                floors.push_back({look->mName, group.darkest});
            }
        }
    }
    ASSERT_GE(GetTilesetCount(), 2) << "two looks at least";
    ASSERT_GE(lookGroups.size(), 2u) << "the player groups and the empty cell";

    for (const float at : {0.05f, 0.3f}) {
        Step(at - ring->GetElapsed());
        ASSERT_FALSE(Listed<EffectChange3One>(Board()->mEffects.mBurstList).empty());
        for (int k = 0; k < 3; ++k) {
            ring->Start(EffectChange3One::HintRingName(k));
            for (const Floor& under : floors) {
                floor(*under.tile);
                const std::vector<uint32_t> before = read();
                ring->Draw(1.0f);
                const std::vector<uint32_t> after = read();
                double best = 1.0;
                for (size_t i = 0; i < after.size(); ++i) {
                    best = std::max(best, korvtest::ContrastRatio(after[i], before[i]));
                }
                EXPECT_GE(best, 3.0) << EffectChange3One::HintRingName(k) << " at " << at
                                     << " s on " << under.look << " " << under.tile->mSprite;
            }
        }
    }
}

// The backdrop: the next level's picture is loaded off screen at its start
// and cross-faded in when its play starts.
TEST_F(BoardWiringTest, BackdropSwitchesWhenPlayStarts) {
    OpenLevel(0);
    TBoardBackground& back = Board()->mEffects.mBackground;
    ASSERT_EQ(back.GetState(), 1) << "the first picture on screen";
    Board()->StartLevel(0, 2);
    EXPECT_EQ(back.GetState(), 1) << "not before play";
    ASSERT_TRUE(back.HasBothBacks());
    ASSERT_TRUE(StepUntil([this] { return Board()->mState == BOARD_PLAYING; }, 15.0f));
    Step(0.1f);
    EXPECT_EQ(back.GetState(), 3) << "the second picture fades in";
    EXPECT_GT(back.mBack1.mAlpha, 0.0f);
    EXPECT_LT(back.mBack0.mAlpha, 1.0f);
}

} // namespace
