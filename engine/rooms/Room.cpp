/*
 * Loads a room from its description file and keeps its tree of pockets in step with it.
 * LoadFromFile reads the Common settings and the animation files, then objects, pockets and items
 * lists, resolves reaction paths, loads tools, sounds and effectors, and binds effectors once all
 * of them are read. Pockets are owned by mPockets and loaded by LoadPockets, which also loads each
 * pocket's own pockets, stopping at kMaxPocketNesting levels. Most operations here run on the room
 * first and then hand the same call to each pocket. Graphics loading is guarded by
 * mGraphicsLoaded, and only the outermost room loads and releases the program-wide tool images.
 */
#include "engine/rooms/Room.h"

#include "engine/core/File.h"
#include "engine/core/Logger.h"
#include "engine/core/StringUtils.h"
#include "engine/core/XmlReader.h"
#include "engine/gui/Fader.h"
#include "engine/rooms/GameSpaceListener.h"
#include "engine/rooms/Pocket.h"
#include "engine/rooms/RoomsHost.h"
#include "engine/scene/Effector.h"
#include "engine/scene/Object.h"
#include "engine/scene/Tool.h"

#include <utility>

namespace {

// Every object-path reaction list an object carries.
std::vector<TObjectPathGroups*> PathLists(TObject& o) {
    // ResolveObjectPaths walks exactly these lists, so a reaction list added to TObject but not
    // listed here keeps its entries without space names.
    return {&o.mUnlockAfterClick,    &o.mUnlockAfterTool,      &o.mUnlockAfterEvent,
            &o.mLockAfterClick,      &o.mLockAfterTool,        &o.mLockAfterEvent,
            &o.mActivateAfterClick,  &o.mActivateAfterTool,    &o.mActivateAfterEvent,
            &o.mVisibleAfterTool,    &o.mVisibleAfterClick,    &o.mVisibleAfterEvent,
            &o.mHideAfterTool,       &o.mHideAfterClick,       &o.mHideAfterEvent,
            &o.mVisibleAfterToolCf,  &o.mVisibleAfterClickCf,  &o.mHideAfterToolCf,
            &o.mHideAfterClickCf,    &o.mEffAfterTool,         &o.mEffAfterClick,
            &o.mEffAfterEvent,       &o.mEffsAfterEvent,       &o.mEffsAfterTool,
            &o.mEffsAfterClick,      &o.mDeactivateAfterClick, &o.mDeactivateAfterTool,
            &o.mDeactivateAfterEvent};
}

// Animation files are assets beside the room: a name that reaches out of the
// assets folder (absolute, "..", the user folder) is not opened.
} // namespace

std::unique_ptr<TRoom> TRoomFactory::Create() {
    return std::make_unique<TRoom>();
}

// Nothing checks that the file loaded: LoadFromFile returns early on a null root, so an unreadable
// file still yields an empty room.
std::unique_ptr<TRoom> LoadRoom(const std::string& fileName) {
    std::unique_ptr<TRoom> room = TRoomFactory::Create();
    room->LoadFromFile(fileName);
    room->LoadGraphics(false);
    return room;
}

TRoom::TRoom() = default;

TRoom::~TRoom() {
    // A shown room that goes away with its host must not leave its ambient
    // loops playing.
    if (mShown) {
        StopRunSounds();
    }
    // The non-owning pointers are dropped before Clear(true) destroys the content they may point
    // into; pockets, shadow and room tools are then released in that order.
    mOpenPocket = nullptr;
    mOwnEffector = nullptr;
    Clear(true);
    mPockets.clear();
    mShadow.reset();
    mRoomTools.reset();
    mResolvedObjectsNeededLocked.clear();
}

// Pockets are cleared with the same flag. Only a full clear (deleteContent) destroys the pocket
// objects themselves and drops mOpenPocket, so a partial clear keeps every pocket in mPockets.
void TRoom::Clear(bool deleteContent) {
    TBaseRoom::Clear(deleteContent);
    mResolvedObjectsNeededLocked.clear();
    for (auto& pocket : mPockets) {
        pocket->Clear(deleteContent);
    }
    if (deleteContent) {
        mOpenPocket = nullptr;
        mPockets.clear();
    }
}

void TRoom::LoadFromFile(const std::string& path) {
    mCurrentListIndex = 0;
    mFilePath = path;
    TXmlFile file(path);
    TiXmlElement* root = file.Root();
    // An unreadable or unparsable file leaves the room with only its path set and the list index
    // reset.
    if (root == nullptr) {
        return;
    }
    const TiXmlElement* common = root->FirstChildElement("Common");
    // The current value is the default, so a value set before loading survives when the attribute
    // is absent.
    mSetToolsToOpenPocketAuto =
        GetBoolAttribute(common, "settoolstoopenpocketauto", mSetToolsToOpenPocketAuto);
    mBackHintY = GetIntAttribute(common, "back_hint_y", 0);
    mBackHintX = GetIntAttribute(common, "back_hint_x", 0);
    std::vector<std::string> animFiles;
    GetStringListAttribute(common, "animfiles", ',', animFiles);
    // Kept until the effectors of every file are read.
    std::vector<std::unique_ptr<TXmlFile>> animDocuments(animFiles.size());
    // animRoots stays index-parallel to animFiles, holding null for a refused or unreadable file,
    // so the pairing below keeps each file in its turn.
    std::vector<TiXmlElement*> animRoots(animFiles.size(), nullptr);
    for (size_t i = 0; i < animFiles.size(); ++i) {
        if (!IsAssetName(animFiles[i])) {
            // Still takes its turn in the pairing, like a file that fails.
            LogLine("room %s: animation file \"%s\" refused", path.c_str(), animFiles[i].c_str());
            continue;
        }
        animDocuments[i] = std::make_unique<TXmlFile>(animFiles[i]);
        animRoots[i] = animDocuments[i]->Root();
    }

    LoadSettings(root);
    if (const TiXmlElement* objects = root->FirstChildElement("Objects")) {
        LoadObjects(objects, nullptr);
        // Pairing only runs when an Objects element exists; without one the animation files'
        // objects are never loaded, though their effectors still are further down.
        PairAnimFiles(animRoots);
        SetObjectsListener(this);
    }
    // Pockets load after the room's objects and before ResolveObjectPaths, which looks ids up
    // inside them.
    LoadPockets(root->FirstChildElement("pockets"));
    if (!mObjects.empty()) {
        // Only the first top-level object in file order is given bounds-only hit testing; pocket
        // objects live in each pocket's own list.
        mObjects.front()->mCheckOnlyBounds = true;
    }
    if (const TiXmlElement* lists = root->FirstChildElement("lists")) {
        for (const TiXmlElement* element = lists->FirstChildElement("list"); element;
             element = element->NextSiblingElement("list")) {
            auto list = std::make_unique<ItemsList>();
            list->LoadFromXml(element);
            mItemsLists.push_back(std::move(list));
        }
    }
    if (!mItemsLists.empty()) {
        mCurrentListIndex = 0;
        // The first list in file order becomes the current one.
        mCurrentItemsList = mItemsLists.front().get();
    }
    for (auto& list : mItemsLists) {
        for (ItemsListItem* item : list->mAllItems) {
            item->Attach(list.get());
        }
        list->mListener = this;
    }
    mHasLists = !mItemsLists.empty();
    if (mHasLists) {
        LimitListObjectClicks();
    }
    ResolveObjectPaths();

    // Tools under the root go to the program-wide manager; tools under globaltools go to a
    // room-owned manager, which is dropped when it ends up empty, so a null mRoomTools means the
    // room has none.
    TToolsManager::Global().LoadTools(root, true, GetRootName());
    if (const TiXmlElement* globalTools = root->FirstChildElement("globaltools")) {
        mRoomTools = std::make_unique<TToolsManager>();
        mRoomTools->LoadTools(globalTools, false, GetRootName());
        if (mRoomTools->GetTools().empty()) {
            mRoomTools.reset();
        } else {
            for (const auto& tool : mRoomTools->GetTools()) {
                tool->TakePart("");
            }
        }
    }

    OnXmlLoaded(root);
    LoadSounds(root);
    LoadEffectors(root);
    LoadItemsToFind(root);
    // Effectors from the animation files load after the room's own, and BindEffectors runs only
    // after all of them, binding the pockets' effectors too.
    for (TiXmlElement* animRoot : animRoots) {
        LoadEffectors(animRoot);
    }
    BindEffectors();
    if (mSetToolsToOpenPocketAuto) {
        CheckToolsToOpenPocket();
    }
    OnLoaded();

    // Cleared again at the end so a room that is reloaded never starts with a pocket marked open.
    mOpenPocket = nullptr;
    LogLine("load room %s complete", path.c_str());
}

void TRoom::LoadSettings(const TiXmlElement* element) {
    // The base settings are read even for a null element; only the room's own fields need the
    // element.
    TGameSpace::LoadSettings(element);
    if (element == nullptr) {
        return;
    }
    mCloseFlagName = GetStringAttribute(element, "closeflag", "");
    mToolName = GetStringAttribute(element, "tool", "");
    mSubtoolName = GetStringAttribute(element, "subtool", "");
    mDuplicatedCursor = GetBoolAttribute(element, "duplicatedcursor", false);
    // The list fields are left untouched when their attribute is absent.
    if (element->Attribute("runsounds") != nullptr) {
        GetStringListAttribute(element, "runsounds", ',', mRunSounds);
    }
    mShowTipKey = GetStringAttribute(element, "hint_on_show", mShowTipKey);
    mLeft = GetBoolAttribute(element, "left", false);
    mTop = GetBoolAttribute(element, "top", false);
    mRight = GetBoolAttribute(element, "right", false);
    mLeftRoom = GetStringAttribute(element, "leftroom", "");
    mTopRoom = GetStringAttribute(element, "toproom", "");
    mRightRoom = GetStringAttribute(element, "rightroom", "");
    if (element->Attribute("objneedlockedtoclose") != nullptr) {
        GetStringListAttribute(element, "objneedlockedtoclose", ',', mObjectsNeededLockedToClose);
    }
    if (element->Attribute("connectedroomsformap") != nullptr) {
        GetStringListAttribute(element, "connectedroomsformap", ',', mConnectedRoomsForMap);
    }
    mCloseAfterAllToolsTaken = GetBoolAttribute(element, "closeafteralltoolstaken", false, "caatt");
    mCloseAfterAllToolsTakenUpdate =
        GetBoolAttribute(element, "closeafteralltoolstakenupdate", false);
}

void TRoom::LoadObjects(const TiXmlElement* element, TObject* parent) {
    TGameSpace::LoadObjects(element, parent);
}

TPocket* TRoom::CreatePocket(const std::string& name, const std::string& type) {
    // The host may make a specialised pocket for the type; when it makes none, a plain TPocket is
    // used. The returned raw pointer stays valid while mPockets grows, since moving a unique_ptr
    // keeps the object where it is.
    std::unique_ptr<TPocket> pocket = TRoomsHost::Get().MakePocket(type);
    if (!pocket) {
        pocket = std::make_unique<TPocket>();
    }
    pocket->mSpaceName = name;
    pocket->mName = name;
    TPocket* raw = pocket.get();
    mPockets.push_back(std::move(pocket));
    return raw;
}

void TRoom::LoadPockets(const TiXmlElement* element) {
    if (element == nullptr) {
        return;
    }
    // level counts the spaces above this one: 0 for the outermost room, 1 for its pocket, 2 for a
    // pocket inside that pocket.
    int level = 0;
    for (const TGameSpace* space = mParentSpace; space != nullptr; space = space->mParentSpace) {
        ++level;
    }
    // The message is written only when a pocket element would actually be skipped.
    if (level >= kMaxPocketNesting && element->FirstChildElement("pocket") != nullptr) {
        LogLine("room %s: pockets nested deeper than %d skipped", GetRootName().c_str(),
                kMaxPocketNesting);
        return;
    }
    for (const TiXmlElement* child = element->FirstChildElement("pocket"); child;
         child = child->NextSiblingElement("pocket")) {
        const std::string name = GetStringAttribute(child, "name", "");
        const std::string type = GetStringAttribute(child, "type", "");
        // Kept last in the list while it loads, as the pockets it holds are its own.
        TPocket* pocket = CreatePocket(name, type);
        pocket->LoadSettings(child);
        // The parent is set before the nested LoadPockets below, whose level count walks
        // mParentSpace.
        pocket->mParentSpace = this;
        pocket->mSaveKey = pocket->MakeSaveKey();
        DebugTrace("Load pocket %s", pocket->mName.c_str());
        pocket->mFolder = mFolder;
        pocket->LoadObjects(child, nullptr);
        // Without a box name the pocket's first loaded object serves as its box.
        if (pocket->mBoxObject.empty() && !pocket->mObjects.empty()) {
            pocket->mBoxObject = pocket->mObjects.front()->mName;
        }
        // Each zero field counts as unset and is taken from the box. Example: loaded x 0, y 40, w
        // 0, h 0 with a box at x 12.7 of size 300 by 200 gives x 12 (truncated), y 40, w 300, h
        // 200. A pocket meant to sit at x 0 therefore takes the box's x.
        if (TObject* box = pocket->TGameSpace::FindObject(pocket->mBoxObject)) {
            if (pocket->mSpaceX == 0) {
                pocket->mSpaceX = TruncateToInt(box->GetX());
            }
            if (pocket->mSpaceY == 0) {
                pocket->mSpaceY = TruncateToInt(box->GetY());
            }
            if (pocket->mSpaceW == 0) {
                pocket->mSpaceW = box->GetWidth();
            }
            if (pocket->mSpaceH == 0) {
                pocket->mSpaceH = box->GetHeight();
            }
        }
        pocket->mLoadedRect =
            TRect{pocket->mSpaceX, pocket->mSpaceY, pocket->mSpaceW, pocket->mSpaceH};
        pocket->OnXmlLoaded(child);
        // A pocket's objects report to the pocket, not to the room that holds it.
        pocket->SetObjectsListener(pocket);
        pocket->LoadPockets(child);
        pocket->mOwnerRoom = this;
        pocket->OnLoaded();
    }
}

// The match test is left to each pocket's own FindPocket; the first hit in mPockets order wins.
TPocket* TRoom::FindPocket(const std::string& name) {
    for (auto& pocket : mPockets) {
        if (TPocket* found = pocket->FindPocket(name)) {
            return found;
        }
    }
    return nullptr;
}

TSceneSpace* TRoom::FindPocketSpace(const std::string& name) {
    return FindPocket(name);
}

// The nth anim-file object (in top-level order) receives the nth root's objects as children.
// Example: 3 roots and 2 anim-file objects put roots 0 and 1 under those objects and load root 2
// as top-level objects. Surplus anim-file objects get nothing, and a null root still uses up its
// slot.
void TRoom::PairAnimFiles(const std::vector<TiXmlElement*>& roots) {
    if (roots.empty()) {
        return;
    }
    size_t next = 0;
    // Snapshot: loading a root into the room appends top-level objects.
    std::vector<TObject*> slots;
    for (auto& object : mObjects) {
        if (object->GetType() == kObjectAnimFile) {
            slots.push_back(object.get());
        }
    }
    for (TObject* slot : slots) {
        if (next >= roots.size()) {
            break;
        }
        LoadObjects(roots[next++], slot);
    }
    for (; next < roots.size(); ++next) {
        LoadObjects(roots[next], nullptr);
    }
}

// Every top-level object held by any list is limited to a single click unless it is unlimited;
// children and pocket objects are not checked.
void TRoom::LimitListObjectClicks() {
    for (auto& list : mItemsLists) {
        for (auto& object : mObjects) {
            if (list->ContainsObject(object.get()) && object->mMaxClicks != kUnlimitedClicks) {
                object->mMaxClicks = 1;
            }
        }
    }
}

void TRoom::ResolveObjectPaths() {
    // Collected: top-level objects, their non-null direct children and the top-level objects of
    // this room's direct pockets. Deeper children and objects of nested pockets are not visited.
    std::vector<TObject*> visited;
    for (auto& object : mObjects) {
        visited.push_back(object.get());
        for (auto& child : object->mChildren) {
            if (child) {
                visited.push_back(child.get());
            }
        }
    }
    for (auto& pocket : mPockets) {
        for (auto& object : pocket->mObjects) {
            visited.push_back(object.get());
        }
    }
    for (TObject* object : visited) {
        for (TObjectPathGroups* list : PathLists(*object)) {
            for (auto& group : *list) {
                for (TObjectPath& entry : group) {
                    // Entries that already name a space are kept as they are.
                    if (!entry.outerSpace.empty() || !entry.innerSpace.empty()) {
                        continue;
                    }
                    for (auto& pocket : mPockets) {
                        // The base lookup is called by name to skip the pocket's own pocket
                        // search. Example: id "key" found in pocket "drawer" gives inner "drawer"
                        // and this room as outer; an id found in no pocket gets only the outer
                        // space.
                        if (pocket->TGameSpace::FindObject(entry.id) != nullptr) {
                            entry.innerSpace = pocket->mSpaceName;
                            break;
                        }
                    }
                    entry.outerSpace = mSpaceName;
                }
            }
        }
    }
}

// The flag reaches the base loader only; pockets load with false, and only those flagged
// mLoadTexturesOnLoadOwner load together with their owner. The result is always true.
bool TRoom::LoadGraphics(bool flag) {
    if (mGraphicsLoaded) {
        return true;
    }
    TGameSpace::LoadGraphics(flag);
    for (auto& pocket : mPockets) {
        if (pocket->mLoadTexturesOnLoadOwner) {
            pocket->LoadGraphics(false);
        }
    }
    // The program-wide tools belong to the outermost room, which loads and
    // releases their pictures; a pocket that closes must not take them away.
    if (mParentSpace == nullptr) {
        TToolsManager::Global().LoadToolImages(true, GetRootName());
    }
    if (mRoomTools) {
        for (const auto& tool : mRoomTools->GetTools()) {
            tool->LoadImages();
        }
    }
    for (auto& list : mItemsLists) {
        list->LoadItemImages();
    }
    // Rebuilt from scratch so an unload and load do not list objects twice.
    mResolvedObjectsNeededLocked.clear();
    for (const std::string& id : mObjectsNeededLockedToClose) {
        // The lookup also searches pockets; ids that match no object are dropped.
        if (TObject* object = FindObject(id)) {
            mResolvedObjectsNeededLocked.push_back(object);
        }
    }
    mGraphicsLoaded = true;
    return true;
}

void TRoom::UnloadGraphics() {
    if (!mGraphicsLoaded) {
        return;
    }
    TGameSpace::UnloadGraphics();
    // Unlike loading, every pocket is unloaded, flagged or not; UnloadPocketsGraphics unloads the
    // deeper pockets before the pocket itself.
    UnloadPocketsGraphics();
    for (auto& list : mItemsLists) {
        list->ReleaseItemImages();
    }
    if (mParentSpace == nullptr) {
        TToolsManager::Global().ReleaseToolImages(true, GetRootName());
    }
    if (mRoomTools) {
        for (const auto& tool : mRoomTools->GetTools()) {
            tool->ReleaseImages();
        }
    }
    mGraphicsLoaded = false;
}

void TRoom::UnloadPocketsGraphics() {
    for (auto& pocket : mPockets) {
        pocket->UnloadPocketsGraphics();
        pocket->UnloadGraphics();
    }
}

TObject* TRoom::FindObject(const std::string& id) {
    if (TObject* found = TGameSpace::FindObject(id)) {
        return found;
    }
    for (auto& pocket : mPockets) {
        // Pockets do not override FindObject, so this call searches each pocket's own pockets too;
        // on a duplicate id the room's own object wins, then the pocket first in load order.
        if (TObject* found = pocket->FindObject(id)) {
            return found;
        }
    }
    return nullptr;
}

void TRoom::BindEffectors() {
    TGameSpace::BindEffectors();
    for (auto& pocket : mPockets) {
        pocket->BindEffectors();
    }
}

void TRoom::SetFramesDisplay(bool on) {
    TBaseRoom::SetFramesDisplay(on);
    for (auto& pocket : mPockets) {
        pocket->SetFramesDisplay(on);
    }
}

void TRoom::SignalObjects() {
    for (auto& object : mObjects) {
        object->OnSpaceSignal();
    }
    for (auto& pocket : mPockets) {
        pocket->SignalObjects();
    }
}

void TRoom::HideXoHints() {
    for (auto& object : mObjects) {
        object->HideXoHint();
    }
    for (auto& pocket : mPockets) {
        pocket->HideXoHints();
    }
}

// Pockets get the same listener, so their objects' events reach the same receiver as the room's.
void TRoom::SetSpaceListener(TGameSpaceListener* listener) {
    mSpaceListener = listener;
    for (auto& pocket : mPockets) {
        pocket->SetSpaceListener(listener);
    }
}

void TRoom::MoveObjectsBy(int dx, int dy) {
    // A zero offset skips the room's own move, but the pockets are moved every time, by their own
    // mSpaceX and mSpaceY rather than by dx and dy. Example: a call with 0, 0 still calls a pocket
    // at 100, 50 with 100, 50.
    if (dx != 0 || dy != 0) {
        TBaseRoom::MoveObjectsBy(dx, dy);
    }
    for (auto& pocket : mPockets) {
        pocket->MoveObjectsBy(pocket->mSpaceX, pocket->mSpaceY);
    }
}
