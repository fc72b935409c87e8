#pragma once

#include "engine/graphics/AlphaStaticImage.h"

#include <string>

// The full-screen backdrop behind the board: two pairs of layers (a back and
// a hero each). A new level's pictures go into the pair not on screen, and a
// requested switch cross-fades to it; the hero of the shown pair fades in a
// while after the level starts, stays, and fades out again.
class TBoardBackground final {
public:
    TBoardBackground();
    TBoardBackground(const TBoardBackground&) = delete;
    TBoardBackground& operator=(const TBoardBackground&) = delete;

    // Forgets what is shown; the layers keep their pictures and alphas, so the
    // next Show puts its back on screen at once.
    void Reset();
    // Loads the pair that is not on screen (the first after a Reset: pair 0,
    // shown at once). An empty name leaves that layer without a picture.
    void Show(const std::string& backName, const std::string& heroName);
    // Asks the next Update to cross-fade to the other pair; ignored until a
    // Show has put something on screen.
    void RequestSwitch() { mSwitchRequested = true; }
    void Update(float dt);
    void Draw();

    // 0 nothing shown yet, 1 pair 0 on screen, 3 pair 1 on screen.
    int GetState() const { return mState; }
    bool IsSwitchRequested() const { return mSwitchRequested; }
    // Both back layers hold a picture (the board asks for a switch only then).
    bool HasBothBacks() const;

    int mState = 0;
    AlphaStaticImage mBack0;
    AlphaStaticImage mBack1;
    AlphaStaticImage mHero0;
    AlphaStaticImage mHero1;
    float mHeroHoldTime = 90.0f;   // seconds from the start of the hero's fade-in
    float mHeroAppearTime = 60.0f; // hero clock at which the hero starts to appear
    float mBackFadeTime = 10.0f;
    float mHeroFadeTime = 10.0f;
    float mTime = 0.0f;     // the hero clock
    float mHeroTime = 0.0f; // since the shown hero started to fade in
    int mNextPair = -1;     // -1: the next Show is the first after a Reset
    bool mSwitchRequested = false;
};
