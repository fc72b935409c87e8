#include "engine/objects/ClockObject.h"
#include "engine/core/BaseBuffer.h"
#include "engine/objects/ClockArrowObject.h"
#include "engine/scene/Tool.h"
#include "tests/objects/KindsTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using kindstest::Adopt;
using kindstest::LoadKind;
using scenetest::EventAt;
using scenetest::FakeTool;
using scenetest::RecordingListener;

class ClockObjectTest : public ::testing::Test {
protected:
    // A clock with hands at x 100, 200, ... (20 x 20 boxes), pointing right at 0 degrees.
    void Build(const std::string& attributes, int handCount, const std::string& handExtra = "") {
        clock = LoadKind<TClockObject>("<o id=\"clock\" etasks=\"solved\" " + attributes + "/>");
        clock->SetObjectListener(&listener);
        hands.clear();
        for (int i = 0; i < handCount; ++i) {
            auto hand = LoadKind<TClockArrowObject>(
                "<o id=\"h" + std::to_string(i) + "\" x=\"" + std::to_string(100 * (i + 1)) +
                "\" y=\"100\" w=\"20\" h=\"20\" cob=\"1\" " + handExtra + "/>");
            hands.push_back(Adopt(*clock, std::move(hand)));
        }
        for (TClockArrowObject* hand : hands) {
            hand->SetObjectListener(&listener);
        }
    }

    // Presses hand i (or the point beside the hands for -1).
    bool Press(int hand, TTool* tool = nullptr) {
        TObjectMouseEvent event = EventAt(hand < 0 ? 20 : 100 * (hand + 1) + 5, 105, tool);
        return clock->OnMouseDown(&event);
    }

    int Count(const std::string& prefix) {
        int count = 0;
        for (const std::string& call : listener.calls) {
            count += call.rfind(prefix, 0) == 0 ? 1 : 0;
        }
        return count;
    }

    std::unique_ptr<TClockObject> clock;
    std::vector<TClockArrowObject*> hands;
    RecordingListener listener;
};

TEST_F(ClockObjectTest, APressEndsEveryDragOrStartsAtMostOne) {
    Build("", 2, "rightangle=\"90\"");
    // Beside the hands nothing is hit.
    EXPECT_FALSE(Press(-1));
    EXPECT_TRUE(Press(0));
    EXPECT_TRUE(hands[0]->IsDragging());
    EXPECT_FALSE(hands[1]->IsDragging());
    // Pressing the second hand while the first is dragged ends the first drag
    // and does not take the second.
    EXPECT_TRUE(Press(1));
    EXPECT_FALSE(hands[0]->IsDragging());
    EXPECT_FALSE(hands[1]->IsDragging());
    EXPECT_TRUE(Press(1));
    EXPECT_TRUE(hands[1]->IsDragging());

    // The dragged hand follows the pointer first.
    bool handled = false;
    TObjectMouseEvent move = EventAt(205, 300);
    EXPECT_TRUE(clock->OnMouseMove(&move, &handled));
    EXPECT_TRUE(handled);
    EXPECT_NE(hands[1]->GetAngle(), 0.0f);
    EXPECT_EQ(hands[0]->GetAngle(), 0.0f);
    // Releases are offered to every hand; clock hands take none.
    TObjectMouseEvent up = EventAt(205, 105);
    EXPECT_FALSE(clock->OnMouseUp(&up));
}

TEST_F(ClockObjectTest, SolvedOnlyWhenTheLastHandIsRight) {
    Build("maxclicks=\"99\"", 2, "rightangle=\"0\"");
    // Take and let go the first hand: it snaps and is solved, the clock is not.
    EXPECT_TRUE(Press(0));
    EXPECT_TRUE(Press(0));
    EXPECT_TRUE(hands[0]->IsSolved());
    EXPECT_FALSE(clock->IsSolved());
    EXPECT_EQ(Count("addtasks solved by clock"), 0);
    EXPECT_TRUE(Press(1));
    EXPECT_TRUE(Press(1));
    EXPECT_TRUE(clock->IsSolved());
    EXPECT_EQ(Count("addtasks solved by clock"), 1);
    EXPECT_EQ(Count("clicked clock"), 2); // the click, then the report of the solve
    // Solved: further presses are refused.
    EXPECT_FALSE(Press(1));
    EXPECT_EQ(Count("addtasks solved by clock"), 1);

    // Solved on the first counted press, the clock gives the gift of that press.
    Build("tools=\"gear,false\"", 1, "rightangle=\"0\"");
    TToolsManager::Global().ClearTakenGifts();
    hands[0]->mDragging = true;
    EXPECT_TRUE(Press(0));
    EXPECT_TRUE(clock->IsSolved());
    EXPECT_EQ(Count("toolstaken gear by clock"), 1);
    EXPECT_TRUE(clock->mLocked);
    EXPECT_EQ(TToolsManager::Global().GetTakenGifts().size(), 1u);
    TToolsManager::Global().ClearTakenGifts();

    // Without hands presses never solve the clock.
    Build("", 0);
    Adopt(*clock, scenetest::MakeBox("plain", 100, 100, 20, 20));
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(Press(0));
    }
    EXPECT_FALSE(clock->IsSolved());
    EXPECT_FALSE(clock->AreHandsSolved());
}

TEST_F(ClockObjectTest, LimitedHandsAreNoHands) {
    Build("", 0);
    auto limited =
        LoadKind<TLimitedArrowObject>("<o x=\"100\" y=\"100\" w=\"20\" h=\"20\" cob=\"1\"/>");
    limited->mSolved = true;
    Adopt(*clock, std::move(limited));
    EXPECT_FALSE(clock->AreHandsSolved());
}

TEST_F(ClockObjectTest, WithoutOnClickOnlyToolsReachTheHands) {
    Build("onclick=\"0\"", 2, "tool=\"key\"");
    EXPECT_FALSE(Press(0));
    EXPECT_FALSE(hands[0]->IsDragging());
    EXPECT_TRUE(clock->AcceptsTools());
    FakeTool key("key");
    // The first hand that can use the tool gets the press; away from it nothing happens.
    EXPECT_TRUE(Press(1, &key));
    EXPECT_FALSE(hands[0]->IsDragging());
    EXPECT_FALSE(hands[1]->IsDragging());
    EXPECT_TRUE(Press(0, &key));
    EXPECT_TRUE(hands[0]->IsDragging());
    EXPECT_EQ(hands[0]->mToolClicks, 0);
    FakeTool wrong("spoon");
    EXPECT_TRUE(Press(1, &wrong));
    EXPECT_TRUE(clock->mWrongTool);
}

TEST_F(ClockObjectTest, LockedClockPassesOnlyHitsOfItsHands) {
    Build("", 1);
    clock->mLocked = true;
    EXPECT_TRUE(Press(0));
    EXPECT_FALSE(hands[0]->IsDragging());
    FakeTool key("key");
    EXPECT_FALSE(Press(0, &key));
    hands[0]->mLocked = true;
    EXPECT_FALSE(Press(0));
}

TEST(ActivateCounter, RunsOutOnceOnTheActivationThatReachesZero) {
    struct Case {
        const char* xml;
        int activations;
        int firesOn; // 0: never
    };
    const Case cases[] = {
        {"<o id=\"n\" count=\"3\" etasks=\"done\" tools=\"key\"/>", 5, 3},
        {"<o id=\"n\" count=\"1\" etasks=\"done\" tools=\"key\"/>", 3, 1},
        {"<o id=\"n\" count=\"0\" etasks=\"done\" tools=\"key\"/>", 3, 0},
        {"<o id=\"n\" etasks=\"done\" tools=\"key\"/>", 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        RecordingListener listener;
        auto counter = LoadKind<TActivateCounter>(c.xml);
        counter->SetObjectListener(&listener);
        int firedOn = 0;
        for (int i = 1; i <= c.activations; ++i) {
            listener.Clear();
            counter->ActivateAt(i, 0, 0);
            const bool fired = !listener.calls.empty();
            if (fired) {
                EXPECT_EQ(firedOn, 0);
                firedOn = i;
                EXPECT_EQ(listener.calls.front(), "addtasks done by n");
                EXPECT_EQ(listener.calls[1].rfind("toolstaken key by n", 0), 0u);
            }
        }
        EXPECT_EQ(firedOn, c.firesOn);
        // The activation itself is not the object's.
        EXPECT_FALSE(counter->IsActive());
    }
    TToolsManager::Global().ClearTakenGifts();
}

TEST(ActivateCounter, SavesItsCountAfterTheObjectRecord) {
    auto counter = LoadKind<TActivateCounter>("<o id=\"n\" count=\"2\" etasks=\"done\"/>");
    counter->ActivateAt(1, 0, 0);
    TBaseBuffer saved;
    counter->SaveState(saved);
    TBaseBuffer plain;
    counter->TObject::SaveState(plain);
    std::vector<uint8_t> expected = plain.Bytes();
    for (uint8_t byte : {1, 0, 0, 0}) {
        expected.push_back(byte);
    }
    EXPECT_EQ(saved.Bytes(), expected);

    RecordingListener listener;
    auto loaded = LoadKind<TActivateCounter>("<o id=\"n\" count=\"5\" etasks=\"done\"/>");
    loaded->SetObjectListener(&listener);
    loaded->LoadState(saved);
    EXPECT_TRUE(saved.IsAtEnd());
    EXPECT_EQ(loaded->mCount, 1);
    loaded->ActivateAt(1, 0, 0);
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"addtasks done by n"}));

    // A count of -1 is stored as four bytes of 0xFF.
    TBaseBuffer negative;
    loaded->mCount = -1;
    loaded->SaveState(negative);
    const std::vector<uint8_t>& bytes = negative.Bytes();
    ASSERT_GE(bytes.size(), 4u);
    EXPECT_EQ(std::vector<uint8_t>(bytes.end() - 4, bytes.end()),
              (std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0xFF}));
}

} // namespace
