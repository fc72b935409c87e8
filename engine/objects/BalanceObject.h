#pragma once

#include "engine/graphics/IncValue.h"
#include "engine/graphics/LineMover.h"
#include "engine/objects/TransparentObject.h"

#include <vector>

class TLimitedArrowObject;
class TSliderObject;

// "balance_object": a weighing puzzle built from its children. Three magnet
// sliders and a dial add their shares of "values" to a total; two indicator
// sliders show total / full scale. The first time the total is half the full
// scale the balance runs its event reactions 0 (once in its life). Once
// activated, the dial let go at its upper bound runs reactions 2; an effector
// signal runs reactions 1. A part that is missing adds no share.
class TBalanceObject final : public TTransparentObject {
public:
    static constexpr int kType = 15;

    TBalanceObject();

    bool Update(float dt) override;
    int GetType() override { return kType; }
    // Balances first (from the values before this press), then offers the
    // press to the children in list order, never to the indicators.
    bool OnMouseDown(TObjectMouseEvent* event) override;
    bool OnMouseMove(TObjectMouseEvent* event, bool* handled) override;
    // Balances first, then offers the release to every child in list order.
    bool OnMouseUp(TObjectMouseEvent* event) override;
    void LoadState(TBaseBuffer& buffer) override;
    void LoadFromXml(const TiXmlElement* element, const std::string& folder) override;
    void SaveState(TBaseBuffer& buffer) override;
    // Finds the parts and shows the balance at once (no show handling of its own).
    void OnShow() override;
    // Arms the dial: its right angle becomes its upper bound.
    void ActivateAt(int number, int x, int y) override;
    void OnEffectorSignal(int channel) override;

    // The total of the shares, or false when "values" holds no full scale.
    bool ComputeTotal(int& total);
    // The balance computation; animated, the indicators glide over 0.5 s.
    void Balance(bool animate);

    std::vector<int> mValues;
    IncValue mBeam;
    bool mDialArmed = false;
    bool mBalancedOnce = false;
    TLineMover mBallMover;

    TSliderObject* mMagnets[3] = {nullptr, nullptr, nullptr};
    TLimitedArrowObject* mDial = nullptr;
    TSliderObject* mLeft = nullptr;
    TSliderObject* mRight = nullptr;
    TObject* mBall = nullptr;

private:
    TObject* FindPart(const std::string& id);
};
