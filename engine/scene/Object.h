#pragma once

#include "engine/graphics/DrawObject.h"
#include "engine/graphics/StaticImage.h"
#include "engine/scene/ObjectRecords.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

class TBaseBuffer;
class TEffector;
class TExecuter;
class TObjectListener;
class TSceneSpace;
class TTool;
class TiXmlElement;

// The scene element: a drawable described by one XML element that can be
// clicked and used with tools, gives tools, reports reactions to its space
// through its listener, owns child objects and saves its state. Every object
// kind, room object and mosaic layout derives from it.
//
// Children are owned. While a traversal of the children runs (update, draw,
// input), a child removed from the list leaves an empty slot that is closed
// when the traversal ends, so a child may remove itself (or a sibling) from
// inside any callback without upsetting the running loop. Code that walks
// mChildren itself from inside such a callback must skip empty slots.
class TObject : public DrawObject {
public:
    TObject();
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    ~TObject() override;

    // The list parsers the space loader and some kinds share. Object lists are
    // emptied first (long text wins over short); the others keep their content
    // when the text is empty.
    static void ParseObjectLists(TObjectPathGroups& list, const std::string& shortText,
                                 const std::string& longText);
    static void ParseNameLists(TNameGroups& list, const std::string& text);
    static void ParseFlagLists(TFlagGroups& list, const std::string& text);
    static void ParseStateLists(TStateGroups& list, const std::string& text);

    // DrawObject operations.
    void Draw(float parentAlpha) override;
    bool Update(float dt) override;
    // moveChildren moves every child by the same offset from its own position.
    void SetPosition(float x, float y, bool moveChildren) override;
    void SetVisible(bool visible) override;
    // The drawn box's left / top, by draw type, texture centre and owner offset.
    float GetX() override;
    float GetY() override;
    int GetWidth() override;
    int GetHeight() override;
    // Back to the start state; empty here, kinds that have one override it.
    void Reset() override {}

    // Kind and input (pointer events arrive from the owner, topmost first).
    virtual int GetType() { return kObjectPlain; }
    virtual bool OnMouseDown(TObjectMouseEvent* event);
    // All siblings share one handled flag so that only the topmost hit keeps the hover.
    virtual bool OnMouseMove(TObjectMouseEvent* event, bool* handled);
    virtual bool OnMouseUp(TObjectMouseEvent* event);
    virtual bool OnMouseDrag(TObjectMouseEvent* event);

    virtual void LoadGraphics();
    virtual void ReleaseGraphics();
    // Called by the room on each of its objects.
    virtual void OnSpaceSignal() {}
    virtual void NotifyChildrenA(int value);
    virtual void LoadState(TBaseBuffer& buffer);
    // Reads the common vocabulary; starts with Clear, so loaded children go.
    virtual void LoadFromXml(const TiXmlElement* element, const std::string& folder);
    // Called by the space after the nested objects were loaded as children.
    virtual void InitChildren() {}
    virtual void NotifyChildrenB(int value);
    virtual void SaveState(TBaseBuffer& buffer);
    // The space's first show; shifts by the texture centre once.
    virtual void OnLoaded();
    virtual void OnShow();
    virtual void OnHide();
    virtual void ActivateAt(int number, int x, int y);
    virtual void Activate();
    virtual void DeactivateAt(int number, int x, int y);
    virtual void Deactivate();
    virtual bool IsActive() { return mActive; }
    // A counted click (number from 1); kinds start their own behaviour here.
    virtual void OnClickAction(int number, int x, int y);
    virtual void Unlock();
    virtual void Lock();
    virtual bool IsLocked() { return mLocked; }
    virtual void OnMouseEnter(int x, int y);
    virtual void OnMouseLeave(int x, int y);
    virtual void NotifyChildrenC(int value);
    virtual void NotifyChildrenD(int value);
    virtual void ApplyToolReactions(int x, int y);
    virtual void ApplyClickReactions(int x, int y);
    virtual void ApplyEventReactions(int number);
    virtual void ResetClicks();
    virtual bool ContainsPoint(int x, int y);
    virtual TObject* FindObjectAt(int x, int y, bool respectLocked);
    virtual bool HitTest(int x, int y, bool respectLocked);
    virtual bool WasHit(int x, int y, bool respectLocked);
    virtual void DrawSelf(float parentAlpha);
    virtual void DrawHighlight(float parentAlpha) { (void)parentAlpha; }
    virtual void DrawDebugFrame();
    virtual bool AcceptsTools();
    virtual bool CanUseTool(TTool* tool);
    virtual TObject* FindObjectForTool(TTool* tool);
    virtual bool IsToolToOpenPocket(TTool* tool);
    virtual bool IsToolToOpenMinigame(TTool* tool);
    virtual TObject* FindObjectNeedingTool(const std::string& toolName);
    virtual void CollectHintObjects(std::vector<TObject*>& list);
    virtual void MoveBy(int dx, int dy);
    // Deletes the hint effect, the sprite and every child (inside a walk of
    // the children, once that walk is over).
    virtual void Clear();
    virtual int GetBlinkX();
    virtual int GetBlinkY();
    virtual bool IsToolTaken(std::string toolName);
    virtual bool AreAllToolsTaken();
    virtual bool TakeTool(int number, TToolGiftList& gifts);
    virtual bool CanShowXoHint();
    virtual bool IsGlintEnabled();
    virtual void ShowXoHint();
    virtual bool IsMovable();
    virtual std::string GetWrongToolHint(TTool* tool);
    // Appends and owns a child. Refused (false, ownership not taken) for null,
    // for this object, for an ancestor and for an object already in the subtree.
    virtual bool AddChild(std::unique_ptr<TObject> child);
    // Takes a child or deeper descendant out of the tree without deleting it:
    // the caller receives it (null when not found).
    virtual std::unique_ptr<TObject> RemoveChild(TObject* object);
    virtual void SetAlpha(float alpha);
    virtual void SetCentreAnchor();
    virtual void SetTextureCentre(int x, int y);
    virtual void StartEffector();
    virtual void StopEffector();
    // Called by the bound effector when one of its channels ends.
    virtual void OnEffectorSignal(int channel) { (void)channel; }
    virtual TRectF GetDrawRect();
    virtual bool IsPlain();
    virtual bool IsSolved() { return mSolved; }
    virtual void OnToolUsed(TObjectMouseEvent* event);
    virtual void OnClicked(TObjectMouseEvent* event);
    virtual std::string GetHintText(TObjectMouseEvent* event);
    virtual void HideXoHint();
    // The deepest object found by the last HitTest (this object when none).
    virtual TObject* GetHitObject();

    // Placement.
    float GetOwnerOffsetX() const;
    float GetOwnerOffsetY() const;
    int GetIntX() { return TruncateToInt(GetX()); }
    int GetIntY() { return TruncateToInt(GetY()); }
    void SyncSprite();
    // Binds to the first object of the subtree (depth first) whose effector
    // name matches; true when one did.
    bool BindEffector(TEffector* effector);

    // Counters and reactions.
    bool AdvanceCounter(int& counter, int limit);
    bool IsClickLimitReached() const;
    void SetClickLimitReached();
    void RaiseFlagEvents(int number, const TFlagGroups& groups);
    void ApplyStateValues(int number, const TStateGroups& groups);
    void CollectNeededTools(std::set<std::string>& tools, bool skipLocked);

    // Tree and names.
    TSceneSpace* GetRootSpace() const;
    std::string GetFullName() const;
    TObject* FindObject(const std::string& id);
    TObject* FindParentOf(const TObject* object);
    bool HasDescendant(const TObject* object) const;
    void SetObjectListener(TObjectListener* listener);
    bool IsHintable();
    TSceneSpace* GetPocket() const;
    TSceneSpace* GetMinigame() const;
    TSceneSpace* GetMinigameRoom() const;
    bool CanOpenRoom(bool allowCurrent) const;
    // Calls fn for every child in order. Children removed or cleared by fn
    // leave an empty slot until the outermost walk ends (cleared ones are
    // deleted then); children appended by fn are visited.
    template <typename Fn> void ForEachChild(Fn&& fn) {
        ++mChildWalks;
        for (std::size_t i = 0; i < mChildren.size(); ++i) {
            if (TObject* child = mChildren[i].get()) {
                fn(*child);
            }
        }
        --mChildWalks;
        CloseChildSlots();
    }
    // Offers fn to the children, first to last or last to first, until it
    // returns true (then true). Removal rules as for ForEachChild; children
    // appended by fn are not offered.
    template <typename Fn> bool OfferToChildren(Fn&& fn, bool lastFirst) {
        ++mChildWalks;
        bool taken = false;
        const std::size_t count = mChildren.size();
        for (std::size_t k = 0; k < count && !taken; ++k) {
            const std::size_t i = lastFirst ? count - 1 - k : k;
            if (TObject* child = mChildren[i].get()) {
                taken = fn(*child);
            }
        }
        --mChildWalks;
        CloseChildSlots();
        return taken;
    }

    TObjectListener* mListener = nullptr;
    int mIntPosX = 0;
    int mIntPosY = 0;
    bool mMoveable = false;
    std::string mCursor;
    std::string mStateKey;
    bool mHideAfterTakeTool = true;
    bool mLocked = false;
    bool mActive = false;
    bool mOnClick = true;
    bool mDummy = false;
    int mClicks = -1;
    int mToolClicks = -1;
    int mFreezeClicks = kUnlimitedClicks;
    int mFreezeToolClicks = 1;
    int mMaxClicks = kUnlimitedClicks;
    int mMaxClicksTool = kUnlimitedClicks;
    int mDrawType = kDrawTopLeft;
    int mTestAlpha = 25;
    std::vector<std::string> mNeededTools;
    bool mSolved = false;
    bool mCheckOnlyBounds = false;
    bool mCacheRgb = false;
    bool mCanBeWrongClickXo = true;
    bool mToolUsed = false;
    int mHoldToolAfterUse = 0;
    bool mSetVisibleAfterTempTool = true;
    int mBlendMode = 1;
    TSceneSpace* mOwner = nullptr;
    TObject* mHitChild = nullptr;
    bool mIgnoreSubObjects = false;
    bool mMouseOver = false;
    TObjectPathGroups mUnlockAfterClick;
    TObjectPathGroups mUnlockAfterTool;
    TObjectPathGroups mUnlockAfterEvent;
    TObjectPathGroups mLockAfterClick;
    TObjectPathGroups mLockAfterTool;
    TObjectPathGroups mLockAfterEvent;
    TObjectPathGroups mActivateAfterClick;
    TObjectPathGroups mActivateAfterTool;
    TObjectPathGroups mActivateAfterEvent;
    TObjectPathGroups mVisibleAfterTool;
    TObjectPathGroups mVisibleAfterClick;
    TObjectPathGroups mVisibleAfterEvent;
    TObjectPathGroups mHideAfterTool;
    TObjectPathGroups mHideAfterClick;
    TObjectPathGroups mHideAfterEvent;
    TObjectPathGroups mVisibleAfterToolCf;
    TObjectPathGroups mVisibleAfterClickCf;
    TObjectPathGroups mHideAfterToolCf;
    TObjectPathGroups mHideAfterClickCf;
    TObjectPathGroups mEffAfterTool;
    TObjectPathGroups mEffAfterClick;
    TObjectPathGroups mEffAfterEvent;
    TObjectPathGroups mEffsAfterEvent;
    TObjectPathGroups mEffsAfterTool;
    TObjectPathGroups mEffsAfterClick;
    TObjectPathGroups mDeactivateAfterClick;
    TObjectPathGroups mDeactivateAfterTool;
    TObjectPathGroups mDeactivateAfterEvent;
    std::string mTextureName;
    std::vector<std::string> mHints;
    std::vector<std::string> mHintsLocked;
    std::vector<std::string> mHintsTool;
    std::vector<TWrongToolHint> mWrongToolHints;
    int mHintIndex = 0;
    int mHintIndex2 = 0;
    TToolGiftList mToolGifts;
    TToolGiftList mToolGiftsAfterEvent;
    std::vector<std::unique_ptr<TObject>> mChildren;
    std::string mRoom;
    std::string mRoomXo;
    std::string mPocket;
    std::string mMinigame;
    std::string mDialog;
    std::string mDialog2;
    TNameGroups mTasks;
    TNameGroups mTasksRemoved;
    std::string mRoomAfterTool;
    std::string mRoomXoAfterTool;
    std::string mPocketAfterTool;
    std::string mMinigameAfterTool;
    std::string mDialogAfterTool;
    std::string mDialogAfterTool2;
    TNameGroups mToolTasks;
    TNameGroups mToolTasksRemoved;
    TNameGroups mEventTasks;
    TNameGroups mEventTasksRemoved;
    std::vector<std::string> mRemoveObjAfterClick;
    std::vector<std::string> mRemoveObjAfterTool;
    std::vector<std::string> mRemoveObjAfterEvent;
    std::vector<std::string> mAddObjAfterClick;
    std::vector<std::string> mAddObjAfterTool;
    std::vector<std::string> mAddObjAfterEvent;
    std::vector<std::string> mCheckObjAfterClick;
    std::vector<std::string> mCheckObjAfterTool;
    std::vector<std::string> mCheckObjAfterEvent;
    std::vector<std::string> mToolsToOpenPocket;
    std::vector<std::string> mToolsToOpenMinigame;
    bool mHideOnClick = false;
    TFlagGroups mToolFlags;
    TFlagGroups mFlags;
    TFlagGroups mEventFlags;
    TStateGroups mStates;
    TStateGroups mToolStates;
    TStateGroups mEventStates;
    std::unique_ptr<StaticImage> mSprite;
    float mBlink = 0.0f;
    float mBlinkTimer = 0.0f;
    std::unique_ptr<DrawObject> mHintEffect;
    int mBlinkX = 0;
    int mBlinkY = 0;
    bool mHit = false;
    TExecuter* mExecuter = nullptr;
    TExecuter* mHintExecuter = nullptr;
    float mToolPower = -1.0f;
    bool mWrongTool = false;
    std::string mParam1;
    std::string mParam2;
    std::string mSound;
    std::string mSoundTool;
    std::string mSoundNeedTool;
    std::string mSoundMouseEnter;
    std::string mSoundMouseLeave;
    std::vector<std::string> mSoundsOnActivate;
    std::string mEffectorName;
    TEffector* mEffector = nullptr;
    float mDelayClick = 0.0f;
    float mDelayLeft = 0.0f;
    std::vector<TFrameRect> mFrames;
    float mFrameDelay = 0.0f;
    int mStartFrame = 0;
    float mFrameTimer = 0.0f;
    // 0 none, 1 loop, 2 play once.
    int mAnimMode = 0;
    TObject* mParent = nullptr;
    bool mParentHint = true;
    int mHintMode = kHintDefault;
    bool mShowDebugFrame = false;
    int mHintPointX = 0;
    int mHintPointY = 0;
    bool mSkipOwnerOffset = false;
    TRect mClipRect;
    bool mCanRunXoEffect = false;
    bool mDrawChildsFirst = false;
    int mDrawZ = 0;
    bool mAllowClickWithTool = false;

private:
    // Closes the slots left by removals once no traversal runs any more.
    void CloseChildSlots();
    // The current frame when the frame animation shows one, else null.
    const TFrameRect* CurrentFrame() const;

    int mChildWalks = 0;
    bool mChildSlotsOpen = false;
    // Children cleared while a walk ran; deleted when the outermost walk ends.
    std::vector<std::unique_ptr<TObject>> mLeavingChildren;
};
