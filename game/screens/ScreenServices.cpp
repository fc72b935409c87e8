#include "game/screens/ScreenServices.h"

#include "engine/core/AppInfo.h"
#include "engine/core/Logger.h"
#include "game/screens/GameHost.h"

bool OpenScreenUrl(const std::string& url) {
    // Only web addresses leave the game: a data file could name any scheme.
    if (!IsOpenableUrl(url)) {
        LogLine("more games: refused to open \"%s\"", url.c_str());
        return false;
    }
    return TGameHost::Get().OpenUrl(url);
}
