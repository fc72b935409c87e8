/*
 * Tests parents that watch their children's state and fire once a target is met, together with the
 * pictures and weights they watch. A change-on-activate object fades its picture out, steps to the
 * next one and fades that in; its parent compares each watched child's index with idxs on Update.
 * Conjunct weights are loaded in a room and shown through OnShow, which links them. Each press
 * steps a weight along its position list, reversing at the ends and pulling its linked weights;
 * their parent fires open once and locks itself and its weights. Listener calls are counted by
 * prefix and cleared after each count.
 */
#include "engine/objects/CheckingParents.h"
#include "engine/objects/ChangeOnActivateObject.h"
#include "engine/objects/ConjunctWeightObject.h"
#include "engine/objects/ObjectKinds.h"
#include "engine/scene/ObjectFactory.h"
#include "tests/objects/KindsTestSupport.h"
#include "tests/rooms/RoomsTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using kindstest::AddBox;
using kindstest::Adopt;
using kindstest::LoadKind;
using scenetest::EventAt;
using scenetest::RecordingListener;

// rfind at position 0 is a prefix test; clearing the listener means each count covers only the
// calls since the previous count.
int CountCalls(RecordingListener& listener, const std::string& prefix) {
    int count = 0;
    for (const std::string& call : listener.calls) {
        count += call.rfind(prefix, 0) == 0 ? 1 : 0;
    }
    listener.Clear();
    return count;
}

// Three pictures make indexes 0..2 valid, so starts outside that range fall back.
std::unique_ptr<TChangeOnActivateObject> Pictures(int start) {
    return LoadKind<TChangeOnActivateObject>("<o cur_idx=\"" + std::to_string(start) +
                                             "\"><img/><img/><img/></o>");
}

TEST(ChangeOnActivateObject, FadesOutThenTheNextPictureIn) {
    auto object = Pictures(2);
    // The fade-out from alpha 1 runs over 0.1, so 0.05 leaves alpha 0.5 with the index still 2.
    EXPECT_NEAR(object->mAlphaTime, 0.1f, 1e-6f);
    object->mPictures[2]->SetAlpha(1.0f);
    object->ActivateAt(0, 0, 0);
    EXPECT_TRUE(object->mActive);
    EXPECT_TRUE(object->IsFading());
    object->Update(0.05f);
    EXPECT_EQ(object->GetCurrentIndex(), 2);
    EXPECT_NEAR(object->mPictures[2]->mAlpha, 0.5f, 1e-4f);
    // Activation while fading (out or in) starts nothing.
    object->ActivateAt(0, 0, 0);
    // This 0.05 ends the fade-out, so the index wraps from 2 to 0 and the new picture starts at
    // alpha 0.
    object->Update(0.05f);
    EXPECT_EQ(object->GetCurrentIndex(), 0);
    EXPECT_FLOAT_EQ(object->mPictures[0]->mAlpha, 0.0f);
    // Activation during the fade-in is ignored too. The fade reaches 1 after 0.1 and stops, and a
    // later Update leaves index 0, so no step was queued.
    object->ActivateAt(0, 0, 0);
    object->Update(0.1f);
    EXPECT_FLOAT_EQ(object->mPictures[0]->mAlpha, 1.0f);
    EXPECT_FALSE(object->IsFading());
    object->Update(0.1f);
    EXPECT_EQ(object->GetCurrentIndex(), 0);

    EXPECT_EQ(Pictures(-1)->GetCurrentIndex(), 0);
    EXPECT_EQ(Pictures(5)->GetCurrentIndex(), 0);
    // With no pictures, activation still sets mActive, but Update has nothing to fade and returns
    // false.
    auto none = LoadKind<TChangeOnActivateObject>("<o cur_idx=\"1\"/>");
    none->ActivateAt(0, 0, 0);
    EXPECT_TRUE(none->mActive);
    EXPECT_FALSE(none->Update(0.1f));
}

TEST(ChangeOnActivateParent, FiresOnceWhenEveryPictureMatches) {
    auto parent =
        LoadKind<TChangeOnActivateParentObject>("<o id=\"p\" idxs=\"2,0\" etasks=\"ok\"/>");
    auto* first = Adopt(*parent, Pictures(0));
    AddBox(*parent, "other", 0, 0, 1, 1); // not watched
    auto* second = Adopt(*parent, Pictures(1));
    // InitChildren gathers the watched children: here the two picture objects, not the box.
    parent->InitChildren();
    ASSERT_EQ(parent->mWatched.size(), 2u);
    RecordingListener listener;
    parent->SetObjectListener(&listener);
    parent->Update(0.1f);
    EXPECT_EQ(CountCalls(listener, "addtasks ok"), 0);
    // Indexes set directly to 2 and 0 match idxs, so only the lock set from outside holds the fire
    // back.
    first->mCurrent = 2;
    second->mCurrent = 0;
    parent->mLocked = true; // locked from outside: no fire
    parent->Update(0.1f);
    EXPECT_EQ(CountCalls(listener, "addtasks ok"), 0);
    parent->mLocked = false;
    parent->Update(0.1f);
    EXPECT_EQ(CountCalls(listener, "addtasks ok"), 1);
    // After firing, the parent locks itself, and that is what stops a second fire on the next
    // Update.
    EXPECT_TRUE(parent->mLocked);
    EXPECT_FALSE(first->mLocked); // children stay unlocked
    parent->Update(0.1f);
    EXPECT_EQ(CountCalls(listener, "addtasks ok"), 0);

    // No watched child never fires; a short "idxs" is a mismatch.
    auto empty = LoadKind<TChangeOnActivateParentObject>("<o id=\"e\" etasks=\"ok\"/>");
    empty->InitChildren();
    EXPECT_FALSE(empty->IsConditionMet());
    // One idxs entry against two watched children counts as a mismatch, even though both children
    // sit at 0.
    auto shortList = LoadKind<TChangeOnActivateParentObject>("<o idxs=\"0\"/>");
    Adopt(*shortList, Pictures(0));
    Adopt(*shortList, Pictures(0));
    shortList->InitChildren();
    EXPECT_FALSE(shortList->IsConditionMet());
}

// Three weights in a room: "a" links "b"; "solo" has one position.
const char* const kWeightsRoom =
    "<room name=\"r\"><Objects>"
    "<object type=\"conjunct_weightp\" id=\"p\" cor_pos=\"1\" etasks=\"open\">"
    "<object type=\"conjunct_weight\" id=\"a\" w=\"10\" h=\"10\" checkonlybounds=\"1\" "
    "ppos=\"10,10;50,10;90,10\" objs=\"b,missing,p\" mov_time=\"0.2\"/>"
    "<object type=\"conjunct_weight\" id=\"b\" w=\"10\" h=\"10\" checkonlybounds=\"1\" "
    "ppos=\"10,100;50,100;90,100\" cpos=\"1\"/>"
    "<object id=\"plain\"/>"
    "</object>"
    "<object type=\"conjunct_weight\" id=\"solo\" w=\"10\" h=\"10\" checkonlybounds=\"1\" "
    "ppos=\"300,300\" cpos=\"4\"/>"
    "</Objects></room>";

class ConjunctWeightTest : public ::testing::Test {
protected:
    // Kinds are registered before the room loads so the markup types build weights; graphics load
    // and OnShow run only when all four objects were found.
    ConjunctWeightTest() {
        RegisterObjectKinds(TObjectFactory::Instance());
        room = env.Load("weights.xml", kWeightsRoom);
        parent = dynamic_cast<TConjunctWeightParentObject*>(room->FindObject("p"));
        a = dynamic_cast<TConjunctWeightObject*>(room->FindObject("a"));
        b = dynamic_cast<TConjunctWeightObject*>(room->FindObject("b"));
        solo = dynamic_cast<TConjunctWeightObject*>(room->FindObject("solo"));
        if (parent && a && b && solo) {
            room->LoadGraphics(false);
            a->OnShow();
            b->OnShow();
            solo->OnShow();
        }
    }

    // Presses the weight at its current place and lets the glide end.
    bool Press(TConjunctWeightObject* weight) {
        // Presses 2 units inside the weight's current corner, then three 0.1 updates let the
        // glides of a and b end.
        TObjectMouseEvent event = EventAt(weight->GetIntX() + 2, weight->GetIntY() + 2);
        const bool taken = weight->OnMouseDown(&event);
        for (int i = 0; i < 3; ++i) {
            a->Update(0.1f);
            b->Update(0.1f);
        }
        return taken;
    }

    roomtest::RoomEnvironment env;
    std::unique_ptr<TRoom> room;
    TConjunctWeightParentObject* parent = nullptr;
    TConjunctWeightObject* a = nullptr;
    TConjunctWeightObject* b = nullptr;
    TConjunctWeightObject* solo = nullptr;
};

TEST_F(ConjunctWeightTest, BouncesAndPullsItsLinkedWeights) {
    ASSERT_NE(parent, nullptr);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->GetIntX(), 10);
    EXPECT_EQ(b->GetIntX(), 50);
    // Only conjunct weights are linked; names not found are skipped.
    EXPECT_EQ(a->mLinked, (std::vector<TConjunctWeightObject*>{b}));

    std::vector<int> path;
    // Each press of a moves one position and reverses at an end: 1, 2, 1, 0, 1 over three
    // positions.
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(Press(a));
        path.push_back(a->GetCurrentIndex());
    }
    EXPECT_EQ(path, (std::vector<int>{1, 2, 1, 0, 1}));
    // Index 1 of a is the point (50, 10) in its ppos list.
    EXPECT_EQ(a->GetIntX(), 50);
    EXPECT_EQ(a->GetIntY(), 10);
    // b started at 1: 2, 1, 0, 1, 2.
    EXPECT_EQ(b->GetCurrentIndex(), 2);
    // Index 2 of b is at x 90.
    EXPECT_EQ(b->GetIntX(), 90);

    // Linking is one-way.
    EXPECT_TRUE(Press(b));
    // b steps back to 1 while a stays at 1.
    EXPECT_EQ(b->GetCurrentIndex(), 1);
    EXPECT_EQ(a->GetCurrentIndex(), 1);
}

TEST_F(ConjunctWeightTest, GlidingWeightsAreNotHitAndSkipLinkedSteps) {
    ASSERT_NE(a, nullptr);
    TObjectMouseEvent onA = EventAt(12, 12);
    // A press on a makes both a and its linked weight b glide.
    EXPECT_TRUE(a->OnMouseDown(&onA));
    EXPECT_TRUE(a->IsGliding());
    EXPECT_TRUE(b->IsGliding());
    a->Update(0.05f);
    TObjectMouseEvent again = EventAt(a->GetIntX() + 2, 12);
    // Halfway through, a press at a's current spot is refused while a glides, and b does not step
    // again.
    EXPECT_FALSE(a->OnMouseDown(&again));
    EXPECT_EQ(b->GetCurrentIndex(), 2);

    // A linked weight that glides when its leader steps skips that step.
    for (int i = 0; i < 3; ++i) {
        a->Update(0.1f);
        b->Update(0.1f);
    }
    TObjectMouseEvent onB = EventAt(b->GetIntX() + 2, b->GetIntY() + 2);
    EXPECT_TRUE(b->OnMouseDown(&onB));
    TObjectMouseEvent onA2 = EventAt(a->GetIntX() + 2, a->GetIntY() + 2);
    // b has just started gliding from 2 back to 1, so when a steps to 2, b skips that linked step
    // and keeps 1.
    EXPECT_TRUE(a->OnMouseDown(&onA2));
    EXPECT_EQ(a->GetCurrentIndex(), 2);
    EXPECT_EQ(b->GetCurrentIndex(), 1);
}

TEST_F(ConjunctWeightTest, OneOrNoPositionNeverMoves) {
    ASSERT_NE(solo, nullptr);
    EXPECT_EQ(solo->GetCurrentIndex(), 0); // "cpos" 4 of one position
    EXPECT_EQ(solo->GetIntX(), 300);
    TObjectMouseEvent onSolo = EventAt(302, 302);
    // The press is taken, but with one position there is nowhere to go and no glide starts.
    EXPECT_TRUE(solo->OnMouseDown(&onSolo));
    EXPECT_EQ(solo->GetCurrentIndex(), 0);
    EXPECT_FALSE(solo->IsGliding());
    auto none = LoadKind<TConjunctWeightObject>("<o w=\"5\" h=\"5\" checkonlybounds=\"1\"/>");
    none->OnShow(); // no root room: nothing linked
    TObjectMouseEvent press = EventAt(1, 1);
    EXPECT_TRUE(none->OnMouseDown(&press));
    EXPECT_EQ(none->GetCurrentIndex(), 0);
}

TEST_F(ConjunctWeightTest, BackwardStartTurnsAtZero) {
    auto weight = LoadKind<TConjunctWeightObject>(
        "<o w=\"5\" h=\"5\" ppos=\"0,0;10,0;20,0\" inc=\"false\"/>");
    // Moving backward at index 0, Step turns forward and lands on 1.
    weight->Step();
    EXPECT_EQ(weight->GetCurrentIndex(), 1);
    EXPECT_TRUE(weight->mForward);
}

TEST_F(ConjunctWeightTest, ParentFiresOnceAndLocksItsWeights) {
    ASSERT_NE(parent, nullptr);
    RecordingListener listener;
    parent->SetObjectListener(&listener);
    parent->Update(0.1f); // a at 0
    EXPECT_EQ(CountCalls(listener, "addtasks open"), 0);
    // Pressed through the parent, as the room does: a goes to 1, b to 2.
    TObjectMouseEvent onA = EventAt(12, 12);
    // a goes to 1 and pulls b from 1 to 2; the 0.3 update through the parent lets the glides end,
    // and with b at 2 nothing fires.
    EXPECT_TRUE(parent->OnMouseDown(&onA));
    parent->Update(0.3f);
    EXPECT_EQ(CountCalls(listener, "addtasks open"), 0);
    TObjectMouseEvent onB = EventAt(92, 102);
    // (92, 102) hits b at its index-2 spot (90, 100); b steps back to 1, and with a and b both at
    // 1 the parent fires.
    EXPECT_TRUE(parent->OnMouseDown(&onB)); // b back to 1
    parent->Update(0.3f);
    EXPECT_EQ(CountCalls(listener, "addtasks open"), 1);
    EXPECT_TRUE(parent->mLocked);
    // Firing locks the parent and its weights, but not the plain child.
    EXPECT_TRUE(a->mLocked);
    EXPECT_TRUE(b->mLocked);
    EXPECT_FALSE(room->FindObject("plain")->mLocked);
    parent->Update(0.1f);
    EXPECT_EQ(CountCalls(listener, "addtasks open"), 0);

    // A parent with no weights locks itself on its first Update.
    TConjunctWeightParentObject empty;
    empty.InitChildren();
    empty.Update(0.1f);
    EXPECT_TRUE(empty.mLocked);
}

} // namespace
