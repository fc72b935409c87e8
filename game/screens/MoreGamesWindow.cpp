/*
 * Builds a screen that offers two links read from its layout and a way back to the main menu. The
 * constructor copies each link once, and clicks are then routed by button id.
 */
#include "game/screens/MoreGamesWindow.h"

#include "engine/gui/UIInfoHolder.h"
#include "engine/gui/WindowManager.h"
#include "game/screens/MainMenu.h"
#include "game/screens/ScreenServices.h"

// Either layout object may be absent, or the layout itself may be missing; the matching link then
// stays empty.
TMoreGamesWindow::TMoreGamesWindow() : TClassicWindow("ui/moregames.xml", true) {
    if (TUIInfoHolder* layout = GetLayout()) {
        if (const TUIBaseBox* first = layout->FindObject("zep")) {
            mFirstLink = first->mParam;
        }
        if (const TUIBaseBox* second = layout->FindObject("zeq")) {
            mSecondLink = second->mParam;
        }
    }
}

TMoreGamesWindow::~TMoreGamesWindow() = default;

void TMoreGamesWindow::OnButtonClick(int32_t parentId, TMyWindow* parent, int32_t buttonId,
                                     TMyButton* button) {
    (void)parentId;
    (void)parent;
    (void)button;
    // Any button id other than 1, 10 and 11 is ignored.
    switch (buttonId) {
    case 1:
        TMyWindowManager::Get()->ShowScreen(new TMainMenu(), true, 1);
        break;
    case 10:
        OpenScreenUrl(mFirstLink);
        break;
    case 11:
        OpenScreenUrl(mSecondLink);
        break;
    default:
        break;
    }
}
