#pragma once

#include "engine/scene/Object.h"

// An object that, once activated, presses itself on the next show while its
// click range is open, so its click reactions run when its space comes back.
class TDialogObject : public TObject {
public:
    static constexpr int kType = 56;

    int GetType() override { return kType; }
    void ActivateAt(int number, int x, int y) override;
    // The base record, then the activated byte.
    void SaveState(TBaseBuffer& buffer) override;
    void LoadState(TBaseBuffer& buffer) override;
    // The self-press leaves the alpha threshold at 0 for good.
    void OnShow() override;

    bool mActivated = false;
};
