#pragma once

#include "engine/graphics/CadrImage.h"
#include "engine/graphics/DrawObject.h"

#include <memory>
#include <vector>

class MosaicLayout_t;

// A glint that runs over the cells the player has set, one anti-diagonal
// after another from the top-left corner: even groups lead, and each odd group
// starts when the one before it shows frame 5. Each glint hides itself after
// one pass of its strip (one frame per update).
class EffectBlinkColls final : public DrawObject, public TCadrImageListener {
public:
    static constexpr int kFrames = 9;
    static constexpr int kFrameSize = 40;
    static constexpr int kFollowFrame = 5;

    explicit EffectBlinkColls(MosaicLayout_t* layout);
    ~EffectBlinkColls() override;
    EffectBlinkColls(const EffectBlinkColls&) = delete;
    EffectBlinkColls& operator=(const EffectBlinkColls&) = delete;

    void Draw(float parentAlpha) override;
    // True when the sweep is over (at once when it had nothing to play).
    bool Update(float dt) override;
    // Hides the glint that has just played its strip.
    void OnCadrImageLoop(TCadrImage* strip) override;

    // Cell indices (row x column count + column) of each group, in play order.
    const std::vector<std::vector<int>>& GetIndexGroups() const { return mIndexGroups; }
    const std::vector<std::vector<std::unique_ptr<TCadrImage>>>& GetImageGroups() const {
        return mImageGroups;
    }
    int GetCurrent() const { return mCurrent; }
    int GetNext() const { return mNext; }

private:
    bool IsGroup(int index) const;
    void PlayGroup(int index, bool onlyIdle);
    bool GroupDone(int index) const;

    MosaicLayout_t* mLayout = nullptr;
    std::vector<std::vector<int>> mIndexGroups;
    std::vector<std::vector<std::unique_ptr<TCadrImage>>> mImageGroups;
    int mCurrent = 0;
    int mNext = 0;
};
