/*
 * Tests the multi-tool container, whose children each need a tool of their own name. Build loads
 * the container with ttasks "opened", attaches the recording listener and adopts three 10 × 10
 * children. Apply presses with a fake tool at one child's place. Used spells out which children
 * have taken their tool, one letter per child and "-" for the rest. The cases cover keep-order,
 * free order, the coordinate check, group mode, gifts given on click, extreme click limits, the
 * draw rectangle and the saved done flag.
 */
#include "engine/core/BaseBuffer.h"
#include "engine/objects/MultyToolObject.h"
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

// A multi-tool whose children "a", "b" and "c" (10 x 10 at x 0, 20, 40) need
// the tools of their names.
class MultyToolTest : public ::testing::Test {
protected:
    // Clears the pointers left by the previous build before the container is replaced, because
    // some tests call Build twice.
    void Build(const std::string& attributes) {
        children.clear();
        multy = LoadKind<TMultyToolObject>("<o id=\"m\" ttasks=\"opened\" " + attributes + "/>");
        multy->SetObjectListener(&listener);
        const char* names[] = {"a", "b", "c"};
        for (int i = 0; i < 3; ++i) {
            const std::string x = std::to_string(20 * i);
            children.push_back(
                Adopt(*multy, scenetest::MakeObject("<o id=\"" + std::string(names[i]) + "\" x=\"" +
                                                    x + "\" w=\"10\" h=\"10\" cob=\"1\" tool=\"" +
                                                    names[i] + "\"/>")));
        }
    }

    // Applies a tool at a child's place (index 0..2).
    bool Apply(const std::string& toolId, int at) {
        FakeTool tool(toolId);
        // 20 × at + 5 is the middle of the chosen child, since the children sit at x 0, 20 and 40
        // and are 10 wide.
        TObjectMouseEvent press = EventAt(20 * at + 5, 5, &tool);
        return multy->OnMouseDown(&press);
    }

    std::string Used() {
        std::string used;
        for (TObject* child : children) {
            used += child->mToolUsed ? child->mName : "-";
        }
        return used;
    }

    std::unique_ptr<TMultyToolObject> multy;
    std::vector<TObject*> children;
    RecordingListener listener;
};

// A press with the wrong tool still returns true but only sets mWrongTool. All the later presses
// land on child 0, yet each tool goes to the next child in order. mToolClicks stays −1 until the
// last child is done and then becomes 0.
TEST_F(MultyToolTest, KeepOrderTakesTheToolsOnlyInChildOrder) {
    Build("keeporder=\"1\"");
    EXPECT_TRUE(multy->AcceptsTools());
    EXPECT_TRUE(Apply("b", 1));
    EXPECT_TRUE(multy->mWrongTool);
    EXPECT_EQ(Used(), "---");
    for (const char* id : {"a", "b"}) {
        EXPECT_TRUE(Apply(id, 0));
        EXPECT_FALSE(multy->mDone);
    }
    EXPECT_EQ(Used(), "ab-");
    EXPECT_EQ(multy->mToolClicks, -1);
    EXPECT_TRUE(Apply("c", 0));
    EXPECT_EQ(Used(), "abc");
    EXPECT_TRUE(multy->mDone);
    EXPECT_TRUE(multy->IsSolved());
    // The multi-tool counts its own tool use once, after the last child.
    EXPECT_EQ(multy->mToolClicks, 0);
    int own = 0;
    for (const std::string& call : listener.calls) {
        own += call.rfind("toolapplied m ", 0) == 0 ? 1 : 0;
    }
    EXPECT_EQ(own, 1);
    // Done: presses are ignored.
    EXPECT_FALSE(Apply("a", 0));
    TObjectMouseEvent click = EventAt(5, 5);
    EXPECT_FALSE(multy->OnMouseDown(&click));
}

// Every tool is pressed at child 2's place and still reaches its own child, so without keeporder
// the tool's name picks the child, not the press location.
TEST_F(MultyToolTest, WithoutKeepOrderAnyOrderWorks) {
    Build("");
    for (const char* id : {"c", "a", "b"}) {
        EXPECT_TRUE(Apply(id, 2));
        EXPECT_FALSE(multy->mWrongTool);
    }
    EXPECT_TRUE(multy->mDone);
    // An incomplete tool is a wrong tool.
    Build("");
    // The second FakeTool argument marks the tool as incomplete. The press is taken but counts as
    // a wrong tool, and no child is marked used.
    FakeTool broken("a", false);
    TObjectMouseEvent press = EventAt(5, 5, &broken);
    EXPECT_TRUE(multy->OnMouseDown(&press));
    EXPECT_TRUE(multy->mWrongTool);
    EXPECT_EQ(Used(), "---");
}

// With checkcoords, tool "b" pressed over child "a" is neither wrong nor applied, and b's
// mToolClicks stays at −1. Only a press over b's own place applies it.
TEST_F(MultyToolTest, CheckCoordsFindsNoTargetAwayFromTheChild) {
    Build("checkcoords=\"1\"");
    EXPECT_TRUE(Apply("b", 0));
    EXPECT_FALSE(multy->mWrongTool);
    EXPECT_EQ(Used(), "---");
    EXPECT_EQ(children[1]->mToolClicks, -1);
    EXPECT_TRUE(Apply("b", 1));
    EXPECT_EQ(Used(), "-b-");
}

// In group mode the container takes its own tool "g" but never completes. Presses are still passed
// on to the children, and after Reset mGroup reads false.
TEST_F(MultyToolTest, GroupUsesToolsItselfNeverCompletesAndPassesPresses) {
    Build("group=\"1\" tool=\"g\" maxclickstool=\"5\"");
    EXPECT_TRUE(Apply("g", 1));
    EXPECT_EQ(multy->mToolClicks, 0);
    EXPECT_TRUE(multy->mToolUsed);
    EXPECT_FALSE(multy->mDone);
    EXPECT_FALSE(multy->IsSolved());
    // The children get the press too: "b" takes its tool from the walk.
    EXPECT_TRUE(Apply("b", 1));
    EXPECT_EQ(Used(), "-b-");
    EXPECT_FALSE(multy->mDone);
    multy->Reset();
    EXPECT_FALSE(multy->mGroup);
}

// The gift list is global, so it is cleared before and after this test. The click gives only the
// first record, "key". Because that record is marked "false", "toolstaken key" is reported just
// before "clicked m", and then the container hides and locks.
TEST_F(MultyToolTest, ClickGivesItsToolHidesAndLocks) {
    Build("tools=\"key,false;map\"");
    TToolsManager::Global().ClearTakenGifts();
    TObjectMouseEvent click = EventAt(25, 5);
    EXPECT_TRUE(multy->OnMouseDown(&click));
    EXPECT_EQ(multy->mClicks, 0);
    ASSERT_EQ(TToolsManager::Global().GetTakenGifts().size(), 1u);
    EXPECT_EQ(TToolsManager::Global().GetTakenGifts()[0].name, "key");
    // A record marked "false" is the one reported.
    ASSERT_FALSE(listener.calls.empty());
    EXPECT_EQ(listener.calls[listener.calls.size() - 2].rfind("toolstaken key", 0), 0u);
    EXPECT_EQ(listener.calls.back(), "clicked m");
    EXPECT_FALSE(multy->mVisible);
    EXPECT_TRUE(multy->mLocked);

    // A record marked otherwise is given without a report.
    Build("tools=\"map\"");
    listener.Clear();
    EXPECT_TRUE(multy->OnMouseDown(&click));
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"clicked m"}));
    TToolsManager::Global().ClearTakenGifts();
}

// Limits are data: the lowest int refuses every click instead of overflowing.
TEST_F(MultyToolTest, LowestLimitsRefuseClicks) {
    Build("maxclicks=\"-2147483648\" freezeclicks=\"-2147483648\"");
    TObjectMouseEvent click = EventAt(5, 5);
    EXPECT_TRUE(multy->OnMouseDown(&click));
    EXPECT_EQ(multy->mClicks, -1);
    EXPECT_FALSE(multy->AdvanceCounter(multy->mClicks, multy->mMaxClicks));
    EXPECT_TRUE(multy->AdvanceCounter(multy->mClicks, 2147483647));
}

// Unsized, the rectangle spans the children: x from 0 to 40 + 10 = 50 and height 10. Once mWidth
// is 5, the container's own size is used, with its unset height of 0.
TEST_F(MultyToolTest, DrawRectIsTheChildrenUnlessSized) {
    Build("");
    EXPECT_EQ(multy->GetDrawRect(), (TRectF{0, 0, 50, 10}));
    multy->mWidth = 5;
    EXPECT_EQ(multy->GetDrawRect(), (TRectF{0, 0, 5, 0}));
}

// The own state is a single byte after the plain record, 1 for done. After a load that flag alone
// makes presses ignored, so no child is marked used.
TEST_F(MultyToolTest, SavedDoneFlagIgnoresPressesAfterALoad) {
    Build("");
    TBaseBuffer plain;
    multy->TObject::SaveState(plain);
    multy->mDone = true;
    TBaseBuffer saved;
    multy->SaveState(saved);
    std::vector<uint8_t> expected = plain.Bytes();
    expected.push_back(1);
    EXPECT_EQ(saved.Bytes(), expected);

    Build("");
    multy->LoadState(saved);
    EXPECT_TRUE(saved.IsAtEnd());
    EXPECT_TRUE(multy->mDone);
    EXPECT_FALSE(Apply("a", 0));
    EXPECT_EQ(Used(), "---");
}

} // namespace
