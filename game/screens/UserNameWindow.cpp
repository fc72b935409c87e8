/*
 * Builds the name dialog from its layout, caps the edit box at kMaxNameLength and fills it with
 * the "defaultname" term. It registers itself as the box's listener so each typed character passes
 * through IsNameCharacter. SDL text input is started in the constructor and stopped in the
 * destructor. Clicks count only while the window is fully shown. Button 1 needs non-empty text,
 * and any other button closes the window with its own id.
 */
#include "game/screens/UserNameWindow.h"

#include "engine/core/Termins.h"
#include "engine/gui/EditBox.h"
#include "engine/gui/WindowManager.h"

#include <SDL.h>

TUserNameWindow::TUserNameWindow(TFlyWindowListener* listener, int32_t unused)
    : TFlyWindow(listener, true, "ui/username.xml") {
    (void)unused;
    mId = WINDOW_ID_USER_NAME;
    mEdit = FindChildAs<TMyEditWindow>("edit");
    if (mEdit) {
        mEdit->mMaxLength = kMaxNameLength;
    }
    SDL_StartTextInput();
    if (mEdit) {
        mEdit->SetListener(this);
        mEdit->SetText(TTermins::Instance()->GetWText("defaultname"), false);
    }
}

TUserNameWindow::~TUserNameWindow() {
    SDL_StopTextInput();
}

std::string TUserNameWindow::GetName() const {
    return mEdit ? TTermins::Instance()->ToNarrow(mEdit->GetText()) : std::string();
}

bool TUserNameWindow::IsNameCharacter(int32_t c) {
    // The ranges cover Cyrillic А-Я and а-я; Ё and ё lie outside them and are refused.
    return (c >= 0x0430 && c <= 0x044F) || (c >= 0x0410 && c <= 0x042F) || (c >= 'a' && c <= 'z') ||
           (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

void TUserNameWindow::OnButtonClick(int32_t parentId, TMyWindow* parent, int32_t buttonId,
                                    TMyButton* button) {
    (void)parentId;
    (void)parent;
    (void)button;
    // Clicks during the fly-in or fly-out are dropped, so a second click cannot close the window
    // twice.
    if (GetState() != FLY_STATE_SHOWN) {
        return;
    }
    // A missing edit box counts as an empty name: confirming needs a name.
    if (buttonId == 1 && (!mEdit || mEdit->GetText().empty())) {
        return;
    }
    Close(buttonId);
}

bool TUserNameWindow::OnEditCharAllowed(int32_t id, int32_t character) {
    (void)id;
    return IsNameCharacter(character);
}
