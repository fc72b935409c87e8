/*
 * Gives the engine's toolkit, scene, rooms, game and board layers their program-side hosts. Each
 * host class passes its calls on to the sound manager, the current player's profile, the
 * TBoardMahjong singleton or windows made here. InstallHosts hands the file-scope instances to
 * each layer's Install, and RemoveHosts installs null in the reverse order. The rooms' host alone
 * keeps state: its spaces registry, which lives as long as the static object and is emptied only
 * by ClearSpacesRegistry. The sound lookups written here use Get and skip their work, or answer
 * false, when it yields no manager; AddStageSoundList goes through Instance instead.
 */
#include "app/Hosts.h"

#include "engine/core/AppInfo.h"
#include "engine/gui/GuiHost.h"
#include "engine/media/PlayList.h"
#include "engine/media/SoundManager.h"
#include "engine/rooms/RoomBackdrop.h"
#include "engine/rooms/RoomsHost.h"
#include "engine/rooms/SpacesRegistry.h"
#include "engine/scene/HintEffects.h"
#include "engine/scene/SceneHost.h"
#include "game/mosaic/BoardMahjong.h"
#include "game/mosaic/Tileset.h"
#include "game/screens/BaseUserInfo.h"
#include "game/screens/BoardScreens.h"
#include "game/screens/GameHost.h"
#include "game/screens/RoomWindow.h"
#include "game/screens/UserNameWindow.h"

namespace {

// The manager's sound playlist of that name; null without a manager or a list.
SharedPtr<TSoundPlayList> FindSoundList(const std::string& name) {
    // Get may yield null, as the test shows; the empty SharedPtr then lets each caller's if-test
    // skip the list.
    TSoundManager* manager = TSoundManager::Get();
    return manager ? manager->FindSoundPlayList(name) : SharedPtr<TSoundPlayList>();
}

void AddSoundList(const std::string& name, const TiXmlElement* element) {
    if (TSoundManager* manager = TSoundManager::Get()) {
        // The trailing false and 0 are passed as they are, the same as AddStageSoundList passes;
        // without a manager the list is dropped, not kept for later.
        manager->AddSoundPlayList(name, element, "sound", false, 0);
    }
}

// Sounds go to the global PlaySound, and the player-name window is a new TUserNameWindow handed to
// the caller.
class TAppGuiHost final : public TGuiHost {
public:
    void PlaySound(const std::string& soundId) override { ::PlaySound(soundId); }
    TMyWindow* MakeUserNameWindow(TFlyWindowListener* listener) override {
        return new TUserNameWindow(listener);
    }
    // The tutorial tips seen and the rooms' one-off events live in the
    // current player's profile.
    bool HasProfilePair(const std::string& key, const std::string& value) override {
        // Without a current user no pair counts as present, and AddProfilePair drops the pair, so
        // nothing is remembered as seen.
        TBaseUserInfo* user = GetCurrentUserInfo();
        return user && user->HasPair(key, value);
    }
    void AddProfilePair(const std::string& key, const std::string& value) override {
        if (TBaseUserInfo* user = GetCurrentUserInfo()) {
            user->AddPair(key, value);
        }
    }
};

// Sounds go to the global PlaySound; a hint effect is whatever MakeHintSparkle builds for the box,
// handed over as a unique_ptr.
class TAppSceneHost final : public TSceneHost {
public:
    void PlaySound(const std::string& soundId) override { ::PlaySound(soundId); }
    // With no manager this does nothing, so a scene that stops a sound after the manager is gone
    // never reaches a null pointer.
    void StopSound(const std::string& soundId) override {
        if (TSoundManager* manager = TSoundManager::Get()) {
            manager->StopSound(soundId);
        }
    }
    std::unique_ptr<DrawObject> MakeHintEffect(const TRect& box) override {
        return MakeHintSparkle(box);
    }
};

// Rooms' music and their own sound playlists. A room can outlive the manager
// at shutdown.
class TAppRoomsHost final : public TRoomsHost {
public:
    void PlayMusic(const std::string& musicId) override { ::PlayMusic(musicId); }
    void StopMusic() override { ::StopMusic(); }
    void AddSoundPlayList(const std::string& name, const TiXmlElement* element) override {
        AddSoundList(name, element);
    }
    // Streams are loaded and unloaded by list name; a name with no list, or no manager at all, is
    // ignored, so a room may unload after its list was removed.
    void LoadStreams(const std::string& name) override {
        if (SharedPtr<TSoundPlayList> list = FindSoundList(name)) {
            list->LoadStreams();
        }
    }
    void UnloadStreams(const std::string& name) override {
        if (SharedPtr<TSoundPlayList> list = FindSoundList(name)) {
            list->UnloadStreams();
        }
    }
    // The spaces that rooms find by name; it holds no space until a space's
    // owner registers one.
    TSpacesRegistry* GetSpacesRegistry() override { return &mSpaces; }
    // Called through ClearSpacesRegistry; the registry object itself stays at the same address, so
    // the pointer GetSpacesRegistry returned is still valid after clearing.
    void ClearSpaces() { mSpaces.Clear(); }

    // A room's hint marks the object it points to with one glint.
    std::unique_ptr<DrawObject> MakeHintEffect(int x, int y, TObject* target) override {
        (void)target;
        // The target goes unused: the glint is placed only at x and y, and the other values are
        // passed to EffectBlink as given.
        return std::make_unique<EffectBlink>(x, y, 2.0f, "textures/effect/single_particle", 0.0f);
    }

private:
    TSpacesRegistry mSpaces;
};

// The main menu's animated backdrop: a room that is shown, updated and drawn
// in its back layer, never given the pointer and never saved.
class TMenuRoomBackdrop final : public TMenuBackdrop {
public:
    bool Load(const std::string& path) override { return mRoom.Load(path); }
    void Show() override { mRoom.Show(); }
    void Update(float dt) override { mRoom.Update(dt); }
    void DrawBackLayer() override { mRoom.Draw(); }
    bool CoversScreen() const override { return mRoom.CoversDesignArea(); }

private:
    // Owned by the backdrop and destroyed with it; each override above forwards to it one to one.
    TRoomBackdrop mRoom;
};

// Carries the screens' sound, music and volume calls, the stages' sound lists, the board as the
// screens use it, the menu backdrop maker and URL opening.
class TAppGameHost final : public TGameHost {
public:
    void PlaySound(const std::string& soundId) override { ::PlaySound(soundId); }
    bool IsSoundPlaying(const std::string& soundId) override {
        // Without a manager no sound or music counts as playing.
        const TSoundManager* manager = TSoundManager::Get();
        return manager && manager->IsSoundPlaying(soundId);
    }
    bool IsMusicPlaying(const std::string& musicId) override {
        TSoundManager* manager = TSoundManager::Get();
        return manager && manager->IsMusicPlaying(musicId);
    }
    bool IsAnyMusicPlaying() override {
        TSoundManager* manager = TSoundManager::Get();
        return manager && manager->IsAnyMusicPlaying();
    }
    void PlayMusic(const std::string& musicId) override { ::PlayMusic(musicId); }
    void StopMusic() override { ::StopMusic(); }
    void SetMusicVolume(float volume) override { ::SetMusicVolume(volume); }
    void SetSoundVolume(int kind, float volume) override { ::SetSoundVolume(kind, volume); }

    // The stages add their lists while "stages.xml" is read, before the
    // sound lists are loaded: the first one makes the manager.
    void AddStageSoundList(const std::string& name, TiXmlElement* stageElement) override {
        TSoundManager::Instance()->AddSoundPlayList(name, stageElement, "sound", false, 0);
    }
    // The list is stopped before its streams are unloaded, so no stream is unloaded while it
    // plays; RemoveSoundPlayList is called even when no list was found.
    void ReleaseStageSoundList(const std::string& name) override {
        if (TSoundManager* manager = TSoundManager::Get()) {
            if (SharedPtr<TSoundPlayList> list = manager->FindSoundPlayList(name)) {
                list->Stop();
                list->UnloadStreams();
            }
            manager->RemoveSoundPlayList(name);
        }
    }

    // Each call makes a new room window, handed to the caller.
    TMyWindow* MakeBoardHostWindow() override { return new TRoomWindow(); }
    // These board calls fetch TBoardMahjong::Instance each time; a tileset change passes the
    // choice GetCurrentTileset gives.
    void ResetBoardBackdrop() override { TBoardMahjong::Instance()->mEffects.mBackground.Reset(); }
    void OnBoardSettingsChanged() override { TBoardMahjong::Instance()->OnSettingsChanged(); }
    int GetBoardGameType() override { return TBoardMahjong::Instance()->mLayType; }
    void OnBoardTilesetChanged() override {
        TBoardMahjong::Instance()->ChangeTileset(GetCurrentTileset());
    }

    // Each call makes a fresh backdrop with its own room, owned by the caller through the
    // unique_ptr.
    std::unique_ptr<TMenuBackdrop> MakeMenuBackdrop() override {
        return std::make_unique<TMenuRoomBackdrop>();
    }
    bool OpenUrl(const std::string& url) override { return ::OpenUrl(url); }
};

// File-scope instances outlive every installed pointer to them, since RemoveHosts only detaches
// them and never deletes them.
TAppGuiHost gGuiHost;
TAppSceneHost gSceneHost;
TAppRoomsHost gRoomsHost;
TAppGameHost gGameHost;
TScreensBoardHost gBoardHost;

} // namespace

void InstallHosts() {
    TGuiHost::Install(&gGuiHost);
    TSceneHost::Install(&gSceneHost);
    TRoomsHost::Install(&gRoomsHost);
    TGameHost::Install(&gGameHost);
    TBoardHost::Install(&gBoardHost);
}

void ClearSpacesRegistry() {
    gRoomsHost.ClearSpaces();
}

void RemoveHosts() {
    // Null detaches each layer, starting with the board host that InstallHosts set last.
    TBoardHost::Install(nullptr);
    TGameHost::Install(nullptr);
    TRoomsHost::Install(nullptr);
    TSceneHost::Install(nullptr);
    TGuiHost::Install(nullptr);
}
