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
    // Marks the place placed once (locking it and showing the placed picture).
    void MarkPlaced();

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

// "places_handle_object" / "places_handle_object2": holds places, routes the
// pointer to them from the first to the last, and runs its event reactions 0
// whenever a check finds every place right while it is unlocked.
class TPlacesHandleObject : public TTransparentObject {
public:
    static constexpr int kType = 32;

    int GetType() override { return kType; }
    bool OnMouseDown(TObjectMouseEvent* event) override;
    bool OnMouseMove(TObjectMouseEvent* event, bool* handled) override;
    bool OnMouseUp(TObjectMouseEvent* event) override;
    void LoadFromXml(const TiXmlElement* element, const std::string& folder) override;
    void OnShow() override;
    void Unlock() override;
    void Lock() override;
    void DrawFullAlpha();

    // Marks every right place; true when all are right. Other children are skipped.
    bool CheckPlaces();
    // The check, and the reactions when it succeeds while unlocked.
    void RunCheck();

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
    // Set, and with lock after set also locked with the set picture shown.
    void MarkSet();

    int mIndex = 0;
    int mCorrectIndex = 0;
    bool mSet = false;
    bool mLockAfterSet = false;
    bool mActivated = false;
    StaticImage mSetImage;
    bool mHasSetImage = false;
    std::string mTakeSound;
    TPlacesItemsHandleObject* mHandle = nullptr;
};

// "placesitems_handle_object" / "placesitems_handle_object2": holds item
// places, routes the pointer to them from the first to the last and runs its
// event reactions 0 on every show that finds all of them set while unlocked.
class TPlacesItemsHandleObject : public TTransparentObject {
public:
    static constexpr int kType = 32;

    int GetType() override { return kType; }
    bool OnMouseDown(TObjectMouseEvent* event) override;
    bool OnMouseMove(TObjectMouseEvent* event, bool* handled) override;
    bool OnMouseUp(TObjectMouseEvent* event) override;
    void LoadFromXml(const TiXmlElement* element, const std::string& folder) override;
    // With "align_to_center", re-anchors every child on its centre once.
    void OnLoaded() override;
    void OnShow() override;
    void Unlock() override;
    void Lock() override;
    void DrawFullAlpha();

    // Marks the places that are right; true when all are.
    bool CheckPlaces();
    void RunCheck();

    bool mAlignToCenter = false;
};
