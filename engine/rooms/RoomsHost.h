#pragma once

#include "engine/core/HostSlot.h"

#include <memory>
#include <string>

class DrawObject;
class ItemsListItem;
class THopaBaseUserInfo;
class TObject;
class TPocket;
class TSpacesRegistry;
class TiXmlElement;

// What rooms and pockets need from the game above them beyond the scene's
// host (sounds by id): music, their own sound playlists, the hint glint, the
// game's pocket and list-item kinds, the adventure profile and the registry
// of spaces.
class TRoomsHost : public THostSlot<TRoomsHost> {
public:
    virtual ~TRoomsHost() = default;

    // Playing the current track again does not restart it.
    virtual void PlayMusic(const std::string& musicId) { (void)musicId; }
    virtual void StopMusic() {}
    // The element's "sound" children become a sound playlist under that name,
    // replacing one of the same name; its streams stay closed.
    virtual void AddSoundPlayList(const std::string& name, const TiXmlElement* element) {
        (void)name, (void)element;
    }
    // Open / release the streams of the named playlist when it exists.
    virtual void LoadStreams(const std::string& name) { (void)name; }
    virtual void UnloadStreams(const std::string& name) { (void)name; }

    // The mark a room's hint shows at a point of the screen (the object
    // pointed to, its room link, the inventory hint); null shows no mark.
    virtual std::unique_ptr<DrawObject> MakeHintEffect(int x, int y, TObject* target);
    // A pocket of the game's own kind by its "type"; null makes a plain TPocket.
    virtual std::unique_ptr<TPocket> MakePocket(const std::string& type);
    // An item of an items list by the list's "type"; null leaves the list empty.
    virtual std::unique_ptr<ItemsListItem> MakeItemsListItem(const std::string& type);
    // The current profile as an adventure profile, or null: the adventure-only
    // features (tips, hint sparkles, first-hide play-time lines) stay off.
    virtual THopaBaseUserInfo* GetHopaUserInfo() { return nullptr; }
    // Where rooms and object kinds find spaces by name (room links, the map
    // hint); null: no space is ever found.
    virtual TSpacesRegistry* GetSpacesRegistry() { return nullptr; }
};
