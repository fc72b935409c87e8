/*
 * Provides the generic scene space that rooms build on. It owns the objects and effectors, runs a
 * show/hide lifecycle that counts showings and uses the count to pick which group of configured
 * actions to apply, draws objects layer by layer inside an optional clip, and loads or unloads
 * graphics and sound streams. Listener callbacks from objects are forwarded unchanged to the
 * installed space listener, and nothing is forwarded when none is set. Free helpers turn flags
 * into game events and write profile pairs.
 */
#include "engine/rooms/GameSpace.h"

#include "engine/core/GameEvent.h"
#include "engine/core/Logger.h"
#include "engine/core/ScreenMetrics.h"
#include "engine/core/Ticks.h"
#include "engine/core/XmlReader.h"
#include "engine/graphics/Renderer.h"
#include "engine/gui/GuiHost.h"
#include "engine/rooms/GameSpaceListener.h"
#include "engine/rooms/RoomSound.h"
#include "engine/rooms/RoomsHost.h"
#include "engine/rooms/SpacesRegistry.h"
#include "engine/scene/Effector.h"
#include "engine/scene/Object.h"

#include <SDL.h>

#include <algorithm>
#include <limits>
#include <utility>

// Builds an event with delay 0 that carries the flag's name and text, with the flag's value as its
// id.
TGameEvent MakeFlagEvent(const TObjectFlag& flag) {
    TGameEvent event(flag.name, 0, flag.text);
    event.mId = flag.value;
    return event;
}

void AddProfilePair(const std::string& key, const std::string& value) {
    TGuiHost::Get().AddProfilePair(key, value);
}

TGameSpace::TGameSpace() = default;

TGameSpace::~TGameSpace() {
    // The registry holds spaces without owning them: never leave it a dangling one.
    if (TSpacesRegistry* registry = GetSpacesRegistry()) {
        registry->Unregister(this);
    }
    // Objects point into the effectors and the effector-name registry points
    // into the objects: forget the names, then the objects, then the effectors.
    mEffectorNames.clear();
    // Hint effects are released before the objects they may target.
    DeleteHintEffects();
    mObjects.clear();
    mEffectors.clear();
    mItemsToFind.clear();
}

void TGameSpace::PlaySound(const std::string& soundId) {
    ScenePlaySound(soundId);
}

void TGameSpace::PlayRunSounds() {
    for (const std::string& id : mRunSounds) {
        PlaySound(id);
    }
}

TSceneSpace* TGameSpace::GetEnclosingSpace() const {
    return mParentSpace;
}

// The play time, the closing and mark flags and the effector names are always reset; the objects
// and effectors are removed only when deleteContent is true.
void TGameSpace::Clear(bool deleteContent) {
    mPlayTime = 0.0f;
    mClosing = false;
    mMarkFlag = false;
    mEffectorNames.clear();
    if (!deleteContent) {
        return;
    }
    // Object links to effectors are cut before the effectors go, so no object still points at an
    // effector while the effectors are destroyed.
    for (auto& object : mObjects) {
        if (object) {
            object->mEffector = nullptr;
        }
    }
    mEffectors.clear();
    mObjects.clear();
    mPressedObject = nullptr;
}

// Each object is cleared, but they stay in the space unless deleteObjects is true. Removing them
// also forgets the names and the pressed object, which could point at them.
void TGameSpace::ClearObjects(bool deleteObjects) {
    for (auto& object : mObjects) {
        if (object) {
            object->Clear();
        }
    }
    if (deleteObjects) {
        mEffectorNames.clear();
        mObjects.clear();
        mPressedObject = nullptr;
    }
}

void TGameSpace::SetObjectsListener(TObjectListener* listener) {
    for (auto& object : mObjects) {
        object->SetObjectListener(listener);
    }
}

// Positions are eased first, and the draw position copies the logical position. The method always
// returns false.
bool TGameSpace::Update(float dt) {
    mPositionX.Update(dt);
    mPositionY.Update(dt);
    mX = mPositionX.GetValue();
    mY = mPositionY.GetValue();
    mDrawX = mX;
    mDrawY = mY;
    if (mOwnEffector != nullptr) {
        mOwnEffector->Update(dt);
    }
    if (mUpdateObjects) {
        for (size_t i = 0; i < mObjects.size(); ++i) {
            mObjects[i]->Update(dt);
        }
    }
    // Each hint slot is advanced and emptied once it reports finished, so drawing code finds only
    // live hints.
    for (auto* slot : {&mObjectHint, &mSecondHint, &mHintOverlay}) {
        if (*slot) {
            (*slot)->Update(dt);
            if ((*slot)->IsFinished()) {
                slot->reset();
            }
        }
    }
    return false;
}

// The space's clip in design units, placed like sprites (which add the screen
// offset); SDL scales the rectangle by the render scale itself.
void SetSpaceClip(const TRect& rect) {
    // When no renderer exists, the call does nothing.
    if (SDL_Renderer* renderer = TRenderer::Get()) {
        const SDL_Rect clip{rect.x + mOffsetX, rect.y + mOffsetY, rect.w, rect.h};
        SDL_RenderSetClipRect(renderer, &clip);
    }
}

void ClearSpaceClip() {
    if (SDL_Renderer* renderer = TRenderer::Get()) {
        SDL_RenderSetClipRect(renderer, nullptr);
    }
}

// Only objects whose mDrawZ equals the layer are drawn, in list order. A zero clip width means no
// clip.
void TGameSpace::DrawLayer(int layer) {
    const bool clip = mClipRect.w > 0;
    if (clip) {
        SetSpaceClip(mClipRect);
    }
    for (size_t i = 0; i < mObjects.size(); ++i) {
        TObject* object = mObjects[i].get();
        if (object->mDrawZ == layer) {
            object->Draw(1.0f);
        }
    }
    if (clip) {
        ClearSpaceClip();
    }
}

void TGameSpace::DrawHint() {
    if (mHintOverlay) {
        mHintOverlay->Draw(1.0f);
    }
}

void TGameSpace::DeleteHintEffects() {
    mObjectHint.reset();
    mSecondHint.reset();
    mHintOverlay.reset();
}

// Sends each non-empty name list, in the order r, c, a, and only when a listener exists.
void TGameSpace::SendShowTimeNameLists() {
    if (mSpaceListener == nullptr) {
        return;
    }
    if (!mActions.robjShow.empty()) {
        mSpaceListener->OnRObjList(mActions.robjShow);
    }
    if (!mActions.cobjShow.empty()) {
        mSpaceListener->OnCObjList(mActions.cobjShow);
    }
    if (!mActions.aobjShow.empty()) {
        mSpaceListener->OnAObjList(mActions.aobjShow);
    }
}

void TGameSpace::ApplyObjectLists(int index, const TObjectPathGroups& unlock,
                                  const TObjectPathGroups& lock, const TObjectPathGroups& visible,
                                  const TObjectPathGroups& hide, const TObjectPathGroups& activate,
                                  const TObjectPathGroups& deactivate) {
    // Each list is indexed separately, so a missing group in one list does not stop the others.
    // For example, index 2 with a 2-group unlock list skips the unlock step but may still hide
    // objects.
    if (index < 0) {
        return;
    }
    const auto at = [index](const TObjectPathGroups& groups) {
        return static_cast<size_t>(index) < groups.size() ? &groups[static_cast<size_t>(index)]
                                                          : nullptr;
    };
    if (auto* group = at(unlock)) {
        OnUnlockObjects(*group);
    }
    if (auto* group = at(lock)) {
        OnLockObjects(*group);
    }
    if (auto* group = at(visible)) {
        OnShowObjects(*group);
    }
    if (auto* group = at(hide)) {
        OnHideObjects(*group);
    }
    if (auto* group = at(activate)) {
        OnActivateObjects(*group);
    }
    if (auto* group = at(deactivate)) {
        OnDeactivateObjects(*group);
    }
}

void TGameSpace::OnFirstShow() {
    for (size_t i = 0; i < mObjects.size(); ++i) {
        mObjects[i]->OnLoaded();
    }
    if (mSpaceListener != nullptr) {
        mSpaceListener->OnSpaceFirstShow(this);
    }
}

// The show count is checked again after OnFirstShow, whose listener callback runs in between. The
// name lists go out only if the count is still 0.
void TGameSpace::Show() {
    if (mShowCount == 0) {
        OnFirstShow();
        if (mShowCount == 0) {
            SendShowTimeNameLists();
        }
    }
    for (size_t i = 0; i < mObjects.size(); ++i) {
        mObjects[i]->OnShow();
    }
    // A loaded count may sit at the int limit: it stays there.
    if (mShowCount < std::numeric_limits<int>::max()) {
        ++mShowCount;
    }
    mShown = true;
    // The first showing uses index 0 and the third uses index 2, unless freeze pins every showing
    // to index 0. An index past a list's end skips that list.
    const int index = mActions.freeze ? 0 : mShowCount - 1;
    ApplyObjectLists(index, mActions.unlockShow, mActions.lockShow, mActions.visibleShow,
                     mActions.hideShow, mActions.activateShow, mActions.deactivateShow);
    ApplyStates(index, mActions.statesShow);
    RaiseFlags(index, mActions.flagsShow);
    // The show sound plays before the run sounds.
    PlaySound(mShowSound);
    PlayRunSounds();
    DebugTrace("Show Room %s", mName.c_str());
    if (mSpaceListener != nullptr) {
        mSpaceListener->OnSpaceShown(this);
    }
}

void TGameSpace::Hide() {
    mShown = false;
    // Hint effects are deleted before the objects get OnHide.
    DeleteHintEffects();
    PlaySound(mHideSound);
    for (size_t i = 0; i < mObjects.size(); ++i) {
        mObjects[i]->OnHide();
    }
    // A space hidden before ever being shown yields -1, and then the hide actions are skipped.
    const int index = mActions.freezeHide ? 0 : mShowCount - 1;
    if (index >= 0) {
        ApplyObjectLists(index, mActions.unlockHide, mActions.lockHide, mActions.visibleHide,
                         mActions.hideHide, mActions.activateHide, mActions.deactivateHide);
        ApplyStates(index, mActions.statesHide);
        RaiseFlags(index, mActions.flagsHide);
    }
    // Run sounds are stopped after the hide actions and before the listener is told.
    StopRunSounds();
    if (mSpaceListener != nullptr) {
        mSpaceListener->OnSpaceHidden(this);
    }
}

// Writes every key/value pair of the chosen group to the profile. An out-of-range index writes
// nothing.
void TGameSpace::ApplyStates(int index, const TStateGroups& states) {
    if (index < 0 || static_cast<size_t>(index) >= states.size()) {
        return;
    }
    for (const TObjectStateValue& pair : states[static_cast<size_t>(index)]) {
        AddProfilePair(pair.key, pair.value);
    }
}

void TGameSpace::RaiseFlags(int index, const TFlagGroups& flags) {
    if (index < 0 || static_cast<size_t>(index) >= flags.size()) {
        return;
    }
    for (const TObjectFlag& flag : flags[static_cast<size_t>(index)]) {
        // Filtered flag names are skipped; the others are posted in order.
        if (IsGameEventFiltered(flag.name)) {
            continue;
        }
        PostGameEvent(MakeFlagEvent(flag), false);
    }
}

void TGameSpace::CloseMiniGame() {
    mClosing = true;
    // The second constructor argument is the event delay, as in OnPostEvent.
    PostGameEvent(TGameEvent("closeminigame", 150), false);
    AddProfilePair("GSD", mSpaceName);
    if (mSpaceListener != nullptr) {
        mSpaceListener->OnMiniGameClosed(this);
        // The name lists are sent only when the listener exists and the space has never been
        // shown.
        if (mShowCount == 0) {
            SendShowTimeNameLists();
        }
    }
}

bool TGameSpace::LoadGraphics(bool flag) {
    (void)flag;
    // Loading happens once until UnloadGraphics clears the flag, so repeated calls return early.
    // The flag argument is unused here.
    if (mGraphicsLoaded) {
        return true;
    }
    int widest = 0;
    int tallest = 0;
    for (size_t i = 0; i < mObjects.size(); ++i) {
        TObject* object = mObjects[i].get();
        object->LoadGraphics();
        widest = std::max(widest, object->GetWidth());
        tallest = std::max(tallest, object->GetHeight());
    }
    // Each side is taken from the largest object independently. For example, objects of 800x600
    // and 1024x200 give 1024x600, and any preset side is kept.
    if (mSpaceW == 0) {
        mSpaceW = widest;
    }
    if (mSpaceH == 0) {
        mSpaceH = tallest;
    }
    mGraphicsLoaded = true;
    return true;
}

void TGameSpace::UnloadGraphics() {
    for (size_t i = 0; i < mObjects.size(); ++i) {
        mObjects[i]->ReleaseGraphics();
    }
    mGraphicsLoaded = false;
}

void TGameSpace::LoadResources(bool flag) {
    const uint32_t start = SDL_GetTicks();
    LoadGraphics(flag);
    LoadSoundPlaylist();
    // The log line reports elapsed SDL ticks. OnResourcesLoaded runs after both the graphics and
    // the playlist have been loaded.
    TLogger::Instance()->Log("loadresource %s time  = %d", mName.c_str(),
                             static_cast<int>(SDL_GetTicks() - start));
    OnResourcesLoaded(flag);
}

void TGameSpace::UnloadResources() {
    const uint32_t start = SDL_GetTicks();
    UnloadGraphics();
    StopRunSounds();
    UnloadSoundPlaylist();
    TLogger::Instance()->Log("unloadresource %s time  = %d", mName.c_str(),
                             static_cast<int>(SDL_GetTicks() - start));
}

// Standard playlist names yield an empty key, which makes the load and unload steps skip the
// host's streams.
std::string TGameSpace::GetPlaylistKey() const {
    return IsStandardPlaylistName(mSpaceName) ? std::string() : mSpaceName;
}

void TGameSpace::LoadSoundPlaylist() {
    const std::string key = GetPlaylistKey();
    if (!key.empty()) {
        TRoomsHost::Get().LoadStreams(key);
    }
}

void TGameSpace::UnloadSoundPlaylist() {
    const std::string key = GetPlaylistKey();
    if (!key.empty()) {
        TRoomsHost::Get().UnloadStreams(key);
    }
}

void TGameSpace::StopRunSounds() {
    for (const std::string& id : mRunSounds) {
        SceneStopSound(id);
    }
}

// Only records that a hint was used, and returns false.
bool TGameSpace::ShowHint() {
    mHintUsed = true;
    return false;
}

void TGameSpace::NotifyObjectsC(int value) {
    for (size_t i = 0; i < mObjects.size(); ++i) {
        mObjects[i]->NotifyChildrenC(value);
    }
}

void TGameSpace::NotifyObjectsD(int value) {
    for (size_t i = 0; i < mObjects.size(); ++i) {
        mObjects[i]->NotifyChildrenD(value);
    }
}

// Out-of-range indices, negative included, yield null.
TEffector* TGameSpace::GetEffector(int index) {
    if (index < 0 || static_cast<size_t>(index) >= mEffectors.size()) {
        return nullptr;
    }
    return mEffectors[static_cast<size_t>(index)].get();
}

int TGameSpace::GetEffectorsCount() {
    return static_cast<int>(mEffectors.size());
}

// Unnamed effectors are skipped. When several effectors share an object's name, the last one in
// the list becomes the object's mEffector.
void TGameSpace::BindEffectors() {
    const int count = GetEffectorsCount();
    for (size_t i = 0; i < mObjects.size(); ++i) {
        TObject* object = mObjects[i].get();
        for (int index = 0; index < count; ++index) {
            TEffector* effector = GetEffector(index);
            if (effector == nullptr) {
                continue;
            }
            if (effector->GetName().empty()) {
                // Bound to nothing: an unnamed effector would match every
                // object that names none.
                continue;
            }
            // An effector whose name does not match the object is offered to each of the object's
            // children instead.
            if (object->mEffectorName == effector->GetName()) {
                object->mEffector = effector;
                effector->SetOwner(object);
            } else {
                for (auto& child : object->mChildren) {
                    if (child) {
                        child->BindEffector(effector);
                    }
                }
            }
        }
    }
}

void TGameSpace::ReadHeader(const std::string& path) {
    mFilePath = path;
    TXmlFile file(path);
    if (const TiXmlElement* root = file.Root()) {
        const TiXmlElement* common = root->FirstChildElement("Common");
        mFolder = GetStringAttribute(common, "folder", "");
        mSpaceName = GetStringAttribute(common, "name", "");
        // A header without a name gets a random number as its name.
        mName = mSpaceName.empty() ? std::to_string(rand() % 2147483647) : mSpaceName;
    }
}

// Listener part: everything goes on to the space listener.

bool TGameSpace::OnToolsTaken(const TToolGiftList& gifts, TObject* sender, float delay) {
    if (mSpaceListener != nullptr) {
        mSpaceListener->OnToolsTaken(gifts, sender, delay);
    }
    return false;
}

void TGameSpace::OnUnlockObjects(const std::vector<TObjectPath>& group) {
    if (mSpaceListener != nullptr) {
        mSpaceListener->OnUnlockObjects(group);
    }
}

void TGameSpace::OnLockObjects(const std::vector<TObjectPath>& group) {
    if (mSpaceListener != nullptr) {
        mSpaceListener->OnLockObjects(group);
    }
}

void TGameSpace::OnActivateObjects(const std::vector<TObjectPath>& group) {
    if (mSpaceListener != nullptr) {
        mSpaceListener->OnActivateObjects(group);
    }
}

void TGameSpace::OnDeactivateObjects(const std::vector<TObjectPath>& group) {
    if (mSpaceListener != nullptr) {
        mSpaceListener->OnDeactivateObjects(group);
    }
}

void TGameSpace::OnShowObjects(const std::vector<TObjectPath>& group) {
    if (mSpaceListener != nullptr) {
        mSpaceListener->OnShowObjects(group);
    }
}

void TGameSpace::OnHideObjects(const std::vector<TObjectPath>& group) {
    if (mSpaceListener != nullptr) {
        mSpaceListener->OnHideObjects(group);
    }
}

void TGameSpace::OnEffList(const std::vector<TObjectPath>& group, TObject* sender) {
    if (mSpaceListener != nullptr) {
        mSpaceListener->OnEffList(group, sender);
    }
}

void TGameSpace::OnEffsList(const std::vector<TObjectPath>& group, TObject* sender) {
    if (mSpaceListener != nullptr) {
        mSpaceListener->OnEffsList(group, sender);
    }
}

// The sender is dropped here: the task and name-list callbacks of the listener take only the
// names.
void TGameSpace::OnAddTasks(const std::vector<std::string>& group, TObject* sender) {
    (void)sender;
    if (mSpaceListener != nullptr) {
        mSpaceListener->OnAddTasks(group);
    }
}

void TGameSpace::OnRemoveTasks(const std::vector<std::string>& group, TObject* sender) {
    (void)sender;
    if (mSpaceListener != nullptr) {
        mSpaceListener->OnRemoveTasks(group);
    }
}

void TGameSpace::OnAObjList(const std::vector<std::string>& names, TObject* sender) {
    (void)sender;
    if (mSpaceListener != nullptr) {
        mSpaceListener->OnAObjList(names);
    }
}

void TGameSpace::OnRObjList(const std::vector<std::string>& names, TObject* sender) {
    (void)sender;
    if (mSpaceListener != nullptr) {
        mSpaceListener->OnRObjList(names);
    }
}

void TGameSpace::OnCObjList(const std::vector<std::string>& names, TObject* sender) {
    (void)sender;
    if (mSpaceListener != nullptr) {
        mSpaceListener->OnCObjList(names);
    }
}
