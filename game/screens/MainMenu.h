#pragma once

#include "engine/gui/ClassicWindow.h"
#include "engine/gui/FlyWindow.h"
#include "engine/gui/WindowPress.h"
#include "engine/scene/Effector.h"

#include <cstdint>
#include <memory>
#include <string>

class TMenuBackdrop;
class TShadow;
class TSimpleTextImage;

// The home screen ("ui/mainmenu.xml", id 5): the current player's name, play,
// options, help, players, more games and exit, over an animated backdrop
// room. It creates the first player and leads a new player through the
// difficulty choice to the map.
class TMainMenu final : public TClassicWindow,
                        public TFlyWindowListener,
                        public TMyWindowListener,
                        public TEffectorListener {
public:
    static constexpr int32_t kExitConfirmId = 20;
    static constexpr int32_t kNewGameNoticeId = 307;

    TMainMenu();
    ~TMainMenu() override;

    // A new campaign for the current player: the profile is reset and the
    // difficulty window asked for.
    void StartNewGame();
    // The "gamename" jingle plays once per run; tests start a new run.
    static void ResetRunFlags();

    TShadow* GetShadow() const { return mShadow.get(); }
    TMenuBackdrop* GetBackdrop() const { return mBackdrop.get(); }

    bool Update(float dt) override;
    void DrawSelf() override;
    bool CoversScreen() override;
    void DrawOver() override;
    void OnShow() override;
    void OnButtonClick(int32_t parentId, TMyWindow* parent, int32_t buttonId,
                       TMyButton* button) override;
    void OnFlyOutDone(TFlyWindow* window, int32_t id, int32_t result) override;
    void OnFlyWindowShow(TFlyWindow* window, int32_t id) override;
    void OnFlyWindowHide(TFlyWindow* window, int32_t id) override;
    // "Not you?" opens the player list when clicked as a button is.
    void OnWindowMouseDown(TMyWindow* window, TMyMouseEvent* event) override;
    void OnWindowMouseLeave(TMyWindow* window) override;
    void OnWindowMouseUp(TMyWindow* window, TMyMouseEvent* event) override;
    void OnEffectorSignal(TEffector* effector, int channel) override;

private:
    bool IsBusy() const;
    void OpenNameWindow();
    void OpenProfiles();
    void ShowMap();

    std::unique_ptr<TMenuBackdrop> mBackdrop;
    TMyButton* mPlay = nullptr;
    TMyButton* mHelp = nullptr;
    TMyButton* mOptions = nullptr;
    TMyButton* mProfiles = nullptr;
    TMyButton* mExit = nullptr;
    TMyButton* mMoreGames = nullptr;
    TSimpleTextImage* mNameLabel = nullptr;
    TSimpleTextImage* mNotYouLabel = nullptr;
    TWindowPress mNotYouPress;
    std::string mShownName; // what the name label shows, as stored
    std::unique_ptr<TShadow> mShadow;
    TFlyWindow* mShadowOwner = nullptr; // compared only, never followed
    bool mFirstUpdate = true;
    bool mBackgroundDropped = false; // released under a covering backdrop
};
