#pragma once

#include "engine/scene/Object.h"

// An object whose id is a sound id: it sounds while shown and unlocked.
class TSoundObject : public TObject {
public:
    static constexpr int kType = 54;

    int GetType() override { return kType; }
    // Plays the sound unless locked.
    void OnShow() override;
    void OnHide() override;
    void Lock() override;
    void Unlock() override;
};
