#pragma once

#include "engine/graphics/ObjectsManager.h"
#include "engine/rooms/Executers.h"
#include "engine/rooms/GameSpace.h"
#include "engine/rooms/ItemsList.h"
#include "engine/scene/ShowPocketEffector.h"
#include "engine/scene/ToolMarkTarget.h"

#include <memory>
#include <string>
#include <vector>

class StaticImage;
class TTexture;

// Type codes the room base treats apart.
inline constexpr int kObjectInfrared = 23;
inline constexpr int kObjectAnimFile = 39;
inline constexpr int kObjectCollectionItem = 64;

// The room base: items lists with a current list, transient room effects,
// the per-frame update of the room's objects (ghost and infrared objects
// only under the catcher's lens), the back layer with the hint marks and
// the completion reactions of an items list.
class TBaseRoom : public TGameSpace,
                  public TItemsListListener,
                  public ObjectsManagerListener,
                  public TShowPocketEffectorListener,
                  public TItemsRoom {
public:
    TBaseRoom();
    ~TBaseRoom() override;

    int GetSpaceKind() override { return kSpaceRoom; }
    void Clear(bool deleteContent) override;
    void LoadObjectsState(TBaseBuffer& buffer) override;
    void SaveObjectsState(TBaseBuffer& buffer) override;
    void Show() override;
    void Hide() override;
    void DrawBackLayer() override;
    bool OnMouseDrag(TObjectMouseEvent* event) override;
    void HookC(int value) override;
    void MoveObjectsBy(int dx, int dy) override;
    void SetFramesDisplay(bool on) override;
    bool Update(float dt) override;

    // Null when the index is below 0 or past the lists; also kept as current.
    ItemsList* GetCurrentItemsList();
    void UpdateGhostObject(TObject* object, float dt);
    void UpdateInfraredObject(TObject* object, float dt);
    void OnItemsListCompleted(ItemsList* list) override;

    // Object listener part of a room.
    bool OnRaiseFlag(const TObjectFlag& flag, TObject* sender) override;
    bool OnPostEvent(const std::string& eventName, int delay, int value) override;
    void HookA() override;
    void OnObjectMouseEnter(TObject* object, const TObjectMouseEvent& event) override;
    void OnObjectMouseLeave(TObject* object, const TObjectMouseEvent& event) override;
    void OnObjectMouseOver(TObject* object, const TObjectMouseEvent& event) override;
    void OnObjectClickedAt(TObject* object, const TObjectMouseEvent& event) override;

    // What the hidden-object executers ask of the room.
    bool HasCurrentItemsList() override { return GetCurrentItemsList() != nullptr; }
    bool IsObjectOfItemToFind(TObject* object) override;
    bool CurrentListContainsObject(TObject* object) override;
    void DropHintOn(TObject* object) override;
    void ReportItemFound(TObject* object) override;
    void ReportItemMissed(TObject* object) override;
    void ReportItemInteraction(TObject* object) override;

    ItemsList* mCurrentItemsList = nullptr;
    int mCurrentListIndex = 0;
    std::vector<std::unique_ptr<ItemsList>> mItemsLists;
    bool mHasLists = false;
    std::string mCloseFlagName;
    std::string mToolName;
    std::string mSubtoolName;
    std::string mShowTipKey;
    bool mDuplicatedCursor = false;
    ObjectsManager mRoomEffects;

private:
    // The rectangle of a picture of the catcher in hand placed at a reference
    // point (minus the hand point, or centred); false without a catcher.
    bool LensAt(int refX, int refY, StaticImage* view, TRect& lens,
                RefHandle<TTexture>& texture) const;
};

// The developer switch that shows object frames; off unless a host sets it.
void SetFramesDisplaySwitch(bool on);
bool GetFramesDisplaySwitch();
