#pragma once

#include "engine/core/MessageManager.h"
#include "engine/graphics/IncValue.h"
#include "engine/scene/Object.h"

// "weight_part": one plate of a pair of scales. Its children are the weights
// on it, laid out side by side, centred in "platew" and standing on the base
// line "platey"; they and the plate's cover move along with the plate. A
// weight weighs its "tag".
class TWeightPartObject : public TObject {
public:
    static constexpr int kType = 82;

    void SetPosition(float x, float y, bool moveChildren) override;
    int GetType() override { return kType; }
    void LoadFromXml(const TiXmlElement* element, const std::string& folder) override;
    // The ordinary show, then the weights are laid out again.
    void OnShow() override;
    // The plate's own rectangle, without picture, lock or visibility tests.
    bool ContainsPoint(int x, int y) override;
    bool HitTest(int x, int y, bool respectLocked) override;
    bool CanUseTool(TTool* tool) override;
    // Lays the weights out again whether or not the object was taken.
    bool AddChild(std::unique_ptr<TObject> child) override;
    TRectF GetDrawRect() override;

    // Sums the "tag" of the visible weights into mTotalWeight.
    float ComputeTotalWeight();
    // Each weight's place relative to the plate.
    void ArrangeWeights();
    // Puts the weights at their places on the drawn plate.
    void PlaceWeights();
    void DrawFullAlpha() { TObject::Draw(1.0f); }

    float mPlateX = 0.0f;
    float mPlateY = 0.0f;
    float mPlateW = 0.0f;
    float mTotalWeight = 0.0f;
    int mMaxWeights = 2;
    // Moved with the plate; not owned.
    TObject* mCover = nullptr;

private:
    bool InOwnRect(int x, int y) const;
};

// "weight_system": a beam whose angle follows the difference between the
// weights on its plates "left" and "right". A tool applied on a plate moves
// the scene object of the tool's id onto it; the scales are solved at rest
// when both plates together carry "completevalue".
class TWeightSystemObject : public TObject, public TMyMessageListener {
public:
    static constexpr int kType = 83;
    static constexpr const char* kBalanceMessage = "WeightNeedBalance";

    // Subscribes to the rebalance message; the listener base unsubscribes.
    TWeightSystemObject();

    bool Update(float dt) override;
    int GetType() override { return kType; }
    bool OnMouseDown(TObjectMouseEvent* event) override;
    void LoadGraphics() override;
    void LoadFromXml(const TiXmlElement* element, const std::string& folder) override;
    bool HitTest(int x, int y, bool respectLocked) override;
    bool AcceptsTools() override;
    bool CanUseTool(TTool* tool) override;
    TRectF GetDrawRect() override;
    void OnMessage(SharedPtr<TMyMessage> message) override;
    void DrawFullAlpha() { TObject::Draw(1.0f); }

    // Looks up the arrow, plates and covers among the descendants.
    void FindParts();
    // Starts the beam towards the angle the plates' weights ask for.
    void Rebalance();

    IncValue mBeam;
    int mRightX = 0;
    int mRightY = 0;
    int mLeftX = 0;
    int mLeftY = 0;
    float mMaxAngle = 45.0f * 0.017453292f;
    float mMaxWeightDif = 45.0f;
    float mShoulder = 45.0f;
    float mCompleteValue = 0.0f;
    bool mKeepOrder = false;
    bool mCheckCoords = true;
    bool mGroup = false;
    TObject* mArrow = nullptr;
    TWeightPartObject* mLeft = nullptr;
    TWeightPartObject* mRight = nullptr;
    TObject* mCoverObject = nullptr;

private:
    bool PlaceWeight(TObjectMouseEvent* event);
};
