/*
 * Defines a markable text line and the player-list dialog built from such lines. The dialog
 * supplies its own info holder and turns each select-user text record into a TSimpleTextSelected.
 * It fills up to kSlots lines from the player names in TSettings, and it marks a line when the
 * press tracker reports a completed click on it. Create and delete go through the name window and
 * message boxes. Their answers return through OnFlyOutDone, which changes the settings, moves the
 * mark and refills the list.
 */
#include "game/screens/SelectUserWindow.h"

#include "engine/core/StringUtils.h"
#include "engine/graphics/Renderer.h"
#include "engine/gui/Button.h"
#include "engine/gui/MessageBox.h"
#include "engine/gui/UIInfoHolder.h"
#include "engine/gui/UITextRecords.h"
#include "engine/gui/WindowManager.h"
#include "game/screens/Settings.h"
#include "game/screens/UserNameWindow.h"

#include <algorithm>

TSimpleTextSelected::TSimpleTextSelected(TMyWindow* parent) : TSimpleTextImage(parent) {}

void TSimpleTextSelected::ApplyRecord(const TUITextSelected* record) {
    // Base text settings are applied even for a null record; the colours are copied only when a
    // record exists.
    ApplyUIText(record);
    if (!record) {
        return;
    }
    mOverColor = record->mUserOverColor;
    mBackColor = record->mUserBackColor;
    mFrameColor = record->mFrameColor;
    mSelectedColor = record->mUserSelectedColor;
    mNormalColor = record->mNormalColor;
    // The line starts in the normal colour, with hover matching it; OnMouseEnter switches to the
    // over colour itself.
    mColor = mNormalColor;
    mHoverColor = mNormalColor;
}

void TSimpleTextSelected::SetSelected(bool selected) {
    mSelected = selected;
    mColor = selected ? mSelectedColor : mNormalColor;
    mHoverColor = mColor;
}

void TSimpleTextSelected::DrawSelf() {
    int32_t x = 0;
    int32_t y = 0;
    GetAbsolutePosition(x, y);
    // A rectangle reaching left of or above the screen origin is not filled.
    if (x >= 0 && y >= 0) {
        // A fully transparent back or frame colour skips that draw; the back fill appears only
        // while the line is marked, while the frame is drawn whether or not it is.
        if (mSelected && mBackColor.a != 0.0f) {
            TRenderer::FillRect(TRect{x, y, mWidth, mHeight}, mBackColor);
        }
        if (mFrameColor.a != 0.0f) {
            TRenderer::DrawRectFrame(x, y, mWidth, mHeight, mFrameColor);
        }
    }
    // The text is drawn last, on top of the fill and the frame.
    TSimpleTextImage::DrawSelf();
}

void TSimpleTextSelected::OnMouseEnter() {
    TSimpleTextImage::OnMouseEnter();
    // A marked line keeps its selected colour while hovered.
    if (!mSelected) {
        mColor = mOverColor;
        mHoverColor = mOverColor;
    }
}

void TSimpleTextSelected::OnMouseLeave() {
    TSimpleTextImage::OnMouseLeave();
    if (!mSelected) {
        mColor = mNormalColor;
        mHoverColor = mNormalColor;
    }
}

TSelectUserWindow::TSelectUserWindow(TFlyWindowListener* listener)
    : TFlyWindow(listener, false, "ui/selectuser.xml") {
    // Loaded only now, so this dialog's holder and controls take part.
    Load("ui/selectuser.xml", true);
    mId = WINDOW_ID_SELECT_USER;
    mCreate = FindChildAs<TMyButton>("create");
    mDelete = FindChildAs<TMyButton>("delete");
    mOk = FindChildAs<TMyButton>("ok");
    for (int i = 0; i < kSlots; ++i) {
        mSlots[static_cast<size_t>(i)] =
            FindChildAs<TSimpleTextSelected>(FormatString("name%i", i + 1));
    }
    // Button clicks are reported to this dialog's OnButtonClick.
    SetButtonsListener(this);
    TSettings* settings = TSettings::Instance();
    const int count = settings ? settings->GetUserCount() : 0;
    if (count > 0) {
        // The current player is marked, or index 0 when the current index is negative; with no
        // players, mMarked stays -1.
        mMarked = std::max(settings->GetCurrentUserIndex(), 0);
    }
    FillList();
    UpdateDeleteButton();
}

TSelectUserWindow::~TSelectUserWindow() = default;

TUIInfoHolder* TSelectUserWindow::CreateInfoHolder() {
    mLayout.reset();
    return new TUIInfoHolderSelectUser();
}

TMyWindow* TSelectUserWindow::CreateControl(TUIBaseBox* record) {
    // Only creatable records of the select-user kind become markable lines, and such a record that
    // is not a TUITextSelected yields no control at all; every other record goes to the base
    // class.
    if (record && record->mCreate && record->mKind == UI_TEXT_SELECT_USER) {
        auto* typed = dynamic_cast<TUITextSelected*>(record);
        if (!typed) {
            return nullptr;
        }
        auto* line = new TSimpleTextSelected(this);
        line->ApplyRecord(typed);
        return line;
    }
    return TFlyWindow::CreateControl(record);
}

void TSelectUserWindow::FillList() {
    // Every slot is blanked, unmarked and given this dialog as its listener first, so the slots
    // past the player count end up empty.
    for (TSimpleTextSelected* slot : mSlots) {
        if (!slot) {
            continue;
        }
        slot->ClearTextKey();
        slot->SetWText(std::wstring());
        slot->SetSelected(false);
        slot->SetListener(this);
    }
    TSettings* settings = TSettings::Instance();
    // Players beyond the slot count are not shown; with eight players only the first six lines are
    // filled.
    const int count = settings ? std::min(settings->GetUserCount(), kSlots) : 0;
    for (int i = 0; i < count; ++i) {
        TSimpleTextSelected* slot = mSlots[static_cast<size_t>(i)];
        if (!slot) {
            continue;
        }
        slot->SetWText(Utf8ToWString(settings->GetUserName(i)));
        slot->SetSelected(i == mMarked);
    }
}

void TSelectUserWindow::UpdateDeleteButton() {
    if (mDelete) {
        TSettings* settings = TSettings::Instance();
        mDelete->mDisabled = !settings || settings->GetUserCount() == 0;
    }
}

void TSelectUserWindow::OnWindowMouseDown(TMyWindow* window, TMyMouseEvent* event) {
    (void)event;
    mLinePress.Down(window);
}

void TSelectUserWindow::OnWindowMouseLeave(TMyWindow* window) {
    mLinePress.Leave(window);
}

void TSelectUserWindow::OnWindowMouseUp(TMyWindow* window, TMyMouseEvent* event) {
    (void)event;
    // Only a completed press on this window counts as a click.
    if (!mLinePress.Up(window)) {
        return;
    }
    TSettings* settings = TSettings::Instance();
    const int count = settings ? std::min(settings->GetUserCount(), kSlots) : 0;
    int clicked = -1;
    // Lines past the player count are never matched, so clicking an empty line changes nothing.
    for (int i = 0; i < count; ++i) {
        if (mSlots[static_cast<size_t>(i)] == window) {
            clicked = i;
        }
    }
    if (clicked < 0) {
        return; // an empty slot
    }
    for (int i = 0; i < count; ++i) {
        if (TSimpleTextSelected* slot = mSlots[static_cast<size_t>(i)]) {
            slot->SetSelected(i == clicked);
        }
    }
    // Clicking the line that is already marked does not set the flag, and once set the flag stays
    // set for the rest of the dialog's life.
    if (clicked != mMarked) {
        mMarked = clicked;
        mChoiceChanged = true;
    }
}

void TSelectUserWindow::OnButtonClick(int32_t parentId, TMyWindow* parent, int32_t buttonId,
                                      TMyButton* button) {
    (void)parentId;
    (void)parent;
    (void)button;
    if (GetState() != FLY_STATE_SHOWN) {
        return;
    }
    TSettings* settings = TSettings::Instance();
    switch (buttonId) {
    case 1:
        // At the player limit a notice is shown instead of the name window.
        if (settings && settings->GetUserCount() == TMySettings::kMaxUsers) {
            TMyWindowManager::Get()->AddPopup(
                new TMessageBoxOkWindow(this, "", "NoMorePlayersAvalible", -1));
        } else {
            TMyWindowManager::Get()->ShowUserNameWindow(this);
        }
        break;
    case 2:
        // Delete asks for confirmation first; the answer returns to OnFlyOutDone under
        // kDeleteConfirmId.
        if (mMarked >= 0) {
            TMyWindowManager::Get()->AddPopup(
                new TMessageBoxOkCancelWindow(this, "", "DeleteWarning", kDeleteConfirmId));
        }
        break;
    case 3:
    // Buttons 3 and 4 both close with result 0 and change nothing else here.
    case 4:
        Close(0);
        break;
    default:
        break;
    }
}

void TSelectUserWindow::OnFlyOutDone(TFlyWindow* window, int32_t id, int32_t result) {
    TSettings* settings = TSettings::Instance();
    // The fly window's own hook shares this slot: the dialog's own fly-out is not an answer.
    if (window == this || !settings || result != 1) {
        return;
    }
    if (id == kDeleteConfirmId) {
        settings->DeleteUser(mMarked);
        mChoiceChanged = true;
        // After a delete the first player is marked, or none when the list is empty.
        mMarked = settings->GetUserCount() > 0 ? 0 : -1;
        FillList();
        UpdateDeleteButton();
    } else if (id == WINDOW_ID_USER_NAME) {
        auto* nameWindow = dynamic_cast<TUserNameWindow*>(window);
        const std::string name = nameWindow ? nameWindow->GetName() : std::string();
        // An empty name, or one already in use, is refused with a notice that has no listener, and
        // no player is added.
        if (name.empty() || settings->UserNameExists(name)) {
            TMyWindowManager::Get()->AddPopup(
                new TMessageBoxOkWindow(nullptr, "", "EnterCorrectName", -1));
            return;
        }
        settings->AddUser(name);
        // The mark follows the settings' current index, which TMySettings::AddUser sets to the new
        // player.
        mMarked = settings->GetCurrentUserIndex();
        mChoiceChanged = true;
        FillList();
        UpdateDeleteButton();
    }
}
