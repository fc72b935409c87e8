#pragma once

#include "engine/graphics/IncValue.h"
#include "engine/graphics/ObjectsManager.h"
#include "game/mosaic/BoardBackground.h"
#include "game/mosaic/EffectBlinkColls.h"
#include "game/mosaic/EffectBonusTime.h"
#include "game/mosaic/EffectGo.h"
#include "game/mosaic/EffectRemover.h"

#include <cstdint>
#include <memory>
#include <string>

class MosaicItem_t;
class TBoardMahjong;
class TShadow;

// What the board shows around the play: the backdrop and its cross-fade, the
// hint spark and its ring burst, the mistake marks and banners, the combo
// count and its bonus-time pop-up, the blink over the board and the shadow
// behind a dialog. Every effect here reports that it is done (its Update
// returns true) and is removed by the list or member that holds it; the
// effects' callbacks never delete anything. What ends a banner or grants
// bonus time is the board's business: those reports go on to the board.
class TBoardEffects final : public EffectGoListener,
                            public EffectRemoverListener,
                            public EffectBonusTimeListener,
                            public ObjectsManagerListener,
                            public IncValueListener {
public:
    explicit TBoardEffects(TBoardMahjong& board);
    ~TBoardEffects() override;
    TBoardEffects(const TBoardEffects&) = delete;
    TBoardEffects& operator=(const TBoardEffects&) = delete;

    // A level starts: no effect of the last one is left; the blink may run
    // (it waits two seconds first) when the game type allows it.
    void ResetForLevel(bool blinkAllowed);
    // Play starts, or a level is solved: the combo starts from nothing.
    void ResetCombo();
    // Every effect goes at once, telling nobody (the board's teardown).
    void ClearAll();

    // Per-frame steps, in the order the board runs them.
    void UpdateShadow(float dt);
    void UpdateLists(float dt);
    void UpdateCombo(float dt) { mComboTimer.Update(dt); }
    void UpdateBlink(float dt);
    void UpdateBonusTime(float dt);

    void DrawBlink();
    // The hint list, then the banner list, then the burst list.
    void DrawLists();
    // The bonus-time pop-up, then the dialog shadow: over the HUD.
    void DrawOver();

    // A banner centred on the design space, its end reported to the board.
    void AddBanner(const std::string& image, int32_t kind);
    // A mark over a cell painted wrong: a bomb, or the mistake picture.
    void AddMistakeMark(const MosaicItem_t& cell, bool bomb);
    // The spark from the point to the cell, and a ring burst where it lands.
    void StartHintSpark(int fromX, int fromY, MosaicItem_t* cell);
    void ClearHints() { mHintList.Clear(); }
    // A move of more than one correct cell: counts towards bonus time.
    void OnComboMove();
    // The pop-up goes; the board collects its bonus first.
    void DeleteBonusTime();
    void ShowDialogShadow(float alpha);
    void HideDialogShadow();

    // Effect callbacks.
    void OnEffectGoShown(EffectGo* effect) override;
    void OnEffectGoDone(EffectGo* effect) override;
    void OnRemoverHit(EffectRemover* effect, int target, void* user) override;
    void OnBonusTimeAdd(int count) override;
    void OnBonusTimeFly(EffectBonusTime* effect) override;
    void OnIncValueDone(IncValue* value) override;

    TBoardBackground mBackground;
    ObjectsManager mHintList;
    ObjectsManager mBurstList;
    ObjectsManager mBannerList;
    std::unique_ptr<TShadow> mDialogShadow;
    int32_t mComboCount = 0;
    IncValue mComboTimer;
    std::unique_ptr<EffectBonusTime> mBonusTime;
    IncValue mBlinkTimer;
    bool mBlinkAllowed = false;
    std::unique_ptr<EffectBlinkColls> mBlink;
    int32_t mBlinkCount = 0; // blink sweeps started in this level

private:
    TBoardMahjong& mBoard;
};
