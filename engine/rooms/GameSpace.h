#pragma once

#include "engine/graphics/DrawObject.h"
#include "engine/graphics/IncValue.h"
#include "engine/graphics/StaticImage.h"
#include "engine/scene/ObjectListener.h"
#include "engine/scene/ObjectRecords.h"
#include "engine/scene/SceneSound.h"
#include "engine/scene/SceneSpace.h"

#include <memory>
#include <string>
#include <vector>

class TBaseBuffer;
class TEffector;
class TGameSpaceListener;
class TObject;
class TTool;
class TiXmlElement;

// Space kind bits answered by TGameSpace::GetSpaceKind.
enum TSpaceKind : int {
    kSpacePlain = 0,
    kSpaceRoom = 1,
    kSpacePocket = 8,
};

// The reaction lists of a space's root element. Group n of a show-indexed
// list serves the n-th show; the plain lists serve completion (group 0).
struct TSpaceActionLists {
    TObjectPathGroups unlock, activate, deactivate, visible, hide, lock;
    TObjectPathGroups unlockShow, activateShow, deactivateShow, visibleShow, hideShow, lockShow;
    TStateGroups statesShow;
    TObjectPathGroups unlockHide, activateHide, deactivateHide, visibleHide, hideHide, lockHide;
    TNameGroups tasksHide, tasksShow, tasksR, tasksShowRemove;
    TFlagGroups flagsShow, flags, flagsHide;
    TStateGroups states, statesHide;
    std::vector<std::string> aobj, robj, cobj, aobjShow, robjShow, cobjShow;
    bool freeze = false;
    bool freezeHide = false;
};

// An "itemtofind" record; nothing reads it after loading.
struct TItemToFind {
    std::string id;
    StaticImage sprite;
};

// How deep objects may nest in a space (and pockets in a room): each level
// costs a recursion in the loader and in every walk of the tree. The shipped
// data nests objects 2 deep and no pocket in another.
constexpr int kMaxObjectNesting = 64;
constexpr int kMaxPocketNesting = 16;

// The common base of rooms and pockets: owns an ordered list of scene objects
// (the last is the topmost) and the effectors bound to them, draws them in
// three layers inside an optional clip, routes the pointer to them, shows and
// hides with show-indexed reaction lists and reports to an optional space
// listener. Its objects report back through its TObjectListener part.
class TGameSpace : public TGameSoundPlayer,
                   public DrawObject,
                   public TObjectListener,
                   public TSceneSpace {
public:
    TGameSpace();
    TGameSpace(const TGameSpace&) = delete;
    TGameSpace& operator=(const TGameSpace&) = delete;
    ~TGameSpace() override;

    // Sound player.
    void PlaySound(const std::string& soundId) override;
    virtual void PlayRunSounds();

    // Scene-space part: objects add the space's translation (0 unless moved).
    const std::string& GetSpaceName() const override { return mSpaceName; }
    TSceneSpace* GetEnclosingSpace() const override;
    float GetSpaceTranslateX() const override { return mTranslateX; }
    float GetSpaceTranslateY() const override { return mTranslateY; }
    TGameSoundPlayer* GetSoundPlayer() override { return this; }

    virtual int GetSpaceKind() { return kSpacePlain; }
    bool IsSpaceKind(int mask) { return (mask & GetSpaceKind()) > 0; }
    // Play time, closing and mark cleared, effector names forgotten; with
    // true also every effector and object deleted.
    virtual void Clear(bool deleteContent);
    virtual void UnloadResources();
    virtual void LoadResources(bool flag);
    virtual void LoadState(TBaseBuffer& buffer);
    virtual void LoadFromFile(const std::string& path) { (void)path; }
    virtual void LoadSettings(const TiXmlElement* element);
    virtual void LoadObjectsState(TBaseBuffer& buffer);
    // The element's "object" children, under the parent (null: at the top),
    // each with its own nested ones; levels below kMaxObjectNesting are
    // skipped with a log line.
    virtual void LoadObjects(const TiXmlElement* element, TObject* parent);
    virtual void LoadActionLists(const TiXmlElement* element);
    virtual void SaveObjectsState(TBaseBuffer& buffer);
    // The last step of a room's load.
    virtual void OnLoaded() {}
    virtual void Show();
    virtual void Hide();
    virtual void ApplyCompleteActions() {}
    virtual void OnFirstShow();
    std::string GetTransientName() const { return mTransientName; }
    std::string GetRules() const { return mRules; }
    std::string GetHelpFontName() const { return mHelpFontName; }
    void SetMarkFlag() { mMarkFlag = true; }
    virtual void CloseMiniGame();
    virtual void DrawBackLayer() { DrawLayer(0); }
    virtual void DrawMiddleLayer() { DrawLayer(1); }
    virtual void DrawFrontLayer() { DrawLayer(2); }
    virtual void DrawHint();
    void AddPlayTime(float seconds) { mPlayTime += seconds; }
    virtual void SaveState(TBaseBuffer& buffer);
    virtual bool OnMouseDown(TObjectMouseEvent* event);
    virtual bool OnMouseMove(TObjectMouseEvent* event);
    virtual bool OnMouseUp(TObjectMouseEvent* event);
    virtual bool OnMouseDrag(TObjectMouseEvent* event) {
        (void)event;
        return false;
    }
    virtual bool LoadGraphics(bool flag);
    virtual void UnloadGraphics();
    virtual void SignalObjects() {}
    virtual void OnResourcesLoaded(bool flag) { (void)flag; }
    virtual bool ShowHint();
    bool IsHintActive() const { return mHintActive; }
    // Passed on to the space listener by rooms.
    virtual void HookC(int value) override { (void)value; }
    virtual void LoadMusicSettings(const TiXmlElement* element);
    virtual void LoadSoundPlaylist();
    virtual void LoadSounds(const TiXmlElement* element);
    virtual void UnloadSoundPlaylist();
    bool CanBeOpened() const { return mCanBeOpened; }
    // True asks the owning room to close this space (no kind does here).
    virtual bool QueryFalseA() { return false; }
    virtual void MoveObjectsBy(int dx, int dy) { (void)dx, (void)dy; }
    virtual void ReadHeader(const std::string& path);
    void NotifyObjectsC(int value);
    void NotifyObjectsD(int value);
    void LockInput() { mInputLocked = true; }
    void UnlockInput() { mInputLocked = false; }
    virtual TObject* GetHoveredObject();
    virtual TObject* GetObjectAt(int x, int y);
    virtual TObject* GetObjectAtAny(int x, int y);
    virtual TObject* FindObjectNeedingTool(const std::string& toolName);
    // Null for an index outside the list.
    virtual TEffector* GetEffector(int index);
    virtual int GetEffectorsCount();
    virtual bool GetCursorAt(int x, int y, std::string& cursor);
    virtual void StopRunSounds();
    virtual void SetFramesDisplay(bool on) { (void)on; }
    virtual void HideXoHints() {}
    virtual TObject* FindObject(const std::string& id);
    bool ContainsPoint(int x, int y) const;
    virtual void LoadEffectors(const TiXmlElement* element);
    virtual void BindEffectors();
    virtual bool HasHintObjectsForMap() { return false; }

    // DrawObject part: advances the drawing offset, the own effector, the
    // objects (unless a room updates them itself) and the hint marks.
    bool Update(float dt) override;
    void Reset() override {}

    void DrawLayer(int layer);
    void ClearObjects(bool deleteObjects);
    void SetObjectsListener(TObjectListener* listener);
    void RaiseFlags(int index, const TFlagGroups& flags);
    void ApplyStates(int index, const TStateGroups& states);
    std::string MakeSaveKey() const;
    void LoadItemsToFind(const TiXmlElement* element);
    TObject* FindParentObject(TObject* child);
    std::string GetRootName() const;
    void CollectHintObjects(std::vector<TObject*>& list);
    bool FindToolTargets(const std::vector<TObject*>& candidates, std::vector<TObject*>& targets);
    bool FindPanelToolForCandidates(const std::vector<TObject*>& candidates, int& candidateIndex,
                                    int& panelPlace);
    // The key the space's sound playlist is stored under: its name, unless the
    // name is one of the program's own playlists (then none).
    std::string GetPlaylistKey() const;
    // The point a hit test looks at: the pointer, offset by the hot point of
    // a remembered tool.
    void HitPoint(int x, int y, int& outX, int& outY) const;
    const std::vector<std::unique_ptr<TObject>>& GetObjects() const { return mObjects; }
    void SetSpaceListenerPointer(TGameSpaceListener* listener) { mSpaceListener = listener; }
    TGameSpaceListener* GetSpaceListener() const { return mSpaceListener; }

    // TObjectListener part: forwards to the space listener.
    bool OnToolsTaken(const TToolGiftList& gifts, TObject* sender, float delay) override;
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

    int mSpaceX = 0;
    int mSpaceY = 0;
    int mSpaceW = 0;
    int mSpaceH = 0;
    int mShowCount = 0;
    // Between a show and the next hide.
    bool mShown = false;
    std::string mSpaceName;
    bool mInputLocked = false;
    std::string mTransientName;
    std::string mRules;
    std::string mFilePath;
    float mPlayTime = 0.0f;
    TGameSpace* mParentSpace = nullptr;
    bool mMarkFlag = false;
    bool mHintUsed = false;
    bool mClosing = false;
    bool mResetButtonAvailable = false;
    std::vector<std::string> mRunSounds;
    std::vector<std::string> mMusic;
    bool mStartMusicNow = true;
    int mMusicAfterShowCount = 0;
    bool mStopPrevMusic = true;
    std::string mFolder;
    StaticImage mBackSprite;
    std::vector<std::unique_ptr<TEffector>> mEffectors;
    // Points into the objects' effector-name strings; emptied whenever objects go.
    std::vector<std::string*> mEffectorNames;
    // Drives the space itself (a pocket's fly motion); the pocket owns it.
    TEffector* mOwnEffector = nullptr;
    TGameSpaceListener* mSpaceListener = nullptr;
    std::string mSaveKey;
    std::string mReservedText;
    bool mGraphicsLoaded = false;
    bool mReservedFlag = false;
    std::string mHelpFontName = "default16";
    TTool* mRememberedTool = nullptr;
    TObject* mPressedObject = nullptr;
    TSpaceActionLists mActions;
    std::vector<std::unique_ptr<TObject>> mObjects;
    std::vector<std::unique_ptr<TItemToFind>> mItemsToFind;
    TRect mClipRect;
    int mVirtualWidth = 0;
    int mVirtualHeight = 0;
    IncValue mPositionX;
    IncValue mPositionY;
    std::string mShowSound;
    std::string mHideSound;
    bool mUpdateObjects = true;
    bool mHintActive = false;
    std::unique_ptr<DrawObject> mObjectHint;
    // The object the object hint points at (only compared, never used).
    TObject* mObjectHintTarget = nullptr;
    std::unique_ptr<DrawObject> mSecondHint;
    std::unique_ptr<DrawObject> mHintOverlay;
    bool mCanBeOpened = true;
    std::vector<std::string> mConnectedRoomsForMap;
    bool mCanShowBackHint = true;
    bool mSetToolsToOpenPocketAuto = true;
    // Set on a pocket while its room shows it, and by a host on a room it shows.
    bool mOpen = false;
    // Navigation keys kept for the room's users.
    bool mLeft = false;
    bool mTop = false;
    bool mRight = false;
    std::string mLeftRoom;
    std::string mTopRoom;
    std::string mRightRoom;

protected:
    // Sends the groups of one index of six object lists to this space's own
    // listener operations, in the order unlock, lock, show, hide, activate,
    // deactivate.
    void ApplyObjectLists(int index, const TObjectPathGroups& unlock, const TObjectPathGroups& lock,
                          const TObjectPathGroups& visible, const TObjectPathGroups& hide,
                          const TObjectPathGroups& activate, const TObjectPathGroups& deactivate);
    void SendShowTimeNameLists();
    void DeleteHintEffects();
};

// Clips drawing to a rectangle in design units (placed like sprites) and
// switches clipping off again.
void SetSpaceClip(const TRect& rect);
void ClearSpaceClip();

class TGameEvent;
// The game event of a raised flag: its name, its number as the event id and
// its text as the first parameter, undelayed.
TGameEvent MakeFlagEvent(const TObjectFlag& flag);

// Records a (key, value) pair in the current player's profile, when the game
// installed one.
void AddProfilePair(const std::string& key, const std::string& value);
