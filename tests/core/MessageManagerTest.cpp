/*
 * Checks TMessageManager, a singleton queue of named messages with delays, and the SharedPtr the
 * messages are carried in. Listeners subscribe to names. Update runs each waiting message's delay
 * down by dt, hands due messages to the listeners of that name in subscription order, then drops
 * them. A name can wait in the queue only once. The fixture destroys the manager before and after
 * each test and empties gDelivered, so every test starts with no lists and no queue.
 */
#include "engine/core/MessageManager.h"

#include "engine/core/KorvellinCommon/SharedPtr.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Every delivery, as "listener:message", in one shared record.
std::vector<std::string> gDelivered;

class Listener final : public TMyMessageListener {
public:
    explicit Listener(std::string name, std::function<void(const std::string&)> action = nullptr)
        : mName(std::move(name)), mAction(std::move(action)) {}

    // Recording comes before the action, so even a listener whose action changes the bus has its
    // delivery logged; keeping the message shows that it outlives the queue.
    void OnMessage(SharedPtr<TMyMessage> message) override {
        gDelivered.push_back(mName + ":" + message->GetName());
        kept = message;
        if (mAction) {
            mAction(message->GetName());
        }
    }
    std::string GetListenerName() const override { return mName; }

    SharedPtr<TMyMessage> kept;

private:
    std::string mName;
    std::function<void(const std::string&)> mAction;
};

class MessageManagerTest : public testing::Test {
protected:
    void SetUp() override {
        TMessageManager::Destroy();
        gDelivered.clear();
        mBus = TMessageManager::Instance();
    }
    void TearDown() override { TMessageManager::Destroy(); }

    TMessageManager* mBus = nullptr;
};

// Deletes itself when its message arrives.
class SelfDeleting final : public TMyMessageListener {
public:
    void OnMessage(SharedPtr<TMyMessage> message) override {
        gDelivered.push_back("SelfDeleting:" + message->GetName());
        delete this;
    }
};

using Names = std::vector<std::string>;

} // namespace

TEST_F(MessageManagerTest, ANameIsNeverQueuedTwice) {
    Listener a("A");
    ASSERT_TRUE(mBus->Subscribe(&a, "go"));
    // PostMessage and Enqueue alike refuse a name already queued, whatever the delay, and an empty
    // name is refused too.
    EXPECT_TRUE(mBus->PostMessage("go", 0.0f));
    EXPECT_FALSE(mBus->PostMessage("go", 1.0f));
    EXPECT_FALSE(mBus->Enqueue(SharedPtr<TMyMessage>(new TMyMessage("go", 0.0f))));
    EXPECT_FALSE(mBus->PostMessage("", 0.0f));
    EXPECT_EQ(mBus->GetPendingCount(), 1u);
    mBus->Update(0.0f);
    EXPECT_EQ(gDelivered, (Names{"A:go"}));
    mBus->Update(0.0f);
    EXPECT_EQ(gDelivered.size(), 1u);
    // Delivered and dropped: the name is free again, and the listener may keep the message.
    EXPECT_TRUE(mBus->PostMessage("go", 0.0f));
    // kept still holds the message the bus has dropped.
    EXPECT_EQ(a.kept->GetName(), "go");
}

TEST_F(MessageManagerTest, ARepostFromItsOwnDeliveryIsRefused) {
    std::vector<bool> answers;
    Listener a("A", [&](const std::string& name) {
        // The name under delivery still counts as queued, so a repost from inside its own delivery
        // is refused.
        answers.push_back(TMessageManager::Instance()->PostMessage(name, 0.0f));
    });
    mBus->Subscribe(&a, "tick");
    mBus->PostMessage("tick", 0.0f);
    mBus->Update(0.0f);
    EXPECT_EQ(answers, (std::vector<bool>{false}));
    EXPECT_EQ(mBus->GetPendingCount(), 0u);
    EXPECT_EQ(gDelivered, (Names{"A:tick"}));
}

TEST_F(MessageManagerTest, SubscriptionsAreOncePerNameAndInOrder) {
    Listener a("A"), b("B"), c("C");
    EXPECT_TRUE(mBus->Subscribe(&a, "x"));
    EXPECT_TRUE(mBus->Subscribe(&b, "x"));
    // Subscribing a listener again to the same name still answers true but adds no second entry.
    EXPECT_TRUE(mBus->Subscribe(&a, "x"));
    EXPECT_TRUE(mBus->Subscribe(&c, "y"));
    EXPECT_FALSE(mBus->Subscribe(&c, ""));
    EXPECT_EQ(mBus->GetListCount(), 2u);
    EXPECT_EQ(mBus->FindListenerList("x")->Listeners().size(), 2u);
    EXPECT_FALSE(mBus->FindListenerList("X")); // names match exactly

    mBus->PostMessage("y", 0.0f);
    mBus->PostMessage("x", 0.0f);
    mBus->PostMessage("nobody", 0.0f);
    mBus->Update(0.0f);
    // Messages go out in posting order, y before x, each to its listeners in subscription order.
    EXPECT_EQ(gDelivered, (Names{"C:y", "A:x", "B:x"}));
    EXPECT_EQ(mBus->GetPendingCount(), 0u); // unheard messages are dropped too
}

TEST_F(MessageManagerTest, DelaysRunDownByEachUpdate) {
    struct Case {
        float delay;
        float step;
        int updatesUntilDelivery;
    };
    // A message is delivered by the update that brings its delay to zero or below. Traced: 0.5 in
    // steps of 0.125 leaves 0.375, 0.25, 0.125 and then 0, so delivery comes on the fourth update.
    // 0.25 in steps of 0.1 leaves 0.15, 0.05 and then -0.05, so it comes on the third.
    const Case cases[] = {
        {0.0f, 0.1f, 1},          {0.5f, 0.125f, 4}, {0.25f, 0.1f, 3},
        {-1.0f, 0.1f, 1}, // a negative delay counts as 0 instead of blocking its name for ever
        {0.5f, 1.0f / 60.0f, 30},
    };
    for (const Case& c : cases) {
        gDelivered.clear();
        // Destroying a at the end of each pass takes its subscription with it, as deleted
        // listeners do in a later test, so each pass starts with one listener.
        Listener a("A");
        mBus->Subscribe(&a, "late");
        ASSERT_TRUE(mBus->PostMessage("late", c.delay));
        int updates = 0;
        while (gDelivered.empty() && updates < 1000) {
            mBus->Update(c.step);
            ++updates;
        }
        EXPECT_EQ(updates, c.updatesUntilDelivery) << c.delay;
        EXPECT_FALSE(mBus->IsPending("late"));
    }
}

TEST_F(MessageManagerTest, TheFrameAndTheWindowTreeBothRunDelaysDown) {
    // With the application task running every 16.7 ms frame, the frame update
    // and the window manager's update each pass the frame's dt.
    Listener a("A");
    mBus->Subscribe(&a, "half");
    mBus->PostMessage("half", 0.5f);
    const float frame = 1.0f / 60.0f;
    int frames = 0;
    while (gDelivered.empty() && frames < 100) {
        mBus->Update(frame);
        mBus->Update(frame);
        ++frames;
    }
    // Two updates of 1/60 each frame take 0.5 down to zero in 15 frames.
    EXPECT_EQ(frames, 15);
}

TEST_F(MessageManagerTest, MessagesPostedDuringAWalkAreReachedInIt) {
    Listener chain("Chain", [](const std::string& name) {
        if (name == "first") {
            TMessageManager::Instance()->PostMessage("second", 0.0f);
            TMessageManager::Instance()->PostMessage("later", 0.2f);
            TMessageManager::Instance()->PostMessage("same", 0.1f); // gets this walk's dt as well
        }
    });
    for (const char* name : {"first", "second", "later", "same"}) {
        mBus->Subscribe(&chain, name);
    }
    mBus->PostMessage("first", 0.0f);
    mBus->Update(0.1f);
    // Posts made during the walk join it in the same Update. "second" has delay 0, and "same" has
    // its 0.1 used up by this update's dt of 0.1. "later" keeps 0.1 and goes out on the next
    // update.
    EXPECT_EQ(gDelivered, (Names{"Chain:first", "Chain:second", "Chain:same"}));
    EXPECT_TRUE(mBus->IsPending("later"));
    mBus->Update(0.1f);
    EXPECT_EQ(gDelivered.back(), "Chain:later");
}

TEST_F(MessageManagerTest, DeletedListenersReceiveNothing) {
    // Deleted before the delivery: its list goes with it.
    auto* gone = new Listener("Gone");
    mBus->Subscribe(gone, "solo");
    EXPECT_EQ(mBus->GetListCount(), 1u);
    delete gone;
    // Deleting the only listener removes the whole list.
    EXPECT_EQ(mBus->GetListCount(), 0u);
    EXPECT_FALSE(mBus->FindListenerList("solo"));
    mBus->PostMessage("solo", 0.0f);
    mBus->Update(0.0f);
    EXPECT_TRUE(gDelivered.empty());

    // Deleted during the delivery by an earlier listener: skipped (ASan would
    // report the call otherwise). A listener that only unsubscribes still gets
    // this delivery, and one subscribed during it does not.
    auto* victim = new Listener("Victim");
    Listener late("Late");
    Listener quitter(
        "Quitter", [&](const std::string&) { TMessageManager::Instance()->Unsubscribe(&quitter); });
    Listener killer("Killer", [&](const std::string&) {
        delete victim;
        victim = nullptr;
        TMessageManager::Instance()->Subscribe(&late, "boom");
    });
    mBus->Subscribe(&killer, "boom");
    mBus->Subscribe(&quitter, "boom");
    mBus->Subscribe(victim, "boom");
    mBus->PostMessage("boom", 0.0f);
    mBus->Update(0.0f);
    // Late, subscribed during the walk, waits for the next message. Afterwards the list holds
    // Killer and Late, since Quitter unsubscribed and Victim was deleted.
    EXPECT_EQ(gDelivered, (Names{"Killer:boom", "Quitter:boom"}));
    EXPECT_EQ(mBus->FindListenerList("boom")->Listeners(),
              (std::vector<TMyMessageListener*>{&killer, &late}));

    // A listener deleting itself in its own delivery; the next one still gets it.
    gDelivered.clear();
    Listener after("After");
    mBus->Subscribe(new SelfDeleting(), "once");
    mBus->Subscribe(&after, "once");
    mBus->PostMessage("once", 0.0f);
    mBus->Update(0.0f);
    // The walk goes on to After once SelfDeleting has deleted itself.
    EXPECT_EQ(gDelivered, (Names{"SelfDeleting:once", "After:once"}));
    EXPECT_EQ(mBus->FindListenerList("once")->Listeners(),
              (std::vector<TMyMessageListener*>{&after}));
}

TEST_F(MessageManagerTest, ClearingFromInsideADeliveryEndsTheWalk) {
    Listener clearer("Clearer", [](const std::string&) { TMessageManager::Instance()->Clear(); });
    Listener other("Other");
    mBus->Subscribe(&clearer, "a");
    mBus->Subscribe(&other, "a");
    mBus->Subscribe(&other, "b");
    mBus->PostMessage("a", 0.0f);
    mBus->PostMessage("b", 0.0f);
    // Clear ends the walk before "b" is reached.
    mBus->Update(0.0f);
    // The delivery in progress finishes from its copy; the queue is gone.
    EXPECT_EQ(gDelivered, (Names{"Clearer:a", "Other:a"}));
    EXPECT_EQ(mBus->GetPendingCount(), 0u);
    EXPECT_EQ(mBus->GetListCount(), 0u);
}

TEST_F(MessageManagerTest, BaseListenerAndAManagerThatIsGone) {
    TMyMessageListener base;
    // The base listener's name is "unknown", and its delivery adds nothing to gDelivered.
    EXPECT_EQ(base.GetListenerName(), "unknown");
    mBus->Subscribe(&base, "quiet");
    mBus->PostMessage("quiet", 0.0f);
    mBus->Update(0.0f);

    auto* survivor = new Listener("Survivor");
    mBus->Subscribe(survivor, "x");
    TMessageManager::Destroy();
    EXPECT_EQ(TMessageManager::Get(), nullptr);
    // Deleting a subscribed listener after Destroy does not bring the manager back.
    delete survivor; // nothing to unsubscribe from
    EXPECT_EQ(TMessageManager::Get(), nullptr);
}

namespace {

int gDestroyed = 0;

struct Base {
    virtual ~Base() = default;
};
struct Derived final : Base {
    ~Derived() override { ++gDestroyed; }
};

} // namespace

TEST(SharedPtrTest, CountsBelongToTheAddress) {
    gDestroyed = 0;
    Base* raw = new Derived();
    {
        SharedPtr<Base> first(raw);
        // Two SharedPtr made separately from one raw pointer share a count, because counts are
        // kept per address.
        SharedPtr<Base> second(raw); // made separately, same count
        EXPECT_EQ(first.UseCount(), 2);
        SharedPtr<Base> copy = first;
        EXPECT_EQ(SharedPtr<Base>::CountOf(raw), 3);
        copy = copy; // self-assignment keeps the count
        copy = second;
        EXPECT_EQ(first.UseCount(), 3);
        SharedPtr<Base> moved = std::move(copy);
        // The moved-from pointer is empty, and the count stays at 3.
        EXPECT_FALSE(copy);
        EXPECT_EQ(first.UseCount(), 3);
        first.Reset();
        second.Reset();
        // moved still holds the object, so nothing has been deleted yet.
        EXPECT_EQ(gDestroyed, 0);
        EXPECT_EQ(moved.Get(), raw);
    }
    // Deleted once, through the virtual destructor.
    EXPECT_EQ(gDestroyed, 1);
    EXPECT_EQ(SharedPtr<Base>::CountOf(raw), 0);

    SharedPtr<Base> empty;
    EXPECT_EQ(empty.UseCount(), 0);
    empty = SharedPtr<Base>();
    // Reset deletes the object held before, if any. The first Reset has nothing to delete. The
    // second deletes the first new Derived, making 2. Assigning an empty pointer then deletes the
    // last one, making 3.
    empty.Reset(new Derived());
    empty.Reset(new Derived());
    EXPECT_EQ(gDestroyed, 2);
    empty = SharedPtr<Base>();
    EXPECT_EQ(gDestroyed, 3);
}
