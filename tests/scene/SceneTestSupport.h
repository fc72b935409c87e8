#pragma once

#include "engine/scene/Executer.h"
#include "engine/scene/Object.h"
#include "engine/scene/ObjectListener.h"
#include "engine/scene/SceneSound.h"
#include "engine/scene/SceneSpace.h"
#include "engine/scene/Tool.h"
#include "tests/scene/FakeSceneHost.h"

#include <memory>
#include <string>
#include <vector>

namespace scenetest {

// Records every listener call as one line, e.g. "clicked lever" or
// "hide 0:a,b" (the object ids of a group).
class RecordingListener : public TObjectListener {
public:
    std::vector<std::string> calls;
    // Called inside OnObjectClicked; lets a test change the tree from a callback.
    std::function<void(TObject*)> onClicked;

    bool OnToolsTaken(const TToolGiftList& gifts, TObject* sender, float delay) override;
    bool OnToolApplied(TObject* object, TTool* tool, bool flag) override;
    bool OnObjectClicked(TObject* object) override;
    bool OnRaiseFlag(const TObjectFlag& flag, TObject* sender) override;
    bool OnFlagsRaised() override;
    void OnUnlockObjects(const std::vector<TObjectPath>& group) override;
    void OnLockObjects(const std::vector<TObjectPath>& group) override;
    void OnActivateObjects(const std::vector<TObjectPath>& group) override;
    void OnDeactivateObjects(const std::vector<TObjectPath>& group) override;
    void OnShowObjects(const std::vector<TObjectPath>& group) override;
    void OnHideObjects(const std::vector<TObjectPath>& group) override;
    void OnEffList(const std::vector<TObjectPath>& group, TObject* sender) override;
    void OnEffsList(const std::vector<TObjectPath>& group, TObject* sender) override;
    void OnAddTasks(const std::vector<std::string>& group, TObject* sender) override;
    void OnRemoveTasks(const std::vector<std::string>& group, TObject* sender) override;
    void OnAObjList(const std::vector<std::string>& names, TObject* sender) override;
    void OnRObjList(const std::vector<std::string>& names, TObject* sender) override;
    void OnCObjList(const std::vector<std::string>& names, TObject* sender) override;
    void OnObjectMouseEnter(TObject* object, const TObjectMouseEvent& event) override;
    void OnObjectMouseLeave(TObject* object, const TObjectMouseEvent& event) override;
    void OnObjectMouseOver(TObject* object, const TObjectMouseEvent& event) override;
    void OnObjectClickedAt(TObject* object, const TObjectMouseEvent& event) override;
    void OnObjectMouseUp(TObject* object, const TObjectMouseEvent& event) override;

    void Clear() { calls.clear(); }
};

// A space with a name, an enclosing space, a translation and a sound player
// whose sounds reach the scene's host.
class FakeSpace : public TSceneSpace {
public:
    explicit FakeSpace(std::string name, TSceneSpace* enclosing = nullptr)
        : mNameText(std::move(name)), mEnclosing(enclosing) {}

    const std::string& GetSpaceName() const override { return mNameText; }
    TSceneSpace* GetEnclosingSpace() const override { return mEnclosing; }
    float GetSpaceTranslateX() const override { return translateX; }
    float GetSpaceTranslateY() const override { return translateY; }
    TGameSoundPlayer* GetSoundPlayer() override { return &mPlayer; }
    bool IsRoomSpace() const override { return isRoom; }
    TSceneSpace* FindPocketSpace(const std::string& name) override;
    bool HasHintObjects() override { return hasHintObjects; }

    float translateX = 0.0f;
    float translateY = 0.0f;
    bool isRoom = false;
    bool hasHintObjects = false;
    std::vector<std::pair<std::string, TSceneSpace*>> pockets;

private:
    std::string mNameText;
    TSceneSpace* mEnclosing = nullptr;
    TGameSoundPlayer mPlayer;
};

class FakeTool : public TTool {
public:
    explicit FakeTool(std::string id, bool complete = true, int kind = 0)
        : mIdText(std::move(id)), mComplete(complete), mKind(kind) {
        mId = mIdText;
    }

    int GetToolKind() override { return mKind; }
    bool IsComplete() override { return mComplete; }
    std::string GetCurrentId() override { return mIdText; }
    void Apply(int x, int y, int useCounter) override;
    float StartEffect(float power) override;

    std::vector<std::string> calls;

private:
    std::string mIdText;
    bool mComplete = true;
    int mKind = 0;
};

// Records "play id" / "stop id" for every scene sound while it lives; host is
// the scene's host that records them.
class SoundRecorder {
public:
    std::vector<std::string> sounds;
    korvtest::FakeSceneHost host{&sounds};
};

// An executer that says which name it was registered under and records its calls.
class NamedExecuter : public THintExecuter {
public:
    explicit NamedExecuter(std::string name) : executerName(std::move(name)) {}

    void OnClicked(TObject* object, const TObjectMouseEvent& event) override;
    void OnMouseMove(TObject* object, const TObjectMouseEvent& event) override;
    void OnMouseUp(TObject* object, const TObjectMouseEvent& event) override;
    void Update(TObject* object, float dt) override;
    std::string GetHintText(TObject* object, const TObjectMouseEvent& event) override;

    std::string executerName;
    std::vector<std::string> calls;
    // Run inside Update; lets a test change the tree from a callback.
    std::function<void(TObject*)> onUpdate;
};

// Registers stub executers named "hint", "tool" and "toolaftertool" while it
// lives (the registry is emptied afterwards).
class StubExecuters {
public:
    StubExecuters();
    ~StubExecuters();
    StubExecuters(const StubExecuters&) = delete;
    StubExecuters& operator=(const StubExecuters&) = delete;

    NamedExecuter* Get(const std::string& name) const;
};

// The name an object's executer was registered under, or "" without one.
std::string ExecuterName(const TExecuter* executer);

// Parses one element from inline XML and loads it into the object.
void LoadObject(TObject& object, const std::string& xml, const std::string& folder = "");
std::unique_ptr<TObject> MakeObject(const std::string& xml, const std::string& folder = "");

// A plain box object (bounds-only hit test) at (x, y) of size w x h.
std::unique_ptr<TObject> MakeBox(const std::string& id, float x, float y, float w, float h);

// "a,b" ids of a path group.
std::string Ids(const std::vector<TObjectPath>& group);

TObjectMouseEvent EventAt(int x, int y, TTool* tool = nullptr);

} // namespace scenetest
