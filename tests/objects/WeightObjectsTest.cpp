/*
 * Tests the weighing puzzle. TWeightPartObject plates lay their child weights in a row centred on
 * a base line and sum the tag values of the visible ones. TWeightSystemObject scales find two
 * plates among their children, swing a beam by the difference of the plate totals, and report
 * solved once the beam rests with the complete value met. A weight reaches a plate when the plate
 * is pressed with a tool named after that weight, which moves the object out of its old parent. A
 * balance message sent through the message manager rebalances every scales at once.
 */
#include "engine/objects/WeightObjects.h"
#include "engine/core/BaseBuffer.h"
#include "engine/core/MessageManager.h"
#include "engine/objects/ObjectKinds.h"
#include "engine/scene/ObjectFactory.h"
#include "tests/objects/KindsTestSupport.h"
#include "tests/rooms/RoomsTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

using kindstest::AddBox;
using kindstest::Adopt;
using kindstest::ChildIds;
using kindstest::LoadKind;
using scenetest::EventAt;
using scenetest::FakeTool;

// Degrees to radians; angle attributes are given in degrees while the beam works in radians.
constexpr float kRadians = 0.017453292f;

// A weight of the given size and "tag".
std::unique_ptr<TObject> Weight(const std::string& id, float w, float h, float tag) {
    auto weight = scenetest::MakeBox(id, 0.0f, 0.0f, w, h);
    // The tag value is what a plate counts as the object's weight.
    weight->mTagValue = tag;
    return weight;
}

TEST(WeightPart, LaysWeightsOutCentredOnTheBaseLineAndMovesThemAlong) {
    auto plate = LoadKind<TWeightPartObject>(
        "<o x=\"200\" y=\"300\" w=\"100\" h=\"60\" platex=\"0\" platey=\"50\" platew=\"100\" "
        "maxobj=\"3\"/>");
    EXPECT_EQ(plate->mMaxWeights, 3);
    // Worked: weights 20 and 30 wide make a row 50 wide, centred on the 100 wide plate so it
    // starts at 25, and b follows at 25 + 20 = 45. Bottoms sit on platey 50, so heights 10 and 20
    // give tops 40 and 30, and world positions add the plate's 200 and 300.
    TObject* a = Adopt(*plate, Weight("a", 20, 10, 1.0f));
    TObject* b = Adopt(*plate, Weight("b", 30, 20, 2.0f));
    EXPECT_EQ(a->mIntPosX, 25);
    EXPECT_EQ(b->mIntPosX, 45);
    // Both stand on the base line.
    EXPECT_EQ(a->mIntPosY, 40);
    EXPECT_EQ(b->mIntPosY, 30);
    EXPECT_FLOAT_EQ(a->mX, 225.0f);
    EXPECT_FLOAT_EQ(b->mY, 330.0f);

    // The weights and the cover follow the plate.
    auto cover = scenetest::MakeBox("cover", 0, 0, 10, 10);
    cover->mTexCenterX = 5;
    plate->mTexCenterX = 8;
    plate->mCover = cover.get();
    plate->SetPosition(100.0f, 100.0f, true);
    // The plate's texture centre cancels out for its weights, while the cover is shifted by the
    // difference of the two centres: 100 + 8 - 5 = 103.
    EXPECT_FLOAT_EQ(a->mX, 100.0f + 8.0f - 8.0f + 25.0f);
    EXPECT_FLOAT_EQ(b->mY, 130.0f);
    EXPECT_FLOAT_EQ(cover->mX, 103.0f);
    EXPECT_FLOAT_EQ(cover->mY, 100.0f);

    // A row wider than the plate starts left of "platex".
    auto narrow = LoadKind<TWeightPartObject>("<o platex=\"10\" platew=\"100\"/>");
    TObject* wide = Adopt(*narrow, Weight("wide", 140, 10, 1.0f));
    // Worked: 10 + (100 - 140) / 2 = -10.
    EXPECT_EQ(wide->mIntPosX, -10);
}

TEST(WeightPart, HiddenWeightsTakePlaceButWeighNothing) {
    auto plate = LoadKind<TWeightPartObject>("<o platew=\"100\"/>");
    Adopt(*plate, Weight("a", 20, 10, 2.0f));
    TObject* b = Adopt(*plate, Weight("b", 30, 10, 3.5f));
    EXPECT_FLOAT_EQ(plate->ComputeTotalWeight(), 5.5f);
    b->mVisible = false;
    plate->ArrangeWeights();
    // After arranging, the hidden b keeps its slot at 45, yet only a's 2 is weighed.
    EXPECT_FLOAT_EQ(plate->ComputeTotalWeight(), 2.0f);
    EXPECT_EQ(b->mIntPosX, 45);
    // Removing a weight leaves its gap until the next arrangement.
    std::unique_ptr<TObject> taken = plate->RemoveChild(plate->mChildren[0].get());
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(b->mIntPosX, 45);
    plate->OnShow();
    // OnShow arranges again: b alone, 30 wide on a plate of 100, starts at 35.
    EXPECT_EQ(b->mIntPosX, 35);
}

TEST(WeightPart, HitsAndDrawRectUseTheRectangleOrTheWeights) {
    auto plate = LoadKind<TWeightPartObject>("<o/>");
    // With no size and no weights the draw rectangle is empty; with weights it is their union,
    // here from x 10 to 60.
    EXPECT_EQ(plate->GetDrawRect(), (TRectF{0, 0, 0, 0}));
    Adopt(*plate, Weight("a", 20, 20, 1.0f))->mX = 10;
    TObject* second = Adopt(*plate, Weight("b", 20, 20, 1.0f));
    plate->mChildren[0]->mX = 10;
    plate->mChildren[0]->mY = 10;
    second->mX = 40;
    second->mY = 10;
    EXPECT_EQ(plate->GetDrawRect(), (TRectF{10, 10, 50, 20}));

    auto sized = LoadKind<TWeightPartObject>("<o x=\"5\" y=\"6\" w=\"30\" h=\"10\"/>");
    // A plate with its own size uses that rectangle instead of the weights.
    EXPECT_EQ(sized->GetDrawRect(), (TRectF{5, 6, 30, 10}));
    // Locked or not, the rectangle hits; hidden, only HitTest still does.
    sized->mLocked = true;
    EXPECT_TRUE(sized->HitTest(5, 6, true));
    EXPECT_FALSE(sized->HitTest(35, 6, true));
    sized->mVisible = false;
    EXPECT_FALSE(sized->ContainsPoint(5, 6));
    EXPECT_TRUE(sized->HitTest(5, 6, true));
}

// Scales with two plates as direct children.
struct Scales {
    explicit Scales(const std::string& attributes) {
        // sholder 100 places the plates 100 either side of the scales' x. maxobj 0 puts no cap on
        // either plate, and FindParts takes the two children as the plates.
        scales = LoadKind<TWeightSystemObject>("<o x=\"200\" y=\"200\" sholder=\"100\" " +
                                               attributes + "/>");
        left = Adopt(*scales, LoadKind<TWeightPartObject>(
                                  "<o id=\"left\" w=\"40\" h=\"20\" platew=\"40\" maxobj=\"0\"/>"));
        right =
            Adopt(*scales, LoadKind<TWeightPartObject>(
                               "<o id=\"right\" w=\"40\" h=\"20\" platew=\"40\" maxobj=\"0\"/>"));
        scales->FindParts();
    }
    void Load(float leftWeight, float rightWeight) {
        // A weight of zero is left off, so that plate stays empty, which the beam treats
        // differently from a light load.
        if (leftWeight != 0.0f) {
            left->AddChild(Weight("l", 5, 5, leftWeight));
        }
        if (rightWeight != 0.0f) {
            right->AddChild(Weight("r", 5, 5, rightWeight));
        }
    }
    std::unique_ptr<TWeightSystemObject> scales;
    TWeightPartObject* left = nullptr;
    TWeightPartObject* right = nullptr;
};

TEST(WeightSystem, BeamSwingsByTheDifferenceOfThePlates) {
    struct Case {
        const char* name;
        float start;
        float left;
        float right;
        float target;
        float duration;
    };
    const float max = 45.0f * kRadians;
    // Worked: the difference over maxweightdif 45 scales the maximum angle, so 30 against 7.5
    // gives -22.5, half the maximum to the left. A swing takes one second per maximum angle, so
    // -max to max takes 2 s and 0.5 back to level takes 0.5/max. When only one plate is loaded,
    // the swing takes a fixed 0.3 s.
    const Case cases[] = {
        {"both empty", -0.5f, 0, 0, 0.0f, 0.5f / max},
        {"left empty", 0.0f, 0, 3, max, 0.3f},
        {"right empty", 0.0f, 7, 0, -max, 0.3f},
        {"beyond the maximum", 0.0f, 100, 1, -max, 1.0f},
        {"beyond the maximum the other way", 0.0f, 1, 100, max, 1.0f},
        {"from -45 to 45", -max, 1, 60, max, 2.0f},
        {"half the maximum", 0.0f, 30, 7.5f, -max / 2, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scales s("maxweightdif=\"45\"");
        s.scales->mBeam.SetValue(c.start);
        s.Load(c.left, c.right);
        s.scales->Rebalance();
        EXPECT_NEAR(s.scales->mBeam.mEnd, c.target, 1e-5f);
        EXPECT_NEAR(s.scales->mBeam.mDuration, c.duration, 1e-4f);
        // The beam reaches the target and the right plate hangs lower for a positive angle.
        s.scales->Update(c.duration + 0.01f);
        // Updating just past the duration leaves the beam at its target, and a positive angle
        // lowers the right plate.
        EXPECT_NEAR(s.scales->mAngle, c.target, 1e-5f);
        if (c.target > 0) {
            EXPECT_GT(s.right->mY, s.left->mY);
        }
    }
}

TEST(WeightSystem, BeamStaysLevelWithoutPlatesOrWithLimitsOfZero) {
    for (const char* attributes :
         {"maxangle=\"0\"", "maxweightdif=\"0\"", "maxangle=\"-10\"", "maxangle=\"nan\""}) {
        SCOPED_TRACE(attributes);
        Scales s(attributes);
        s.Load(4, 1);
        s.scales->Rebalance();
        s.scales->Update(1.0f);
        EXPECT_FLOAT_EQ(s.scales->mAngle, 0.0f);
        EXPECT_TRUE(std::isfinite(s.scales->mAngle));
    }
    // Without plates neither the rebalance nor a press with a tool does anything.
    auto bare = LoadKind<TWeightSystemObject>("<o tool=\"w\" w=\"10\" h=\"10\" cob=\"1\"/>");
    bare->LoadGraphics();
    bare->Rebalance();
    bare->Update(0.5f);
    FakeTool tool("w");
    TObjectMouseEvent press = EventAt(2, 2, &tool);
    // Without plates, even a press with the matching tool is not taken.
    EXPECT_FALSE(bare->OnMouseDown(&press));
}

TEST(WeightSystem, EveryScalesRebalanceOnOneMessage) {
    TMessageManager::Instance()->Clear();
    Scales first("");
    Scales second("");
    first.Load(0, 2);
    second.Load(2, 0);
    // One posted balance message reaches both scales: the first, heavier on the right, tips
    // positive and the second negative.
    ASSERT_TRUE(TMessageManager::Instance()->PostMessage(TWeightSystemObject::kBalanceMessage, 0));
    TMessageManager::Instance()->Update(0.0f);
    EXPECT_GT(first.scales->mBeam.mEnd, 0.0f);
    EXPECT_LT(second.scales->mBeam.mEnd, 0.0f);
    TMessageManager::Instance()->Clear();
}

// Scales, a shelf holding three weights of 5, 5 and 2.
const char* const kScalesRoom =
    "<room name=\"r\"><Objects>"
    "<object type=\"weight_system\" id=\"scales\" x=\"200\" y=\"200\" sholder=\"100\" "
    "completevalue=\"10\" etasks=\"solved\" ttasks=\"weighed\">"
    "<object type=\"weight_part\" id=\"left\" w=\"40\" h=\"20\" platew=\"40\" maxobj=\"1\" "
    "maxclickstool=\"99\" "
    "tool=\"w1,w2,w3,w9\"/>"
    "<object type=\"weight_part\" id=\"right\" w=\"40\" h=\"20\" platew=\"40\" maxobj=\"0\" "
    "maxclickstool=\"99\" hint=\"the right plate\" "
    "tool=\"w1,w2,w3,w9\"/>"
    "<object id=\"arrow\" w=\"4\" h=\"40\"/>"
    "</object>"
    "<object id=\"shelf\" x=\"500\" y=\"500\" hint=\"a shelf\">"
    "<object id=\"w1\" w=\"10\" h=\"10\" tag=\"5\"/>"
    "<object id=\"w2\" w=\"10\" h=\"10\" tag=\"5\"/>"
    "<object id=\"w3\" w=\"10\" h=\"10\" tag=\"2\"/>"
    "</object>"
    "</Objects></room>";

class ScalesRoomTest : public ::testing::Test {
protected:
    ScalesRoomTest() {
        // The message manager is one shared instance, so its queue is cleared before and after
        // each test to keep posted messages from crossing tests.
        TMessageManager::Instance()->Clear();
        RegisterObjectKinds(TObjectFactory::Instance());
        room = env.Load("scales.xml", kScalesRoom);
        scales = dynamic_cast<TWeightSystemObject*>(room->FindObject("scales"));
        shelf = room->FindObject("shelf");
        if (scales != nullptr) {
            room->LoadGraphics(false);
            // One update places the plates before any press is aimed at them.
            scales->Update(0.0f);
            scales->SetObjectListener(&listener);
        }
    }
    ~ScalesRoomTest() override { TMessageManager::Instance()->Clear(); }

    // Applies a weight's tool on a plate where the plate hangs now.
    bool Put(const std::string& weight, TObject* plate) {
        FakeTool tool(weight);
        // The press lands 5 pixels inside the plate's top-left corner, and the queued messages are
        // delivered so that their effects show before the caller checks.
        TObjectMouseEvent press = EventAt(plate->GetIntX() + 5, plate->GetIntY() + 5, &tool);
        const bool taken = scales->OnMouseDown(&press);
        TMessageManager::Instance()->Update(0.0f);
        return taken;
    }

    void Settle() {
        for (int i = 0; i < 30; ++i) {
            scales->Update(0.1f);
        }
    }

    int Count(const std::string& call) {
        int count = 0;
        for (const std::string& line : listener.calls) {
            // Counts the calls that start with the given text.
            count += line.rfind(call, 0) == 0 ? 1 : 0;
        }
        return count;
    }

    roomtest::RoomEnvironment env;
    std::unique_ptr<TRoom> room;
    TWeightSystemObject* scales = nullptr;
    TObject* shelf = nullptr;
    scenetest::RecordingListener listener;
};

TEST_F(ScalesRoomTest, ToolMovesItsWeightOntoThePlateUnderThePointer) {
    ASSERT_NE(scales, nullptr);
    ASSERT_NE(scales->mLeft, nullptr);
    ASSERT_NE(scales->mRight, nullptr);
    // Worked: sholder 100 puts the plates at 200 - 100 and 200 + 100.
    EXPECT_EQ(scales->mLeft->GetIntX(), 100);
    EXPECT_EQ(scales->mRight->GetIntX(), 300);

    EXPECT_TRUE(Put("w3", scales->mRight));
    EXPECT_EQ(ChildIds(*scales->mRight), "w3");
    EXPECT_EQ(ChildIds(*shelf), "w1,w2");
    // A 2 on the right against an empty left swings to the full positive angle.
    EXPECT_NEAR(scales->mBeam.mEnd, 45.0f * kRadians, 1e-5f);

    EXPECT_TRUE(Put("w1", scales->mLeft));
    EXPECT_EQ(ChildIds(*scales->mLeft), "w1");
    // The left plate holds one weight at most.
    EXPECT_FALSE(Put("w2", scales->mLeft));
    EXPECT_EQ(ChildIds(*shelf), "w2");
    // The refused weight used none of the plate's tool uses.
    EXPECT_EQ(scales->mLeft->mToolClicks, 0);
    // A tool that names no object is refused and changes nothing.
    EXPECT_FALSE(Put("w9", scales->mLeft));

    // A weight moved from the left plate to the right one ends in one list only.
    EXPECT_TRUE(Put("w1", scales->mRight));
    EXPECT_EQ(ChildIds(*scales->mLeft), "");
    EXPECT_EQ(ChildIds(*scales->mRight), "w3,w1");
    // w1 is appended after w3, and the room's lookup finds it at its new place.
    EXPECT_EQ(room->FindObject("w1"), scales->mRight->mChildren[1].get());
}

TEST_F(ScalesRoomTest, AMovedWeightBelongsToItsPlate) {
    ASSERT_NE(scales, nullptr);
    TObject* weight = room->FindObject("w3");
    ASSERT_NE(weight, nullptr);
    TObjectMouseEvent over = EventAt(0, 0);
    // The hint comes from the holding parent: first the shelf's, then the right plate's, and the
    // left plate has none.
    EXPECT_EQ(weight->GetHintText(&over), "a shelf");
    EXPECT_TRUE(Put("w3", scales->mRight));
    // The weight's hint and signals now go to the plate that holds it.
    EXPECT_EQ(weight->mParent, scales->mRight);
    EXPECT_EQ(weight->GetHintText(&over), "the right plate");
    EXPECT_TRUE(Put("w3", scales->mLeft));
    EXPECT_EQ(weight->mParent, scales->mLeft);
    EXPECT_EQ(weight->GetHintText(&over), "");
}

TEST_F(ScalesRoomTest, SolvesOnceAtRestWithTheCompleteWeightAndStaysSolvedAfterALoad) {
    ASSERT_NE(scales, nullptr);
    EXPECT_TRUE(Put("w1", scales->mLeft));
    Settle();
    EXPECT_FALSE(scales->IsSolved());
    EXPECT_TRUE(Put("w2", scales->mRight));
    // Still swinging: not yet.
    scales->Update(0.01f);
    EXPECT_FALSE(scales->IsSolved());
    Settle();
    EXPECT_TRUE(scales->IsSolved());
    // The solve reaction is sent once, and further settled updates do not repeat it.
    EXPECT_EQ(Count("toolapplied scales"), 1);
    Settle();
    EXPECT_EQ(Count("toolapplied scales"), 1);

    TBaseBuffer saved;
    scales->SaveState(saved);
    TBaseBuffer plain;
    scales->TObject::SaveState(plain);
    // The scales save only the base record, yet a loaded copy still reports solved.
    EXPECT_EQ(saved.Bytes(), plain.Bytes());
    TWeightSystemObject loaded;
    loaded.LoadState(saved);
    EXPECT_TRUE(loaded.IsSolved());
}

TEST_F(ScalesRoomTest, FractionalWeightsSolveWithinATolerance) {
    ASSERT_NE(scales, nullptr);
    // The float sum 0.1 + 0.2 need not equal 0.3 exactly, so the complete value must match within
    // a tolerance.
    scales->mCompleteValue = 0.3f;
    room->FindObject("w1")->mTagValue = 0.1f;
    room->FindObject("w2")->mTagValue = 0.2f;
    EXPECT_TRUE(Put("w1", scales->mLeft));
    EXPECT_TRUE(Put("w2", scales->mRight));
    Settle();
    EXPECT_TRUE(scales->IsSolved());
}

TEST_F(ScalesRoomTest, PressWithoutToolCountsAClickOnThePartUnderThePointer) {
    ASSERT_NE(scales, nullptr);
    TObjectMouseEvent press = EventAt(110, 205);
    // The press lands on the left plate and is taken; the counters show the click counted there.
    EXPECT_TRUE(scales->OnMouseDown(&press));
    EXPECT_EQ(scales->mLeft->mClicks, 0);
    EXPECT_EQ(scales->mClicks, -1);
    // Without a tool the plates are hit by their pixels again (they have none).
    EXPECT_FALSE(scales->mLeft->mCheckOnlyBounds);
    TObjectMouseEvent away = EventAt(700, 700);
    // A press on no part is not taken.
    EXPECT_FALSE(scales->OnMouseDown(&away));
}

} // namespace
