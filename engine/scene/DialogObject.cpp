/*
 * Records activation, saving it after the base state. On a later show, while the click limit is
 * not reached, it fakes a left press at the object's position.
 */
#include "engine/scene/DialogObject.h"

#include "engine/core/BaseBuffer.h"

void TDialogObject::ActivateAt(int number, int x, int y) {
    TObject::ActivateAt(number, x, y);
    mActivated = true;
}

void TDialogObject::SaveState(TBaseBuffer& buffer) {
    TObject::SaveState(buffer);
    buffer.WriteBool(mActivated);
}

void TDialogObject::LoadState(TBaseBuffer& buffer) {
    TObject::LoadState(buffer);
    mActivated = buffer.ReadBool();
}

void TDialogObject::OnShow() {
    TObject::OnShow();
    if (IsClickLimitReached() || !mActivated) {
        return;
    }
    // The object is visible only around the press, so the press can hit it, and is hidden again
    // afterwards.
    mTestAlpha = 0;
    SetVisible(true);
    TObjectMouseEvent press;
    press.x = static_cast<int32_t>(mX);
    press.y = static_cast<int32_t>(mY);
    press.buttons = 1;
    OnMouseDown(&press);
    SetVisible(false);
}
