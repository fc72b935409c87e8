#pragma once

#include <string>

// The program's own playlists ("music", "music1", "sound", "voice"); a space
// may not store its playlist under one of these names.
bool IsStandardPlaylistName(const std::string& name);
