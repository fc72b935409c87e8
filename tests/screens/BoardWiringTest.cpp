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

#include <algorithm>
#include <cmath>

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
