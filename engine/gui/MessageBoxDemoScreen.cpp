/*
 * A screen whose buttons open an OK box, an OK/Cancel box and a tutorial pop-up, or call an
 * installed play hook. It listens to the boxes it opens and writes each box's answer into its
 * "answer" text.
 */
#include "engine/gui/MessageBoxDemoScreen.h"

#include "engine/gui/MessageBox.h"
#include "engine/gui/SimpleTextImage.h"
#include "engine/gui/TutorialWindow.h"
#include "engine/gui/WindowManager.h"

namespace {

std::function<void()> gPlayHook;

} // namespace

void TMessageBoxDemoScreen::SetPlayHook(std::function<void()> hook) {
    gPlayHook = std::move(hook);
}

TMessageBoxDemoScreen::TMessageBoxDemoScreen() : TClassicWindow("ui/mbdemo.xml", true) {
    mId = kScreenId;
}

void TMessageBoxDemoScreen::OnButtonClick(int32_t parentId, TMyWindow* parent, int32_t buttonId,
                                          TMyButton* button) {
    (void)parentId;
    (void)parent;
    (void)button;
    switch (buttonId) {
    case 1:
        // The window manager takes the pop-up, and this screen is its listener.
        TMyWindowManager::Get()->AddPopup(
            new TMessageBoxOkWindow(this, "GameName", "changedifficultytext", kMessageId));
        break;
    case 2:
        TMyWindowManager::Get()->AddPopup(
            new TMessageBoxOkCancelWindow(this, "GameName", "sureexit", kQuestionId));
        break;
    case 3:
        TMyTutorialWindow::ShowTutorial("TipHint", true, kScreenId);
        break;
    case 5:
        if (gPlayHook) {
            // The hook may replace this screen; nothing of it is used afterwards.
            auto hook = gPlayHook;
            hook();
        }
        break;
    default:
        break;
    }
}

void TMessageBoxDemoScreen::OnFlyOutDone(TFlyWindow* window, int32_t id, int32_t result) {
    (void)window;
    (void)id;
    if (auto* answer = dynamic_cast<TSimpleTextImage*>(FindChildByName("answer"))) {
        // Only result 1 shows "ok"; every other id, including the OK box's, would show "cancel"
        // unless it is 1.
        answer->SetTextKey(result == 1 ? "ok" : "cancel");
    }
}
