#include "engine/rooms/RoomSound.h"

bool IsStandardPlaylistName(const std::string& name) {
    return name == "music" || name == "music1" || name == "sound" || name == "voice";
}
