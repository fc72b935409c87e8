/*
 * Builds a game space from its XML description and saves or restores its runtime state.
 * LoadSettings reads the space's own attributes and then its action and music lists. LoadObjects
 * creates the object tree and records where each object keeps its effector name. LoadEffectors
 * then uses those records to give every object its own copy of a shared effector, so objects must
 * be loaded before effectors. SaveState and LoadState write and read one named block per space,
 * keyed by the chain of parent spaces, with each effector and each top-level object in its own
 * nested buffer; both sides must therefore see the same effectors and objects in the same order.
 */
#include "engine/core/BaseBuffer.h"
#include "engine/core/BufferBin.h"
#include "engine/core/Logger.h"
#include "engine/core/StringUtils.h"
#include "engine/core/XmlReader.h"
#include "engine/rooms/GameSpace.h"
#include "engine/rooms/RoomSound.h"
#include "engine/rooms/RoomsHost.h"
#include "engine/scene/Effector.h"
#include "engine/scene/EffectorsFactory.h"
#include "engine/scene/Object.h"
#include "engine/scene/ObjectFactory.h"

#include <algorithm>

namespace {

// The text is passed on even when the attribute is absent, so ParseObjectLists alone decides what
// an empty value does to the list.
void ReadPathList(TObjectPathGroups& list, const TiXmlElement* element, const char* key) {
    TObject::ParseObjectLists(list, GetStringAttribute(element, key, ""), "");
}

// A name list is left as it was when the attribute is missing or empty; any text replaces the
// whole list.
void ReadNameList(TNameGroups& list, const TiXmlElement* element, const char* key) {
    const std::string text = GetStringAttribute(element, key, "");
    if (!text.empty()) {
        list.clear();
        TObject::ParseNameLists(list, text);
    }
}

// Same keep-or-replace rule as ReadNameList, applied to flag groups.
void ReadFlagList(TFlagGroups& list, const TiXmlElement* element, const char* key) {
    const std::string text = GetStringAttribute(element, key, "");
    if (!text.empty()) {
        list.clear();
        TObject::ParseFlagLists(list, text);
    }
}

// Same keep-or-replace rule as ReadNameList, applied to state groups.
void ReadStateList(TStateGroups& list, const TiXmlElement* element, const char* key) {
    const std::string text = GetStringAttribute(element, key, "");
    if (!text.empty()) {
        list.clear();
        TObject::ParseStateLists(list, text);
    }
}

} // namespace

// A null element leaves every setting untouched. Attributes read with the current member as their
// default (help font, reset button, canbeopened, canshowbackhint) keep their value when absent.
// All the others fall back to zero or empty.
void TGameSpace::LoadSettings(const TiXmlElement* element) {
    if (element == nullptr) {
        return;
    }
    mSpaceName = GetStringAttribute(element, "name", "");
    // mName, not mSpaceName, feeds MakeSaveKey, and LoadState later overwrites it with the saved
    // name.
    mName = mSpaceName;
    mFolder = GetStringAttribute(element, "folder", "");
    mRules = GetStringAttribute(element, "rules", "");
    mHelpFontName = GetStringAttribute(element, "helpfontname", mHelpFontName);
    mResetButtonAvailable = GetBoolAttribute(element, "resetbtnavalible", mResetButtonAvailable);
    int clip[4] = {0, 0, 0, 0};
    // The clip rectangle changes only when four numbers are read; otherwise the previous one
    // stays.
    if (GetFourIntsAttribute(element, "cliprect", clip)) {
        mClipRect = TRect{clip[0], clip[1], clip[2], clip[3]};
    }
    mVirtualWidth = GetIntAttribute(element, "virtualwidth", 0);
    mVirtualHeight = GetIntAttribute(element, "virtualheight", 0);
    mShowSound = GetStringAttribute(element, "showsound", "");
    mHideSound = GetStringAttribute(element, "hidesound", "");
    mSpaceX = GetIntAttribute(element, "x", 0);
    mSpaceY = GetIntAttribute(element, "y", 0);
    mSpaceW = GetIntAttribute(element, "w", 0);
    mSpaceH = GetIntAttribute(element, "h", 0);
    mCanBeOpened = GetBoolAttribute(element, "canbeopened", mCanBeOpened);
    mCanShowBackHint = GetBoolAttribute(element, "canshowbackhint", mCanShowBackHint);
    // Action lists and music settings are read from the same element, after the plain attributes.
    LoadActionLists(element);
    LoadMusicSettings(element);
}

void TGameSpace::LoadActionLists(const TiXmlElement* element) {
    TSpaceActionLists& a = mActions;
    ReadPathList(a.unlock, element, "unlock");
    ReadPathList(a.activate, element, "activate");
    ReadPathList(a.deactivate, element, "deactivate");
    ReadPathList(a.visible, element, "visible");
    ReadPathList(a.hide, element, "hide");
    ReadPathList(a.lock, element, "lock");
    ReadPathList(a.unlockShow, element, "unlockshow");
    ReadPathList(a.activateShow, element, "activateshow");
    ReadPathList(a.deactivateShow, element, "deactivateshow");
    ReadPathList(a.visibleShow, element, "visibleshow");
    ReadPathList(a.hideShow, element, "hideshow");
    ReadPathList(a.lockShow, element, "lockshow");
    ReadStateList(a.statesShow, element, "statesshow");
    ReadPathList(a.unlockHide, element, "unlockhide");
    ReadPathList(a.activateHide, element, "activatehide");
    ReadPathList(a.deactivateHide, element, "deactivatehide");
    ReadPathList(a.visibleHide, element, "visiblehide");
    ReadPathList(a.hideHide, element, "hidehide");
    ReadPathList(a.lockHide, element, "lockshide");
    ReadNameList(a.tasksHide, element, "taskshide");
    ReadNameList(a.tasksShow, element, "tasksshow");
    ReadNameList(a.tasksR, element, "tasksr");
    ReadNameList(a.tasksShowRemove, element, "tasksshowremove");
    ReadFlagList(a.flagsShow, element, "flagsshow");
    ReadFlagList(a.flags, element, "flags");
    ReadFlagList(a.flagsHide, element, "flagshide");
    ReadStateList(a.states, element, "states");
    ReadStateList(a.statesHide, element, "stateshide");
    // One-group lists are always replaced (absent: empty).
    GetStringListAttribute(element, "aobj", ',', a.aobj);
    GetStringListAttribute(element, "robj", ',', a.robj);
    GetStringListAttribute(element, "cobj", ',', a.cobj);
    GetStringListAttribute(element, "aobjshow", ',', a.aobjShow);
    GetStringListAttribute(element, "robjshow", ',', a.robjShow);
    GetStringListAttribute(element, "cobjshow", ',', a.cobjShow);
    // Both freeze switches reset to false on every settings load, unlike the name, flag and state
    // lists, which keep their contents when absent.
    a.freeze = GetBoolAttribute(element, "freeze", false);
    a.freezeHide = GetBoolAttribute(element, "freezehide", false);
}

void TGameSpace::LoadMusicSettings(const TiXmlElement* element) {
    // When their attributes are absent, StartMusicNow and StopPrevMusic default to true and the
    // show count defaults to 0.
    mStartMusicNow = GetBoolAttribute(element, "StartMusicNow", true);
    mMusicAfterShowCount = GetIntAttribute(element, "AnywayStartMusicAfterShowCount", 0);
    mStopPrevMusic = GetBoolAttribute(element, "StopPrevMusic", true);
    mMusic.clear();
    GetStringListAttribute(element, "music", ',', mMusic);
    // With an empty music list the immediate start is switched off, whatever StartMusicNow said.
    if (mMusic.empty()) {
        mStartMusicNow = false;
    }
}

// Recursive: each call loads the direct object children of element under parent (null at top
// level), then descends into each child that was kept.
void TGameSpace::LoadObjects(const TiXmlElement* element, TObject* parent) {
    if (element == nullptr) {
        return;
    }
    // Level counts parent and its ancestors. A top-level call gives 0, and children of a top-level
    // object give 1.
    int level = 0;
    for (const TObject* above = parent; above != nullptr; above = above->mParent) {
        ++level;
    }
    // The limit logs and stops only when there are objects to skip, so a deep element with no
    // object children returns quietly.
    if (level >= kMaxObjectNesting && element->FirstChildElement("object") != nullptr) {
        LogLine("room %s: objects nested deeper than %d skipped", mSpaceName.c_str(),
                kMaxObjectNesting);
        return;
    }
    for (const TiXmlElement* child = element->FirstChildElement("object"); child;
         child = child->NextSiblingElement("object")) {
        const std::string type = GetStringAttribute(child, "type", "");
        // An unknown type gives no object; it is logged and skipped, and the remaining siblings
        // still load.
        std::unique_ptr<TObject> object = TObjectFactory::Instance().Create(type, XmlPlace(child));
        if (!object) {
            LogLine("room %s: object type \"%s\" skipped", mSpaceName.c_str(), type.c_str());
            continue;
        }
        TObject* raw = object.get();
        raw->mOwner = this;
        // The state key is taken before LoadFromXml runs and, for children, before mParent is set.
        raw->mStateKey = raw->GetFullName();
        raw->LoadFromXml(child, mFolder);
        if (parent == nullptr) {
            mObjects.push_back(std::move(object));
        } else {
            raw->mParent = parent;
            // Ownership passes to the parent. When the parent refuses the child, the object is
            // neither recorded for effectors nor given children.
            if (!parent->AddChild(std::move(object))) {
                continue;
            }
        }
        // This points at the object's own name field so LoadEffectors can rename it in place. The
        // pointer refers to the heap object owned by the room or its parent.
        mEffectorNames.push_back(&raw->mEffectorName);
        LoadObjects(child, raw);
        // Runs only after the child's own children have been loaded.
        raw->InitChildren();
    }
}

// Relies on mEffectorNames having been filled by LoadObjects; if it is empty, every named effector
// has no users and no clones are made.
void TGameSpace::LoadEffectors(const TiXmlElement* element) {
    if (element == nullptr) {
        return;
    }
    for (const TiXmlElement* child = element->FirstChildElement("effector"); child;
         child = child->NextSiblingElement("effector")) {
        const std::string type = GetStringAttribute(child, "type", "");
        std::unique_ptr<TEffector> effector =
            TEffectorsFactory::Instance().Create(type, XmlPlace(child));
        // An element without a type falls back to a plain effector, while a type the factory does
        // not know is skipped.
        if (!effector && type.empty()) {
            effector = std::make_unique<TEffector>();
        }
        if (!effector) {
            LogLine("room %s: effector type \"%s\" skipped", mSpaceName.c_str(), type.c_str());
            continue;
        }
        effector->LoadFromXml(child);
        const std::string name = effector->GetName();
        if (name.empty()) {
            // Shared by name only: an unnamed one would be cloned for every
            // object that names no effector.
            LogLine("room %s: effector without a name is not bound", mSpaceName.c_str());
            mEffectors.push_back(std::move(effector));
            continue;
        }
        // Counts the objects that name this effector. For example, if three objects name glow,
        // users is 3. The loop makes glow_3 and hands it to the first such object, then makes
        // glow_2 for the next one. The third object keeps the original, so each object ends up
        // with its own instance.
        int users = static_cast<int>(std::count_if(
            mEffectorNames.begin(), mEffectorNames.end(),
            [&name](const std::string* entry) { return entry != nullptr && *entry == name; }));
        while (users > 1) {
            std::unique_ptr<TEffector> clone = effector->Clone();
            // An effector that cannot be cloned stays shared by the objects that still name it.
            if (!clone) {
                break;
            }
            const std::string cloneName = name + "_" + std::to_string(users);
            clone->mName = cloneName;
            for (std::string* entry : mEffectorNames) {
                if (entry != nullptr && *entry == name) {
                    *entry = cloneName;
                    break;
                }
            }
            // Clones go into mEffectors before their original; SaveState and LoadState walk this
            // same order.
            mEffectors.push_back(std::move(clone));
            --users;
        }
        mEffectors.push_back(std::move(effector));
    }
}

// Needs a space name, which also serves as the playlist name. A name accepted by
// IsStandardPlaylistName is refused so the program playlist of that name stays in place.
void TGameSpace::LoadSounds(const TiXmlElement* element) {
    if (mSpaceName.empty()) {
        return;
    }
    if (IsStandardPlaylistName(mSpaceName)) {
        LogLine("room %s: its sounds would replace a program playlist; not loaded",
                mSpaceName.c_str());
        return;
    }
    TRoomsHost::Get().AddSoundPlayList(mSpaceName, element);
}

void TGameSpace::LoadItemsToFind(const TiXmlElement* element) {
    mItemsToFind.clear();
    if (element == nullptr) {
        return;
    }
    for (const TiXmlElement* child = element->FirstChildElement("itemtofind"); child;
         child = child->NextSiblingElement("itemtofind")) {
        auto item = std::make_unique<TItemToFind>();
        item->id = GetStringAttribute(child, "id", "");
        LoadSpriteFromXml(child, &item->sprite, mFolder);
        mItemsToFind.push_back(std::move(item));
    }
}

// Joins the names from the outermost space down with dots. For example, attic inside house inside
// world gives world.house.attic.
std::string TGameSpace::MakeSaveKey() const {
    std::string key = mName;
    for (const TGameSpace* space = mParentSpace; space != nullptr; space = space->mParentSpace) {
        key = space->mName + "." + key;
    }
    return key;
}

// The key is computed once and cached, so later changes to mName or to the parents do not change
// the block name.
void TGameSpace::SaveState(TBaseBuffer& buffer) {
    if (mSaveKey.empty()) {
        mSaveKey = MakeSaveKey();
    }
    buffer.BeginWriteBlock("gamespace_" + mSaveKey);
    buffer.WriteString(mName);
    buffer.WriteBool(mReservedFlag);
    buffer.WriteBool(mHintUsed);
    buffer.WriteString(mReservedText);
    // Play time is stored as whole milliseconds, truncated: 12.3456 s becomes 12345.
    buffer.WriteInt(TruncateToInt(mPlayTime * 1000.0f));
    for (auto& effector : mEffectors) {
        // Each effector writes into its own buffer, stored as one entry, so LoadState can hand
        // every effector exactly its own data.
        TBufferBin nested;
        effector->SaveState(nested);
        buffer.WriteBuffer(nested);
    }
    // Positions are written before the objects, and LoadState reads them in the same order.
    mPositionX.SaveState(buffer);
    mPositionY.SaveState(buffer);
    SaveObjectsState(buffer);
}

// Must mirror SaveState field for field. It loops over the effectors and objects the space has
// now, so their count and order must match what was saved.
void TGameSpace::LoadState(TBaseBuffer& buffer) {
    if (mSaveKey.empty()) {
        mSaveKey = MakeSaveKey();
    }
    buffer.BeginReadBlock("gamespace_" + mSaveKey);
    // The block key was cached before this, so replacing mName here does not affect it.
    mName = buffer.ReadString();
    mReservedFlag = buffer.ReadByte() != 0;
    mHintUsed = buffer.ReadByte() != 0;
    mReservedText = buffer.ReadString();
    mPlayTime = static_cast<float>(buffer.ReadInt()) / 1000.0f;
    for (auto& effector : mEffectors) {
        TBufferBin nested;
        buffer.ReadBuffer(nested);
        effector->LoadState(nested);
    }
    // After each position is restored, the current and draw coordinates are set from it, so the
    // space stands in place at once.
    mPositionX.LoadState(buffer);
    mX = mDrawX = mPositionX.GetValue();
    mPositionY.LoadState(buffer);
    mY = mDrawY = mPositionY.GetValue();
    LoadObjectsState(buffer);
}

// Walks only the top-level objects, each writing into its own nested buffer.
void TGameSpace::SaveObjectsState(TBaseBuffer& buffer) {
    for (auto& object : mObjects) {
        TBufferBin nested;
        object->SaveState(nested);
        buffer.WriteBuffer(nested);
    }
}

// Reads one nested buffer per top-level object, in the same order SaveObjectsState wrote them.
void TGameSpace::LoadObjectsState(TBaseBuffer& buffer) {
    for (auto& object : mObjects) {
        TBufferBin nested;
        buffer.ReadBuffer(nested);
        object->LoadState(nested);
    }
}
