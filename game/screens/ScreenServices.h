#pragma once

#include <string>

// Opens a web address through the game's host; anything but an http or https
// address is refused and logged.
bool OpenScreenUrl(const std::string& url);
