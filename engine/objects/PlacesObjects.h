#pragma once

#include "engine/graphics/StaticImage.h"
#include "engine/objects/TransparentObject.h"

class TPlacesHandleObject;
class TPlacesItemsHandleObject;

// "places_object": a place that is right when its picture is "needed_image"
// (with the texture folder in front) or once it was activated. A right place
// is marked placed; with "lock_after_set" it then stays locked. It can be
// taken like a tool, whose hand picture then shows the place's picture.
class TPlacesObject : public TObject {
public:
    static constexpr int kType = 33;

    bool Update(float dt) override;
    int GetType() override { return kType; }
    bool OnMouseDown(TObjectMouseEvent* event) override;
    void LoadGraphics() override;
    void ReleaseGraphics() override;
    // Takes back only a picture name that one of the places of its handle
    // shows or needs; any other name keeps the current picture.
    void LoadState(TBaseBuffer& buffer) override;
    void LoadFromXml(const TiXmlElement* element, const std::string& folder) override;
    void SaveState(TBaseBuffer& buffer) override;
    // Only marks the place right.
    void ActivateAt(int number, int x, int y) override;
    // Refused while placed with lock after set.
    void Unlock() override;
    bool TakeTool(int number, TToolGiftList& gifts) override;
    bool IsMovable() override { return true; }
    std::string GetWrongToolHint(TTool* tool) override;
    void DrawFullAlpha();

    // The texture name the place shows.
    std::string ShownTextureName() const;
    bool IsRight() const;
    // Marks the place placed once (with lock after set also locking it and
    // showing the placed picture).
    void MarkRight();
    // The handle draws a place that was activated.
    bool IsDrawnByHandle() const { return mSet; }

    bool mTaken = false;
    std::string mNeededImage;
    TPlacesHandleObject* mHandle = nullptr;
    bool mSet = false;
    bool mPlaced = false;
    bool mLockAfterSet = false;
    StaticImage mPlacedImage;
    bool mHasPlacedImage = false;
    std::string mTakeSound;

private:
    bool IsKnownTextureName(const std::string& name);
    void ShowPlacedImage();
};

// What both place handles share: they hold places of one kind, route the
// pointer to them from the first to the last, lock and unlock every child
// with themselves, and run their event reactions 0 whenever a check finds
// every place right while they are unlocked. A place names its handle in
// mHandle and answers IsRight(), MarkRight() and IsDrawnByHandle().
template <class Handle, class Place> class TPlacesHandleBase : public TTransparentObject {
public:
    static constexpr int kType = 32;

    int GetType() override { return kType; }
    bool OnMouseDown(TObjectMouseEvent* event) override;
    bool OnMouseMove(TObjectMouseEvent* event, bool* handled) override;
    bool OnMouseUp(TObjectMouseEvent* event) override;
    // Names itself the handle of its places, then runs a check.
    void OnShow() override;
    void Unlock() override;
    void Lock() override;
    void DrawFullAlpha();

    // Marks every right place; true when all are right. Other children are skipped.
    bool CheckPlaces();
    // The check, and the reactions when it succeeds while unlocked.
    void RunCheck();
};

// "places_handle_object" / "places_handle_object2": the handle of places.
class TPlacesHandleObject : public TPlacesHandleBase<TPlacesHandleObject, TPlacesObject> {
public:
    void LoadFromXml(const TiXmlElement* element, const std::string& folder) override;

    float mMovingTime = 0.001f;
    // Read for the data's sake; places keep their own anchors.
    bool mAlignToCenter = false;
};

// "placesitems_object": a place that shows one of its children (the variant
// "index") and is set once it shows "correctindex". It gives its variant away
// as a tool whose hand picture shows that variant.
class TPlacesItemsObject : public TObject {
public:
    static constexpr int kType = 33;

    bool Update(float dt) override;
    int GetType() override { return kType; }
    bool OnMouseDown(TObjectMouseEvent* event) override;
    void LoadGraphics() override;
    void ReleaseGraphics() override;
    void LoadState(TBaseBuffer& buffer) override;
    void LoadFromXml(const TiXmlElement* element, const std::string& folder) override;
    void SaveState(TBaseBuffer& buffer) override;
    void OnShow() override;
    void ActivateAt(int number, int x, int y) override;
    void Unlock() override;
    bool TakeTool(int number, TToolGiftList& gifts) override;
    bool IsMovable() override { return true; }
    std::string GetWrongToolHint(TTool* tool) override;
    void DrawFullAlpha();

    // Shows exactly the child at that position (none when outside the list)
    // and takes over its rectangle; sets the place on its correct index.
    void SetIndex(int index);
    // On its correct index, or activated.
    bool IsRight() const { return mIndex == mCorrectIndex || mActivated; }
    // Set, and with lock after set also locked with the set picture shown.
    void MarkRight();
    // The handle draws a place that was activated.
    bool IsDrawnByHandle() const { return mActivated; }

    int mIndex = 0;
    int mCorrectIndex = 0;
    bool mSet = false;
    bool mLockAfterSet = false;
    bool mActivated = false;
    StaticImage mSetImage;
    bool mHasSetImage = false;
    std::string mTakeSound;
    TPlacesItemsHandleObject* mHandle = nullptr;

private:
    // Locks and shows the set picture where the place stands.
    void LockWithSetImage();
};

// "placesitems_handle_object" / "placesitems_handle_object2": the handle of
// item places.
class TPlacesItemsHandleObject
    : public TPlacesHandleBase<TPlacesItemsHandleObject, TPlacesItemsObject> {
public:
    void LoadFromXml(const TiXmlElement* element, const std::string& folder) override;
    // With "align_to_center", re-anchors every child on its centre once.
    void OnLoaded() override;

    bool mAlignToCenter = false;
};

extern template class TPlacesHandleBase<TPlacesHandleObject, TPlacesObject>;
extern template class TPlacesHandleBase<TPlacesItemsHandleObject, TPlacesItemsObject>;
