#pragma once

#include "engine/gui/UIInfoHolder.h"
#include "engine/gui/Window.h"

#include <string>

// A plain full-screen window built from a ui layout file: an image widget for
// every image record and a text widget for every image-text record whose
// create flag is set, in document order. Owned by the window manager once shown.
class TSimpleLayoutScreen final : public TMyWindow {
public:
    // A layout that cannot be read leaves an empty screen (logged).
    explicit TSimpleLayoutScreen(const std::string& layoutPath);

    const TUIInfoHolder& GetLayout() const { return mLayout; }

private:
    TUIInfoHolder mLayout;
};
