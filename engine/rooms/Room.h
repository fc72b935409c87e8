#pragma once

#include "engine/rooms/BaseRoom.h"

#include <memory>
#include <string>
#include <vector>

class TFaderShadow;
class TPocket;
class TToolsManager;

// A room built from a room description file: objects, effectors, sounds,
// pockets (close-up sub-rooms), items lists, tools and reaction lists. It
// shows, updates and draws its layers, routes the pointer to an open pocket
// or its objects, follows its objects' links and keeps its state.
//
// As a backdrop (the main menu): LoadFromFile(name), LoadGraphics(false),
// Show(); every frame Update(dt) and DrawBackLayer(); pointer events through
// OnMouseDown/Move/Up with design coordinates; Hide() before it goes.
class TRoom : public TBaseRoom {
public:
    TRoom();
    ~TRoom() override;

    // TGameSpace operations.
    void Clear(bool deleteContent) override;
    void LoadState(TBaseBuffer& buffer) override;
    void LoadFromFile(const std::string& path) override;
    void LoadSettings(const TiXmlElement* element) override;
    void LoadObjects(const TiXmlElement* element, TObject* parent) override;
    void Show() override;
    void Hide() override;
    void ApplyCompleteActions() override;
    void OnFirstShow() override;
    void DrawBackLayer() override;
    // The show's fly motion is moving and scaling the whole room now.
    bool IsShowMoving() const;
    void DrawMiddleLayer() override;
    void DrawHint() override;
    void SaveState(TBaseBuffer& buffer) override;
    bool OnMouseDown(TObjectMouseEvent* event) override;
    bool OnMouseMove(TObjectMouseEvent* event) override;
    bool OnMouseUp(TObjectMouseEvent* event) override;
    bool OnMouseDrag(TObjectMouseEvent* event) override;
    bool LoadGraphics(bool flag) override;
    void UnloadGraphics() override;
    void SignalObjects() override;
    bool ShowHint() override;
    void MoveObjectsBy(int dx, int dy) override;
    TObject* GetHoveredObject() override;
    TObject* GetObjectAt(int x, int y) override;
    TObject* GetObjectAtAny(int x, int y) override;
    bool GetCursorAt(int x, int y, std::string& cursor) override;
    void SetFramesDisplay(bool on) override;
    void HideXoHints() override;
    TObject* FindObject(const std::string& id) override;
    void BindEffectors() override;
    bool HasHintObjectsForMap() override;
    bool Update(float dt) override;

    // Scene-space part.
    bool IsRoomSpace() const override { return true; }
    TSceneSpace* FindPocketSpace(const std::string& name) override;
    bool HasHintObjects() override;

    // The room's own operations.
    virtual void UnloadPocketsGraphics();
    // Called with the root (or pocket) element after it was read.
    virtual void OnXmlLoaded(const TiXmlElement* element) { (void)element; }
    virtual void SetSpaceListener(TGameSpaceListener* listener);
    // A pocket of this name at the first or second level, or null.
    virtual TPocket* FindPocket(const std::string& name);
    virtual bool CloseOpenPocket(bool flag);
    virtual void ShowBackHint();
    virtual TPocket* CreatePocket(const std::string& name, const std::string& type);
    virtual void CheckToolsToOpenPocket();
    virtual void CheckToolsToOpenMiniGame();

    void LoadPockets(const TiXmlElement* element);
    void PairAnimFiles(const std::vector<TiXmlElement*>& roots);
    void LimitListObjectClicks();
    void ResolveObjectPaths();
    void CollectNeededTools(std::vector<std::string>& tools);
    bool IsComplete();
    bool IsToolGiven(const std::string& toolName);
    void ShowPocket(TPocket* pocket, float x, float y);
    // True when only an inner pocket closed (allLevels false).
    bool ClosePocket(bool allLevels);
    void ActivateShadow();
    // The space with no parent above this one (itself when outermost).
    TGameSpace* OutermostSpace();

    // Object listener overrides.
    bool OnToolsTaken(const TToolGiftList& gifts, TObject* sender, float delay) override;
    bool OnToolApplied(TObject* object, TTool* tool, bool flag) override;
    bool OnObjectClicked(TObject* object) override;
    void OnUnlockObjects(const std::vector<TObjectPath>& group) override;
    void OnLockObjects(const std::vector<TObjectPath>& group) override;
    void HookB(int value) override { (void)value; }
    void OnItemsListEvent(const TObjectToolGift& gift) override;
    void OnShowPocketEffectorListenerDone(TShowPocketEffector* effector) override;

    std::vector<std::unique_ptr<TPocket>> mPockets;
    TPocket* mOpenPocket = nullptr;
    std::unique_ptr<TFaderShadow> mShadow;
    std::vector<std::string> mToolsToClosePocket;
    bool mCloseAfterAllToolsTaken = false;
    bool mCloseAfterAllToolsTakenUpdate = false;
    bool mMapFlag = false;
    bool mFirstShowPending = true;
    bool mHintBusy = false;
    // Guards the map query against rooms that list each other.
    bool mMapQueryBusy = false;
    int mBackHintX = 0;
    int mBackHintY = 0;
    std::unique_ptr<TToolsManager> mRoomTools;
    std::vector<std::string> mObjectsNeededLockedToClose;
    std::vector<TObject*> mResolvedObjectsNeededLocked;
    // The pocket's fly motion; only pockets make one.
    std::unique_ptr<TEffector> mShowEffector;

protected:
    // Follows the first non-empty link of a click (or of a tool use, when
    // afterTool is set: the pocket then opens at 0, 0).
    void FollowLinks(TObject* object, bool afterTool);
    void CollectCandidates(std::vector<TObject*>& list);
};

// Makes the program's rooms. There is one kind of room, so it takes no name
// and needs no table of kinds.
class TRoomFactory final {
public:
    // A new empty room.
    static std::unique_ptr<TRoom> Create();
};

// The backdrop helper: a room loaded from a description file, its graphics
// loaded, ready to show. Null only when the room could not be made.
std::unique_ptr<TRoom> LoadRoom(const std::string& fileName);
