/*
 * Exercises how a scene object answers pointer input. It covers hit tests by box, pixel alpha and
 * children, presses that count clicks or tool uses, moves that pass the hover between overlapping
 * objects, and releases. The ObjectInput fixture builds boxes already wired to a FakeSpace owner
 * and a RecordingListener, so each test reads its outcome from the listener's call log and the
 * SoundRecorder's log. Press and Move build events through EventAt. Move imitates a space by
 * offering one event to siblings from the top down with a shared handled flag.
 */
#include "engine/scene/Object.h"
#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

using namespace scenetest;

namespace {

using Calls = std::vector<std::string>;

// An object with a listener and a space, ready for presses.
class ObjectInput : public testing::Test {
protected:
    ObjectInput() : space("room") {}

    // Every box gets the fixture's space as its owner, which supplies the drawing offset, and the
    // fixture's listener, which records reports.
    std::unique_ptr<TObject> Box(const std::string& id, float x, float y, float w, float h) {
        auto object = MakeBox(id, x, y, w, h);
        object->mOwner = &space;
        object->mListener = &listener;
        return object;
    }

    // Returns whether OnMouseDown took the press. A null tool presses with no tool.
    bool Press(TObject& object, int x, int y, TTool* tool = nullptr) {
        TObjectMouseEvent event = EventAt(x, y, tool);
        return object.OnMouseDown(&event);
    }

    // Offers one move to siblings from the topmost (last) down, as a space does.
    void Move(const std::vector<TObject*>& bottomToTop, int x, int y) {
        TObjectMouseEvent event = EventAt(x, y);
        // The flag is shared across siblings, so once an upper object sets it, lower objects still
        // get the call but see the move as taken.
        bool handled = false;
        for (auto it = bottomToTop.rbegin(); it != bottomToTop.rend(); ++it) {
            (*it)->OnMouseMove(&event, &handled);
        }
    }

    RecordingListener listener;
    FakeSpace space;
    SoundRecorder sounds;
};

} // namespace

// A box at (10,20) of size 5x4 covers x 10..14 and y 20..23: the left and top edges hit, and the
// right and bottom edges miss.
TEST_F(ObjectInput, BoxEdgesLeftAndTopInsideRightAndBottomOutside) {
    auto object = Box("box", 10, 20, 5, 4);
    const struct {
        int x;
        int y;
        bool inside;
    } points[] = {{10, 20, true},  {14, 23, true}, {15, 20, false},
                  {10, 24, false}, {9, 20, false}, {10, 19, false}};
    for (const auto& p : points) {
        EXPECT_EQ(object->ContainsPoint(p.x, p.y), p.inside) << p.x << "," << p.y;
        EXPECT_EQ(object->HitTest(p.x, p.y, true), p.inside) << p.x << "," << p.y;
        // WasHit ignores its point and reports the stored outcome of the HitTest just made on this
        // object.
        EXPECT_EQ(object->WasHit(0, 0, true), p.inside);
    }
    // The box is scaled; a drawn offset comes from the space's translation.
    object->SetScaleXY(2.0f, 2.0f);
    // At scale 2 the box spans x 10..19 and y 20..27, so (19,27) now lies inside.
    EXPECT_TRUE(object->ContainsPoint(19, 27));
    space.translateX = 100;
    // A space translation of 100 moves the hit area to x 110..119.
    EXPECT_FALSE(object->ContainsPoint(19, 27));
    EXPECT_TRUE(object->ContainsPoint(119, 27));
    // With mSkipOwnerOffset set, the space's translation is ignored and the untranslated box
    // applies again.
    object->mSkipOwnerOffset = true;
    EXPECT_TRUE(object->ContainsPoint(19, 27));
}

TEST_F(ObjectInput, TransparentInvisibleRotatedAndSpriteLessObjectsAreNotHitThemselves) {
    auto faded = Box("faded", 0, 0, 10, 10);
    faded->mAlpha = 0.0f;
    EXPECT_FALSE(faded->ContainsPoint(5, 5));

    auto rotated = Box("rotated", 0, 0, 10, 10);
    rotated->mAngle = 0.5f; // no sprite: the rotated test has nothing to read
    EXPECT_FALSE(rotated->ContainsPoint(5, 5));

    auto pixelTested = Box("pixel", 0, 0, 10, 10);
    pixelTested->mCheckOnlyBounds = false;
    // With pixel testing on and no sprite loaded, there are no pixels to pass, so the point
    // misses.
    EXPECT_FALSE(pixelTested->ContainsPoint(5, 5));
    pixelTested->mTestAlpha = 0; // threshold 0 means the box decides
    EXPECT_TRUE(pixelTested->ContainsPoint(5, 5));

    // An invisible bounds-only parent is not hit itself but lets its children be hit.
    auto parent = Box("parent", 0, 0, 50, 50);
    parent->mVisible = false;
    parent->AddChild(Box("child", 40, 40, 5, 5));
    // (10,10) lies inside the invisible parent but hits no child, so the whole test fails.
    EXPECT_FALSE(parent->HitTest(10, 10, true));
    EXPECT_TRUE(parent->HitTest(41, 41, true));
    // The hit came through the child, so the parent is not recorded as hit itself, and
    // GetHitObject names the child.
    EXPECT_FALSE(parent->WasHit(41, 41, true));
    EXPECT_EQ(parent->GetHitObject()->mName, "child");
    parent->mCheckOnlyBounds = false;
    // Once the invisible parent is pixel-tested, the test no longer reaches its children.
    EXPECT_FALSE(parent->HitTest(41, 41, true));
}

TEST_F(ObjectInput, PixelTestUsesTheThresholdAndTheShownFrame) {
    korvtest::SoftwareCanvas canvas;
    korvtest::FixtureAssets assets;
    // Row 0: alpha 63, 62, 255, 0; row 1 opaque.
    assets.Png("textures/probe.png", 4, 2, [](int x, int y) -> uint32_t {
        const uint32_t alphas[4] = {63, 62, 255, 0};
        // Alpha sits in the top byte over a white color, and only row 0 varies by x.
        return ((y == 0 ? alphas[x] : 255u) << 24) | 0xFFFFFFu;
    });
    // Four 2x2 frames in a row; only frame 2 is opaque.
    assets.Png("textures/sheet.png", 8, 2,
               [](int x, int) -> uint32_t { return x / 2 == 2 ? 0xFFFFFFFFu : 0u; });

    // A zero-sized box takes its size from the 4x2 texture when LoadGraphics runs.
    auto probe = Box("probe", 10, 20, 0, 0);
    probe->mCheckOnlyBounds = false;
    probe->mTestAlpha = 63;
    probe->mTextureName = "textures/probe";
    probe->LoadGraphics();
    ASSERT_FLOAT_EQ(probe->mWidth, 4.0f);
    const struct {
        int x;
        bool hit;
    } row[] = {{10, true}, {11, false}, {12, true}, {13, false}, {14, false}};
    for (const auto& p : row) {
        EXPECT_EQ(probe->ContainsPoint(p.x, 20), p.hit) << p.x;
    }
    probe->mWidth = 10; // a box wider than the texture: points beyond it miss
    // (16,21) falls on texture column 6, outside the 4-wide texture, even though it is inside the
    // 10-wide box.
    EXPECT_FALSE(probe->ContainsPoint(16, 21));
    // (13,21) falls on texture pixel (3,1), which is in the opaque second row.
    EXPECT_TRUE(probe->ContainsPoint(13, 21));
    probe->mWidth = 4;
    probe->SetScaleXY(2.0f, 2.0f); // the point maps back through the scale
    // (13,20) maps back to texture x 1.5, which is pixel 1 with alpha 62 and misses. (14,20) maps
    // to pixel 2 with alpha 255 and hits.
    EXPECT_FALSE(probe->ContainsPoint(13, 20));
    EXPECT_TRUE(probe->ContainsPoint(14, 20));
    probe->mCheckOnlyBounds = true;
    // Bounds-only testing ignores alpha, and the scaled box spans x 10..17.
    EXPECT_TRUE(probe->ContainsPoint(13, 20));

    auto sheet = Box("sheet", 0, 0, 2, 2);
    sheet->mCheckOnlyBounds = false;
    sheet->mTextureName = "textures/sheet";
    for (int i = 0; i < 4; ++i) {
        sheet->mFrames.push_back(TFrameRect{i * 2, 0, i * 2 + 2, 2});
    }
    // With mAnimMode 1, the pixel test reads the frame chosen by mStartFrame: frame 2, at texture
    // x 4..5, is opaque, while frame 0 is clear.
    sheet->mAnimMode = 1;
    sheet->mStartFrame = 2;
    sheet->LoadGraphics();
    EXPECT_TRUE(sheet->ContainsPoint(1, 1));
    sheet->mStartFrame = 0;
    EXPECT_FALSE(sheet->ContainsPoint(1, 1));

    // Frames and scales from a hostile file: far outside the texture is a miss,
    // with no overflow on the way.
    sheet->mFrames.push_back(TFrameRect{64, 64, 66, 66});
    sheet->mStartFrame = 4;
    // At scale 1e-30, the point maps back to about 1e30 texture pixels, far beyond any int.
    sheet->SetScaleXY(1e-30f, 1e-30f);
    sheet->mWidth = 1e31f;
    sheet->mHeight = 1e31f;
    EXPECT_FALSE(sheet->ContainsPoint(1, 1));
    sheet->SetScaleXY(1.0f, 1.0f);
    // The frame's left edge is the lowest 32-bit int, the opposite end of the range from the huge
    // values above.
    sheet->mFrames[4] = TFrameRect{-2147483647 - 1, 0, 2, 2};
    sheet->mWidth = 2;
    sheet->mHeight = 2;
    EXPECT_FALSE(sheet->ContainsPoint(1, 1));
}

// Children use the same coordinates as their parent, so the grandchild covers 200..209 on both
// axes.
TEST_F(ObjectInput, PressOnAChildCountsAClickOnTheParent) {
    auto parent = Box("parent", 0, 0, 10, 10);
    auto child = Box("child", 100, 100, 10, 10);
    child->AddChild(Box("grandchild", 200, 200, 10, 10));
    parent->AddChild(std::move(child));

    EXPECT_TRUE(Press(*parent, 205, 205));
    // The click is counted on the parent that received the press, going from -1 to 0, while the
    // child in between stays at -1. The listener is told about the parent with the press point.
    EXPECT_EQ(parent->mClicks, 0);
    EXPECT_EQ(parent->mChildren[0]->mClicks, -1);
    EXPECT_EQ(parent->GetHitObject()->mName, "grandchild");
    EXPECT_EQ(listener.calls, (Calls{"clicked parent", "clickedat parent 205,205"}));

    listener.Clear();
    // A miss of the whole tree reports nothing, and GetHitObject falls back to the parent itself.
    EXPECT_FALSE(Press(*parent, 50, 50));
    EXPECT_TRUE(listener.calls.empty());
    EXPECT_EQ(parent->GetHitObject(), parent.get());
}

TEST_F(ObjectInput, LockedObjectsMissPressMoveAndRelease) {
    auto object = Box("door", 0, 0, 10, 10);
    object->mLocked = true;
    TObjectMouseEvent event = EventAt(5, 5);
    bool handled = false;
    EXPECT_FALSE(object->OnMouseDown(&event));
    EXPECT_FALSE(object->OnMouseMove(&event, &handled));
    EXPECT_FALSE(object->OnMouseUp(&event));
    EXPECT_FALSE(handled);
    // The locked object counted no click and left handled false. Even so, HitTest with false as
    // its last argument still reports the box as hit.
    EXPECT_EQ(object->mClicks, -1);
    // The release is still reported.
    EXPECT_EQ(listener.calls, (Calls{"mouseup door 5,5"}));
    EXPECT_TRUE(object->HitTest(5, 5, false));
}

TEST_F(ObjectInput, ClickDelayBlocksThePressSilently) {
    auto object = Box("button", 0, 0, 10, 10);
    object->mDelayLeft = 0.5f;
    // While mDelayLeft is above zero, the press is refused without any listener call.
    EXPECT_FALSE(Press(*object, 5, 5));
    EXPECT_EQ(object->mClicks, -1);
    EXPECT_TRUE(listener.calls.empty());
    // Update(0.5) uses up the delay, so the next press counts a click, from -1 to 0.
    object->Update(0.5f);
    EXPECT_TRUE(Press(*object, 5, 5));
    EXPECT_EQ(object->mClicks, 0);
}

TEST_F(ObjectInput, PressesWithToolsTable) {
    FakeTool key("key");
    FakeTool saw("saw");
    FakeTool halfKey("key", false);
    struct Case {
        const char* name;
        TTool* tool;
        bool opensPocket;
        Calls calls;
        int toolClicks;
        bool wrongTool;
    };
    // The opening tool is reported as a plain click. The saw sets mWrongTool, and the key built
    // with false neither counts nor counts as wrong. The right key is applied once, taking
    // mToolClicks from -1 to 0. Every case reports the click point and leaves mClicks at -1.
    const Case cases[] = {
        {"opens pocket", &key, true, {"clicked lock", "clickedat lock 5,5"}, -1, false},
        {"wrong tool", &saw, false, {"clickedat lock 5,5"}, -1, true},
        {"incomplete tool", &halfKey, false, {"clickedat lock 5,5"}, -1, false},
        {"right tool", &key, false, {"toolapplied lock key true", "clickedat lock 5,5"}, 0, false},
    };
    for (const auto& c : cases) {
        listener.Clear();
        auto object = Box("lock", 0, 0, 10, 10);
        // The lock needs "key" and allows one tool use.
        object->mNeededTools = {"key"};
        object->mMaxClicksTool = 1;
        if (c.opensPocket) {
            object->mToolsToOpenPocket = {"key"};
        }
        EXPECT_TRUE(Press(*object, 5, 5, c.tool)) << c.name;
        EXPECT_EQ(listener.calls, c.calls) << c.name;
        EXPECT_EQ(object->mToolClicks, c.toolClicks) << c.name;
        EXPECT_EQ(object->mWrongTool, c.wrongTool) << c.name;
        EXPECT_EQ(object->mClicks, -1) << c.name;
    }
}

TEST_F(ObjectInput, NeedToolSoundPlaysWhileTheToolRangeIsOpen) {
    auto object = Box("lock", 0, 0, 10, 10);
    object->mNeededTools = {"key"};
    object->mMaxClicksTool = 1;
    object->mSoundNeedTool = "need_tool";
    // A press with no tool on an object that needs one plays mSoundNeedTool.
    EXPECT_TRUE(Press(*object, 5, 5));
    EXPECT_EQ(object->mClicks, -1); // needs a tool and plain clicks are not allowed
    EXPECT_EQ(sounds.sounds, (Calls{"play need_tool"}));

    FakeTool key("key");
    sounds.sounds.clear();
    Press(*object, 5, 5, &key);
    // The one allowed tool use is spent (0 with a limit of 1), and after that a press with no tool
    // plays nothing.
    EXPECT_EQ(object->mToolClicks, 0);
    sounds.sounds.clear();
    Press(*object, 5, 5);
    EXPECT_TRUE(sounds.sounds.empty());

    // With plain clicks allowed the press counts as well; without a space nothing plays.
    auto free = Box("free", 0, 0, 10, 10);
    free->mNeededTools = {"key"};
    free->mMaxClicksTool = 1;
    free->mAllowClickWithTool = true;
    free->mOwner = nullptr;
    Press(*free, 5, 5);
    // mAllowClickWithTool lets the press with no tool count a click, from -1 to 0.
    EXPECT_EQ(free->mClicks, 0);
    EXPECT_TRUE(sounds.sounds.empty());
}

TEST_F(ObjectInput, OnlyTheUpperOfTwoOverlappingObjectsKeepsTheHover) {
    auto lower = Box("lower", 0, 0, 20, 20);
    auto upper = Box("upper", 10, 10, 20, 20);
    upper->mSoundMouseEnter = "hum";
    upper->mSoundMouseLeave = "click";
    const std::vector<TObject*> order = {lower.get(), upper.get()};

    // Upper is offered the move first. It gets enter and over and keeps mMouseOver. Lower still
    // gets an enter call but never keeps the hover, so it is entered again on every move inside
    // both.
    Move(order, 15, 15);
    EXPECT_EQ(listener.calls,
              (Calls{"enter upper 15,15", "over upper 15,15", "enter lower 15,15"}));
    EXPECT_TRUE(upper->mMouseOver);
    EXPECT_FALSE(lower->mMouseOver);
    listener.Clear();
    Move(order, 16, 16);
    EXPECT_EQ(listener.calls, (Calls{"over upper 16,16", "enter lower 16,16"}));
    listener.Clear();
    Move(order, 50, 50);
    // At (50,50) both objects miss, and only upper, which held the hover, reports a leave.
    EXPECT_EQ(listener.calls, (Calls{"leave upper 50,50"}));
    EXPECT_FALSE(upper->mMouseOver);
    // Upper's enter and leave sounds play once each.
    EXPECT_EQ(sounds.sounds, (Calls{"play hum", "play click"}));

    // Without a listener the enter and leave operations are not reached at all.
    sounds.sounds.clear();
    upper->mListener = nullptr;
    Move(order, 15, 15);
    Move(order, 50, 50);
    EXPECT_TRUE(sounds.sounds.empty());
}

TEST_F(ObjectInput, ExecuterSeesHitMovesAndReleasesAndReleasesAreAlwaysReported) {
    StubExecuters executers;
    auto object = Box("lever", 0, 0, 10, 10);
    object->mExecuter = executers.Get("tool");
    TObjectMouseEvent inside = EventAt(5, 5);
    TObjectMouseEvent outside = EventAt(50, 5);
    bool handled = false;
    object->OnMouseMove(&inside, &handled);
    // The flag is cleared so the second move is not treated as already taken.
    handled = false;
    object->OnMouseMove(&outside, &handled);
    // OnMouseUp returns true only inside the box, and the executer sees only the inside move and
    // the inside release. OnMouseDrag with no press before it returns false.
    EXPECT_TRUE(object->OnMouseUp(&inside));
    EXPECT_FALSE(object->OnMouseUp(&outside));
    EXPECT_FALSE(object->OnMouseDrag(&inside));
    EXPECT_EQ(executers.Get("tool")->calls, (Calls{"move lever", "up lever"}));
    EXPECT_EQ(listener.calls, (Calls{"enter lever 5,5", "over lever 5,5", "leave lever 50,5",
                                     "mouseup lever 5,5", "mouseup lever 50,5"}));
}

TEST_F(ObjectInput, FindObjectAtPrefersTheDeepestOfTheFirstChild) {
    auto root = Box("root", 0, 0, 100, 100);
    auto first = Box("first", 0, 0, 50, 50);
    first->AddChild(Box("inner", 10, 10, 5, 5));
    root->AddChild(std::move(first));
    root->AddChild(Box("second", 0, 0, 50, 50));
    // Children are searched in order, and the search goes into the first child that contains the
    // point. At (12,12), inner beats second. At (30,30), first beats second. (70,70) lies only in
    // root.
    EXPECT_EQ(root->FindObjectAt(12, 12, true)->mName, "inner");
    EXPECT_EQ(root->FindObjectAt(30, 30, true)->mName, "first");
    EXPECT_EQ(root->FindObjectAt(70, 70, true), nullptr); // the object itself is not tested
}
