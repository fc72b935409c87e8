/*
 * Builds and runs the in-game menu. The constructor lays the layout's buttons out inside
 * "gamemenu_box", finds the tileset browser's rule and starting index, and routes every button
 * click to OnButtonClick. A click opens a sub-dialog and hides the menu, steps the browser, or
 * closes the menu with the button's id. OnFlyOutDone brings the menu back when a sub-dialog
 * leaves, or closes it after a confirmed quit. A browser step only marks the choice pending:
 * Update applies it to the board once, and DrawSelf shows its preview when the board's current
 * tileset matches it.
 */
#include "game/screens/GameMenuWindow.h"

#include "engine/gui/Button.h"
#include "engine/gui/UIInfoHolder.h"
#include "engine/gui/WindowManager.h"
#include "game/mosaic/StageInfo.h"
#include "game/mosaic/Tileset.h"
#include "game/screens/GameHost.h"
#include "game/screens/HelpWindow.h"
#include "game/screens/OptionsWindow.h"
#include "game/screens/SelectDifficultyModeWindow.h"

#include <algorithm>

void ArrangeMenuButtons(const TMenuBox& box, std::vector<TMenuBox>& buttons) {
    if (buttons.empty()) {
        return;
    }
    const int32_t n = static_cast<int32_t>(buttons.size());
    int32_t totalHeight = 0;
    int32_t totalWidth = 0;
    for (const TMenuBox& button : buttons) {
        totalHeight += button.h;
        totalWidth += button.w;
    }
    // The free height is split into n + 1 equal gaps: one above, one between each pair of buttons
    // and one below. With no free height the gap is 0. For example, a box at y 0, h 400 with three
    // 100-high buttons gives a gap of 25 and tops at 25, 150 and 275.
    const int32_t gapY = box.h > totalHeight ? (box.h - totalHeight) / (n + 1) : 0;
    int32_t y = box.y + gapY;
    for (TMenuBox& button : buttons) {
        button.y = y;
        // This test reduces to y + h < box.y + box.h, so y advances only while the button ends
        // above the box's bottom, and overflowing buttons share the last top. For example, a box h
        // 200 with three 100-high buttons gives a gap of 0 and tops at 0, 100 and 100.
        if (!(y + button.h + gapY >= box.y + gapY + box.h)) {
            y += button.h + gapY;
        }
    }
    // Each button also keeps the y set above, so when the widths fit, the buttons step rightwards
    // by gap (box.w - totalWidth) / (n + 1) while stepping down.
    if (totalWidth < box.w) {
        const int32_t gapX = (box.w - totalWidth) / (n + 1);
        int32_t x = box.x + gapX;
        for (TMenuBox& button : buttons) {
            button.x = x;
            x += button.w + gapX;
        }
    } else {
        // The buttons are too wide to sit side by side, so every one gets the x that centres the
        // first button. For example, box x 0, w 300 and a first width of 200 give x 50 for all.
        const int32_t x = box.x + (box.w - buttons.front().w) / 2;
        for (TMenuBox& button : buttons) {
            button.x = x;
        }
    }
}

TGameMenuWindow::TGameMenuWindow(const std::string& layout, TFlyWindowListener* listener)
    : TFlyWindow(listener, true, layout) {
    mId = WINDOW_ID_GAME_MENU;
    TUIInfoHolder* holder = GetLayout();
    const TUIBaseBox* boxRecord = holder ? holder->FindObject("gamemenu_box") : nullptr;
    std::vector<TMyButton*> collected;
    // Only buttons the layout has are collected, and in this fixed order, which is the order
    // ArrangeMenuButtons stacks them from the top.
    for (const char* name :
         {"gamemenu_options", "gamemenu_help", "gamemenu_quit", "gamemenu_continue",
          "gamemenu_replay", "gamemenu_changedifficulty", "gamemenu_selectlevel"}) {
        if (auto* button = FindChildAs<TMyButton>(name, false)) {
            collected.push_back(button);
        }
    }
    SetButtonsListener(this);
    // Without the box the layout's own positions stand.
    if (boxRecord) {
        const TMenuBox box{boxRecord->mX, boxRecord->mY, boxRecord->mWidth, boxRecord->mHeight};
        std::vector<TMenuBox> places;
        for (TMyButton* button : collected) {
            places.push_back({button->mX, button->mY, button->mWidth, button->mHeight});
        }
        ArrangeMenuButtons(box, places);
        // The places vector keeps the order of collected, so index i moves the same button that
        // supplied it.
        for (size_t i = 0; i < collected.size(); ++i) {
            collected[i]->SetPosition(places[i].x, places[i].y);
        }
    }
    // The rule lists the tilesets allowed for the running level's game type. A null rule keeps the
    // browser hidden.
    mRule = FindGameTypeTilesets(TGameHost::Get().GetBoardGameType());
    if (const TUIBaseBox* preview = holder ? holder->FindObject("preview") : nullptr) {
        mPreviewX = preview->mX;
        mPreviewY = preview->mY;
    } else {
        mRule = nullptr; // nowhere to show the browser
    }
    mNext = FindChildAs<TMyButton>("next");
    mPrev = FindChildAs<TMyButton>("prev");
    const bool shown = IsBrowserShown();
    for (TMyButton* button : {mNext, mPrev}) {
        if (button) {
            button->mVisible = shown;
        }
    }
    // The browser's caption goes with it: on a board that allows no other
    // look it would head an empty space.
    if (TMyWindow* caption = FindChildByName("tilescaption")) {
        caption->mVisible = shown;
    }
    // The browser starts at the look the level runs with, so opening the menu
    // and going on changes nothing.
    mTilesetIndex = 0;
    if (mRule) {
        const TTileset* running = GetCurrentTileset();
        const auto& names = mRule->mTilesets;
        // If the running tileset is missing from the rule's list, the index stays at 0, and a
        // shown browser then makes the list's first tileset current on the first Update.
        const auto place =
            running ? std::find(names.begin(), names.end(), running->mName) : names.end();
        if (place != names.end()) {
            mTilesetIndex = static_cast<int32_t>(place - names.begin());
        }
    }
    mChanged = false;
    // The browsed look is the board's at once, the first one included.
    mTilesetPending = shown;
    UpdateBrowserButtons();
}

TGameMenuWindow::~TGameMenuWindow() = default;

bool TGameMenuWindow::IsBrowserShown() const {
    // The browser needs a rule (which implies a preview spot was found), at least two tilesets and
    // a rule that allows changing.
    return mRule && mRule->mTilesets.size() > 1 && mRule->mCanChange;
}

void TGameMenuWindow::UpdateBrowserButtons() {
    const int32_t count = mRule ? static_cast<int32_t>(mRule->mTilesets.size()) : 0;
    if (mNext) {
        // Next is disabled on the last entry or when there is at most one tileset, and prev is
        // disabled on the first. For example, three tilesets at index 2 give next disabled and
        // prev enabled.
        mNext->mDisabled = count <= 1 || mTilesetIndex >= count - 1;
    }
    if (mPrev) {
        mPrev->mDisabled = mTilesetIndex <= 0;
    }
}

void TGameMenuWindow::StepTileset(int32_t direction) {
    const int32_t count = mRule ? static_cast<int32_t>(mRule->mTilesets.size()) : 0;
    // The index is clamped to 0..count-1, or to 0 with no rule. Stepping past an end keeps the
    // index but still marks it pending.
    mTilesetIndex = std::clamp(mTilesetIndex + direction, 0, std::max(count - 1, 0));
    UpdateBrowserButtons();
    mChanged = true;
    mTilesetPending = true;
}

bool TGameMenuWindow::Update(float dt) {
    // The chosen look is made current here, once per step, not while drawing.
    if (mTilesetPending && IsBrowserShown()) {
        // The flag is cleared before the load, so a tileset GetTileset cannot produce is not
        // retried, and the host hears only of one it could produce.
        mTilesetPending = false;
        if (GetTileset(mRule->mTilesets[static_cast<size_t>(mTilesetIndex)])) {
            TGameHost::Get().OnBoardTilesetChanged();
        }
    }
    return TFlyWindow::Update(dt);
}

void TGameMenuWindow::DrawSelf() {
    TClassicWindow::DrawSelf();
    if (!IsBrowserShown()) {
        return;
    }
    const std::string& name = mRule->mTilesets[static_cast<size_t>(mTilesetIndex)];
    TTileset* tileset = GetCurrentTileset();
    // The preview belongs to the board's current tileset, so it appears only once Update has made
    // the browsed one current. Until then, or if that failed, no picture is drawn.
    if (tileset && tileset->mName == name) {
        tileset->mPreview.SetPosition(static_cast<float>(mX + mPreviewX),
                                      static_cast<float>(mY + mPreviewY), true);
        tileset->mPreview.Draw(GetParentAlpha() * mAlpha);
    }
}

void TGameMenuWindow::HideMenu() {
    // The menu is hidden while a sub-dialog is up, with its hover state cleared. OnFlyOutDone
    // makes it visible again.
    mVisible = false;
    mHover = false;
}

void TGameMenuWindow::Close(int32_t result) {
    TFlyWindow::Close(result);
}

void TGameMenuWindow::OnButtonClick(int32_t parentId, TMyWindow* parent, int32_t buttonId,
                                    TMyButton* button) {
    (void)parentId;
    (void)parent;
    (void)button;
    // Clicks while the menu flies in or out are ignored.
    if (GetState() != FLY_STATE_SHOWN) {
        return;
    }
    mResult = buttonId;
    // The clicked id is kept so a confirmed quit can later close the menu with it.
    mStoredResult = buttonId;
    TMyWindowManager* manager = TMyWindowManager::Get();
    switch (buttonId) {
    case 1:
        HideMenu();
        manager->AddPopup(new TOptionsWindow("ui/options.xml", 0, this));
        break;
    case 2:
        HideMenu();
        manager->AddPopup(new THelpWindow(this));
        break;
    case 3: {
        HideMenu();
        auto* confirm = new TFlyWindow(this, true, "ui/quitgame.xml");
        // The confirmation reports back through OnFlyOutDone under this id.
        confirm->mId = kQuitConfirmId;
        manager->AddPopup(confirm);
        break;
    }
    case 4:
    case 5:
    case 9:
        Close(buttonId);
        break;
    case 6:
        StepTileset(-1);
        break;
    case 7:
        StepTileset(1);
        break;
    case 8:
        // The difficulty dialog opens over the menu without hiding it.
        manager->AddPopup(new TSelectDifficultyModeWindow(this));
        break;
    default:
        break;
    }
}

void TGameMenuWindow::OnFlyOutDone(TFlyWindow* window, int32_t id, int32_t result) {
    // The fly window's own hook shares this slot: only the sub-dialogs count.
    if (window == this) {
        return;
    }
    // A result of 1 from the quit confirmation closes the menu with the id stored by the quit
    // click. The end of any other sub-dialog shows the menu again.
    if (id == kQuitConfirmId && result == 1) {
        mQuitConfirmed = true;
        Close(mStoredResult);
        return;
    }
    mVisible = true;
}
