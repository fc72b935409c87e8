#pragma once

#include "engine/graphics/LineMover.h"
#include "engine/scene/Object.h"

#include <string>
#include <utility>
#include <vector>

// "conjunct_weight": bounces along its positions one step per counted press
// and pulls the weights it names in "objs" one step each. It is not hit while
// it glides. A conjunct weight parent reads the current index.
class TConjunctWeightObject : public TObject {
public:
    static constexpr int kType = 79;

    bool Update(float dt) override;
    int GetType() override { return kType; }
    bool OnMouseDown(TObjectMouseEvent* event) override;
    // Puts the weight (with its children) at its current position.
    void LoadGraphics() override;
    // A "cpos" outside the positions starts at the first one.
    void LoadFromXml(const TiXmlElement* element, const std::string& folder) override;
    // Finds the linked weights by name in the root room; TObject's show
    // handling is not run.
    void OnShow() override;
    bool ContainsPoint(int x, int y) override;

    // One step of the bounce; nothing while gliding or with fewer than two positions.
    void Step();
    int GetCurrentIndex() const { return mCurrent; }
    bool IsGliding() const { return mGlide.mRunning; }

    bool mForward = true;
    float mMoveTime = 0.2f;
    TLineMover mGlide;
    std::vector<std::string> mLinkedNames;
    // Not owned: objects of the root room, found on show.
    std::vector<TConjunctWeightObject*> mLinked;
    std::vector<std::pair<int, int>> mPositions;
    int mCurrent = 0;

private:
    // The weight of that name in the root room, or null.
    TConjunctWeightObject* FindLinked(const std::string& name) const;
};
