/*
 * Builds a design-sized screen, reads a layout file and creates one widget for each record whose
 * create flag is set.
 */
#include "engine/gui/SimpleLayoutScreen.h"

#include "engine/core/ScreenMetrics.h"
#include "engine/gui/MyImage.h"
#include "engine/gui/SimpleTextImage.h"
#include "engine/gui/UIImageRecords.h"
#include "engine/gui/UITextRecords.h"

TSimpleLayoutScreen::TSimpleLayoutScreen(const std::string& layoutPath) {
    mOwned = true;
    mWidth = mDesignWidth;
    mHeight = mDesignHeight;
    mLayout.LoadFile(layoutPath);
    for (const auto& box : mLayout.GetObjects()) {
        if (!box->mCreate) {
            continue;
        }
        if (const auto* image = dynamic_cast<const TUIMyImage*>(box.get())) {
            // The create call attaches the widget to this screen; the pointer it returns is not
            // kept.
            TMyImage::CreateFromDescription(image, this);
        } else if (const auto* text = dynamic_cast<const TUIImageText*>(box.get());
                   text && box->mKind == UI_IMAGE_TEXT) {
            TSimpleTextImage::Create(text, this);
        }
    }
}
