/*
 * Implements the inventory panel's lookups and scrolling, the pulsing back-hint arrow, and the
 * global slots through which a host installs its item, tip and pocket panels. Relayout splits
 * mItems into ordinary and special tools. It shows a window of the ordinary ones in the first
 * entry list, starting at mFirstVisible, and the special ones in the second list from its start.
 * ScrollToItem moves that window and lays the entries out again. Each slot is a plain pointer that
 * its setter replaces and its getter returns; it is null until set.
 */
#include "engine/rooms/ItemPanel.h"

#include "engine/core/Termins.h"
#include "engine/rooms/SpacesRegistry.h"
#include "engine/scene/SceneSound.h"
#include "engine/scene/Tool.h"

#include <algorithm>
#include <cmath>

namespace {

// Not owned; each slot stays null until its setter is called.
TItemPanel* gItemPanel = nullptr;
TTipPanel* gTipPanel = nullptr;
TPocketPanel* gPocketPanel = nullptr;

} // namespace

// Searches the first list, then the second, and returns the first entry holding exactly this
// pointer, or null.
TItemPanelEntry* TItemPanel::FindEntryByItem(TTool* item) {
    for (auto* list : {&mEntries, &mSecondEntries}) {
        for (TItemPanelEntry& entry : *list) {
            if (entry.item == item) {
                return &entry;
            }
        }
    }
    return nullptr;
}

// Returns the first entry in either list whose tool reports kind 3, or null.
TItemPanelEntry* TItemPanel::FindGhostCatcherEntry() {
    for (auto* list : {&mEntries, &mSecondEntries}) {
        for (TItemPanelEntry& entry : *list) {
            if (entry.item != nullptr && entry.item->GetToolKind() == 3) {
                return &entry;
            }
        }
    }
    return nullptr;
}

// Returns without scrolling when the item already sits in a first-list entry. For example, with 5
// entries, the item at position 7 and first visible 2, the window moves to start at 3 and the item
// lands in the last entry, index 4. An item before the window becomes the first entry instead.
int TItemPanel::ScrollToItem(TTool* item) {
    const auto found = std::find(mItems.begin(), mItems.end(), item);
    if (found == mItems.end()) {
        return -1;
    }
    const int position = static_cast<int>(found - mItems.begin());
    for (size_t i = 0; i < mEntries.size(); ++i) {
        if (mEntries[i].item == item) {
            return static_cast<int>(i);
        }
    }
    const int count = static_cast<int>(mEntries.size());
    if (position >= mFirstVisible) {
        // A special item near the start would give a negative first index,
        // which the next layout would index with.
        mFirstVisible = std::max(0, position - count + 1);
        Relayout(false);
        return count - 1;
    }
    mFirstVisible = position;
    Relayout(false);
    return 0;
}

void TItemPanel::Relayout(bool resetScroll) {
    std::vector<TTool*> ordinary;
    std::vector<TTool*> special;
    // Null tools count as ordinary.
    for (TTool* tool : mItems) {
        (tool != nullptr && tool->mSpecial ? special : ordinary).push_back(tool);
    }
    if (resetScroll) {
        // Reset shows the last mVisibleCount ordinary tools: with 9 ordinary tools and 5 visible,
        // the window starts at 4.
        mFirstVisible = std::max(0, static_cast<int>(ordinary.size()) - mVisibleCount);
    }
    mFirstVisible = std::max(0, mFirstVisible);
    for (size_t i = 0; i < mEntries.size(); ++i) {
        const size_t index = static_cast<size_t>(mFirstVisible) + i;
        // Entries beyond the end of the ordinary tools are emptied.
        SetEntryItem(mEntries[i], index < ordinary.size() ? ordinary[index] : nullptr);
    }
    for (size_t i = 0; i < mSecondEntries.size(); ++i) {
        SetEntryItem(mSecondEntries[i], i < special.size() ? special[i] : nullptr);
    }
}

void TItemPanel::SetEntryItem(TItemPanelEntry& entry, TTool* item) {
    entry.item = item;
    // Kind 1 tools pulse without end. Any other tool, or an empty entry, gets a steady scale of 1
    // and a finished blink, so it does not animate.
    if (item != nullptr && item->GetToolKind() == 1) {
        entry.blink.Setup(0.5f, 1.0f, 1.05f, 1.1f);
        entry.blink.mCycleLimit = -1;
        entry.blink.StartStep();
    } else {
        entry.blink.Setup(0.5f, 1.0f, 1.0f, 1.0f);
        entry.blink.mValue.SetValue(1.0f);
        entry.blink.mFinished = true;
    }
}

void SetItemPanel(TItemPanel* panel) {
    gItemPanel = panel;
}

TItemPanel* GetItemPanel() {
    return gItemPanel;
}

TEffectBackHint::TEffectBackHint(int x, int y, const std::string& imageName, float lifeSeconds) {
    mImage.Load(imageName);
    SetPosition(static_cast<float>(x), static_cast<float>(y), true);
    mImage.SetPosition(static_cast<float>(x), static_cast<float>(y), true);
    mBlink.Setup(1.0f, 1.0f, 0.95f, 0.9f);
    mBlink.mCycleLimit = -1;
    mBlink.StartStep();
    // The life counter runs from 0 to 1 over the absolute life time, so a negative lifeSeconds
    // gives the same duration.
    mLife.Start(true, 0.0f, 1.0f, std::fabs(lifeSeconds));
}

bool TEffectBackHint::Update(float dt) {
    mLife.Update(dt);
    mBlink.Update(dt);
    mImage.SetScale(mBlink.GetValue());
    // Finishes when life runs out; the pulse itself never ends.
    mFinished = mLife.IsDone();
    return mFinished;
}

void TEffectBackHint::Draw(float parentAlpha) {
    (void)parentAlpha;
    // Draws only when the image has a texture, always at full alpha whatever the parent passes.
    if (mImage.GetTexturePtr() != nullptr) {
        mImage.Draw(1.0f);
    }
}

void SetTipPanel(TTipPanel* panel) {
    gTipPanel = panel;
}

TTipPanel* GetTipPanel() {
    return gTipPanel;
}

void ShowObjectTip(const std::string& key, float delay) {
    // Does nothing unless a profile exists with tips on and the installed panel is showing.
    // Repeating the current key is ignored, so the tip neither restarts nor plays its sound again.
    THopaBaseUserInfo* profile = GetHopaUserInfo();
    if (profile == nullptr || !profile->mTipsOn || gTipPanel == nullptr ||
        !gTipPanel->IsShowing()) {
        return;
    }
    // An empty key hides the current tip.
    if (key.empty()) {
        gTipPanel->HideTip();
        return;
    }
    if (key == gTipPanel->GetTipKey()) {
        return;
    }
    gTipPanel->ShowTip(key, TTermins::Instance()->GetText(key), delay);
    ScenePlaySound("tip");
}

void SetPocketPanel(TPocketPanel* panel) {
    gPocketPanel = panel;
}

TPocketPanel* GetPocketPanel() {
    return gPocketPanel;
}
