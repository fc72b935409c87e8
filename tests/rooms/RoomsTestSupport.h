#pragma once

#include "engine/core/GameEvent.h"
#include "engine/gui/ProfilePairs.h"
#include "engine/rooms/GameSpaceListener.h"
#include "engine/rooms/Room.h"
#include "engine/rooms/RoomSound.h"
#include "tests/graphics/GraphicsTestSupport.h"

#include <memory>
#include <string>
#include <vector>

namespace roomtest {

// The object, effector and executer kinds registered, the game-event channel,
// the tools manager and the room hooks empty, and a temporary assets root,
// for the lifetime of a test.
class RoomEnvironment {
public:
    RoomEnvironment();
    ~RoomEnvironment();
    RoomEnvironment(const RoomEnvironment&) = delete;
    RoomEnvironment& operator=(const RoomEnvironment&) = delete;

    // Writes "<name>" under the assets root and loads a room from it.
    std::unique_ptr<TRoom> Load(const std::string& name, const std::string& xml);

    korvtest::FixtureAssets assets;
};

// Every posted game event as "name param delay" (plus " forced").
class EventRecorder {
public:
    EventRecorder();
    ~EventRecorder();
    EventRecorder(const EventRecorder&) = delete;
    EventRecorder& operator=(const EventRecorder&) = delete;

    std::vector<std::string> events;
    std::vector<int> ids;
};

// The profile pairs added, as "key=value".
class PairRecorder final : public TProfilePairStore {
public:
    PairRecorder();
    ~PairRecorder() override;

    bool HasPair(const std::string& key, const std::string& value) override;
    void AddPair(const std::string& key, const std::string& value) override;

    std::vector<std::string> pairs;
};

// Music and playlist calls, and every scene sound played or stopped.
class SoundSpy final : public TRoomSoundHooks {
public:
    SoundSpy();
    ~SoundSpy() override;

    void PlayMusic(const std::string& musicId) override;
    void StopMusic() override;
    void AddSoundPlayList(const std::string& name, const TiXmlElement* element) override;
    void LoadStreams(const std::string& name) override;
    void UnloadStreams(const std::string& name) override;

    std::vector<std::string> calls;
};

// Records each report with its meaning, e.g. "show a,b" or "tasks x".
class RecordingSpaceListener final : public TGameSpaceListener {
public:
    void OnSpaceFirstShow(TGameSpace* space) override;
    void OnSpaceShown(TGameSpace* space) override;
    void OnSpaceHidden(TGameSpace* space) override;
    void OnActivateObjects(const std::vector<TObjectPath>& group) override;
    void OnDeactivateObjects(const std::vector<TObjectPath>& group) override;
    void OnShowObjects(const std::vector<TObjectPath>& group) override;
    void OnHideObjects(const std::vector<TObjectPath>& group) override;
    void OnLockObjects(const std::vector<TObjectPath>& group) override;
    void OnUnlockObjects(const std::vector<TObjectPath>& group) override;
    void OnAddTasks(const std::vector<std::string>& group) override;
    void OnRemoveTasks(const std::vector<std::string>& group) override;
    void OnAObjList(const std::vector<std::string>& names) override;
    void OnRObjList(const std::vector<std::string>& names) override;
    void OnCObjList(const std::vector<std::string>& names) override;
    void OnToolsTaken(const TToolGiftList& gifts, TObject* sender, float delay) override;
    void OnGoToRoom(const std::string& room, TGameSpace* sender, bool flag) override;

    std::vector<std::string> calls;
};

// "a,b" of the ids of a group; "r.p.a" entries when full is set.
std::string Paths(const std::vector<TObjectPath>& group, bool full = false);
std::string Join(const std::vector<std::string>& names);

} // namespace roomtest
