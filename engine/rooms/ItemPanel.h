#pragma once

#include "engine/graphics/BlinkValue.h"
#include "engine/graphics/DrawObject.h"
#include "engine/graphics/IncValue.h"
#include "engine/graphics/StaticImage.h"

#include <string>
#include <vector>

class TTool;

// One place of the inventory strip.
struct TItemPanelEntry {
    TTool* item = nullptr;
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    int extraY = 0;
    // Set by the panel when the tool in it is ready for the infrared view.
    bool ready = false;
    TBlinkValue blink;
};

// The inventory strip of an adventure game as the rooms consult it (hints,
// ghost and infrared checks). A host installs one; the engine has no look of
// its own for it.
class TItemPanel {
public:
    TItemPanel() = default;
    TItemPanel(const TItemPanel&) = delete;
    TItemPanel& operator=(const TItemPanel&) = delete;
    virtual ~TItemPanel() = default;

    // First list, then the second.
    TItemPanelEntry* FindEntryByItem(TTool* item);
    TItemPanelEntry* FindGhostCatcherEntry();
    // The entry index that shows the item after scrolling, -1 when the panel
    // does not carry it. The first visible index never goes below 0.
    int ScrollToItem(TTool* item);
    // Fills the entries from the first visible index; reset puts the last
    // ordinary items in view.
    virtual void Relayout(bool resetScroll);
    void SetEntryItem(TItemPanelEntry& entry, TTool* item);
    std::vector<TItemPanelEntry>& CurrentEntries() {
        return mSecondList ? mSecondEntries : mEntries;
    }

    std::vector<TTool*> mItems;
    std::vector<TItemPanelEntry> mEntries;
    std::vector<TItemPanelEntry> mSecondEntries;
    bool mSecondList = false;
    int mFirstVisible = 0;
    int mVisibleCount = 0;
    TRect mBackButton;
};

// Not owned; null removes it.
void SetItemPanel(TItemPanel* panel);
TItemPanel* GetItemPanel();

// The arrow a room shows when it has nothing left to hint: it pulses and
// reports finished when its life is over.
class TEffectBackHint final : public DrawObject {
public:
    TEffectBackHint(int x, int y, const std::string& imageName, float lifeSeconds);

    bool Update(float dt) override;
    void Draw(float parentAlpha) override;
    float GetScale() const { return mBlink.GetValue(); }

    StaticImage mImage;
    TBlinkValue mBlink;
    IncValue mLife;
};

// The panel that shows a localized tip when a room opens; installed by a host.
class TTipPanel {
public:
    virtual ~TTipPanel() = default;

    // Whether the panel is in its showing state.
    virtual bool IsShowing() const = 0;
    virtual const std::string& GetTipKey() const = 0;
    // Fades the tip out and forgets its text.
    virtual void HideTip() = 0;
    // Shows the text of a new key after the delay (fade-in restarts).
    virtual void ShowTip(const std::string& key, const std::string& text, float delay) = 0;
};

void SetTipPanel(TTipPanel* panel);
TTipPanel* GetTipPanel();
// Adventure profile with tips on and a showing panel only.
void ShowObjectTip(const std::string& key, float delay);

// The frame a pocket shows its panel in; installed by a host.
class TPocketPanel {
public:
    virtual ~TPocketPanel() = default;
    virtual int GetOffsetX() = 0;
    virtual int GetOffsetY() = 0;
    virtual void SetPosition(int x, int y) = 0;
    virtual void Draw() = 0;
};

void SetPocketPanel(TPocketPanel* panel);
TPocketPanel* GetPocketPanel();
