#pragma once

#include "engine/gui/FlyWindow.h"
#include "game/screens/PagedDocument.h"

#include <cstdint>

// The fly-in help ("ui/help.xml", id 333) over the pages of "help.xml", with
// previous (1), close (2) and next (3) buttons. The board may open it at one
// page as a hint (single-page mode).
class THelpWindow final : public TFlyWindow {
public:
    explicit THelpWindow(TFlyWindowListener* listener, const std::string& document = "help.xml");
    ~THelpWindow() override;

    void GoToPage(int32_t page);
    void UpdatePageButtons();
    // One page only: close shown, the page buttons hidden, a 1.5 s show delay.
    void SetSinglePage(int32_t page);

    TPagedDocument& GetDocument() { return mDocument; }

    bool Update(float dt) override;
    void DrawSelf() override;
    void OnButtonClick(int32_t parentId, TMyWindow* parent, int32_t buttonId,
                       TMyButton* button) override;

private:
    TPagedDocument mDocument;
    TMyButton* mPrev = nullptr;
    TMyButton* mClose = nullptr;
    TMyButton* mNext = nullptr;
    bool mSinglePage = false;
};
