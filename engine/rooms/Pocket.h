#pragma once

#include "engine/graphics/StaticImage.h"
#include "engine/rooms/Room.h"

#include <cfloat>
#include <string>

// A close-up sub-room that pops up over its room when an object's "pocket"
// link is clicked: its own objects, an optional frame, a fly-in and fly-out
// motion and closing rules. Pockets nest.
class TPocket : public TRoom {
public:
    TPocket();
    ~TPocket() override;

    int GetSpaceKind() override { return kSpacePocket; }
    void LoadSettings(const TiXmlElement* element) override;
    void Show() override;
    void Hide() override;
    void ApplyCompleteActions() override;
    void DrawBackLayer() override;
    bool OnMouseDown(TObjectMouseEvent* event) override;
    bool OnMouseMove(TObjectMouseEvent* event) override;
    bool OnMouseUp(TObjectMouseEvent* event) override;
    bool LoadGraphics(bool flag) override;
    void UnloadGraphics() override;
    void MoveObjectsBy(int dx, int dy) override;
    // A pocket shares its owner room's effectors (none without an owner).
    TEffector* GetEffector(int index) override;
    int GetEffectorsCount() override;
    void OnXmlLoaded(const TiXmlElement* element) override;
    TPocket* FindPocket(const std::string& name) override;

    // Rectangle from the visible objects where the loaded one left zeros.
    void FitBoundsToObjects();
    // The fly motion is running or about to (a show-pocket effector and a
    // positive time).
    bool HasFlyEffector() const;
    // The start point's vertical value as the fly motion uses it.
    float FlyStartY() const;

    std::string mBoxObject;
    TRoom* mOwnerRoom = nullptr;
    float mStartX = FLT_MAX;
    float mStartY = FLT_MAX;
    bool mActivateShadow = true;
    StaticImage mFrameImage;
    bool mLoadTexturesOnLoadOwner = false;
    float mAppearTime = 0.3f;
    float mDisappearTime = 0.3f;
    int mBackImageX = 0;
    int mBackImageY = 0;
    // The rectangle as loaded, which FitBoundsToObjects starts from.
    TRect mLoadedRect;
};
