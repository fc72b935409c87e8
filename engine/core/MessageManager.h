#pragma once

#include "engine/core/KorvellinCommon/SharedPtr.h"

#include <string>
#include <vector>

// A named message with a delay in seconds.
class TMyMessage {
public:
    // A negative (or not-a-number) delay counts as 0, so it can never stay
    // pending for ever and block its name.
    TMyMessage(const std::string& name, float delay);
    virtual ~TMyMessage() = default;
    TMyMessage(const TMyMessage&) = delete;
    TMyMessage& operator=(const TMyMessage&) = delete;

    // Runs the delay down by dt (not below 0); true once it is 0.
    virtual bool Advance(float dt);

    std::string GetName() const { return mName; }
    float GetDelay() const { return mDelay; }

private:
    std::string mName;
    float mDelay = 0.0f;
};

// Receives the messages of the names it subscribed to. Its destructor
// unsubscribes it, and a listener destroyed while a message is being
// delivered is skipped by the rest of that delivery.
class TMyMessageListener {
public:
    TMyMessageListener() = default;
    virtual ~TMyMessageListener();
    TMyMessageListener(const TMyMessageListener&) = delete;
    TMyMessageListener& operator=(const TMyMessageListener&) = delete;

    // Called from TMessageManager::Update when a subscribed name is due. May
    // post, subscribe, unsubscribe and delete listeners (itself included).
    virtual void OnMessage(SharedPtr<TMyMessage> message);
    // A name for tracing.
    virtual std::string GetListenerName() const;
};

// The listeners of one name, in subscription order (not owned).
class TMessageListenerList final {
public:
    explicit TMessageListenerList(const std::string& name) : mName(name) {}

    // Calls every listener that was in the list when the delivery began and
    // that has not been destroyed since.
    void Notify(SharedPtr<TMyMessage> message);

    const std::string& GetName() const { return mName; }
    std::vector<TMyMessageListener*>& Listeners() { return mListeners; }
    const std::vector<TMyMessageListener*>& Listeners() const { return mListeners; }

private:
    std::string mName;
    std::vector<TMyMessageListener*> mListeners;
};

// The named-message bus: at most one pending message per name; a due message
// goes to the listeners of its name and is dropped. Main thread only.
class TMessageManager final {
public:
    TMessageManager() = default;
    TMessageManager(const TMessageManager&) = delete;
    TMessageManager& operator=(const TMessageManager&) = delete;

    // Makes the manager on first use.
    static TMessageManager* Instance();
    // The manager if it exists, else null (the frame update asks this).
    static TMessageManager* Get();
    // Deletes the manager (shutdown).
    static void Destroy();

    // Queues a message; false when the name is empty or already pending.
    bool PostMessage(const std::string& name, float delay);
    bool Enqueue(SharedPtr<TMyMessage> message);
    // False for an empty name; a listener already in the list is not added again.
    bool Subscribe(TMyMessageListener* listener, const std::string& name);
    // Removes the listener from every list; emptied lists go.
    void Unsubscribe(TMyMessageListener* listener);
    SharedPtr<TMessageListenerList> FindListenerList(const std::string& name) const;
    bool IsPending(const std::string& name) const;

    // Runs every pending delay down by dt and delivers the due messages, in
    // posting order. Messages posted meanwhile are reached in the same walk.
    // The frame update and the window manager's update both call it, so a
    // delay runs down about twice as fast as wall-clock time in frames where
    // the application task runs.
    void Update(float dt);
    // Releases every pending message and every list.
    void Clear();

    size_t GetPendingCount() const { return mPending.size(); }
    size_t GetListCount() const { return mLists.size(); }

private:
    std::vector<SharedPtr<TMessageListenerList>> mLists;
    std::vector<SharedPtr<TMyMessage>> mPending;
};
