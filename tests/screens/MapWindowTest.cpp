/*
 * Tests the map screen's layout helpers and the live map. The helpers decide where markers and
 * stars sit, which preview and caption each game type gets, and which level is the first without
 * stars. The live tests cover the next-level ring, locked and finished cities, campaign switching,
 * clicking a level and the city slideshow's timing. The fixture adds one player and shows a fresh
 * map; CompleteFirstCity writes a won result for each level of a campaign's first city.
 * GlowsWithoutADarkEdge checks a shipped picture's pixels against a brightness-to-opacity rule.
 */
#include "game/screens/MapWindow.h"

#include "engine/gui/Button.h"
#include "game/mosaic/BoardMahjong.h"
#include "game/mosaic/EffectChange3One.h"
#include "tests/screens/ScreenTestSupport.h"

#include <SDL_image.h>

#include <set>

namespace {

using screentest::ScreenTest;

TEST(MapLayoutTest, MarkersAndStarsFollowTheLayoutNumbers) {
    TMapGrid grid;
    grid.originX = 60;
    grid.originY = 150;
    grid.gapX = 16;
    grid.gapY = 24;
    grid.starX = 19;
    grid.starY = 112;
    grid.starGap = 9;
    grid.markerW = 140;
    grid.markerH = 150;
    const struct {
        int index;
        TMapRect rect;
    } cases[] = {{0, {60, 150, 140, 150}},
                 {1, {216, 150, 140, 150}},
                 {4, {684, 150, 140, 150}},
                 {5, {60, 324, 140, 150}},
                 {7, {372, 324, 140, 150}}};
    // The expected rects put five markers in a row. Index 1 sits at 60 + 1*(140+16) = 216, index 5
    // starts row two at 150 + 150 + 24 = 324, and index 7 is column 2 of that row at 60 + 2*156 =
    // 372.
    for (const auto& c : cases) {
        EXPECT_EQ(MarkerRect(grid, c.index), c.rect) << c.index;
    }
    // A star sits at the marker's corner plus the star offsets (60+19 = 79, 150+112 = 262) and
    // steps by width plus gap: star 2 is at 79 + 2*(26+9) = 149.
    EXPECT_EQ(StarRect(grid, 60, 150, 0, 26, 26), (TMapRect{79, 262, 26, 26}));
    EXPECT_EQ(StarRect(grid, 60, 150, 2, 26, 26), (TMapRect{149, 262, 26, 26}));
}

TEST(MapLayoutTest, PreviewsCaptionsAndTheRing) {
    const struct {
        int type;
        int stars;
        const char* preview;
        const char* caption;
    } cases[] = {{0, 0, "textures/map/prevtreecolor", ""},
                 {1, 0, "textures/map/prevtreecolor", "GameThreeColor"},
                 {4, 0, "textures/map/prevtreecolor", "GameBombs"},
                 {5, 0, "textures/map/prevrome", "GameRome"},
                 {6, 0, "textures/map/prevlabyrinth", "GameLabyrinth"},
                 {7, 0, "textures/map/prevshema", "GameMysteryLands"},
                 {8, 0, "textures/map/prevtreecolor", "GameMixColors"},
                 {10, 0, "textures/map/prevtreecolor", "GameThreeColor"},
                 {11, 0, "textures/map/prevgorod", "GameThreeColor"},
                 {5, 2, "textures/layouts/gull", "GameRome"}};
    for (const auto& c : cases) {
        // Without stars a marker shows its type's generic preview. With stars, as in the last row,
        // it shows the level's own picture, named after the layout file gull.
        EXPECT_EQ(MarkerPreviewTexture(c.type, c.stars, "layouts/saltmere/gull.xml"), c.preview);
        EXPECT_EQ(TBoardMahjong::GetGameTypeCaption(c.type), c.caption);
    }
    // Index of the first zero; -1 when every entry has stars or the list is empty.
    EXPECT_EQ(FirstStarlessIndex({3, 1, 0, 0}), 2);
    EXPECT_EQ(FirstStarlessIndex({1, 2}), -1);
    EXPECT_EQ(FirstStarlessIndex({}), -1);
}

class MapWindowTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        AddPlayers({"Anna"});
    }
    TMapWindow* Show() {
        auto* map = new TMapWindow();
        Manager()->ShowScreen(map, false, 0);
        Pump();
        return map;
    }
    static void CompleteFirstCity(int campaign) {
        TUserInfo* user = TUserInfo::Instance();
        for (int level = 0; level < StageCityLevelCount(campaign, 0); ++level) {
            // Levels without a result slot are skipped; each level found gets a score and one
            // star.
            if (TLevelResult* result = user->ResultFor(campaign, 0, level)) {
                result->mBestScore = 100;
                result->mBestStars = 1;
            }
        }
    }
};

TEST_F(MapWindowTest, AFreshPlayerSeesTheFirstCityWithTheRingOnLevelOne) {
    TMapWindow* map = Show();
    EXPECT_EQ(map->GetDisplayedCity(), 0);
    // One marker per level of the first stage. A fresh player has no stars, so every preview must
    // be a generic map one, checked as a prefix by rfind at 0.
    ASSERT_EQ(map->GetMarkers().size(), GetStages()[0]->mLevels.size());
    for (const auto& marker : map->GetMarkers()) {
        EXPECT_EQ(marker->mStars, 0);
        EXPECT_EQ(marker->mPreviewName.rfind("textures/map/prev", 0), 0u) << marker->mPreviewName;
    }
    EXPECT_EQ(map->GetRingIndex(), 0);
    EXPECT_GT(map->GetGrid().markerW, 0);
    EXPECT_EQ(mSound.Count("music mainmenu"), 1);
    // The first city's history has two pages, so the next arrow shows; prevcity is disabled
    // because no city comes before city 0.
    EXPECT_EQ(map->GetHistory().GetPageCount(), 2);
    EXPECT_TRUE(map->FindChildByName("nexthistory")->mVisible);
    EXPECT_TRUE(map->FindChildByName("prevcity")->mDisabled);
    Pump(40); // the tip after 1.5 s
    TMyTutorialWindow* tip = TMyTutorialWindow::Peek();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->GetCurrentKey(), "TipMapClickToPlay");
}

// Whether the shipped picture glows without a dark edge: every pixel shows at
// least half as bright as it is opaque (a soft ring fades its colour and its
// opacity together; the hint's ring lays a dark, opaque edge around its band).
bool GlowsWithoutADarkEdge(const std::string& picture) {
    SDL_Surface* loaded = IMG_Load((korvtest::DemoAssetsRoot() + "/" + picture + ".png").c_str());
    EXPECT_NE(loaded, nullptr) << picture << " is not shipped";
    if (!loaded) {
        return false;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(loaded);
    // If conversion fails, glows starts false and the loop never reads the null surface.
    bool glows = rgba != nullptr;
    for (int y = 0; glows && y < rgba->h; ++y) {
        const auto* row = reinterpret_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x) {
            const Uint8* p = row + x * 4;
            // p[3] is taken as opacity. A pixel fails when twice its brightest channel is below
            // it: alpha 200 with channels at most 90 gives 180 < 200, a dark edge, while a channel
            // of 100 passes.
            if (std::max({p[0], p[1], p[2]}) * 2 < p[3]) {
                glows = false;
                // Leaves the row; the outer loop's condition then ends the scan.
                break;
            }
        }
    }
    SDL_FreeSurface(rgba);
    return glows;
}

// The ring on the next level to play is the soft glow the map always had,
// drawn additively, pass after pass, and never the hint's edged ring.
TEST_F(MapWindowTest, TheNextLevelsRingIsTheSoftGlowNotTheHintsRing) {
    TMapWindow* map = Show();
    ASSERT_EQ(map->GetRingIndex(), 0);
    EffectChange3One* ring = map->GetRing();
    ASSERT_NE(ring, nullptr);
    const std::set<std::string> soft{EffectChange3One::RingName(0), EffectChange3One::RingName(1),
                                     EffectChange3One::RingName(2)};
    std::set<std::string> shown;
    // Two hundred frames are sampled, so the ring runs through more than one pass and picture.
    for (int frame = 0; frame < 200; ++frame) {
        shown.insert(ring->GetImage().GetImageName());
        EXPECT_GT(ring->GetImage().GetWidth(), 0);
        Pump();
    }
    EXPECT_TRUE(ring->IsAdditive());
    EXPECT_GE(shown.size(), 2u) << "a new ring for every pass";
    for (const std::string& picture : shown) {
        EXPECT_EQ(soft.count(picture), 1u) << picture;
    }
    // The soft ring's pictures must pass the pixel rule and the hint ring's must fail it, so the
    // rule tells the two apart.
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(GlowsWithoutADarkEdge(EffectChange3One::RingName(i)))
            << EffectChange3One::RingName(i);
        EXPECT_FALSE(GlowsWithoutADarkEdge(EffectChange3One::HintRingName(i)))
            << EffectChange3One::HintRingName(i) << " has the dark edge the hint needs";
    }
}

TEST_F(MapWindowTest, ALockedNextCityIsRefusedUntilTheFirstIsDone) {
    TMapWindow* map = Show();
    // 21 is nextcity's id and 20 prevcity's, as the layout table gives them.
    map->OnButtonClick(6, map, 21, nullptr);
    EXPECT_EQ(map->GetDisplayedCity(), 0);
    ASSERT_NE(TMyTutorialWindow::Peek(), nullptr);
    EXPECT_EQ(TMyTutorialWindow::Peek()->GetCurrentKey(), "TipMapLockedCities");
    CompleteFirstCity(0);
    map->OnButtonClick(6, map, 21, nullptr);
    EXPECT_EQ(map->GetDisplayedCity(), 1);
    EXPECT_TRUE(map->FindChildByName("nextcity")->mDisabled);
    // City 1's first marker has no star yet. Back on city 0, the completed first marker shows its
    // star and layout picture, and with no starless level left the ring index is -1.
    EXPECT_EQ(map->GetMarkers()[0]->mStars, 0);
    map->OnButtonClick(6, map, 20, nullptr);
    EXPECT_EQ(map->GetDisplayedCity(), 0);
    EXPECT_EQ(map->GetMarkers()[0]->mStars, 1);
    EXPECT_EQ(map->GetMarkers()[0]->mPreviewName, "textures/layouts/lighthouse");
    EXPECT_EQ(map->GetRingIndex(), -1);
}

// A city is finished when each of its levels has earned a star, as the
// board counts a won level, whatever the level's score: only then does the
// next-city tip come and the next-city arrow lead on.
TEST_F(MapWindowTest, ACityIsFinishedWhenEachOfItsLevelsHasAStar) {
    const struct {
        const char* lastLevel;
        int32_t score;
        int32_t stars;
        bool finished;
    } cases[] = {
        {"not played", 0, 0, false},
        {"a score but no star", 500, 0, false},
        {"a star at no points", 0, 1, true},
        {"a score and stars", 300, 2, true},
    };
    // With the blanket answer off, only the pairs set below answer.
    mGui.mAnswerEveryPair.reset(); // the pairs below answer
    TUserInfo* user = TUserInfo::Instance();
    const int last = StageCityLevelCount(0, 0) - 1;
    ASSERT_GT(last, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lastLevel);
        // The first tip seen, so the next-city tip may come in its place.
        mGui.mPairs = {"IHelpShown=TipMapClickToPlay"};
        user->Reset();
        // Every level starts won; the last one is then overwritten with the row's score and stars,
        // so it alone decides the outcome.
        CompleteFirstCity(0);
        *user->ResultFor(0, 0, last) = TLevelResult{40, c.score, c.stars};
        // A new map, as the board leaves for it.
        auto* map = new TMapWindow();
        // Shown with a transition, which is why the pumping below covers the fade before the
        // screen is checked on top.
        Manager()->ShowScreen(map, true, 1);
        Pump(80); // the fade, and past the tips' delay
        ASSERT_EQ(Manager()->GetScreens().back(), map);
        EXPECT_EQ(map->CanTravelOn(), c.finished);
        TMyTutorialWindow* tip = TMyTutorialWindow::Peek();
        const bool asked = tip && tip->mVisible && tip->GetCurrentKey() == "TipMapClickToNextStage";
        EXPECT_EQ(asked, c.finished) << "the tip that asks for a click on the next-city arrow";
        // nextcity's id again: it leads on only for a finished city, else the locked tip shows.
        map->OnButtonClick(6, map, 21, nullptr);
        EXPECT_EQ(map->GetDisplayedCity(), c.finished ? 1 : 0);
        if (!c.finished) {
            ASSERT_NE(TMyTutorialWindow::Peek(), nullptr);
            EXPECT_EQ(TMyTutorialWindow::Peek()->GetCurrentKey(), "TipMapLockedCities");
        }
    }
}

TEST_F(MapWindowTest, CampaignsSwitchToTheirOwnCityAndAStaleCityIsClamped) {
    TUserInfo* user = TUserInfo::Instance();
    // Each campaign keeps its own city. 7 lies past the second campaign's single city, so
    // switching to it must clamp to 0.
    user->mProgress[0].mCity = 1;
    user->mProgress[1].mCity = 7; // the second list has one city
    TMapWindow* map = Show();
    EXPECT_EQ(map->GetDisplayedCity(), 1);
    // 101 is usual and 100 is mixed; switching to usual shows its city 0 and its stage list.
    map->OnButtonClick(6, map, 101, nullptr);
    EXPECT_EQ(user->mCampaign, 1);
    EXPECT_EQ(map->GetDisplayedCity(), 0);
    EXPECT_EQ(map->GetMarkers().size(), GetStagesUsual()[0]->mLevels.size());
    // Each campaign's city has its own pictures.
    ASSERT_NE(map->GetSlideshow(0), nullptr);
    ASSERT_GT(map->GetSlideshow(0)->GetCount(), 0);
    EXPECT_EQ(map->GetSlideshow(0)->GetPicture(0)->GetImageName(), "textures/slideshow/frostholm1");
    // Only slideshow slot 0 is filled for this city.
    EXPECT_EQ(map->GetSlideshow(1), nullptr);
    int32_t state = -1;
    auto* mixed = dynamic_cast<TMyButton*>(map->FindChildByName("mixed"));
    ASSERT_TRUE(map->GetButtonState(mixed, &state));
    EXPECT_EQ(state, 3);
    // Back on mixed, its kept city 1 is shown again.
    map->OnButtonClick(6, map, 100, nullptr);
    EXPECT_EQ(user->mCampaign, 0);
    EXPECT_EQ(map->GetDisplayedCity(), 1);
}

TEST_F(MapWindowTest, ClickingALevelSetsTheRecordAndOpensTheBoard) {
    CompleteFirstCity(0);
    TMapWindow* map = Show();
    map->OnButtonClick(6, map, 21, nullptr);
    ASSERT_EQ(map->GetDisplayedCity(), 1);
    // Marker 2 of city 1; the click lands at its centre, x + w/2 and y + h/2.
    const TMapRect rect = map->GetMarkers()[2]->mRect;
    ClickAt(rect.x + rect.w / 2, rect.y + rect.h / 2);
    TCampaignProgress& progress = TUserInfo::Instance()->GetCurrentProgress();
    EXPECT_EQ(progress.mCity, 1);
    // The click records city 1 and level 2 in the current progress and hosts the board once.
    EXPECT_EQ(progress.mLevel, 2);
    EXPECT_EQ(mBoard.mHosts, 1);
    // A release outside every marker opens nothing.
    ClickAt(5, 5);
    EXPECT_EQ(mBoard.mHosts, 1);
}

TEST_F(MapWindowTest, ASinglePictureSlideshowFadesInAgainEveryFiveAndAHalfSeconds) {
    korvtest::TempDir dir;
    dir.Write("show.xml", R"(<show><image image="none" x="10" y="20" centered="1"/></show>)");
    // Assets point at the temporary folder only for Show, then go back to the demo assets for
    // every later load.
    SetAssetsRoot(dir.Path() + "/");
    TCitySlideshow show;
    show.Show("show.xml", false);
    SetAssetsRoot(korvtest::DemoAssetsRoot());
    ASSERT_EQ(show.GetCount(), 1);
    // With a single picture, current and next are both 0, so the show fades back into the same
    // picture.
    EXPECT_EQ(show.GetState(), 2);
    EXPECT_EQ(show.GetCurrent(), 0);
    EXPECT_EQ(show.GetNext(), 0);
    std::vector<float> fadeStarts;
    float t = 0.0f;
    int last = show.GetState();
    // 1200 steps of 0.01 s cover 12 s, enough for fade starts near 5 s and 10.5 s. A fade start is
    // recorded on each change into state 0.
    for (int i = 0; i < 1200; ++i) {
        show.Update(0.01f);
        t += 0.01f;
        if (show.GetState() == 0 && last != 0) {
            fadeStarts.push_back(t);
        }
        last = show.GetState();
    }
    ASSERT_GE(fadeStarts.size(), 2u);
    // The first fade comes at 5 s, and each later one 5.5 s after the one before.
    EXPECT_NEAR(fadeStarts[0], 5.0f, 0.02f);
    EXPECT_NEAR(fadeStarts[1] - fadeStarts[0], 5.5f, 0.03f);
}

TEST_F(MapWindowTest, AMissingSlideshowIsEmpty) {
    TCitySlideshow show;
    show.Show("slideshows/none.xml", false);
    EXPECT_EQ(show.GetCount(), 0);
    // A missing file leaves no pictures and no current one (-1). Update and Draw are still called,
    // so the empty show must take them.
    EXPECT_EQ(show.GetCurrent(), -1);
    show.Update(1.0f);
    show.Draw();
}

} // namespace
