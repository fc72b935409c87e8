#include "engine/rooms/RoomSound.h"

namespace {

TRoomSoundHooks* gRoomSoundHooks = nullptr;

} // namespace

void SetRoomSoundHooks(TRoomSoundHooks* hooks) {
    gRoomSoundHooks = hooks;
}

TRoomSoundHooks* GetRoomSoundHooks() {
    return gRoomSoundHooks;
}

bool IsStandardPlaylistName(const std::string& name) {
    return name == "music" || name == "music1" || name == "sound" || name == "voice";
}
