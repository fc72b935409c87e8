#pragma once

#include "engine/gui/FlyWindow.h"

#include <cstdint>
#include <string>
#include <vector>

struct GameTypeTilesetRule;

// A button's place in the box arrangement.
struct TMenuBox {
    int32_t x = 0;
    int32_t y = 0;
    int32_t w = 0;
    int32_t h = 0;
};

// Arranges the buttons in the box: evenly spread vertically (y stops
// advancing near the bottom), spread horizontally when they fit side by side,
// else centred on the first button's width. Positions are written back.
void ArrangeMenuButtons(const TMenuBox& box, std::vector<TMenuBox>& buttons);

// The in-game menu over the board ("ui/gamemenu.xml", id 10): options (1),
// help (2), quit (3), continue (4), replay (5), the tileset browser (6, 7),
// difficulty (8) and select level (9). It closes with the clicked id, which
// the board acts on; quit asks for a confirmation first.
class TGameMenuWindow final : public TFlyWindow, public TFlyWindowListener {
public:
    static constexpr int32_t kQuitConfirmId = WINDOW_ID_QUIT_GAME;

    TGameMenuWindow(const std::string& layout, TFlyWindowListener* listener);
    ~TGameMenuWindow() override;

    bool IsQuitConfirmed() const { return mQuitConfirmed; }
    int32_t GetTilesetIndex() const { return mTilesetIndex; }
    bool IsBrowserShown() const;
    // One browser step back (-1) or forward (+1), clamped to the list.
    void StepTileset(int32_t direction);

    bool Update(float dt) override;
    void DrawSelf() override;
    void Close(int32_t result) override;
    void OnButtonClick(int32_t parentId, TMyWindow* parent, int32_t buttonId,
                       TMyButton* button) override;
    void OnFlyOutDone(TFlyWindow* window, int32_t id, int32_t result) override;

private:
    void UpdateBrowserButtons();
    void HideMenu();

    const GameTypeTilesetRule* mRule = nullptr;
    int32_t mTilesetIndex = 0;
    bool mChanged = false;
    bool mTilesetPending = false;
    int32_t mPreviewX = 0;
    int32_t mPreviewY = 0;
    TMyButton* mNext = nullptr;
    TMyButton* mPrev = nullptr;
    bool mQuitConfirmed = false;
    int32_t mStoredResult = -1;
};
