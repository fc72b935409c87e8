/*
 * Shows the help document inside a fly-in window. The constructor loads the pages and sets the
 * page buttons, clicks turn pages or close the window, and Update and DrawSelf keep the document
 * animated and drawn at the window's current position.
 */
#include "game/screens/HelpWindow.h"

#include "engine/gui/Button.h"
#include "engine/gui/SimpleTextImage.h"

THelpWindow::THelpWindow(TFlyWindowListener* listener, const std::string& document)
    : TFlyWindow(listener, true, "ui/help.xml") {
    mId = WINDOW_ID_HELP;
    mPrev = FindChildAs<TMyButton>("help_prev");
    mClose = FindChildAs<TMyButton>("help_close");
    mNext = FindChildAs<TMyButton>("help_next");
    mDocument.LoadFromXml(document);
    UpdatePageButtons();
}

THelpWindow::~THelpWindow() = default;

void THelpWindow::GoToPage(int32_t page) {
    // This moves forward page times from the document's current page, not to an absolute page, so
    // zero or a negative page moves nothing.
    for (int32_t i = 0; i < page; ++i) {
        mDocument.NextPage();
    }
    UpdatePageButtons();
}

void THelpWindow::UpdatePageButtons() {
    const int32_t last = mDocument.GetPageCount() - 1;
    // Next shows only before the last page and prev only from page 1 on; for example, three pages
    // at index 0 show next only. Single-page mode hides both.
    SetVisibleFlag(mNext, !mSinglePage && mDocument.GetIndex() < last);
    SetVisibleFlag(mPrev, !mSinglePage && mDocument.GetIndex() >= 1);
}

void THelpWindow::SetSinglePage(int32_t page) {
    // GoToPage refreshes the buttons before mSinglePage is set, which is why they are hidden
    // explicitly afterwards.
    GoToPage(page);
    mSinglePage = true;
    SetVisibleFlag(mClose, true);
    SetVisibleFlag(mNext, false);
    SetVisibleFlag(mPrev, false);
    mShowDelay = 1.5f;
}

bool THelpWindow::Update(float dt) {
    mDocument.Update(dt);
    return TFlyWindow::Update(dt);
}

void THelpWindow::DrawSelf() {
    TClassicWindow::DrawSelf();
    // The document is placed every frame because the window moves while it flies.
    mDocument.mX = mX;
    mDocument.mY = mY;
    mDocument.Draw(mDocument.GetIndex(), 1.0f * GetParentAlpha() * mAlpha);
}

void THelpWindow::OnButtonClick(int32_t parentId, TMyWindow* parent, int32_t buttonId,
                                TMyButton* button) {
    (void)parentId;
    (void)parent;
    (void)button;
    // Clicks during the fly-in or fly-out are ignored.
    if (GetState() != FLY_STATE_SHOWN) {
        return;
    }
    switch (buttonId) {
    case 1:
        mDocument.PrevPage();
        UpdatePageButtons();
        break;
    case 2:
        Close(2);
        break;
    case 3:
        mDocument.NextPage();
        UpdatePageButtons();
        break;
    default:
        break;
    }
}
