/*
 * Places that wait for a picture, and handles that own groups of them. A place is right once it
 * has been activated or its shown texture equals its needed picture, and it can then lock and show
 * a "placed" picture. An item place shows one child variant at a time, chosen by index, and is
 * right at its correct index. Each handle routes pointer events to its children, tells them it is
 * their handle when shown, and runs its own reactions only when every place child is right and the
 * handle is unlocked.
 */
#include "engine/objects/PlacesObjects.h"

#include "engine/core/BaseBuffer.h"
#include "engine/core/Logger.h"
#include "engine/core/XmlReader.h"
#include "engine/objects/ChildRouting.h"
#include "engine/objects/KindXml.h"
#include "engine/scene/SceneSound.h"
#include "engine/scene/Tool.h"

#include <tinyxml.h>

#include <cmath>

namespace {

// The folder a texture name of the element gets, as the object itself does.
std::string TextureFolder(const TiXmlElement* element, const std::string& folder) {
    // "udf" defaults to true; the object's folder is used only when it is set and not empty,
    // otherwise "textures/".
    const bool useFolder = GetBoolAttribute(element, "udf", true);
    return useFolder && !folder.empty() ? folder : std::string("textures/");
}

bool HasPictureAttribute(const TiXmlElement* element) {
    // Either a "filename" or an "image" attribute counts as a picture.
    return element != nullptr && (!GetStringAttribute(element, "filename", "").empty() ||
                                  !GetStringAttribute(element, "image", "").empty());
}

// The hand picture of the tool that gift record `number` names shows `texture`.
void ShowInHand(const TToolGiftList& gifts, int number, const std::string& texture) {
    // The gift number must name a record, the tool must exist and must have a first hand picture,
    // or nothing changes.
    if (number < 0 || number >= static_cast<int>(gifts.size())) {
        return;
    }
    TTool* tool = TToolsManager::Global().FindTool(gifts[static_cast<std::size_t>(number)].name);
    if (tool == nullptr || tool->mFlyImages.empty() || !tool->mFlyImages.front()) {
        return;
    }
    tool->mFlyImages.front()->Load(texture);
}

bool IsPressOnPlace(TObject& place, TObjectMouseEvent* event) {
    // Only a press of button 1 with a tool in hand inside the place counts.
    return event->buttons == 1 && event->tool != nullptr && place.ContainsPoint(event->x, event->y);
}

} // namespace

// ---- Place -----------------------------------------------------------------

void TPlacesObject::LoadFromXml(const TiXmlElement* element, const std::string& folder) {
    TObject::LoadFromXml(element, folder);
    const std::string needed = GetStringAttribute(element, "needed_image", "");
    // The needed name gets the same folder the object's textures get, so it can be compared with
    // the shown texture name.
    mNeededImage = needed.empty() ? std::string() : TextureFolder(element, folder) + needed;
    mLockAfterSet = GetBoolAttribute(element, "lock_after_set", false);
    mTakeSound = GetStringAttribute(element, "soundtake", "");
    mHasPlacedImage = HasPictureAttribute(element);
    LoadSpriteFromXml(element, &mPlacedImage, folder);
    // The placed picture stays hidden until the place is right and locks.
    mPlacedImage.SetVisible(false);
}

bool TPlacesObject::Update(float dt) {
    // Pictures never glide here: no tool remembers the place it came from.
    TObject::Update(dt);
    // Always false, whatever the base update returned.
    return false;
}

bool TPlacesObject::OnMouseDown(TObjectMouseEvent* event) {
    if (mLocked || event == nullptr) {
        return false;
    }
    if (IsPressOnPlace(*this, event)) {
        ScenePlaySound(mSoundTool);
    }
    return TObject::OnMouseDown(event);
}

void TPlacesObject::LoadGraphics() {
    TObject::LoadGraphics();
    if (mHasPlacedImage) {
        // The placed picture is loaded only when the element named one; Release below runs in both
        // cases.
        mPlacedImage.Load(mPlacedImage.mImageName);
    }
}

void TPlacesObject::ReleaseGraphics() {
    TObject::ReleaseGraphics();
    mPlacedImage.Release();
}

std::string TPlacesObject::ShownTextureName() const {
    // The sprite's current picture wins over the name read from data, since pictures can change in
    // play.
    return mSprite ? mSprite->GetImageName() : mTextureName;
}

bool TPlacesObject::IsRight() const {
    // Activation alone makes the place right; without a needed picture only activation can.
    return mSet || (!mNeededImage.empty() && ShownTextureName() == mNeededImage);
}

void TPlacesObject::ShowPlacedImage() {
    mPlacedImage.SetVisible(true);
    mPlacedImage.SetPosition(static_cast<float>(GetIntX()), static_cast<float>(GetIntY()), false);
}

void TPlacesObject::MarkRight() {
    // MarkRight runs once, however often the handle checks the places.
    if (mPlaced) {
        return;
    }
    mPlaced = true;
    // Without "lock_after_set" the place stays free and its placed picture stays hidden.
    if (mLockAfterSet) {
        Lock();
        ShowPlacedImage();
    }
}

bool TPlacesObject::IsKnownTextureName(const std::string& name) {
    if (name == ShownTextureName() || name == mTextureName || name == mNeededImage) {
        return true;
    }
    // The parent is asked first and the handle only when there is no parent; the handle is known
    // only after the handle's OnShow.
    TObject* holder = mParent != nullptr ? mParent : mHandle;
    if (holder == nullptr) {
        return false;
    }
    bool known = false;
    holder->ForEachChild([&](TObject& child) {
        if (auto* place = dynamic_cast<TPlacesObject*>(&child)) {
            // Any sibling place's own, shown or needed picture is accepted, because pictures move
            // between the places of one group.
            known = known || name == place->mTextureName || name == place->ShownTextureName() ||
                    (!place->mNeededImage.empty() && name == place->mNeededImage);
        }
    });
    return known;
}

void TPlacesObject::LoadState(TBaseBuffer& buffer) {
    TObject::LoadState(buffer);
    const std::string name = buffer.ReadString();
    if (IsKnownTextureName(name)) {
        // A stored name that is already shown is not loaded again.
        if (name != ShownTextureName()) {
            mTextureName = name;
            if (mSprite) {
                mSprite->Load(name);
            }
        }
    } else {
        // A name that no place of the group uses is refused, and the place keeps its current
        // picture.
        LogLine("Place %s: stored picture %s is none of its places'; kept its own", mName.c_str(),
                name.c_str());
    }
    // The read order must match SaveState: picture name, set, placed, visible, taken.
    mSet = buffer.ReadBool();
    mPlaced = buffer.ReadBool();
    if (mPlaced && mLockAfterSet) {
        Lock();
        ShowPlacedImage();
    }
    mVisible = buffer.ReadBool();
    mTaken = buffer.ReadBool();
    // A place whose picture was in the hand at saving shows it again, and the taken flag is
    // cleared.
    if (mTaken) {
        SetVisible(true);
        mTaken = false;
    }
}

void TPlacesObject::SaveState(TBaseBuffer& buffer) {
    TObject::SaveState(buffer);
    buffer.WriteString(ShownTextureName());
    buffer.WriteBool(mSet);
    buffer.WriteBool(mPlaced);
    buffer.WriteBool(mVisible);
    buffer.WriteBool(mTaken);
}

void TPlacesObject::ActivateAt(int number, int x, int y) {
    (void)number;
    (void)x;
    (void)y;
    // Activation sets the flag that IsRight reads; the number and point are not used.
    mSet = true;
}

void TPlacesObject::Unlock() {
    // A place that has been set and locks after set never unlocks, even when its handle unlocks
    // every child.
    if (mPlaced && mLockAfterSet) {
        return;
    }
    mLocked = false;
}

bool TPlacesObject::TakeTool(int number, TToolGiftList& gifts) {
    (void)gifts;
    // The place's own gift records are used, not the list it is given.
    if (!TObject::TakeTool(number, mToolGifts)) {
        return false;
    }
    PlayThroughRootSpace(*this, mTakeSound);
    // The tool in hand shows the picture this place showed.
    ShowInHand(mToolGifts, number, ShownTextureName());
    mTaken = true;
    return true;
}

std::string TPlacesObject::GetWrongToolHint(TTool* tool) {
    (void)tool;
    // An empty hint, so no wrong-tool text is offered for a place.
    return std::string();
}

void TPlacesObject::DrawFullAlpha() {
    TObject::Draw(1.0f);
    // The placed picture is drawn over the object, both at full alpha.
    mPlacedImage.Draw(1.0f);
}

// ---- Place handle ----------------------------------------------------------

void TPlacesHandleObject::LoadFromXml(const TiXmlElement* element, const std::string& folder) {
    TObject::LoadFromXml(element, folder);
    // The moving time keeps its current value when the attribute is absent.
    mMovingTime = GetSecondsAttribute(element, "moving_time", mMovingTime);
    mAlignToCenter = GetBoolAttribute(element, "align_to_center", false);
}

// ---- Item place ------------------------------------------------------------

void TPlacesItemsObject::LoadFromXml(const TiXmlElement* element, const std::string& folder) {
    TObject::LoadFromXml(element, folder);
    mLockAfterSet = GetBoolAttribute(element, "lock_after_set", false);
    // Both indexes default to 0, so without attributes the first variant is shown and is the right
    // one.
    mCorrectIndex = GetIntAttribute(element, "correctindex", 0);
    mIndex = GetIntAttribute(element, "index", 0);
    mTakeSound = GetStringAttribute(element, "soundtake", "");
    mHasSetImage = HasPictureAttribute(element);
    LoadSpriteFromXml(element, &mSetImage, folder);
    mSetImage.SetVisible(false);
    // Hit by its rectangle: the variants are drawn as children.
    mCheckOnlyBounds = true;
}

bool TPlacesItemsObject::Update(float dt) {
    TObject::Update(dt);
    return false;
}

bool TPlacesItemsObject::OnMouseDown(TObjectMouseEvent* event) {
    // An item place that is hidden, unlike a plain place, ignores presses.
    if (mLocked || !mVisible || event == nullptr) {
        return false;
    }
    if (IsPressOnPlace(*this, event)) {
        // No tool remembers the place it came from, so no exchange follows.
        PlayThroughRootSpace(*this, mSoundTool);
    }
    return TObject::OnMouseDown(event);
}

void TPlacesItemsObject::LoadGraphics() {
    TObject::LoadGraphics();
    if (mHasSetImage) {
        mSetImage.Load(mSetImage.mImageName);
    }
}

void TPlacesItemsObject::ReleaseGraphics() {
    TObject::ReleaseGraphics();
    mSetImage.Release();
}

void TPlacesItemsObject::SetIndex(int index) {
    mIndex = index;
    int position = 0;
    ForEachChild([&](TObject& child) {
        const bool shown = position == index;
        child.SetVisible(shown);
        if (shown) {
            // The object takes the rectangle of the variant it shows; with index 2 the third child
            // is shown and sets the bounds.
            mX = child.mX;
            mY = child.mY;
            mWidth = child.mWidth;
            mHeight = child.mHeight;
        }
        ++position;
    });
    // Reaching the correct index marks the place right only once; an index outside the children
    // hides them all and leaves the rectangle as it was.
    if (index == mCorrectIndex && !mSet) {
        MarkRight();
    }
}

void TPlacesItemsObject::MarkRight() {
    // The set flag is raised even without "lock_after_set", so Unlock later depends on both.
    mSet = true;
    if (mLockAfterSet) {
        LockWithSetImage();
    }
}

// The same in play and after a load, so the picture stays where it was set.
void TPlacesItemsObject::LockWithSetImage() {
    Lock();
    mSetImage.SetVisible(true);
    // The sprite's position is used when there is one, floored to whole pixels, and centred when
    // the object is drawn from its centre.
    const float x = mSprite ? mSprite->GetX() : GetX();
    const float y = mSprite ? mSprite->GetY() : GetY();
    mSetImage.SetPosition(std::floor(x), std::floor(y), mDrawType == kDrawCentre);
}

void TPlacesItemsObject::OnShow() {
    TObject::OnShow();
    // Shows the stored variant again when the object appears, since showing may reveal all
    // children.
    SetIndex(mIndex);
}

void TPlacesItemsObject::ActivateAt(int number, int x, int y) {
    (void)number;
    (void)x;
    (void)y;
    // Activation only raises its own flag; it does not make the item place right.
    mActivated = true;
}

void TPlacesItemsObject::Unlock() {
    if (mSet && mLockAfterSet) {
        return;
    }
    mLocked = false;
}

bool TPlacesItemsObject::TakeTool(int number, TToolGiftList& gifts) {
    (void)gifts;
    if (!TObject::TakeTool(number, mToolGifts)) {
        return false;
    }
    PlayThroughRootSpace(*this, mTakeSound);
    // The hand picture follows the current variant; with no variant at the index the tool is still
    // taken, with its hand picture unchanged.
    if (mIndex >= 0 && mIndex < static_cast<int>(mChildren.size()) &&
        mChildren[static_cast<std::size_t>(mIndex)]) {
        TObject& variant = *mChildren[static_cast<std::size_t>(mIndex)];
        ShowInHand(mToolGifts, number,
                   variant.mSprite ? variant.mSprite->GetImageName() : variant.mTextureName);
    }
    return true;
}

std::string TPlacesItemsObject::GetWrongToolHint(TTool* tool) {
    (void)tool;
    return std::string();
}

void TPlacesItemsObject::LoadState(TBaseBuffer& buffer) {
    TObject::LoadState(buffer);
    // The set flag comes first, so SetIndex does not mark a place right a second time; an unset
    // place whose stored index is correct is marked right by SetIndex.
    mSet = buffer.ReadBool();
    // An index outside the variants only hides them all.
    SetIndex(buffer.ReadInt());
    // Locks again after a load, because SetIndex skips MarkRight when the place was already set.
    if (mSet && mLockAfterSet) {
        LockWithSetImage();
    }
}

void TPlacesItemsObject::SaveState(TBaseBuffer& buffer) {
    TObject::SaveState(buffer);
    buffer.WriteBool(mSet);
    buffer.WriteInt(mIndex);
}

void TPlacesItemsObject::DrawFullAlpha() {
    TObject::Draw(1.0f);
    mSetImage.Draw(1.0f);
}

// ---- Item place handle -----------------------------------------------------

void TPlacesItemsHandleObject::LoadFromXml(const TiXmlElement* element, const std::string& folder) {
    TObject::LoadFromXml(element, folder);
    mAlignToCenter = GetBoolAttribute(element, "align_to_center", false);
}

void TPlacesItemsHandleObject::OnLoaded() {
    TObject::OnLoaded();
    if (!mAlignToCenter) {
        return;
    }
    // The anchor moves from the top-left corner to the centre; the picture stays where it was.
    ForEachChild([](TObject& child) {
        if (child.mDrawType == kDrawCentre) {
            return;
        }
        // The centre is the corner plus half the size, floored: x 10 with width 31 gives 25.
        const float centreX = child.mX + 0.5f * static_cast<float>(child.GetWidth());
        const float centreY = child.mY + 0.5f * static_cast<float>(child.GetHeight());
        // The draw type changes before the move, so SetPosition takes the new point as the centre.
        child.mDrawType = kDrawCentre;
        child.SetPosition(std::floor(centreX), std::floor(centreY), false);
        child.SyncSprite();
    });
}

// ---- Both handles ----------------------------------------------------------

template <class Handle, class Place>
bool TPlacesHandleBase<Handle, Place>::OnMouseDown(TObjectMouseEvent* event) {
    // A locked handle passes nothing on, and its children are asked from first to last.
    return !mLocked && OfferMouseDown(*this, event, TChildOrder::FirstToLast);
}

template <class Handle, class Place>
bool TPlacesHandleBase<Handle, Place>::OnMouseMove(TObjectMouseEvent* event, bool* handled) {
    return !mLocked && OfferMouseMove(*this, event, handled, TChildOrder::FirstToLast);
}

template <class Handle, class Place>
bool TPlacesHandleBase<Handle, Place>::OnMouseUp(TObjectMouseEvent* event) {
    return !mLocked && OfferMouseUp(*this, event, TChildOrder::FirstToLast);
}

template <class Handle, class Place> void TPlacesHandleBase<Handle, Place>::OnShow() {
    TObject::OnShow();
    ForEachChild([this](TObject& child) {
        if (auto* place = dynamic_cast<Place*>(&child)) {
            // Every place child learns its handle here, which IsKnownTextureName relies on when
            // the place has no parent.
            place->mHandle = static_cast<Handle*>(this);
        }
    });
    // The check runs on each show, so places already right are marked and a finished group reacts
    // again while unlocked.
    RunCheck();
}

template <class Handle, class Place> bool TPlacesHandleBase<Handle, Place>::CheckPlaces() {
    bool all = true;
    ForEachChild([&all](TObject& child) {
        // Children that are not places of this kind neither count nor block; with no places the
        // check passes.
        auto* place = dynamic_cast<Place*>(&child);
        if (place == nullptr) {
            return;
        }
        if (place->IsRight()) {
            // Each right place is marked as the check goes, even when a later place fails.
            place->MarkRight();
        } else {
            all = false;
        }
    });
    return all;
}

template <class Handle, class Place> void TPlacesHandleBase<Handle, Place>::RunCheck() {
    if (CheckPlaces() && !mLocked) {
        // Event 0 runs only when all places are right and the handle is not locked.
        ApplyEventReactions(0);
    }
}

template <class Handle, class Place> void TPlacesHandleBase<Handle, Place>::Unlock() {
    mLocked = false;
    // Children are unlocked one by one, but places that locked after being set stay locked through
    // their own Unlock.
    ForEachChild([](TObject& child) { child.Unlock(); });
}

template <class Handle, class Place> void TPlacesHandleBase<Handle, Place>::Lock() {
    TObject::Lock();
    ForEachChild([](TObject& child) { child.Lock(); });
}

template <class Handle, class Place> void TPlacesHandleBase<Handle, Place>::DrawFullAlpha() {
    TObject::Draw(1.0f);
    // Only places that report they are drawn by the handle are drawn here, after the handle
    // itself.
    ForEachChild([](TObject& child) {
        if (auto* place = dynamic_cast<Place*>(&child);
            place != nullptr && place->IsDrawnByHandle()) {
            place->DrawFullAlpha();
        }
    });
}

// The template bodies live in this file, so both handle kinds are instantiated here for the rest
// of the program to link against.
template class TPlacesHandleBase<TPlacesHandleObject, TPlacesObject>;
template class TPlacesHandleBase<TPlacesItemsHandleObject, TPlacesItemsObject>;
