/*
 * Implements the tile-group picker panel, the HUD that builds and drives the board's widgets, and
 * the board's handlers for what those widgets report. TileGroupPanel fades through mAlpha, with
 * mState 0, 1 or 2 for fading in, fading out or steady, and a countdown that hides it again unless
 * the pointer rests on the panel or its opener. TBoardHud::Build makes the widgets as children of
 * the host window from the interface layout records, and Clear forgets them. Per level,
 * ResetForLevel hides the pictures and ShowFor shows them for a layout. Clicks reach the HUD as
 * listener and go on to TBoardMahjong::OnButtonClick and OnWindowMouseDown, which change the
 * layout and call back into the HUD.
 */
#include "game/mosaic/BoardHud.h"

#include "engine/core/StringUtils.h"
#include "engine/gui/MessageBox.h"
#include "engine/gui/MyImage.h"
#include "engine/gui/SimpleTextImage.h"
#include "engine/gui/UIButtonRecords.h"
#include "engine/gui/UIImageRecords.h"
#include "engine/gui/UIInfoHolder.h"
#include "engine/gui/UITextRecords.h"
#include "engine/gui/WindowManager.h"
#include "game/mosaic/BoardHost.h"
#include "game/mosaic/BoardMahjong.h"
#include "game/mosaic/Tileset.h"
#include "game/screens/GameHost.h"
#include "game/screens/Settings.h"
#include "game/screens/UserInfo.h"

#include <cmath>

// ---- Tile-group panel ----

TileGroupPanel::TileGroupPanel() {
    // Starts fully transparent, which matches the steady state 2, and makes the panel the alpha
    // value's listener.
    mAlpha.SetValue(0.0f);
    mAlpha.mListener = this;
}

// Half-open rectangle test: a picture at x 100 and 50 wide takes points 100 to 149, and 150 is
// outside.
bool TileGroupPanel::Contains(int x, int y) const {
    auto& picture = const_cast<StaticImage&>(mPicture);
    const int px = static_cast<int>(picture.GetX());
    const int py = static_cast<int>(picture.GetY());
    return x >= px && y >= py && x < px + picture.GetWidth() && y < py + picture.GetHeight();
}

// The opener's rectangle is measured from its absolute position, so a button deep in the window
// tree tests in screen coordinates. Without an opener, only the panel picture counts.
bool TileGroupPanel::Holds(int x, int y) const {
    if (Contains(x, y)) {
        return true;
    }
    if (!mOpener) {
        return false;
    }
    int32_t ox = 0;
    int32_t oy = 0;
    mOpener->GetAbsolutePosition(ox, oy);
    return x >= ox && y >= oy && x < ox + mOpener->mWidth && y < oy + mOpener->mHeight;
}

// Does nothing once fully shown. The fade time is proportional to the distance left: 0.3 s from 0,
// and 0.12 s from alpha 0.6. A panel caught while fading out turns back from where it is.
void TileGroupPanel::Show(int selected) {
    const float alpha = mAlpha.GetValue();
    if (alpha == 1.0f) {
        return;
    }
    mAlpha.Start(true, alpha, 1.0f, std::fabs(1.0f - alpha) * 0.3f);
    mState = 0;
    for (TMyImage* item : mItems) {
        // The picture whose id is the selected group is checked, and every other is unchecked.
        item->mChecked = item->mId == selected;
        item->mVisible = true;
        // The pictures take clicks from the moment the panel is asked for:
        // the hidden panel's draws left them at alpha 0, which takes no
        // click, and in a slow frame the pick may come before the next draw.
        item->SetAlpha(1.0f);
    }
}

// An already hidden panel is left as it is. The immediate form also zeroes the countdown, so that
// Update does not call Hide again on a panel that is already gone.
void TileGroupPanel::Hide(bool atOnce) {
    const float alpha = mAlpha.GetValue();
    if (alpha == 0.0f) {
        return;
    }
    if (atOnce) {
        mAlpha.SetValue(0.0f);
        mState = 2;
        mHideCountdown = 0.0f;
        for (TMyImage* item : mItems) {
            item->mVisible = false;
            item->mHover = false;
        }
        return;
    }
    // A fade-out from alpha a takes a times 0.3 seconds, and the pictures stay visible until
    // Update sees it end.
    mAlpha.Start(true, alpha, 0.0f, std::fabs(alpha) * 0.3f);
    mState = 1;
}

// Keeps the pointer; while the panel fades in, a pointer over it restarts the hide delay. Update
// overwrites the stored point whenever a window manager exists.
void TileGroupPanel::OnPointer(int x, int y) {
    mPointerX = x;
    mPointerY = y;
    if (mState == 0 && Holds(x, y)) {
        mHideCountdown = mHideDelay;
    }
}

void TileGroupPanel::Update(float dt) {
    // The window manager's pointer: over the panel's pictures it reaches them,
    // not the board; once it has left the window it rests on nothing (-1).
    if (TMyWindowManager* manager = TMyWindowManager::Peek()) {
        mPointerX = manager->GetLastPointerX();
        mPointerY = manager->GetLastPointerY();
    }
    // While the panel is steady and visible, a pointer over it or over the opener refills the
    // countdown every frame, so the countdown only runs down once the pointer has left.
    if (mState == 2 && mAlpha.GetValue() > 0.0f && Holds(mPointerX, mPointerY)) {
        mHideCountdown = mHideDelay;
    }
    if (mState == 0) {
        // When the fade-in reports done, the countdown starts at the full delay (2 s by default),
        // and the panel turns steady.
        if (mAlpha.Update(dt)) {
            mHideCountdown = mHideDelay;
            mState = 2;
        }
    } else if (mState == 1) {
        // Only after the fade-out ends are the pictures hidden and their hover cleared, so they
        // take no clicks while invisible.
        if (mAlpha.Update(dt)) {
            mState = 2;
            for (TMyImage* item : mItems) {
                item->mVisible = false;
                item->mHover = false;
            }
        }
    }
    // With dt at 0.016 and a delay of 2, about 125 frames pass without the pointer before
    // Hide(false) starts the fade-out.
    if (mHideCountdown > 0.0f) {
        mHideCountdown -= dt;
        if (mHideCountdown <= 0.0f) {
            mHideCountdown = 0.0f;
            Hide(false);
        }
    }
}

// The tile pictures get the panel's alpha every frame, so they fade with it. At alpha 0 the back
// picture is not drawn at all.
void TileGroupPanel::Draw() {
    const float alpha = mAlpha.GetValue();
    mPicture.mAlpha = alpha;
    if (alpha > 0.0f) {
        mPicture.Draw(1.0f);
    }
    for (TMyImage* item : mItems) {
        item->SetAlpha(alpha);
    }
}

// ---- Building ----

TBoardHud::TBoardHud(TBoardMahjong& board) : mBoard(board) {
    // The panel's back picture is loaded once here; Build only places it.
    mTilePanel.mPicture.Load("textures/gui/gamescreen/selecttileset");
}

// Returns null when the layout has no such record or no host is set. Only "hintbtn" is made as a
// regenerating button, which Build relies on when it casts the result.
TMyButton* TBoardHud::CreateHudButton(const std::string& name, bool visible) {
    auto* record = InterfaceLayout.FindObjectAs<TUIMyButton>(name);
    if (!record || !mHost) {
        return nullptr;
    }
    TMyButton* button =
        name == "hintbtn" ? new TStandartRegenerateButton(mHost) : new TMyButton(mHost);
    button->ApplyDescription(record);
    button->mButtonListener = this;
    button->mVisible = visible;
    return button;
}

TMyImage* TBoardHud::CreateHudImage(const std::string& name) {
    auto* record = InterfaceLayout.FindObjectAs<TUIMyImage>(name);
    if (!record || !mHost) {
        return nullptr;
    }
    return TMyImage::CreateFromDescription(record, mHost);
}

// A filled list is left alone, so a second Build does not duplicate images. Names run prefix1,
// prefix2 and so on up to the first missing record. With mosaiccolor1 to mosaiccolor5 present,
// five images are made. Each starts hidden.
void TBoardHud::BuildImageList(std::vector<TMyImage*>& list, const std::string& prefix,
                               bool listen) {
    if (!list.empty()) {
        return;
    }
    for (int n = 1;; ++n) {
        TMyImage* image = CreateHudImage(FormatString("%s%d", prefix.c_str(), n));
        if (!image) {
            break;
        }
        if (listen) {
            image->SetListener(this);
        }
        image->mVisible = false;
        list.push_back(image);
    }
}

// With a null host nothing is built and every pointer stays as it was. Each widget is only made
// when its pointer is null, so Build can be called again to fill gaps.
void TBoardHud::Build(TMyWindow* host) {
    mHost = host;
    if (!mHost) {
        return;
    }
    // The panel behind the colour pictures first: children draw in list order.
    if (!mImageBack) {
        mImageBack = CreateHudImage("imageback");
    }
    if (!mHintButton) {
        mHintButton = static_cast<TStandartRegenerateButton*>(CreateHudButton("hintbtn", true));
        if (mHintButton) {
            // The hint button takes id 1 and starts charged, so the first hint is ready at once.
            mHintButton->mId = 1;
            mHintButton->SetCharged();
        }
    }
    if (!mTileArrow) {
        mTileArrow = CreateHudButton("strelka", true);
    }
    if (!mMenuButton) {
        mMenuButton = CreateHudButton("menubtn", true);
    }
    if (!mSkipSecretButton) {
        mSkipSecretButton = CreateHudButton("skipsecretbtn", false);
    }
    if (!mSkipMazeButton) {
        mSkipMazeButton = CreateHudButton("skipmazebtn", false);
    }
    if (!mShowWireButton) {
        mShowWireButton = CreateHudButton("showwirebtn", false);
    }
    // Only the panel picture's position comes from the layout; without the "SelectTilesetImage"
    // object it keeps its previous place.
    if (auto* spot = InterfaceLayout.FindObject("SelectTilesetImage")) {
        mTilePanel.mPicture.SetPosition(static_cast<float>(spot->mX), static_cast<float>(spot->mY),
                                        false);
    }
    if (!mColorChangeBack) {
        mColorChangeBack = CreateHudImage("imagecolorchangeback");
    }
    if (!mShapeImage) {
        mShapeImage = CreateHudImage("imageshape");
        if (mShapeImage) {
            mShapeImage->SetListener(this);
        }
    }
    if (!mColorChangeImage) {
        mColorChangeImage = CreateHudImage("imagecolorchange");
        if (mColorChangeImage) {
            mColorChangeImage->SetListener(this);
        }
    }
    if (!mColorMixHint) {
        mColorMixHint = CreateHudImage("imagecolormixhint");
    }
    // Shown by play: the colour-change pictures in their mode, the mix hint on hover.
    for (TMyImage* image : {mColorChangeBack, mColorChangeImage, mColorMixHint}) {
        if (image) {
            image->mVisible = false;
        }
    }
    BuildImageList(mColourImages, "mosaiccolor", true);
    BuildImageList(mShapeImages, "mosaicshape", false);
    BuildImageList(mErrorIcons, "mosaicerror", false);
    BuildImageList(mTileGroupImages, "mosaictilesets", true);
    // The panel shares the tile-group image pointers and opens from the arrow button, whose
    // rectangle also keeps it open in Holds.
    mTilePanel.mItems = mTileGroupImages;
    mTilePanel.mOpener = mTileArrow;
    if (!mGameTypeLabel) {
        if (auto* record = InterfaceLayout.FindObjectAs<TUIText>("GameTypeLbl")) {
            mGameTypeLabel = TSimpleTextImage::Create(record, mHost);
        }
    }
    if (!mTimerLabel) {
        if (auto* record = InterfaceLayout.FindObjectAs<TUIText>("TimerValueLbl")) {
            mTimerLabel = TSimpleTextImage::Create(record, mHost);
        }
    }
    // The timer label shows formatted times set directly, so any text key from its layout record
    // is dropped.
    if (mTimerLabel) {
        mTimerLabel->ClearTextKey();
    }
}

void TBoardHud::Clear() {
    // Children are removed only while the window manager still lists the host as alive, so a host
    // already destroyed is not touched.
    if (mHost && TMyWindowManager::Peek() && TMyWindowManager::Peek()->IsWindowAlive(mHost)) {
        mHost->RemoveChildren(true, true);
    }
    // Every pointer is nulled, the panel's copies included, so the next Build makes fresh widgets,
    // and nothing keeps pointing at deleted children.
    mHost = nullptr;
    mHintButton = nullptr;
    mTileArrow = nullptr;
    mMenuButton = nullptr;
    mSkipSecretButton = nullptr;
    mSkipMazeButton = nullptr;
    mShowWireButton = nullptr;
    mColorChangeBack = nullptr;
    mImageBack = nullptr;
    mShapeImage = nullptr;
    mColorChangeImage = nullptr;
    mColorMixHint = nullptr;
    mGameTypeLabel = nullptr;
    mTimerLabel = nullptr;
    mColourImages.clear();
    mShapeImages.clear();
    mErrorIcons.clear();
    mTileGroupImages.clear();
    mTilePanel.mItems.clear();
    mTilePanel.mOpener = nullptr;
}

// ---- Lists ----

void TBoardHud::ShowFirstImages(std::vector<TMyImage*>& list, int n) {
    // With five images and n equal to 3, images 0 to 2 show and 3 and 4 hide; n of 0 or less hides
    // all.
    for (size_t i = 0; i < list.size(); ++i) {
        list[i]->mVisible = static_cast<int>(i) < n;
        if (!list[i]->mVisible) {
            list[i]->mHover = false;
        }
    }
}

void TBoardHud::MarkFirstImages(std::vector<TMyImage*>& list, int n) {
    for (size_t i = 0; i < list.size(); ++i) {
        list[i]->mChecked = static_cast<int>(i) < n;
    }
}

// Matches on each image's mId, not its place in the list; an id no image has leaves all unchecked.
void TBoardHud::SelectImageInList(std::vector<TMyImage*>& list, int id) {
    for (TMyImage* image : list) {
        image->mChecked = image->mId == id;
    }
}

// Bounded by both the record count and the number of colour images, so extra records get no
// button. Without a tileset the pictures keep their current textures.
void TBoardHud::SetColourImages(MosaicLayout_t* layout) {
    TTileset* tileset = layout->GetTileset();
    for (int i = 0; i < layout->GetColorCount(); ++i) {
        if (i >= static_cast<int>(mColourImages.size())) {
            break;
        }
        TMyImage* image = mColourImages[static_cast<size_t>(i)];
        if (!tileset) {
            continue;
        }
        // The button of the colour the record paints (i + 1 for a picture of
        // colours 1..n; a picture of colours 2, 3 and 5 shows those).
        const MosaicColorRecord* record = layout->GetColorRecord(i);
        TilesetTile* tile = tileset->GetButtonTile(record ? record->mColor : i + 1);
        if (tile) {
            image->mFirstImage.ShareTexture(tile->mImage);
        }
    }
}

// Shape pictures appear only for more than one colour record. Three records show three colours and
// three shapes, and one record shows one colour and no shapes.
void TBoardHud::ShowColoursOf(MosaicLayout_t* layout) {
    const int records = layout->GetColorCount();
    ShowFirstImages(mColourImages, records);
    ShowFirstImages(mShapeImages, records > 1 ? records : 0);
    SetColourImages(layout);
}

// The second picture marks a complete colour; images past the record count get no record and are
// unmarked.
void TBoardHud::MarkDoneColours(MosaicLayout_t* layout) {
    for (size_t i = 0; i < mColourImages.size(); ++i) {
        MosaicColorRecord* record = layout->GetColorRecord(static_cast<int>(i));
        mColourImages[i]->mDrawSecond = record && record->IsComplete();
    }
}

// A layout with no colour records leaves the shape marks as they are. Otherwise shape i is marked
// when IsColorDone holds for it with the current colour index (current - 1 equals mCurrentColor).
void TBoardHud::MarkDoneShapes(MosaicLayout_t* layout) {
    if (layout->GetColorCount() == 0) {
        return;
    }
    const int current = layout->mCurrentColor + 1;
    for (int i = 0; i < layout->GetColorCount() && i < static_cast<int>(mShapeImages.size()); ++i) {
        mShapeImages[static_cast<size_t>(i)]->mDrawSecond = layout->IsColorDone(i, current - 1);
    }
}

// Mode is 1-based into the three pictures: mode 2 loads the second. A missing widget or an
// out-of-range mode keeps both the mode and the picture unchanged.
void TBoardHud::SetColourChangeMode(int32_t mode) {
    if (!mColorChangeImage) {
        return;
    }
    if (mode < 1 || mode > static_cast<int32_t>(mColourChangePictures.size())) {
        return;
    }
    mColourChangeMode = mode;
    // The image widget loads with its own alpha-map flag and switches it back on.
    mColorChangeImage->SetImage(mColourChangePictures[static_cast<size_t>(mode - 1)]);
}

// Truncates to whole seconds and drops full hours: 125.7 gives "2 : 05", and 3725 gives "2 : 05"
// as well. Negative times read "0 : 00".
std::string TBoardHud::FormatTimerText(float seconds) {
    const int t = static_cast<int>(seconds);
    const int minutes = t < 0 ? 0 : (t / 60) % 60;
    const int secs = t < 0 ? 0 : t % 60;
    return secs < 10 ? FormatString("%d : 0%d", minutes, secs)
                     : FormatString("%d : %d", minutes, secs);
}

void TBoardHud::UpdateTimerLabel(float seconds) {
    if (mTimerLabel) {
        mTimerLabel->SetText(FormatTimerText(seconds));
    }
}

void TBoardHud::SetGameTypeLabel(const std::string& caption) {
    if (mGameTypeLabel) {
        mGameTypeLabel->SetTextKey(caption);
        mGameTypeLabel->Refresh();
    }
}

void TBoardHud::ClearLabels() {
    if (mGameTypeLabel) {
        mGameTypeLabel->ClearTextKey();
        mGameTypeLabel->SetText("");
    }
    // The countdown's label has no text key (it shows times, not texts): it
    // keeps the time left at the end under the level-complete window.
}

// A null button is ignored; hover is cleared so the hidden button does not keep a highlighted
// state.
void TBoardHud::HideButton(TMyButton* button) {
    if (button) {
        button->mVisible = false;
        button->mHover = false;
    }
}

// The group must index the three preview paths, or the image is left as it is. The tileset's own
// picture is used only when it has a texture; otherwise the plain preview for that group is
// loaded.
void TBoardHud::ShowGroupPicture(TMyImage* image, const TTileset* tileset, int group) {
    if (!image || group < 0 || group >= static_cast<int>(mTileGroupPreviews.size())) {
        return;
    }
    const TilesetTile* picture = tileset ? tileset->FindTileGroupPicture(group) : nullptr;
    if (picture && picture->mImage.GetTexturePtr()) {
        image->mFirstImage.ShareTexture(picture->mImage);
    } else {
        image->SetImage(mTileGroupPreviews[static_cast<size_t>(group)]);
    }
}

void TBoardHud::ShowTileGroupPreview(const TTileset* tileset, int group) {
    // The preview shows the group the cells are drawn with.
    ShowGroupPicture(mShapeImage, tileset, group);
}

// Each picture's group is its mId, not its position in the list.
void TBoardHud::ShowTileGroupPictures(const TTileset* tileset) {
    for (TMyImage* image : mTileGroupImages) {
        ShowGroupPicture(image, tileset, image->mId);
    }
}

// The preview shows only when the layout has more than one colour. The colour-change pictures are
// hidden here and left to play to show.
void TBoardHud::ShowFor(MosaicLayout_t* layout) {
    const int records = layout->GetColorCount();
    if (mShapeImage) {
        mShapeImage->mVisible = records > 1;
        if (mShapeImage->mVisible) {
            ShowTileGroupPreview(layout->mTileset, layout->mTileGroup);
        }
    }
    ShowTileGroupPictures(layout->mTileset);
    if (mColorChangeImage) {
        mColorChangeImage->mVisible = false;
    }
    if (mColorChangeBack) {
        mColorChangeBack->mVisible = false;
    }
    ShowColoursOf(layout);
    // Colour images are selected by matching mId against mCurrentColor, so their ids are expected
    // to be 0-based colour indices.
    SelectImageInList(mColourImages, layout->mCurrentColor);
    SelectImageInList(mShapeImages, 0);
    MarkDoneColours(layout);
    MarkDoneShapes(layout);
}

// Every error icon is reset, and the colour and shape pictures are hidden until ShowFor. The arrow
// is disabled in game types without tilesets, and the panel closes at once.
void TBoardHud::ResetForLevel(bool tilesetsAllowed) {
    for (TMyImage* icon : mErrorIcons) {
        icon->mVisible = false;
        icon->mHover = false;
        icon->mChecked = false;
    }
    if (mTimerLabel) {
        mTimerLabel->SetText("");
    }
    SetColourChangeMode(1);
    ShowFirstImages(mColourImages, 0);
    ShowFirstImages(mShapeImages, 0);
    if (mTileArrow) {
        mTileArrow->mDisabled = !tilesetsAllowed;
    }
    mTilePanel.Hide(true);
}

// ---- Widget callbacks ----

void TBoardHud::OnButtonClick(int32_t parentId, TMyWindow* parent, int32_t id, TMyButton* button) {
    mBoard.OnButtonClick(parentId, parent, id, button);
}

void TBoardHud::OnRegenerateButtonCharged(int32_t parentId, TMyWindow* parent, int32_t id,
                                          TMyButton* button) {
    (void)parentId;
    (void)parent;
    (void)id;
    (void)button;
    // Only the sound belongs to the HUD; the hint itself comes from the board when the button is
    // clicked.
    GamePlaySound("hint");
}

void TBoardHud::OnWindowMouseDown(TMyWindow* window, TMyMouseEvent* event) {
    mBoard.OnWindowMouseDown(window, event);
}

void TBoardHud::OnWindowMouseEnter(TMyWindow* window) {
    // The mix hint appears over the colour-change picture in every difficulty but expert. Leaving
    // hides it in all modes.
    if (window == mColorChangeImage && mColorMixHint &&
        TUserInfo::Instance()->mDifficultyMode != TUserInfo::kModeExpert) {
        mColorMixHint->mVisible = true;
    }
}

void TBoardHud::OnWindowMouseLeave(TMyWindow* window) {
    if (window == mColorChangeImage && mColorMixHint) {
        mColorMixHint->mVisible = false;
        mColorMixHint->mHover = false;
    }
}

// ---- The board's answers to its HUD ----

void TBoardMahjong::ChangeTileset(TTileset* tileset) {
    // Nothing happens with no layout, no tileset or the same tileset. The tileset goes to the main
    // layout, while the pictures follow the working layout, so an open secret keeps its own
    // colours on screen.
    MosaicLayout_t* layout = GetLayout();
    if (!layout || !tileset || layout->mTileset == tileset) {
        return;
    }
    layout->SetTileset(tileset);
    MosaicLayout_t* working = GetWorkingLayout();
    SetColourImages(working);
    MarkDoneColours(working);
    ShowTileLookOf(working);
}

void TBoardMahjong::ShowTileLookOf(MosaicLayout_t* shown) {
    // A secret board keeps the look and the group it was made in (squares,
    // whatever the player picked): while it is open the preview shows its
    // tiles and the panel its look, and the main board's again when it goes.
    mHud.ShowTileGroupPreview(shown->mTileset, shown->mTileGroup);
    mHud.ShowTileGroupPictures(shown->mTileset);
}

// Colour is the 1-based number of the buttons: picking colour 3 selects the image with id 2.
// Regions and lines are recomputed before the number hover is cleared.
void TBoardMahjong::ApplyColour(MosaicLayout_t* layout, int colour) {
    layout->SetCurrentColor(TMosaicColorRef{colour, 0});
    layout->UpdateCompletedRegions(false);
    layout->UpdateLines(true);
    layout->ClearNumberHover();
    SelectImageInList(mHud.mColourImages, colour - 1);
}

// A layout with no colours is left unchanged.
void TBoardMahjong::SelectNextOpenColour(MosaicLayout_t* layout, bool advance) {
    const int n = layout ? layout->GetColorCount() : 0;
    if (n == 0) {
        return;
    }
    // c is the 1-based current colour, so c mod n is the 0-based index of the next colour. The
    // double modulo keeps i in range even when c is negative.
    int c = layout->mCurrentColor + 1;
    int i = ((c % n) + n) % n;
    // Skips complete records for at most n steps. With n 4 and colour 2 current, i starts at 2; if
    // record 2 is complete and 3 is open, i ends at 3, and advance picks colour 4. If all are
    // complete, i comes back to its start.
    for (int k = 0; k < n; ++k) {
        MosaicColorRecord* record = layout->GetColorRecord(i);
        if (!record || !record->IsComplete()) {
            break;
        }
        i = (i + 1) % n;
    }
    // Without advance, c stays the current colour and ApplyColour only refreshes it.
    if (advance) {
        c = i + 1;
    }
    ApplyColour(layout, c);
    GamePlaySound("changemosaiccolor");
}

bool TBoardMahjong::ButtonsBlocked() {
    TMyWindowManager* manager = TMyWindowManager::Get();
    // Clicks wait while a fader runs, any of the four windows is open, the level is lost or the
    // level is done.
    return manager->GetCurrentFader() || manager->FindWindowById(kLevelNameId) ||
           manager->FindWindowById(kBoardMessageId) || manager->FindWindowById(kGameMenuId) ||
           manager->FindWindowById(kLeaveQuestionId) || mState == BOARD_LOST || mLevelDone;
}

// ---- Clicks ----

void TBoardMahjong::OnButtonClick(int32_t parentId, TMyWindow* parent, int32_t id,
                                  TMyButton* button) {
    (void)parentId;
    (void)parent;
    (void)id;
    if (ButtonsBlocked()) {
        return;
    }
    TUserInfo* user = TUserInfo::Instance();
    if (button == mHud.mTileArrow) {
        // Opening the panel records the tileset tip as shown, and the panel opens with the
        // profile's tile group checked.
        user->AddPair("IHelpShown", "TipChangeTileset");
        mHud.mTilePanel.Show(user->mTileVariant);
    } else if (button == mHud.mHintButton) {
        GiveHint();
    } else if (button == mHud.mMenuButton) {
        TMyWindow* menu = TBoardHost::Get().MakeGameMenuWindow(this);
        if (!menu) {
            // Without the game menu the player is still asked whether to leave.
            TMyWindowManager::Get()->AddPopup(
                new TMessageBoxOkCancelWindow(this, "", "leavelevel", kLeaveQuestionId));
            return;
        }
        GetLayout()->mAppearState = 1;
        GetLayout()->mAlpha = 1.0f;
        TMyWindowManager::Get()->AddPopup(menu);
    } else if (button == mHud.mSkipSecretButton) {
        // The button hides before acting so it cannot be pressed twice; without an open secret,
        // nothing else happens.
        GamePlaySound("skip");
        button->mVisible = false;
        button->mHover = false;
        if (MosaicLayout_t* secret = GetLayout()->mOpenSecret) {
            secret->SetSolved();
            OnMoveDone(0);
        }
    } else if (button == mHud.mSkipMazeButton) {
        GamePlaySound("skip");
        button->mVisible = false;
        button->mHover = false;
        GetLayout()->SetSolved();
        // Time is stopped before completion, so the skipped maze's finish does not count further
        // time.
        mTimeUsedStopped = true;
        OnLayoutComplete(GetLayout());
    }
}

void TBoardMahjong::OnWindowMouseDown(TMyWindow* window, TMyMouseEvent* event) {
    (void)event;
    std::vector<TMyImage*>& groups = mHud.mTileGroupImages;
    // Tile-group picks are handled in any board state. The list index becomes the saved variant
    // and the main layout's group, while the selection goes by mId.
    for (size_t i = 0; i < groups.size(); ++i) {
        if (groups[i] != window) {
            continue;
        }
        const int group = static_cast<int>(i);
        SelectImageInList(groups, groups[i]->mId);
        TUserInfo::Instance()->mTileVariant = group;
        GetLayout()->SetTileGroup(group);
        // An open secret keeps its squares: the preview stays on them.
        MosaicLayout_t* shown = GetWorkingLayout();
        mHud.ShowTileGroupPreview(shown->mTileset, shown->mTileGroup);
        GamePlaySound("changemosaictileset");
        // The new variant is saved at once with the profile's progress.
        if (TSettings* settings = TSettings::Instance()) {
            settings->SaveProgress();
        }
        return;
    }
    // Colour picks are taken only during play.
    if (mState != BOARD_PLAYING) {
        return;
    }
    for (size_t i = 0; i < mHud.mColourImages.size(); ++i) {
        if (mHud.mColourImages[i] != window) {
            continue;
        }
        MosaicLayout_t* layout = GetWorkingLayout();
        const int colour = static_cast<int>(i) + 1;
        MosaicColorRecord* record = layout->GetColorRecord(static_cast<int>(i));
        // A missing record, a finished colour or the colour already current is ignored without a
        // sound.
        if (!record || record->IsComplete() || layout->mCurrentColor + 1 == colour) {
            return;
        }
        ApplyColour(layout, colour);
        GamePlaySound("changemosaiccolor");
        MarkDoneShapes();
        return;
    }
}

void TBoardMahjong::OnWindowMouseEnter(TMyWindow* window) {
    mHud.OnWindowMouseEnter(window);
}

void TBoardMahjong::OnWindowMouseLeave(TMyWindow* window) {
    mHud.OnWindowMouseLeave(window);
}

// The HUD follows the layout just shown, main board or secret, and the first open colour is
// re-applied without advancing.
void TBoardMahjong::OnSecretOpened(MosaicLayout_t* layout) {
    mHud.ShowColoursOf(layout);
    ShowTileLookOf(layout);
    SelectNextOpenColour(layout, false);
    MarkDoneColours(layout);
    if (!layout->mIsSecret) {
        // The main board coming back after a solved secret: no secret was
        // opened, and the count is of secret boards.
        return;
    }
    TUserInfo* user = TUserInfo::Instance();
    user->mSecretsOpened += 1;
    // The count is kept in the profile: the first secret opened leaves the skip button hidden, and
    // from the second on it shows, unless the level is done.
    if (mHud.mSkipSecretButton && user->mSecretsOpened >= 2 && !mLevelDone) {
        mHud.mSkipSecretButton->mVisible = true;
    }
    ScheduleSecretTip(true);
}

void TBoardMahjong::OnSecretClosed(MosaicLayout_t* layout) {
    (void)layout;
    // The HUD returns to the main layout; the skip button is hidden, since no secret is open to
    // skip.
    WithdrawSecretTips();
    MosaicLayout_t* main = GetLayout();
    mHud.ShowColoursOf(main);
    ShowTileLookOf(main);
    SelectNextOpenColour(main, false);
    MarkDoneColours(main);
    TBoardHud::HideButton(mHud.mSkipSecretButton);
}
