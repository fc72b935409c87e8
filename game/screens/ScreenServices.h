#pragma once

#include <functional>
#include <string>

// Opens a web address; the default is the foundation's OpenUrl (http and
// https only). Tests install a recorder.
using TUrlOpener = std::function<bool(const std::string& url)>;
void SetUrlOpener(TUrlOpener opener);
bool OpenScreenUrl(const std::string& url);
