/*
 * Tests the reference-counted RefHandle and its WeakRefHandle companion by watching object
 * lifetimes through the static counters of Counted. Each fixture instance zeroes the counters when
 * it is built and checks, when it is destroyed, that no Counted is still alive, so every test must
 * release everything it allocates. The tests cover empty handles, copies destroyed out of order, a
 * table of assignment and move cases, deletion through a base-typed handle, and weak handles that
 * lock, expire and outlive their object.
 */
#include "engine/core/KorvellinCommon/RefHandle.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// Counts how many objects live and how often one was deleted.
struct Counted {
    // Objects constructed and not yet destroyed; the constructor raises it and the destructor
    // lowers it.
    static int sAlive;
    // Destructions since the last reset; it only grows, so a test can assert that an object was
    // deleted exactly once.
    static int sDeleted;
    explicit Counted(int v = 0) : value(v) { ++sAlive; }
    // Virtual so that a handle typed by Counted but holding a Derived also runs the Derived
    // destructor, as DeletesThroughTheVirtualDestructor requires.
    virtual ~Counted() {
        --sAlive;
        ++sDeleted;
    }
    int value;
};
int Counted::sAlive = 0;
int Counted::sDeleted = 0;

// Sets an outside flag when destroyed, which proves the derived part ran although the handle only
// knows the base type.
struct Derived final : Counted {
    explicit Derived(bool* flag) : mFlag(flag) {}
    ~Derived() override { *mFlag = true; }
    bool* mFlag;
};

class RefHandleTest : public testing::Test {
protected:
    // Reset in the constructor so that the destructor check below sees only this test's objects.
    RefHandleTest() { Counted::sAlive = Counted::sDeleted = 0; }
    // Runs after the test body, so a leaked Counted fails the very test that leaked it.
    ~RefHandleTest() override {
        EXPECT_EQ(Counted::sAlive, 0) << "every object is deleted in the end";
    }
};

TEST_F(RefHandleTest, EmptyAndNullHandlesHoldNothing) {
    RefHandle<Counted> empty;
    RefHandle<Counted> fromNull(nullptr);
    for (const auto* h : {&empty, &fromNull}) {
        EXPECT_TRUE(h->IsEmpty());
        EXPECT_FALSE(*h);
        EXPECT_EQ(h->Get(), nullptr);
        EXPECT_EQ(h->UseCount(), 0);
    }
    RefHandle<Counted> copy(empty);
    EXPECT_TRUE(copy.IsEmpty());
    copy = fromNull;
    EXPECT_TRUE(copy.IsEmpty());
    EXPECT_TRUE(WeakRefHandle<Counted>(empty).Lock().IsEmpty());
}

TEST_F(RefHandleTest, LastOfThreeCopiesDeletesOnce) {
    // Heap-allocated handles let the test pick the destruction order freely instead of following
    // scope order.
    auto* h1 = new RefHandle<Counted>(new Counted(7));
    auto* h2 = new RefHandle<Counted>(*h1);
    auto* h3 = new RefHandle<Counted>(*h2);
    EXPECT_EQ(h3->UseCount(), 3);
    EXPECT_EQ((*h3)->value, 7);
    EXPECT_EQ(h1->Get(), h3->Get());

    // Destroy in an order that is neither first nor last made.
    delete h2;
    EXPECT_EQ(Counted::sDeleted, 0);
    EXPECT_EQ(h1->UseCount(), 2);
    delete h1;
    EXPECT_EQ(Counted::sDeleted, 0);
    EXPECT_EQ(h3->UseCount(), 1);
    delete h3;
    EXPECT_EQ(Counted::sDeleted, 1);
}

// Each case is a lambda, so all its handles are gone before the loop checks sAlive.
TEST_F(RefHandleTest, AssignmentCountsTable) {
    struct Case {
        const char* name;
        void (*run)();
    };
    const Case cases[] = {
        {"self-assignment changes no count",
         [] {
             RefHandle<Counted> a(new Counted);
             RefHandle<Counted>& alias = a;
             // Source and target are one handle; releasing before acquiring would delete the only
             // object here and leave the handle dangling.
             a = alias;
             EXPECT_EQ(a.UseCount(), 1);
             EXPECT_EQ(Counted::sDeleted, 0);
         }},
        {"assignment from another handle of the same object changes no count",
         [] {
             RefHandle<Counted> a(new Counted);
             RefHandle<Counted> b(a);
             a = b;
             b = a;
             EXPECT_EQ(a.UseCount(), 2);
             EXPECT_EQ(Counted::sDeleted, 0);
         }},
        {"reassigning releases the old object",
         [] {
             RefHandle<Counted> a(new Counted(1));
             RefHandle<Counted> b(new Counted(2));
             a = b;
             EXPECT_EQ(Counted::sDeleted, 1);
             EXPECT_EQ(a->value, 2);
             EXPECT_EQ(b.UseCount(), 2);
         }},
        {"assigning an empty handle releases and empties",
         [] {
             RefHandle<Counted> a(new Counted);
             a = RefHandle<Counted>();
             EXPECT_TRUE(a.IsEmpty());
             EXPECT_EQ(Counted::sDeleted, 1);
         }},
        {"a shared object survives its first holder's reassignment",
         [] {
             RefHandle<Counted> a(new Counted(1));
             RefHandle<Counted> keep(a);
             // Only a's share is dropped, so the first object stays alive through keep, and each
             // handle ends with a count of 1.
             a.ResetTo(new Counted(2));
             EXPECT_EQ(Counted::sDeleted, 0);
             EXPECT_EQ(keep->value, 1);
             EXPECT_EQ(keep.UseCount(), 1);
             EXPECT_EQ(a.UseCount(), 1);
         }},
        {"Reset of one holder leaves the other",
         [] {
             RefHandle<Counted> a(new Counted);
             RefHandle<Counted> b(a);
             EXPECT_EQ(b.UseCount(), 2);
             a.Reset();
             EXPECT_TRUE(a.IsEmpty());
             EXPECT_EQ(b.UseCount(), 1);
             a.Reset();
             EXPECT_EQ(b.UseCount(), 1);
             EXPECT_EQ(Counted::sDeleted, 0);
             b.Reset();
             EXPECT_EQ(Counted::sDeleted, 1);
         }},
        {"moves hand over the share",
         [] {
             RefHandle<Counted> a(new Counted);
             RefHandle<Counted> b(std::move(a));
             EXPECT_EQ(b.UseCount(), 1);
             RefHandle<Counted> c(new Counted);
             c = std::move(b);
             EXPECT_EQ(Counted::sDeleted, 1);
             EXPECT_EQ(c.UseCount(), 1);
             RefHandle<Counted> d(c);
             // d and c share one object with a count of 2; the move empties c, so the count falls
             // to 1 instead of staying at 2.
             d = std::move(c);
             EXPECT_EQ(d.UseCount(), 1)
                 << "moving a handle of the same object drops the source's share";
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Zeroed per case because earlier cases leave sDeleted above zero.
        Counted::sAlive = Counted::sDeleted = 0;
        c.run();
        EXPECT_EQ(Counted::sAlive, 0);
    }
}

TEST_F(RefHandleTest, DeletesThroughTheVirtualDestructor) {
    bool derivedGone = false;
    {
        RefHandle<Counted> h(new Derived(&derivedGone));
        // Three more copies bring the count to four; the object is deleted once, when the last of
        // them goes at the end of the block.
        std::vector<RefHandle<Counted>> copies(3, h);
    }
    EXPECT_TRUE(derivedGone);
    EXPECT_EQ(Counted::sDeleted, 1);
}

TEST_F(RefHandleTest, WeakHandleLocksWhileTheObjectLives) {
    RefHandle<Counted> strong(new Counted(5));
    WeakRefHandle<Counted> weak(strong);
    EXPECT_EQ(strong.UseCount(), 1) << "a weak handle does not add to the use count";
    EXPECT_FALSE(weak.Expired());
    {
        RefHandle<Counted> locked = weak.Lock();
        EXPECT_EQ(locked->value, 5);
        EXPECT_EQ(strong.UseCount(), 2);
        strong.Reset();
        EXPECT_EQ(Counted::sDeleted, 0) << "the locked handle keeps the object";
    }
    EXPECT_EQ(Counted::sDeleted, 1);
    EXPECT_TRUE(weak.Expired());
    EXPECT_TRUE(weak.Lock().IsEmpty());
}

TEST_F(RefHandleTest, WeakHandleOutlivesTheObjectAndFreesTheCell) {
    // Run under LeakSanitizer: the cell must be freed by whichever handle goes last.
    auto* weak = new WeakRefHandle<Counted>();
    {
        RefHandle<Counted> strong(new Counted);
        *weak = WeakRefHandle<Counted>(strong);
    }
    EXPECT_EQ(Counted::sDeleted, 1);
    // Copied after the object is gone: the copy keeps the shared cell alive, and Lock still
    // answers an empty handle.
    WeakRefHandle<Counted> copy(*weak);
    EXPECT_TRUE(copy.Lock().IsEmpty());
    delete weak;
    EXPECT_TRUE(copy.Expired());
    // Self-assignment of what is now the last weak holder must not free the cell it still uses.
    copy = copy;
    EXPECT_TRUE(copy.Lock().IsEmpty());

    // Weak handles that go first leave the object alone.
    RefHandle<Counted> strong(new Counted);
    { WeakRefHandle<Counted> brief(strong); }
    // A weak handle neither adds to nor takes from the use count, so its destruction leaves the
    // object alive.
    EXPECT_EQ(strong.UseCount(), 1);
    EXPECT_EQ(Counted::sDeleted, 1);
}

} // namespace
