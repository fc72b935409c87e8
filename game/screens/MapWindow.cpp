/*
 * Draws the campaign map for one city at a time: a grid of level markers with best-star counts and
 * previews, a looping picture slideshow, a paged history text, and a ring effect on the first
 * level without stars. BuildCityPage rebuilds the markers and ring from the player's results, and
 * ShowCity adds the city's slideshow and history on top. The mouse handlers treat each marker like
 * a button (press, carry off, release), and a completed click goes to OpenLevel, which stores the
 * city and level in the player's progress and switches to the board screen. Button ids change
 * city, history page or campaign, and GetButtonState overrides how the two campaign buttons look.
 */
#include "game/screens/MapWindow.h"

#include "engine/core/Logger.h"
#include "engine/core/XmlReader.h"
#include "engine/graphics/Texture.h"
#include "engine/gui/Button.h"
#include "engine/gui/GameCursors.h"
#include "engine/gui/SimpleTextImage.h"
#include "engine/gui/TutorialWindow.h"
#include "engine/gui/UIInfoHolder.h"
#include "engine/gui/WindowManager.h"
#include "game/mosaic/BoardMahjong.h"
#include "game/mosaic/EffectChange3One.h"
#include "game/mosaic/LevelInfo.h"
#include "game/mosaic/StageInfo.h"
#include "game/screens/GameHost.h"
#include "game/screens/MainMenu.h"
#include "game/screens/UserInfo.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

constexpr float kTipDelay = 1.5f;

// Closes the tutorial pop-up only when it is visible and not already closed, so calling this twice
// or with no tutorial does nothing.
void CloseTutorial() {
    if (TMyTutorialWindow* tutorial = TMyTutorialWindow::Peek()) {
        if (tutorial->mVisible && tutorial->GetState() != FLY_STATE_CLOSED) {
            tutorial->Close(0);
        }
    }
}

// Gives 0 when no texture is loaded, so layout sizes derived from a missing image come out as zero
// instead of dereferencing null.
int32_t TextureWidth(StaticImage& image) {
    TTexture* texture = image.GetTexturePtr();
    return texture ? static_cast<int32_t>(texture->GetWidth()) : 0;
}

int32_t TextureHeight(StaticImage& image) {
    TTexture* texture = image.GetTexturePtr();
    return texture ? static_cast<int32_t>(texture->GetHeight()) : 0;
}

// The stage list of the current campaign.
TStageList& CurrentStages() {
    return GetCampaignStages(TUserInfo::Instance()->mCampaign);
}

} // namespace

// Markers fill rows of TMapGrid::kColumns, left to right. For example, with kColumns 4, index 5 is
// row 1, column 1, placed at originX + markerW + gapX and originY + markerH + gapY.
TMapRect MarkerRect(const TMapGrid& grid, int32_t index) {
    const int32_t row = index / TMapGrid::kColumns;
    const int32_t column = index % TMapGrid::kColumns;
    return TMapRect{grid.originX + (grid.markerW + grid.gapX) * column,
                    grid.originY + (grid.markerH + grid.gapY) * row, grid.markerW, grid.markerH};
}

TMapRect StarRect(const TMapGrid& grid, int32_t markerX, int32_t markerY, int32_t k,
                  int32_t starWidth, int32_t starHeight) {
    // Star k sits starX, starY inside the marker, with each later star moved right by one star
    // width plus starGap.
    return TMapRect{markerX + grid.starX + (grid.starGap + starWidth) * k, markerY + grid.starY,
                    starWidth, starHeight};
}

std::string MarkerPreviewTexture(int32_t gameType, int32_t bestStars,
                                 const std::string& layoutFile) {
    // A level with at least one star previews its own layout: for example "levels/abc.xml" becomes
    // "textures/layouts/abc". A level without stars shows its game type's generic preview.
    if (bestStars > 0) {
        std::string name = layoutFile;
        const size_t slash = name.find_last_of("/\\");
        if (slash != std::string::npos) {
            name = name.substr(slash + 1);
        }
        const size_t dot = name.find_last_of('.');
        if (dot != std::string::npos) {
            name = name.substr(0, dot);
        }
        return "textures/layouts/" + name;
    }
    return GameTypeInfo(gameType).mMapPreview;
}

// Gives the first level whose best is 0 stars, or -1 when the list is empty or every level has a
// star.
int32_t FirstStarlessIndex(const std::vector<int32_t>& stars) {
    for (size_t i = 0; i < stars.size(); ++i) {
        if (stars[i] == 0) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

TLevelMarker::TLevelMarker(const TMapGrid& grid, const TMapRect& rect)
    : mRect(rect), mGrid(grid), mCaption(std::make_unique<TSimpleTextImage>()) {
    mCaption->SetFont("default1");
    mCaption->mWidth = 300;
    mCaption->mHeight = 20;
    // Hover colour equals the normal colour, so the caption does not change look under the
    // pointer.
    mCaption->mColor = TColorF(63.0f / 255.0f, 29.0f / 255.0f, 56.0f / 255.0f, 1.0f);
    mCaption->mHoverColor = mCaption->mColor;
    mCaption->mAlignment = 0;
}

TLevelMarker::~TLevelMarker() = default;

void TLevelMarker::SetPreview(const std::string& texture) {
    mPreviewName = texture;
    mPreview.Load(texture);
}

void TLevelMarker::SetCaptionKey(const std::string& key) {
    // An empty key blanks the caption, which DrawHover reads as "no hover plate".
    if (key.empty()) {
        mCaption->ClearTextKey();
        mCaption->SetText("");
    } else {
        mCaption->SetTextKey(key);
        mCaption->Refresh();
    }
}

bool TLevelMarker::Contains(int32_t x, int32_t y) const {
    // Half-open bounds: the right and bottom edges belong to the neighbour, not this marker.
    return x >= mRect.x && y >= mRect.y && x < mRect.x + mRect.w && y < mRect.y + mRect.h;
}

void TLevelMarker::Draw(StaticImage& plate, StaticImage& gold, StaticImage& gray) {
    // The plate texture holds three frames stacked vertically, each one marker tall: 0 normal, 1
    // hover, 2 pressed. This is why the map sets markerH to the plate height divided by 3.
    const int32_t frame = mPressed ? 2 : (mHover ? 1 : 0);
    plate.SetSourceRect(TRectF{0.0f, static_cast<float>(frame * mRect.h),
                               static_cast<float>(mRect.w), static_cast<float>(mRect.h)});
    plate.SetPosition(static_cast<float>(mRect.x), static_cast<float>(mRect.y), false);
    plate.Draw(1.0f);
    // A pressed marker moves its stars and preview 2 pixels right and down, so its contents look
    // pushed in.
    const int32_t shift = mPressed ? 2 : 0;
    for (int32_t k = 0; k < 3; ++k) {
        // Always three stars: the first mStars are gold and the rest gray. For example, mStars 2
        // draws gold, gold, gray.
        StaticImage& star = k < mStars ? gold : gray;
        const TMapRect place = StarRect(mGrid, mRect.x + shift, mRect.y + shift, k,
                                        TextureWidth(star), TextureHeight(star));
        star.SetPosition(static_cast<float>(place.x), static_cast<float>(place.y), false);
        star.Draw(1.0f);
    }
    mPreview.SetPosition(static_cast<float>(mRect.x + shift + mGrid.previewX),
                         static_cast<float>(mRect.y + shift + mGrid.previewY), true);
    mPreview.Draw(1.0f);
}

void TLevelMarker::DrawHover(StaticImage& hoverPlate) {
    // A plain level has no caption: an empty plate would only hide the stars.
    if (mCaption->GetText().empty()) {
        return;
    }
    // The hover plate is centred on the marker 14 pixels below its top, and the caption box is
    // centred inside the plate.
    const int32_t centre = mRect.x + mRect.w / 2;
    const int32_t top = mRect.y + 14;
    hoverPlate.SetPosition(static_cast<float>(centre - TextureWidth(hoverPlate) / 2),
                           static_cast<float>(top), false);
    hoverPlate.Draw(1.0f);
    mCaption->mX = centre - mCaption->mWidth / 2;
    mCaption->mY = top + (TextureHeight(hoverPlate) - mCaption->mHeight) / 2;
    mCaption->DrawSelf();
}

AlphaStaticImage* TCitySlideshow::GetPicture(int32_t index) {
    if (index < 0 || index >= GetCount()) {
        return nullptr;
    }
    return mPictures[static_cast<size_t>(index)].get();
}

void TCitySlideshow::Show(const std::string& path, bool loadTextures) {
    // The XML is read once per slideshow. Later calls only rewind to the first picture, even with
    // another path. An empty path or a missing root leaves the list empty for good.
    if (!mLoaded) {
        mLoaded = true;
        std::optional<TXmlFile> file;
        if (!path.empty()) {
            file.emplace(path);
        }
        if (TiXmlElement* root = file ? file->Root() : nullptr) {
            std::vector<TiXmlElement*> images;
            GetChildElements(root, "image", images);
            for (const TiXmlElement* element : images) {
                auto picture = std::make_unique<AlphaStaticImage>();
                if (loadTextures) {
                    picture->Load(GetStringAttribute(element, "image", ""));
                }
                picture->SetPosition(static_cast<float>(GetIntAttribute(element, "x", 0)),
                                     static_cast<float>(GetIntAttribute(element, "y", 0)),
                                     GetBoolAttribute(element, "centered", false));
                // Only the first picture starts visible. Every later one starts at alpha 0 until
                // its fade.
                picture->SetAlpha(mPictures.empty() ? 1.0f : 0.0f);
                mPictures.push_back(std::move(picture));
            }
        }
    }
    if (mPictures.empty()) {
        mCurrent = -1;
        mNext = -1;
        return;
    }
    mCurrent = 0;
    mPictures[0]->SetAlpha(1.0f);
    // A single picture is its own next, so mNext == mCurrent marks that case.
    mNext = GetCount() > 1 ? 1 : 0;
    // The next picture waits unseen; its fade starts when the hold is over.
    if (mNext != mCurrent) {
        mPictures[static_cast<size_t>(mNext)]->SetAlpha(0.0f);
    }
    // State 2 is the first hold after Show. State 0 is a fade. State 1 is a hold after a fade.
    mState = 2;
    mHold.Start(true, 0.0f, 1.0f, kHoldTime);
}

void TCitySlideshow::Advance(int32_t index) {
    if (mPictures.empty()) {
        return;
    }
    // An index out of range wraps to 0, so after the last picture the show starts again from the
    // first.
    mCurrent = index >= GetCount() || index < 0 ? 0 : index;
    mPictures[static_cast<size_t>(mCurrent)]->SetAlpha(1.0f);
    mNext = mCurrent + 1 >= GetCount() ? 0 : mCurrent + 1;
    // The picture after the current one fades from 0 to 1 over kFadeTime and is drawn over the
    // current one, which stays fully opaque under it.
    mPictures[static_cast<size_t>(mNext)]->FadeTo(0.0f, 1.0f, kFadeTime);
    mState = 0;
}

void TCitySlideshow::Update(float dt) {
    if (mPictures.empty()) {
        return;
    }
    if (mState == 0) {
        AlphaStaticImage* current = GetPicture(mCurrent);
        AlphaStaticImage* next = GetPicture(mNext);
        // The current picture is updated separately only when it is not also the next one, so no
        // picture is updated twice in one frame.
        if (current && current != next) {
            current->Update(dt);
        }
        if (next) {
            next->Update(dt);
            // When the fade ends, the faded-in picture is fully shown and a hold of kHoldTime
            // begins.
            if (next->IsFinished()) {
                mState = 1;
                mHold.Start(true, 0.0f, 1.0f, kHoldTime);
            }
        }
        return;
    }
    if (mHold.Update(dt)) {
        // After the first hold, the same picture stays current and its follower fades in. After a
        // later hold, the picture that just faded in becomes current. For example, with three
        // pictures: hold on 0, fade 1, hold, 1 becomes current, fade 2, hold, 2 current, fade 0.
        Advance(mState == 1 ? mCurrent + 1 : mCurrent);
    }
}

void TCitySlideshow::Draw() {
    if (AlphaStaticImage* current = GetPicture(mCurrent)) {
        current->Draw(1.0f);
    }
    if (mNext != mCurrent || mState == 0) {
        if (AlphaStaticImage* next = GetPicture(mNext)) {
            // While holding, the next picture waits at alpha 0.
            if (mState == 0) {
                next->Draw(1.0f);
            }
        }
    }
}

TMapWindow::TMapWindow() : TClassicWindow("ui/map.xml", true) {
    mId = WINDOW_ID_MAP;
    auto button = [this](const char* name) { return FindChildAs<TMyButton>(name); };
    mNextCity = button("nextcity");
    mPrevCity = button("prevcity");
    mNextHistory = button("nexthistory");
    mPrevHistory = button("prevhistory");
    mMenu = button("menu");
    mMixed = button("mixed");
    mUsual = button("usual");
    ReadGrid();
    // Two stage lists (0 and 1) each get one empty slideshow per city. Each one is loaded from its
    // city's XML the first time that city is shown.
    for (int list = 0; list < 2; ++list) {
        for (size_t i = 0; i < GetCampaignStages(list).size(); ++i) {
            mSlideshows[static_cast<size_t>(list)].push_back(std::make_unique<TCitySlideshow>());
        }
    }
    mPlate.Load("textures/map/level");
    mGoldStar.Load("textures/map/goldstar");
    mGrayStar.Load("textures/map/graystar");
    mHoverPlate.Load("textures/map/plashka_mini");
    // Marker size comes from the plate texture and overrides whatever ReadGrid set. It must be
    // known before ShowCity builds the markers.
    mGrid.markerW = TextureWidth(mPlate);
    mGrid.markerH = TextureHeight(mPlate) / 3;
    ShowCity(TUserInfo::Instance()->GetCurrentProgress().mCity);
}

TMapWindow::~TMapWindow() = default;

void TMapWindow::ReadGrid() {
    TUIInfoHolder* layout = GetLayout();
    if (!layout) {
        return;
    }
    // Each grid value comes from a named layout object. A missing object leaves its field at its
    // default.
    if (const TUIBaseBox* box = layout->FindObject("BoardXY")) {
        mGrid.originX = box->mX;
        mGrid.originY = box->mY;
    }
    if (const TUIBaseBox* box = layout->FindObject("BoardSpaceWH")) {
        mGrid.gapX = box->mX;
        mGrid.gapY = box->mY;
    }
    if (const TUIBaseBox* box = layout->FindObject("StarXY")) {
        mGrid.starX = box->mX;
        mGrid.starY = box->mY;
    }
    if (const TUIBaseBox* box = layout->FindObject("StarSpaceX")) {
        mGrid.starGap = box->mX;
    }
    if (const TUIBaseBox* box = layout->FindObject("Prev")) {
        mGrid.previewX = box->mX;
        mGrid.previewY = box->mY;
    }
}

bool TMapWindow::CanTravelOn() const {
    TUserInfo* user = TUserInfo::Instance();
    const TCampaignProgress& progress = user->GetCurrentProgress();
    const int list = user->GetCurrentList();
    // Travel on needs all four: a later city exists, the next-city button is not disabled, all
    // levels of the current list are played, and this city is finished.
    return mCity < GetCityCount() - 1 && !(mNextCity && mNextCity->mDisabled) &&
           progress.AllLevelsPlayed(list) && progress.IsCityFinished(list, mCity);
}

int32_t TMapWindow::GetCityCount() const {
    return static_cast<int32_t>(CurrentStages().size());
}

TCitySlideshow* TMapWindow::GetSlideshow(int32_t city) {
    // Slideshows are indexed by the current list, while GetCityCount uses the current campaign's
    // stages. A city outside the list's slideshows gives null.
    auto& shows = mSlideshows[static_cast<size_t>(TUserInfo::Instance()->GetCurrentList())];
    if (city < 0 || city >= static_cast<int32_t>(shows.size())) {
        return nullptr;
    }
    return shows[static_cast<size_t>(city)].get();
}

void TMapWindow::ShowCity(int32_t city) {
    // BuildCityPage clamps the city, so everything after it uses mCity rather than the requested
    // value.
    BuildCityPage(city);
    TStageList& stages = CurrentStages();
    const TStageInfo* stage = mCity >= 0 && mCity < static_cast<int32_t>(stages.size())
                                  ? stages[static_cast<size_t>(mCity)].get()
                                  : nullptr;
    if (TCitySlideshow* show = GetSlideshow(mCity)) {
        show->Show(stage ? stage->mSlideshow : std::string());
    }
    if (stage && !stage->mTempleInfo.empty()) {
        mHistory.LoadFromIni(stage->mTempleInfo);
    } else {
        mHistory.Clear();
    }
    UpdateHistoryButtons();
}

void TMapWindow::BuildCityPage(int32_t city) {
    // The old ring and markers are dropped first, so each page has at most one ring.
    mEffects.Clear();
    mRingIndex = -1;
    mMarkers.clear();
    TStageList& stages = CurrentStages();
    const int32_t count = static_cast<int32_t>(stages.size());
    // A stale record may name a city past the list: keep the page inside it.
    mCity = count == 0 ? 0 : std::clamp(city, 0, count - 1);
    if (count == 0) {
        return;
    }
    TUserInfo* user = TUserInfo::Instance();
    const TStageInfo& stage = *stages[static_cast<size_t>(mCity)];
    std::vector<int32_t> stars;
    for (size_t i = 0; i < stage.mLevels.size(); ++i) {
        const int32_t index = static_cast<int32_t>(i);
        // GetLevelIndex turns (city, level in city) into the campaign-wide index that
        // GetLevelByIndex expects.
        const int32_t running = GetLevelIndex(mCity, index, stages);
        const TLevelResult* result = user->ResultFor(mCity, index);
        const int32_t best = result ? result->mBestStars : 0;
        const TLevelInfo* info = GetLevelByIndex(running, stages);
        const TLevelInfoMosaic* mosaic = info ? info->AsMosaic() : nullptr;
        // A level that is not a mosaic, or a missing one, falls back to game type 0 for its
        // preview and caption.
        const int32_t gameType = mosaic ? mosaic->mLayType : 0;
        auto marker = std::make_unique<TLevelMarker>(mGrid, MarkerRect(mGrid, index));
        marker->SetPreview(MarkerPreviewTexture(gameType, best, info ? info->mFileName : ""));
        marker->SetCaptionKey(TBoardMahjong::GetGameTypeCaption(gameType));
        marker->mStars = best;
        stars.push_back(best);
        mMarkers.push_back(std::move(marker));
    }
    mRingIndex = FirstStarlessIndex(stars);
    if (mRingIndex >= 0) {
        const TMapRect& rect = mMarkers[static_cast<size_t>(mRingIndex)]->mRect;
        // The next level to play: a ring bursting from it again and again.
        auto* ring =
            new EffectChange3One(rect.x + rect.w / 2, rect.y + rect.h / 2, 0, 0, 3.0f, 1.0f);
        // A passes count of -1 makes the ring repeat with no end while this page is shown.
        ring->mPassesWanted = -1;
        mEffects.Add(ring, 0.0f);
    }
}

EffectChange3One* TMapWindow::GetRing() {
    // Gives the first ring among the effects, or null when no starless level is on the page.
    for (const ObjectsManager::Entry& entry : mEffects.GetEntries()) {
        if (auto* ring = dynamic_cast<EffectChange3One*>(entry.object.get())) {
            return ring;
        }
    }
    return nullptr;
}

void TMapWindow::UpdateCityButtons() {
    const int32_t last = GetCityCount() - 1;
    if (mNextCity) {
        // Both arrows are disabled when the campaign has no cities, because mCity is then 0 and
        // last is -1.
        mNextCity->mDisabled = mCity >= last;
    }
    if (mPrevCity) {
        mPrevCity->mDisabled = mCity <= 0;
    }
}

void TMapWindow::UpdateHistoryButtons() {
    const int32_t pages = mHistory.GetPageCount();
    // Arrows are shown only for history with more than one page, and each one is disabled at its
    // end.
    const bool shown = pages > 1;
    SetVisibleFlag(mNextHistory, shown);
    SetVisibleFlag(mPrevHistory, shown);
    if (mNextHistory) {
        mNextHistory->mDisabled = mHistory.GetIndex() >= pages - 1;
    }
    if (mPrevHistory) {
        mPrevHistory->mDisabled = mHistory.GetIndex() <= 0;
    }
}

void TMapWindow::OnShow() {
    TClassicWindow::OnShow();
    mEffects.Clear();
    // Marker size and the page are rebuilt on each show, so stars won since the map was built
    // appear and the ring moves to the new first starless level.
    mGrid.markerW = TextureWidth(mPlate);
    mGrid.markerH = TextureHeight(mPlate) / 3;
    BuildCityPage(mCity);
    // Both tips wait kTipDelay seconds after each show before they may appear.
    mTipPlayTimer = kTipDelay;
    mTipNextTimer = kTipDelay;
    UpdateCityButtons();
    if (!TGameHost::Get().IsMusicPlaying("mainmenu")) {
        TGameHost::Get().PlayMusic("mainmenu");
    }
}

void TMapWindow::OnHide() {
    TClassicWindow::OnHide();
    CloseTutorial();
}

bool TMapWindow::OnKeyUp(TMyKeyEvent* event) {
    (void)event;
    // Returns false for every key.
    return false;
}

bool TMapWindow::Update(float dt) {
    TClassicWindow::Update(dt);
    if (mTipPlayTimer > 0.0f) {
        mTipPlayTimer -= dt;
        // Each timer fires its tip once, on the frame it crosses zero. After that it stays at or
        // below zero until it is reset. The play tip needs at least one marker.
        if (mTipPlayTimer <= 0.0f && !mMarkers.empty()) {
            TMyTutorialWindow::ShowTutorial("TipMapClickToPlay", true, WINDOW_ID_MAP);
        }
    }
    if (mTipNextTimer > 0.0f) {
        mTipNextTimer -= dt;
        // The tip asks for a click on the next-city arrow: only where that
        // click leads on, not on a city still to play or on the last one.
        if (mTipNextTimer <= 0.0f && CanTravelOn()) {
            TMyTutorialWindow::ShowTutorial("TipMapClickToNextStage", true, WINDOW_ID_MAP);
        }
    }
    mEffects.Update(dt);
    if (TCitySlideshow* show = GetSlideshow(mCity)) {
        show->Update(dt);
    }
    mHistory.Update(dt);
    return false;
}

void TMapWindow::DrawSelf() {
    // Draw order: window, markers, slideshow, history text, then effects, so the ring stays above
    // the markers.
    TClassicWindow::DrawSelf();
    for (auto& marker : mMarkers) {
        marker->Draw(mPlate, mGoldStar, mGrayStar);
    }
    if (TCitySlideshow* show = GetSlideshow(mCity)) {
        show->Draw();
    }
    mHistory.mX = 0;
    mHistory.mY = 0;
    mHistory.Draw(mHistory.GetIndex(), 1.0f);
    mEffects.Draw();
}

void TMapWindow::DrawOver() {
    // Hover plates are drawn in DrawOver after everything else, so a plate may overlap
    // neighbouring markers.
    for (auto& marker : mMarkers) {
        if (marker->mHover) {
            marker->DrawHover(mHoverPlate);
        }
    }
}

void TMapWindow::OnMouseMove(TMyMouseEvent* event) {
    TClassicWindow::OnMouseMove(event);
    TGameCursors* cursors = TGameCursors::Peek();
    if (cursors) {
        // The cursor goes back to default on every move and becomes the hand again only while the
        // pointer is over a marker.
        cursors->SetDefaultCursor();
    }
    for (auto& marker : mMarkers) {
        if (marker->Contains(event->x, event->y)) {
            if (cursors) {
                cursors->SelectCursor("hand");
            }
            marker->mHover = true;
        } else {
            // Leaving a marker clears its press. Coming back sets hover but not press, so a press
            // carried off cannot complete a click.
            marker->mHover = false;
            marker->mPressed = false;
        }
    }
}

void TMapWindow::OnMouseDrag(TMyMouseEvent* event) {
    OnMouseMove(event);
}

void TMapWindow::OnMouseDown(TMyMouseEvent* event) {
    TClassicWindow::OnMouseDown(event);
    // Only the left button (bit 1 of the mask) presses markers.
    if (!(event->buttons & 1)) {
        return;
    }
    for (auto& marker : mMarkers) {
        const bool inside = marker->Contains(event->x, event->y);
        marker->mHover = inside;
        marker->mPressed = inside;
        // The loop stops at the first marker under the pointer, so at most one marker is pressed.
        if (inside) {
            break;
        }
    }
}

void TMapWindow::OnMouseUp(TMyMouseEvent* event) {
    TClassicWindow::OnMouseUp(event);
    if (!(event->buttons & 1)) {
        return;
    }
    // As a button: a picture opens only when the press began on it and is
    // let go on it. One carried off lost its press on the way (OnMouseMove),
    // and so did every picture when the pointer left the map (OnMouseLeave):
    // the focus pause sends that leave before a release under its box.
    for (size_t i = 0; i < mMarkers.size(); ++i) {
        TLevelMarker& marker = *mMarkers[i];
        const bool clicked = marker.mPressed && marker.Contains(event->x, event->y);
        marker.mHover = false;
        marker.mPressed = false;
        if (clicked) {
            // Only the first clicked marker opens a level. The early return leaves later markers
            // as they were.
            OpenLevel(static_cast<int32_t>(i));
            return;
        }
    }
}

void TMapWindow::OnPressCarried(TMyMouseEvent* event) {
    // Under the pause box: a picture the pointer left loses its press, as
    // on a drag off it, and coming back does not give it back.
    for (auto& marker : mMarkers) {
        if (!marker->Contains(event->x, event->y)) {
            marker->mPressed = false;
        }
    }
}

void TMapWindow::OnPressLost() {
    for (auto& marker : mMarkers) {
        marker->mPressed = false;
    }
}

void TMapWindow::OnMouseLeave() {
    TClassicWindow::OnMouseLeave();
    for (auto& marker : mMarkers) {
        marker->mHover = false;
        marker->mPressed = false;
    }
}

void TMapWindow::OpenLevel(int32_t index) {
    // The tip pop-up may hand this release on once more, and the screen
    // changes under a fade: one level opens per map.
    if (mLevelOpening) {
        return;
    }
    // The city and level are written to the player's progress before the board host is asked for,
    // and they stay written even when no host is made.
    TCampaignProgress& progress = TUserInfo::Instance()->GetCurrentProgress();
    progress.mCity = mCity;
    progress.mLevel = index;
    CloseTutorial();
    LogLine("map: open city %d level %d", mCity, index);
    if (TMyWindow* host = TGameHost::Get().MakeBoardHostWindow()) {
        // The guard is set only when a host window exists. Once set, it stays on for the rest of
        // this map window's life.
        mLevelOpening = true;
        TMyWindowManager::Get()->ShowScreen(host, true, 1);
    } else {
        LogLine("map: no board to host the level");
    }
}

void TMapWindow::OnButtonClick(int32_t parentId, TMyWindow* parent, int32_t buttonId,
                               TMyButton* button) {
    (void)parentId;
    (void)parent;
    (void)button;
    TUserInfo* user = TUserInfo::Instance();
    switch (buttonId) {
    case 1:
        CloseTutorial();
        TMyWindowManager::Get()->ShowScreen(new TMainMenu(), true, 1);
        break;
    case 11:
        mHistory.PrevPage();
        UpdateHistoryButtons();
        break;
    case 12:
        mHistory.NextPage();
        UpdateHistoryButtons();
        break;
    case 20:
        // Going back to an earlier city is always allowed and restarts the next-city tip delay.
        if (mCity > 0) {
            ShowCity(mCity - 1);
            UpdateCityButtons();
            mTipNextTimer = kTipDelay;
        }
        break;
    case 21:
        // Before all levels of the current list are played, the forward arrow shows the
        // locked-cities tip and the page stays put.
        if (!user->GetCurrentProgress().AllLevelsPlayed(user->GetCurrentList())) {
            TMyTutorialWindow::ShowTutorial("TipMapLockedCities", false, -1);
            break;
        }
        CloseTutorial();
        if (mCity < GetCityCount() - 1) {
            ShowCity(mCity + 1);
            UpdateCityButtons();
            mTipNextTimer = kTipDelay;
        }
        break;
    case 100:
    case 101:
        // Ids 100 and 101 select campaign 0 and 1 (buttonId - 100). The page jumps to the city
        // stored in that campaign's progress.
        user->mCampaign = buttonId - 100;
        ShowCity(user->GetCurrentProgress().mCity);
        UpdateCityButtons();
        mTipNextTimer = kTipDelay;
        break;
    default:
        break;
    }
}

bool TMapWindow::GetButtonState(TMyButton* button, int32_t* state) {
    if (!button || !state) {
        return false;
    }
    const int campaign = TUserInfo::Instance()->mCampaign;
    // The base look follows the button's own flags in this order: pressed or checked, then
    // disabled, then hover.
    if (button->mPressed || (button->mCheckbox && button->mChecked)) {
        *state = 2;
    } else if (button->mDisabled) {
        *state = 3;
    } else if (button->mHover) {
        *state = 1;
    } else {
        *state = 0;
    }
    // After the base look, mMixed is forced to state 3 in any campaign but 0, and mUsual in
    // campaign 0, whatever its own flags say.
    if ((button == mMixed && campaign != 0) || (button == mUsual && campaign == 0)) {
        *state = 3;
    }
    // True tells the caller that *state was filled in. False is returned only for a null button or
    // a null state pointer.
    return true;
}

void TMapWindow::OnWindowMouseLeave(TMyWindow* window) {
    (void)window;
}
