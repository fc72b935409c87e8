/*
 * Loads the shipped demo data through the game's own loaders and checks that it is complete and
 * consistent. Every file must load without a log line, and every named picture must exist. Every
 * reference between campaigns, tilesets, frames, looks and stars must resolve, every board must
 * fit its frame, and every star list must be a goal that a good play reaches. The fixture loads
 * settings, stars, stages, rewards and tilesets in start-up order inside a log capture and tears
 * all of it down afterwards, so each test starts from a fresh load. Pictures go to a software
 * renderer over a small surface, so tests can check real textures without a window.
 */
#include "engine/core/File.h"
#include "engine/core/Termins.h"
#include "engine/graphics/Renderer.h"
#include "engine/gui/UIInfoHolder.h"
#include "game/mosaic/DifficultySettings.h"
#include "game/mosaic/GameTypes.h"
#include "game/mosaic/LevelStats.h"
#include "game/mosaic/MosaicLayout.h"
#include "game/mosaic/MosaicLayoutInfo.h"
#include "game/mosaic/OverColorSettings.h"
#include "game/mosaic/Reward.h"
#include "game/mosaic/RireraVtar.h"
#include "game/mosaic/StageInfo.h"
#include "game/mosaic/Tileset.h"
#include "tests/support/TestSupport.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// The game's data files as shipped, loaded in start-up order.
class DemoDataTest : public testing::Test {
protected:
    void SetUp() override {
        SetAssetsRoot(korvtest::DemoAssetsRoot());
        // Pictures load as real textures through a software renderer.
        mSurface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
        // The renderer draws into mSurface, so TearDown destroys the renderer before it frees the
        // surface.
        TRenderer::Adopt(SDL_CreateSoftwareRenderer(mSurface));
        // Everything logged during loading ends up in mLoadLog, and the first test requires it to
        // be empty.
        korvtest::LogCapture log;
        LoadSettingsXml();
        RireraVtarsInit();
        LoadStages();
        LoadRewards("rewards.xml");
        LoadTilesets("tilesets/tilesets.xml");
        SelectTileset(0);
        mLoadLog = log.Lines();
    }

    // Drops the loaded data and the singletons so the next test loads from scratch. The surface is
    // freed last, after the renderer that uses it.
    void TearDown() override {
        ClearTilesets();
        RewardsClear();
        ClearStages();
        ClearMosaicInfos();
        TDifficultySettings::Destroy();
        TOverColorSettings::Destroy();
        TTermins::Destroy();
        TRenderer::Destroy();
        SDL_FreeSurface(mSurface);
    }

    // A picture counts as present under either extension. An empty name never does, so an unset
    // image field fails the check.
    static bool PictureExists(const std::string& name) {
        return !name.empty() && (FileExists(name + ".png") || FileExists(name + ".jpg"));
    }

    // These are the game-type ids that the main campaign must use, that each preset must time and
    // that each need a tileset rule. The function-local static builds the set once.
    static const std::set<int>& GameTypes() {
        static const std::set<int> types = {0, 1, 4, 5, 6, 7, 8, 10, 11};
        return types;
    }

    std::vector<std::string> mLoadLog;
    SDL_Surface* mSurface = nullptr;
};

TEST_F(DemoDataTest, EveryFileLoadsWithoutAComplaint) {
    // gtest evaluates a streamed message only when the check fails, so front() is only reached
    // when the log holds a line.
    EXPECT_TRUE(mLoadLog.empty()) << mLoadLog.front();
    EXPECT_EQ(TDifficultySettings::Get()->mPresets.size(), 4u);
    EXPECT_EQ(GetTilesetCount(), 2);
    EXPECT_EQ(GetRewards().size(), 7u);
    EXPECT_EQ(GetMosaicInfoCount(), 3);
    ASSERT_NE(TRenderer::Get(), nullptr);
}

TEST_F(DemoDataTest, StartUpLoadsTheFirstTilesetPicturesPreviewsAndRewardImages) {
    TTileset* first = GetCurrentTileset();
    ASSERT_EQ(first, GetTilesetByIndex(0));
    EXPECT_TRUE(first->mLoaded);
    for (const auto& tile : first->mTiles) {
        EXPECT_FALSE(tile->mImage.GetTexture().IsEmpty()) << tile->mSprite;
    }
    EXPECT_EQ(first->GetColorTile(0, 0)->mImage.GetWidth(), 40);
    TTileset* second = GetTilesetByIndex(1);
    // Only the selected tileset loads its tile pictures; the second stays unloaded. The previews
    // of all tilesets are loaded at start-up.
    EXPECT_FALSE(second->mLoaded);
    EXPECT_TRUE(second->mTiles[0]->mImage.GetTexture().IsEmpty());
    for (int index = 0; index < GetTilesetCount(); ++index) {
        EXPECT_FALSE(GetTilesetByIndex(index)->mPreview.GetTexture().IsEmpty()) << index;
    }
    for (const auto& reward : GetRewards()) {
        EXPECT_FALSE(reward->mImage.GetTexture().IsEmpty()) << reward->mImageName;
        EXPECT_FALSE(reward->mImageNotGet.GetTexture().IsEmpty()) << reward->mImageNotGetName;
        EXPECT_FALSE(reward->mSmall.GetTexture().IsEmpty()) << reward->mSmallName;
    }
}

TEST_F(DemoDataTest, FramePicturesLoadOnReloadAtTheirPositions) {
    StageFrame* wood = FindStageFrame("wood");
    ASSERT_NE(wood, nullptr);
    // LoadStages leaves frame pictures unloaded. ReloadStageFrames loads them and places each
    // image at its frame's coordinates.
    EXPECT_TRUE(wood->mFrameImage.GetTexture().IsEmpty());
    ReloadStageFrames();
    EXPECT_FALSE(wood->mFrameImage.GetTexture().IsEmpty());
    EXPECT_FALSE(wood->mBackImage.GetTexture().IsEmpty());
    EXPECT_FLOAT_EQ(wood->mFrameImage.GetX(), static_cast<float>(wood->mX));
    EXPECT_FLOAT_EQ(wood->mBackImage.GetY(), static_cast<float>(wood->mBackY));
    EXPECT_FALSE(FindStageFrame("pocket")->mBackImage.GetTexture().IsEmpty());
}

TEST_F(DemoDataTest, CampaignsHoldEveryGameTypeAndConsistentReferences) {
    const TStageList& stages = GetStages();
    ASSERT_GE(stages.size(), 2u);
    bool longCity = false;
    for (const auto& stage : stages) {
        // At least one stage must hold five or more levels.
        longCity = longCity || stage->mLevels.size() >= 5;
    }
    EXPECT_TRUE(longCity);
    ASSERT_GE(GetStagesUsual().size(), 1u);
    ASSERT_FALSE(GetBackRecords().empty());
    for (const BackHeroRecord& back : GetBackRecords()) {
        EXPECT_TRUE(PictureExists(back.mBack)) << back.mBack;
    }

    std::set<int> mainTypes;
    bool inlineSecret = false;
    bool indexedSecret = false;
    // Campaign 0 is the main one: only its levels feed mainTypes and indexedSecret.
    for (int campaign : {0, 1}) {
        for (const auto& stage : GetCampaignStages(campaign)) {
            ASSERT_NE(FindStageFrame(stage->mFrame), nullptr) << stage->mFrame;
            EXPECT_FALSE(stage->mSoundList.empty());
            for (const auto& level : stage->mLevels) {
                const TLevelInfoMosaic* mosaic = level->AsMosaic();
                ASSERT_NE(mosaic, nullptr) << level->mFileName;
                const std::string& file = mosaic->mFileName;
                if (campaign == 0) {
                    mainTypes.insert(mosaic->mLayType);
                }
                EXPECT_EQ(GameTypes().count(mosaic->mLayType), 1u) << file;
                // rfind from position 0 only matches a prefix, so every layout file must start
                // with layouts/.
                EXPECT_EQ(file.rfind("layouts/", 0), 0u) << file;
                EXPECT_NE(GetTileset(mosaic->mTileset), nullptr) << file;
                const GameTypeTilesetRule* rule = FindGameTypeTilesets(mosaic->mLayType);
                ASSERT_NE(rule, nullptr) << file;
                for (const std::string& name : rule->mTilesets) {
                    EXPECT_NE(GetTileset(name), nullptr) << name;
                }
                // An empty frame or pocket name falls back to the stage frame, so only names that
                // are given must resolve.
                for (const std::string& frame : {mosaic->mFrame, mosaic->mFramePocket}) {
                    EXPECT_TRUE(frame.empty() || FindStageFrame(frame))
                        << file << " frame " << frame;
                }
                if (!mosaic->mInfo.empty()) {
                    // Comparing the found id with the one asked for makes a lookup that answers
                    // with another look fail.
                    EXPECT_EQ(FindMosaicLayoutInfo(mosaic->mInfo)->mId, mosaic->mInfo) << file;
                }
                // There is one star list per difficulty mode. Each list starts with complete and
                // names only registered stars.
                ASSERT_GE(mosaic->mStars.size(), 4u);
                for (const auto& keys : mosaic->mStars) {
                    ASSERT_FALSE(keys.empty()) << file;
                    EXPECT_EQ(keys.front(), "complete") << file;
                    for (const std::string& key : keys) {
                        EXPECT_NE(FindRireraVtar(key), nullptr) << file << " star " << key;
                    }
                }
                // Secrets are kept as parallel lists, so each secret needs its tileset and point
                // at the same index.
                EXPECT_EQ(mosaic->mSecrets.size(), mosaic->mSecretTilesets.size()) << file;
                EXPECT_EQ(mosaic->mSecrets.size(), mosaic->mSecretPoints.size()) << file;
                for (const std::string& tileset : mosaic->mSecretTilesets) {
                    EXPECT_NE(GetTileset(tileset), nullptr) << tileset;
                }
                for (const std::string& look : mosaic->mSecretInfos) {
                    EXPECT_EQ(FindMosaicLayoutInfo(look)->mId, look) << file;
                }
                // Both ways of giving secrets must occur: listed in the level with no index
                // (mSecretIdx below 0), and by index in the main campaign.
                inlineSecret =
                    inlineSecret || (mosaic->mSecretIdx < 0 && !mosaic->mSecrets.empty());
                indexedSecret = indexedSecret || (campaign == 0 && mosaic->mSecretIdx >= 0);
            }
        }
    }
    // This is equality, not inclusion: the main campaign uses every game type and no other.
    EXPECT_EQ(mainTypes, GameTypes());
    EXPECT_TRUE(inlineSecret);
    EXPECT_TRUE(indexedSecret);
    for (int type : GameTypes()) {
        EXPECT_NE(FindGameTypeTilesets(type), nullptr) << type;
    }
}

TEST_F(DemoDataTest, TilesetsFollowTheTileLayoutAndHaveTheirPictures) {
    for (int index = 0; index < GetTilesetCount(); ++index) {
        TTileset* tileset = GetTilesetByIndex(index);
        SCOPED_TRACE(tileset->mName);
        ASSERT_GE(tileset->mTiles.size(), 1u);
        EXPECT_TRUE(PictureExists(tileset->mPreview.GetImageName()));
        // Tile 0 is the empty tile, reached as colour 0 of group 0 and of type 0. The marks -1 and
        // -2 each have a tile of that type.
        const TilesetTile* empty = tileset->GetColorTile(0, 0);
        EXPECT_EQ(empty, tileset->mTiles[0].get());
        EXPECT_EQ(empty->mType, 0);
        for (int mark : {-1, -2}) {
            EXPECT_EQ(tileset->GetTypeTile(mark)->mType, mark);
        }
        // Groups 0 to 2 each hold colours 1 to 6, and each tile carries the group and colour it
        // was looked up by. Button and current-colour tiles use their own groups.
        for (int group : {0, 1, 2}) {
            for (int colour = 1; colour <= 6; ++colour) {
                const TilesetTile* tile = tileset->GetColorTile(group, colour);
                EXPECT_EQ(tile->mGroup, group) << group << "/" << colour;
                EXPECT_EQ(tile->mMast, colour) << group << "/" << colour;
            }
        }
        for (int colour = 1; colour <= 6; ++colour) {
            EXPECT_EQ(tileset->GetButtonTile(colour)->mGroup, TTileset::ButtonGroup);
            EXPECT_EQ(tileset->GetButtonTile(colour)->mMast, colour);
            EXPECT_EQ(tileset->GetCurrentColorTile(colour)->mGroup, TTileset::CurrentColorGroup);
            EXPECT_EQ(tileset->GetCurrentColorTile(colour)->mMast, colour);
        }
        for (const auto& tile : tileset->mTiles) {
            EXPECT_TRUE(PictureExists(tile->mSprite)) << tile->mSprite;
        }
    }
}

TEST_F(DemoDataTest, PresetsGiveATimeForEveryGameType) {
    const TDifficultySettings* settings = TDifficultySettings::Get();
    EXPECT_LT(settings->mHintMin, settings->mHintMax);
    EXPECT_LT(settings->mErrorsMin, settings->mErrorsMax);
    // Each preset's hint recharge and mistake limit must lie inside the global ranges. Its times
    // must all be positive and cover exactly the game types.
    for (const TBaseRireraVettings& preset : settings->mPresets) {
        EXPECT_GE(preset.mHintRecharge, settings->mHintMin);
        EXPECT_LE(preset.mHintRecharge, settings->mHintMax);
        EXPECT_GE(preset.mMaxErrorsCount, settings->mErrorsMin);
        EXPECT_LE(preset.mMaxErrorsCount, settings->mErrorsMax);
        std::set<int> types;
        for (const auto& [time, type] : preset.mTimes) {
            EXPECT_GT(time, 0.0f);
            types.insert(type);
        }
        EXPECT_EQ(types, GameTypes());
    }
    EXPECT_FALSE(TOverColorSettings::Get()->mBaseColors.empty());
    EXPECT_FALSE(TOverColorSettings::Get()->mColors.empty());
}

TEST_F(DemoDataTest, LooksFramesAndRewardsHaveTheirPictures) {
    for (const char* id : {"default", "secret"}) {
        const TMosaicLayoutInfo* look = FindMosaicLayoutInfo(id);
        ASSERT_EQ(look->mId, id);
        for (const std::string& image :
             {look->mCrossVert, look->mCrossHorz, look->mOver, look->mHighlight, look->mOverNumbers,
              look->mChain, look->mRowBack, look->mColBack, look->mRowBackLine, look->mColBackLine,
              look->mBaseNumbers, look->mBaseNumbersLines}) {
            EXPECT_TRUE(PictureExists(image)) << id << ": " << image;
        }
    }
    for (const char* id : {"wood", "brass", "pocket"}) {
        const StageFrame* frame = FindStageFrame(id);
        ASSERT_NE(frame, nullptr) << id;
        EXPECT_TRUE(PictureExists(frame->mFrameImageName)) << id;
        EXPECT_TRUE(PictureExists(frame->mBackImageName)) << id;
    }
    std::set<std::string> kinds;
    for (const auto& reward : GetRewards()) {
        kinds.insert(reward->mHint);
        for (const std::string& image :
             {reward->mImageName, reward->mImageNotGetName, reward->mSmallName}) {
            EXPECT_TRUE(PictureExists(image)) << image;
        }
    }
    // There are seven rewards, so seven distinct hints means no two rewards share a kind.
    EXPECT_EQ(kinds.size(), 7u);
}

// Every board of both campaigns, clue bands included, lies inside the back of
// its frame, and every secret sub-board inside the back of its pocket.
TEST_F(DemoDataTest, EveryBoardAndItsCluesFitItsFrame) {
    // The back rectangle takes its size from the back image, which only ReloadStageFrames loads.
    ReloadStageFrames();
    auto expectInside = [](const MosaicLayout_t& layout, const std::string& frameId,
                           const std::string& what) {
        StageFrame* frame = FindStageFrame(frameId);
        // An ASSERT inside the lambda only returns from the lambda. A missing frame fails that
        // board, and the loop goes on to the next.
        ASSERT_NE(frame, nullptr) << what << " frame " << frameId;
        const TRect back{frame->mBackX, frame->mBackY, frame->mBackImage.GetWidth(),
                         frame->mBackImage.GetHeight()};
        const TRect& area = layout.mClueArea;
        EXPECT_GT(area.w, 0) << what;
        EXPECT_GE(area.x, back.x) << what << " sticks out on the left of " << frameId;
        EXPECT_GE(area.y, back.y) << what << " sticks out above " << frameId;
        EXPECT_LE(area.x + area.w, back.x + back.w) << what << " sticks out on the right";
        EXPECT_LE(area.y + area.h, back.y + back.h) << what << " sticks out below " << frameId;
    };
    int boards = 0;
    for (int campaign : {0, 1}) {
        for (const auto& stage : GetCampaignStages(campaign)) {
            for (const auto& level : stage->mLevels) {
                const TLevelInfoMosaic* mosaic = level->AsMosaic();
                ASSERT_NE(mosaic, nullptr);
                MosaicLayout_t layout;
                ASSERT_TRUE(layout.LoadFromFile(mosaic->mFileName, mosaic, mosaic->mTileset,
                                                nullptr, false))
                    << mosaic->mFileName;
                // A level's own frame overrides its stage's frame. Secrets use the level's pocket
                // frame, or else the stage frame.
                const std::string frame = mosaic->mFrame.empty() ? stage->mFrame : mosaic->mFrame;
                expectInside(layout, frame, mosaic->mFileName);
                const std::string pocket =
                    mosaic->mFramePocket.empty() ? stage->mFrame : mosaic->mFramePocket;
                for (const auto& secret : layout.GetSecrets()) {
                    expectInside(*secret, pocket, mosaic->mFileName + " secret");
                }
                ++boards;
            }
        }
    }
    EXPECT_GE(boards, 10);
}

TEST_F(DemoDataTest, EveryStarHasItsText) {
    ASSERT_TRUE(TTermins::Instance()->Load("termins.xml"));
    for (const char* key :
         {"star_completelevel", "star_0hint", "star_1hint", "star_2hint", "star_3hint",
          "star_4hint", "star_5hint", "star_6hint", "star_0error", "star_1error", "star_2error",
          "star_3error", "star_4error", "star_time"}) {
        // The key is widened character by character and compared with its text, so a star whose
        // text equals its own key fails.
        EXPECT_NE(GetStarText(key), std::wstring(key, key + std::char_traits<char>::length(key)))
            << key;
    }
    EXPECT_NE(GetStarText("star_time").find(L"$$"), std::wstring::npos);
    // The fourth field is the time limit, as in the stats built below. 125 s is 2 minutes and 5
    // seconds, so the 90time star's text must show 2 : 05.
    TLevelStats stats{0, 0, 10.0f, 125.0f};
    EXPECT_NE(FindRireraVtar("90time")->GetText(stats).find(L"2 : 05"), std::wstring::npos);
}

// How many stars a layout shows: its records named prefix + 1, + 2, ... in a row.
int CountNumbered(const std::string& path, const std::string& prefix, const std::string& suffix) {
    TUIInfoHolder layout;
    if (!layout.LoadFile(path)) {
        return 0;
    }
    int count = 0;
    while (layout.FindObject(prefix + std::to_string(count + 1) + suffix)) {
        ++count;
    }
    return count;
}

// Every difficulty mode of every level names as many stars as the level-complete
// window shows, each a registered one, and each star is a goal of that mode: a
// brisk play without a hint or a mistake earns them all, and the worst play
// that still wins (many hints, the last allowed mistake, the whole time limit)
// earns only the one for finishing.
TEST_F(DemoDataTest, EveryModeOfEveryLevelOffersThreeStarsAPerfectPlayEarns) {
    const int shown = CountNumbered("ui/levelcomplete.xml", "Star", "");
    ASSERT_EQ(shown, 3);
    EXPECT_EQ(CountNumbered("ui/levelname.xml", "star", "_desc"), shown)
        << "the level card lists every star's goal";
    // A player who knows the picture paints about a cell every two seconds.
    constexpr float kBriskSecondsPerCell = 2.0f;
    constexpr int kManyHints = 10;
    const TDifficultySettings* difficulty = TDifficultySettings::Get();
    int levels = 0;
    for (int campaign : {0, 1}) {
        for (const auto& stage : GetCampaignStages(campaign)) {
            for (const auto& level : stage->mLevels) {
                const TLevelInfoMosaic* mosaic = level->AsMosaic();
                ASSERT_NE(mosaic, nullptr);
                MosaicLayout_t layout;
                ASSERT_TRUE(layout.LoadFromFile(mosaic->mFileName, mosaic, mosaic->mTileset,
                                                nullptr, false))
                    << mosaic->mFileName;
                ASSERT_GT(layout.mActiveCount, 0) << mosaic->mFileName;
                ASSERT_GE(mosaic->mStars.size(), 4u) << mosaic->mFileName;
                for (int mode = 0; mode < 4; ++mode) {
                    SCOPED_TRACE(mosaic->mName + " in mode " + std::to_string(mode));
                    const TBaseRireraVettings* preset = difficulty->GetPreset(mode);
                    ASSERT_NE(preset, nullptr);
                    // A level's own positive mistake limit overrides the preset's limit.
                    const int maxErrors =
                        mosaic->mMaxErrors > 0 ? mosaic->mMaxErrors : preset->mMaxErrorsCount;
                    const float cells = static_cast<float>(layout.mActiveCount);
                    // The limit is the cell count times the per-cell time of the level's game
                    // type. For example, 60 cells at 4 s give 240 s, against a brisk 120 s.
                    const float limit = cells * preset->GetTime(mosaic->mLayType);
                    const TLevelStats brisk{0, 0, cells * kBriskSecondsPerCell, limit};
                    // The fields are hints, mistakes, time taken and limit. The worst winning play
                    // uses many hints, the last allowed mistake and the whole limit.
                    const TLevelStats worst{kManyHints, maxErrors, limit, limit};
                    const std::vector<std::string>& keys =
                        mosaic->mStars[static_cast<size_t>(mode)];
                    EXPECT_EQ(static_cast<int>(keys.size()), shown);
                    // Building a set drops repeats, so a smaller set means some key appears twice.
                    EXPECT_EQ(std::set<std::string>(keys.begin(), keys.end()).size(), keys.size())
                        << "a star named twice";
                    int briskStars = 0;
                    int worstStars = 0;
                    for (const std::string& key : keys) {
                        const TRireraVtar* star = FindRireraVtar(key);
                        ASSERT_NE(star, nullptr) << key << " is no star";
                        EXPECT_TRUE(star->IsEarned(brisk)) << key << " is out of reach";
                        briskStars += star->IsEarned(brisk) ? 1 : 0;
                        worstStars += star->IsEarned(worst) ? 1 : 0;
                    }
                    EXPECT_EQ(briskStars, shown);
                    EXPECT_EQ(worstStars, 1) << "a star every win gets is no goal";
                }
                ++levels;
            }
        }
    }
    // Pins the demo's twelve campaign levels, so a dropped level also fails.
    EXPECT_EQ(levels, 12);
}

// The caption of game type 4 promises few mistakes whatever the difficulty:
// each of its levels sets its own limit, below the casual one.
TEST_F(DemoDataTest, FewMistakesLevelsSetTheirOwnSmallLimit) {
    const TBaseRireraVettings* casual = TDifficultySettings::Get()->GetPreset(0);
    ASSERT_NE(casual, nullptr);
    int levels = 0;
    for (int campaign : {0, 1}) {
        for (const auto& stage : GetCampaignStages(campaign)) {
            for (const auto& level : stage->mLevels) {
                const TLevelInfoMosaic* mosaic = level->AsMosaic();
                // Levels are picked by caption key, not by type id. Levels that are not mosaics
                // are skipped.
                if (!mosaic ||
                    std::string(GameTypeInfo(mosaic->mLayType).mCaptionKey) != "GameBombs") {
                    continue;
                }
                EXPECT_GT(mosaic->mMaxErrors, 0) << mosaic->mName;
                EXPECT_LT(mosaic->mMaxErrors, casual->mMaxErrorsCount) << mosaic->mName;
                ++levels;
            }
        }
    }
    // At least one such level must exist, or the checks above would pass with nothing to check.
    EXPECT_GE(levels, 1);
}

} // namespace
