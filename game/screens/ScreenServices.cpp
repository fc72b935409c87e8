#include "game/screens/ScreenServices.h"

#include "engine/core/AppInfo.h"
#include "engine/core/Logger.h"

namespace {

TScreenSound gSilentSound;
TScreenSound* gSound = nullptr;
TScreenBoard gNoBoard;
TScreenBoard* gBoard = nullptr;
TMenuBackdropMaker gBackdropMaker;
TUrlOpener gUrlOpener;

} // namespace

TScreenSound& ScreenSound() {
    return gSound ? *gSound : gSilentSound;
}

void SetScreenSound(TScreenSound* sound) {
    gSound = sound;
}

TScreenBoard& ScreenBoard() {
    return gBoard ? *gBoard : gNoBoard;
}

void SetScreenBoard(TScreenBoard* board) {
    gBoard = board;
}

void SetMenuBackdropMaker(TMenuBackdropMaker maker) {
    gBackdropMaker = std::move(maker);
}

std::unique_ptr<TMenuBackdrop> MakeMenuBackdrop() {
    return gBackdropMaker ? gBackdropMaker() : nullptr;
}

void SetUrlOpener(TUrlOpener opener) {
    gUrlOpener = std::move(opener);
}

bool OpenScreenUrl(const std::string& url) {
    // Only web addresses leave the game: a data file could name any scheme.
    if (!IsOpenableUrl(url)) {
        LogLine("more games: refused to open \"%s\"", url.c_str());
        return false;
    }
    return gUrlOpener ? gUrlOpener(url) : OpenUrl(url);
}
