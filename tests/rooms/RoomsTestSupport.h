#pragma once

#include "engine/core/GameEvent.h"
#include "engine/rooms/GameSpaceListener.h"
#include "engine/rooms/Room.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/gui/FakeGuiHost.h"
#include "tests/rooms/FakeRoomsHost.h"
#include "tests/scene/FakeSceneHost.h"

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

// The profile pairs added, as "key=value", through the toolkit's host.
class PairRecorder final {
public:
    void AddPair(const std::string& key, const std::string& value) {
        host.AddProfilePair(key, value);
    }

    korvtest::FakeGuiHost host;
    std::vector<std::string>& pairs = host.mPairs;
};

// Music and playlist calls, and every scene sound played or stopped, in one
// log; rooms is the rooms' host, where a test sets its makers.
class SoundSpy final {
public:
    std::vector<std::string> calls;
    korvtest::FakeRoomsHost rooms{&calls};

private:
    korvtest::FakeSceneHost mScene{&calls};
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
