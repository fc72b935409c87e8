/*
 * Builds fly-in message boxes from a layout and finds their "caption" and "mess" text widgets,
 * either of which may be missing. The constructor records the message's layout place before
 * SetTexts fills both texts from text-table keys. OnButtonClick stores the clicked button's id as
 * the result and flies the box out.
 */
#include "engine/gui/MessageBox.h"

#include "engine/gui/SimpleTextImage.h"

namespace {

TSimpleTextImage* FindText(TMyWindow* window, const std::string& name) {
    return window->FindChildAs<TSimpleTextImage>(name);
}

} // namespace

TMessageBoxWindow::TMessageBoxWindow(TFlyWindowListener* listener, const std::string& layout,
                                     const std::string& captionKey, const std::string& messageKey,
                                     int32_t windowId)
    : TFlyWindow(listener, true, layout) {
    mId = windowId;
    mCaption = FindText(this, "caption");
    mMessage = FindText(this, "mess");
    if (mMessage) {
        // Kept once from the layout, so a later SetTexts stretches from the layout's place, not
        // from an already stretched box.
        mMessageY = mMessage->GetY();
        mMessageHeight = mMessage->GetHeight();
    }
    SetTexts(captionKey, messageKey);
}

void TMessageBoxWindow::SetTexts(const std::string& captionKey, const std::string& messageKey) {
    if (mCaption) {
        mCaption->SetTextKey(captionKey);
    }
    if (!mMessage) {
        return;
    }
    mMessage->SetTextKey(messageKey);
    int32_t top = mMessageY;
    // Example: caption at y 20, message at y 60 and height 100, empty caption text gives top 20
    // and height 140. The bottom stays at 160.
    if (mCaption && mCaption->GetText().empty() && mCaption->GetY() < mMessageY) {
        top = mCaption->GetY();
    }
    mMessage->SetBounds(mMessage->GetX(), top, mMessage->GetWidth(),
                        mMessageHeight + (mMessageY - top));
}

void TMessageBoxWindow::OnButtonClick(int32_t parentId, TMyWindow* parent, int32_t buttonId,
                                      TMyButton* button) {
    (void)parentId;
    (void)parent;
    (void)button;
    // Clicks while the box is flying in or out are ignored, so the result is set once per showing.
    if (mState != FLY_STATE_SHOWN) {
        return;
    }
    mResult = buttonId;
    FlyOut();
}

TMessageBoxOkWindow::TMessageBoxOkWindow(TFlyWindowListener* listener,
                                         const std::string& captionKey,
                                         const std::string& messageKey, int32_t windowId)
    : TMessageBoxWindow(listener, "ui/mbok.xml", captionKey, messageKey, windowId) {}

TMessageBoxOkCancelWindow::TMessageBoxOkCancelWindow(TFlyWindowListener* listener,
                                                     const std::string& captionKey,
                                                     const std::string& messageKey,
                                                     int32_t windowId)
    : TMessageBoxWindow(listener, "ui/mbokcancel.xml", captionKey, messageKey, windowId) {}
