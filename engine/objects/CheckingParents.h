#pragma once

#include "engine/objects/TransparentObject.h"

#include <vector>

class TChangeOnActivateObject;
class TConjunctWeightObject;

// "change_on_activatep": fires its event reactions 0 once, and locks itself,
// at the first update in which each change-on-activate child shows the
// picture "idxs" requires of it (never without such children).
class TChangeOnActivateParentObject : public TObject {
public:
    static constexpr int kType = 77;

    bool Update(float dt) override;
    int GetType() override { return kType; }
    void LoadFromXml(const TiXmlElement* element, const std::string& folder) override;
    // Watches the change-on-activate children present now, in list order.
    void InitChildren() override;

    // A child without an entry in "idxs" counts as a mismatch.
    bool IsConditionMet();

    std::vector<int> mRequired;
    // Not owned; entries the children list no longer holds are skipped.
    std::vector<TChangeOnActivateObject*> mWatched;
};

// "conjunct_weightp": fires its event reactions 0 once, and locks itself and
// its weights, at the first update in which every conjunct weight child
// stands at "cor_pos" (at once without such children).
class TConjunctWeightParentObject : public TTransparentObject {
public:
    static constexpr int kType = 80;

    bool Update(float dt) override;
    int GetType() override { return kType; }
    void LoadFromXml(const TiXmlElement* element, const std::string& folder) override;
    void InitChildren() override;

    bool IsConditionMet();

    int mCorrectPosition = 0;
    std::vector<TConjunctWeightObject*> mWatched;
};
