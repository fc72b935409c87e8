/*
 * Connects the screens to the program. It supplies a sound adapter that reaches the sound manager,
 * a board adapter over the TBoardMahjong singleton, the user-name window maker and a menu backdrop
 * maker that builds a room backdrop. It also registers the main-menu and map window makers and the
 * board dialogs. InstallScreenLinks sets all of these in one pass. RemoveScreenLinks clears them,
 * starting with the board windows and ending with the sound. The adapters are file-scope objects,
 * so the pointers handed out stay valid between the two calls.
 */
#include "app/ScreenLinks.h"

#include "engine/gui/WindowManager.h"
#include "engine/media/SoundManager.h"
#include "engine/rooms/RoomBackdrop.h"
#include "game/mosaic/BoardMahjong.h"
#include "game/mosaic/BoardWindows.h"
#include "game/mosaic/MosaicItem.h"
#include "game/mosaic/MosaicLayout.h"
#include "game/mosaic/Tileset.h"
#include "game/screens/BoardScreens.h"
#include "game/screens/MainMenu.h"
#include "game/screens/MapWindow.h"
#include "game/screens/RoomWindow.h"
#include "game/screens/ScreenServices.h"
#include "game/screens/UserNameWindow.h"

namespace {

class TManagerScreenSound final : public TScreenSound {
public:
    void PlaySound(const std::string& id) override { ::PlaySound(id); }
    // Without a manager, the playing queries answer false.
    bool IsMusicPlaying(const std::string& id) override {
        TSoundManager* manager = TSoundManager::Get();
        return manager && manager->IsMusicPlaying(id);
    }
    bool IsAnyMusicPlaying() override {
        TSoundManager* manager = TSoundManager::Get();
        return manager && manager->IsAnyMusicPlaying();
    }
    void PlayMusic(const std::string& id) override { ::PlayMusic(id); }
    void StopMusic() override { ::StopMusic(); }
    void SetMusicVolume(float volume) override { ::SetMusicVolume(volume); }
    void SetSoundVolume(int kind, float volume) override { ::SetSoundVolume(kind, volume); }
};

// Each call fetches TBoardMahjong::Instance afresh; MakeHostWindow returns a new room window for
// the caller to own.
class TBoardForScreens final : public TScreenBoard {
public:
    TMyWindow* MakeHostWindow() override { return new TRoomWindow(); }
    void ResetBackdrop() override { TBoardMahjong::Instance()->mEffects.mBackground.Reset(); }
    void OnSettingsChanged() override { TBoardMahjong::Instance()->OnSettingsChanged(); }
    int GetGameType() override { return TBoardMahjong::Instance()->mLayType; }
    void OnTilesetChanged() override {
        TBoardMahjong::Instance()->ChangeTileset(GetCurrentTileset());
    }
};

// The main menu's animated backdrop: a room that is shown, updated and drawn
// in its back layer, never given the pointer and never saved.
class TMenuRoomBackdrop final : public TMenuBackdrop {
public:
    // Each override forwards to the backdrop's own room, which is destroyed with it.
    bool Load(const std::string& path) override { return mRoom.Load(path); }
    void Show() override { mRoom.Show(); }
    void Update(float dt) override { mRoom.Update(dt); }
    void DrawBackLayer() override { mRoom.Draw(); }
    bool CoversScreen() const override { return mRoom.CoversDesignArea(); }

private:
    TRoomBackdrop mRoom;
};

TManagerScreenSound gScreenSound;
TBoardForScreens gScreenBoard;

} // namespace

void InstallScreenLinks() {
    SetScreenSound(&gScreenSound);
    SetScreenBoard(&gScreenBoard);
    InstallUserNameWindowMaker();
    // The lambda builds a fresh backdrop on each call; RemoveScreenLinks withdraws it by passing
    // nullptr.
    SetMenuBackdropMaker(
        []() -> std::unique_ptr<TMenuBackdrop> { return std::make_unique<TMenuRoomBackdrop>(); });
    // The first maker builds the main menu and the second the map, each as a new window per call.
    RegisterBoardWindows([]() -> TMyWindow* { return new TMainMenu(); },
                         []() -> TMyWindow* { return new TMapWindow(); });
    RegisterBoardDialogs();
}

void RemoveScreenLinks() {
    UnregisterBoardWindows();
    // Install set this maker through InstallUserNameWindowMaker, but it is cleared directly on the
    // window manager here.
    TMyWindowManager::SetUserNameWindowMaker(nullptr);
    SetMenuBackdropMaker(nullptr);
    SetScreenBoard(nullptr);
    SetScreenSound(nullptr);
}
