/*
 * Shared fixtures for room tests, each of which changes global engine state and puts it back in
 * its destructor. RoomEnvironment empties the room panels, the tools manager, the game events and
 * the object, effector and executer registries, then registers the kinds again. EventRecorder
 * hooks a spy into game-event posting. RecordingSpaceListener turns every listener report into one
 * text line, using Paths and Join to flatten each group.
 */
#include "tests/rooms/RoomsTestSupport.h"

#include "engine/rooms/Executers.h"
#include "engine/rooms/ItemPanel.h"
#include "engine/rooms/ItemsList.h"
#include "engine/rooms/SpacesRegistry.h"
#include "engine/scene/EffectorsFactory.h"
#include "engine/scene/Executer.h"
#include "engine/scene/ObjectFactory.h"
#include "engine/scene/SceneSound.h"
#include "engine/scene/Tool.h"

#include <algorithm>

namespace roomtest {

namespace {

// Returns the panel hooks, tools, taken gifts, tool kinds and queued game events to empty, so that
// nothing left by one test leaks into the next.
void ResetRoomHooks() {
    SetItemPanel(nullptr);
    SetTipPanel(nullptr);
    SetPocketPanel(nullptr);
    TToolsManager::Global().ClearTools();
    TToolsManager::Global().ClearTakenGifts();
    TToolsManager::ClearToolKinds();
    ClearGameEvents();
}

} // namespace

// Each registry is cleared before its kinds are registered, so building a second environment after
// the first still leaves one registration per kind.
RoomEnvironment::RoomEnvironment() {
    ResetRoomHooks();
    TObjectFactory::Instance().Clear();
    RegisterSceneObjectKinds(TObjectFactory::Instance());
    TEffectorsFactory::Instance().Clear();
    RegisterSceneEffectorKinds(TEffectorsFactory::Instance());
    TExecutersRegistry::Instance().Clear();
    RegisterRoomExecuters(TExecutersRegistry::Instance());
}

// Clears the registries without registering them again, so code that runs after the test finds no
// kinds.
RoomEnvironment::~RoomEnvironment() {
    ResetRoomHooks();
    TObjectFactory::Instance().Clear();
    TEffectorsFactory::Instance().Clear();
    TExecutersRegistry::Instance().Clear();
}

// Writes the XML into the fixture assets and then loads the room from that file name, so the room
// reads it through the same file path the game uses.
std::unique_ptr<TRoom> RoomEnvironment::Load(const std::string& name, const std::string& xml) {
    assets.Write(name, xml);
    auto room = std::make_unique<TRoom>();
    room->LoadFromFile(name);
    return room;
}

// The spy captures this, which is why copying is deleted. Queued events are cleared first, so only
// events posted after construction are recorded. Each event must carry at least one parameter,
// because mParameters[0] is read.
EventRecorder::EventRecorder() {
    ClearGameEvents();
    SetGameEventPostSpy([this](const TGameEvent& event, bool force) {
        events.push_back(event.mName + " " + event.mParameters[0] + " " +
                         std::to_string(event.mDelay) + (force ? " forced" : ""));
        ids.push_back(event.mId);
    });
}

// Removes the spy before the vectors are destroyed, so a later post cannot write into a recorder
// that no longer exists.
EventRecorder::~EventRecorder() {
    SetGameEventPostSpy(nullptr);
    ClearGameEvents();
}

// A comma goes only between entries, and an empty group gives "". For example, ids a and b give
// "a,b", and with full set an entry is outerSpace.innerSpace.id, such as "r.p.a".
std::string Paths(const std::vector<TObjectPath>& group, bool full) {
    std::string out;
    for (const TObjectPath& path : group) {
        if (!out.empty()) {
            out += ",";
        }
        out += full ? path.outerSpace + "." + path.innerSpace + "." + path.id : path.id;
    }
    return out;
}

std::string Join(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& name : names) {
        // Same separator rule as Paths: {"x","y"} becomes "x,y".
        out += (out.empty() ? "" : ",") + name;
    }
    return out;
}

void RecordingSpaceListener::OnSpaceFirstShow(TGameSpace* space) {
    calls.push_back("first show " + space->mSpaceName);
}
void RecordingSpaceListener::OnSpaceShown(TGameSpace* space) {
    calls.push_back("shown " + space->mSpaceName);
}
void RecordingSpaceListener::OnSpaceHidden(TGameSpace* space) {
    calls.push_back("hidden " + space->mSpaceName);
}
void RecordingSpaceListener::OnActivateObjects(const std::vector<TObjectPath>& group) {
    calls.push_back("activate " + Paths(group));
}
void RecordingSpaceListener::OnDeactivateObjects(const std::vector<TObjectPath>& group) {
    calls.push_back("deactivate " + Paths(group));
}
void RecordingSpaceListener::OnShowObjects(const std::vector<TObjectPath>& group) {
    calls.push_back("show " + Paths(group));
}
void RecordingSpaceListener::OnHideObjects(const std::vector<TObjectPath>& group) {
    calls.push_back("hide " + Paths(group));
}
void RecordingSpaceListener::OnLockObjects(const std::vector<TObjectPath>& group) {
    calls.push_back("lock " + Paths(group));
}
void RecordingSpaceListener::OnUnlockObjects(const std::vector<TObjectPath>& group) {
    calls.push_back("unlock " + Paths(group));
}
void RecordingSpaceListener::OnAddTasks(const std::vector<std::string>& group) {
    calls.push_back("tasks " + Join(group));
}
void RecordingSpaceListener::OnRemoveTasks(const std::vector<std::string>& group) {
    calls.push_back("remove tasks " + Join(group));
}
void RecordingSpaceListener::OnAObjList(const std::vector<std::string>& names) {
    calls.push_back("aobj " + Join(names));
}
void RecordingSpaceListener::OnRObjList(const std::vector<std::string>& names) {
    calls.push_back("robj " + Join(names));
}
void RecordingSpaceListener::OnCObjList(const std::vector<std::string>& names) {
    calls.push_back("cobj " + Join(names));
}
void RecordingSpaceListener::OnToolsTaken(const TToolGiftList& gifts, TObject* sender,
                                          float delay) {
    (void)sender;
    (void)delay;
    // Only the number of gifts is logged; the sender and the delay are not.
    calls.push_back("tools taken " + std::to_string(gifts.size()));
}
void RecordingSpaceListener::OnGoToRoom(const std::string& room, TGameSpace* sender, bool flag) {
    (void)sender;
    (void)flag;
    // Only the room name is logged; the sender and the flag are not.
    calls.push_back("go to " + room);
}

} // namespace roomtest
