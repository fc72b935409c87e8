#pragma once

#include "engine/graphics/AlphaStaticImage.h"
#include "engine/graphics/IncValue.h"
#include "engine/gui/ClassicWindow.h"

#include <functional>
#include <string>
#include <vector>

// The first screen when splash pictures exist: each "branding/splashN" in
// turn fades in over 1 s, shows for 2 s (zooming to 1.1 from half time),
// fades out over 1 s (0.5 s after a click) and pauses 0.5 s; after the last
// the main menu replaces the window.
class TLogosWindow final : public TClassicWindow {
public:
    using TFileProbe = std::function<bool(const std::string& path)>;
    struct Splash {
        std::string mImage;
        float mShowTime = 2.0f;
    };

    // The probe answers whether a file exists (the file layer's by default).
    explicit TLogosWindow(TFileProbe probe = {});
    ~TLogosWindow() override;

    bool Update(float dt) override;
    void DrawSelf() override;
    void OnMouseDown(TMyMouseEvent* event) override;

    std::vector<Splash> mSplashes;
    int mIndex = -1; // -2 once the list is done
    int mPhase = 4;  // 4 before the first, 0 fade-in, 1 show, 2 fade-out, 3 pause
    float mTimer = 0.0f;
    AlphaStaticImage mSplash;
    IncValue mZoom;
    bool mDrawn = false;

private:
    void NextSplash();
};
