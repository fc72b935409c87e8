#pragma once

#include "engine/gui/FlyWindow.h"

#include <string>

class TSimpleTextImage;

// A fly-in dialog over a fixed layout with a caption and a message from the
// text table. A click sets the result to the button's id and flies out; the
// caller reads it in OnFlyOutDone (1 is the confirming answer).
class TMessageBoxWindow : public TFlyWindow {
public:
    TMessageBoxWindow(TFlyWindowListener* listener, const std::string& layout,
                      const std::string& captionKey, const std::string& messageKey,
                      int32_t windowId);

    // Each text found in the layout shows the text table's text for its key.
    // Without a caption text the message takes the caption's band too, so that
    // it sits in the middle of the box above the buttons, not below an empty title.
    void SetTexts(const std::string& captionKey, const std::string& messageKey);
    TSimpleTextImage* GetCaptionText() const { return mCaption; }
    TSimpleTextImage* GetMessageText() const { return mMessage; }

    void OnButtonClick(int32_t parentId, TMyWindow* parent, int32_t buttonId,
                       TMyButton* button) override;

protected:
    TSimpleTextImage* mCaption = nullptr;
    TSimpleTextImage* mMessage = nullptr;

private:
    // The message's place as the layout gives it, below the caption.
    int32_t mMessageY = 0;
    int32_t mMessageHeight = 0;
};

// The OK box ("ui/mbok.xml": button id 1).
class TMessageBoxOkWindow final : public TMessageBoxWindow {
public:
    TMessageBoxOkWindow(TFlyWindowListener* listener, const std::string& captionKey,
                        const std::string& messageKey, int32_t windowId);
};

// The OK/Cancel box ("ui/mbokcancel.xml": OK id 1, Cancel another id).
class TMessageBoxOkCancelWindow final : public TMessageBoxWindow {
public:
    TMessageBoxOkCancelWindow(TFlyWindowListener* listener, const std::string& captionKey,
                              const std::string& messageKey, int32_t windowId);
};
