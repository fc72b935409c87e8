#include "engine/core/MessageManager.h"

#include "engine/core/Logger.h"

#include <algorithm>

namespace {

TMessageManager* gManager = nullptr;

// Listeners destroyed while any delivery is running; they are skipped until
// the outermost delivery ends (a new object at a reused address was not in
// the list when the delivery began, so skipping it is right too).
int gDeliveryDepth = 0;
std::vector<const TMyMessageListener*> gDestroyedDuringDelivery;

bool DestroyedDuringDelivery(const TMyMessageListener* listener) {
    return std::find(gDestroyedDuringDelivery.begin(), gDestroyedDuringDelivery.end(), listener) !=
           gDestroyedDuringDelivery.end();
}

} // namespace

TMyMessage::TMyMessage(const std::string& name, float delay)
    : mName(name), mDelay(delay >= 0.0f ? delay : 0.0f) {}

bool TMyMessage::Advance(float dt) {
    if (mDelay > 0.0f) {
        mDelay -= dt;
        if (mDelay < 0.0f) {
            mDelay = 0.0f;
        }
    }
    return mDelay == 0.0f;
}

TMyMessageListener::~TMyMessageListener() {
    if (gDeliveryDepth > 0) {
        gDestroyedDuringDelivery.push_back(this);
    }
    if (TMessageManager* manager = TMessageManager::Get()) {
        manager->Unsubscribe(this);
    }
}

void TMyMessageListener::OnMessage(SharedPtr<TMyMessage>) {}

std::string TMyMessageListener::GetListenerName() const {
    return "unknown";
}

void TMessageListenerList::Notify(SharedPtr<TMyMessage> message) {
    // A copy: listeners that subscribe or unsubscribe meanwhile change the
    // list, not this delivery.
    const std::vector<TMyMessageListener*> listeners = mListeners;
    ++gDeliveryDepth;
    for (TMyMessageListener* listener : listeners) {
        if (!DestroyedDuringDelivery(listener)) {
            listener->OnMessage(message);
        }
    }
    if (--gDeliveryDepth == 0) {
        gDestroyedDuringDelivery.clear();
    }
}

TMessageManager* TMessageManager::Instance() {
    if (!gManager) {
        gManager = new TMessageManager();
    }
    return gManager;
}

TMessageManager* TMessageManager::Get() {
    return gManager;
}

void TMessageManager::Destroy() {
    // Cleared after the pointer is gone, so listeners deleted by released
    // messages do not call back into a half-destroyed manager.
    TMessageManager* manager = gManager;
    gManager = nullptr;
    delete manager;
}

bool TMessageManager::PostMessage(const std::string& name, float delay) {
    return Enqueue(SharedPtr<TMyMessage>(new TMyMessage(name, delay)));
}

bool TMessageManager::Enqueue(SharedPtr<TMyMessage> message) {
    if (!message) {
        return false;
    }
    const std::string name = message->GetName();
    if (name.empty() || IsPending(name)) {
        return false;
    }
    mPending.push_back(message);
    return true;
}

bool TMessageManager::IsPending(const std::string& name) const {
    return std::any_of(mPending.begin(), mPending.end(),
                       [&](const SharedPtr<TMyMessage>& m) { return m->GetName() == name; });
}

bool TMessageManager::Subscribe(TMyMessageListener* listener, const std::string& name) {
    if (name.empty() || !listener) {
        return false;
    }
    if (SharedPtr<TMessageListenerList> list = FindListenerList(name)) {
        auto& listeners = list->Listeners();
        if (std::find(listeners.begin(), listeners.end(), listener) == listeners.end()) {
            listeners.push_back(listener);
        }
        return true;
    }
    SharedPtr<TMessageListenerList> list(new TMessageListenerList(name));
    list->Listeners().push_back(listener);
    mLists.push_back(list);
    return true;
}

void TMessageManager::Unsubscribe(TMyMessageListener* listener) {
    for (size_t i = 0; i < mLists.size();) {
        auto& listeners = mLists[i]->Listeners();
        auto it = std::find(listeners.begin(), listeners.end(), listener);
        if (it != listeners.end()) {
            listeners.erase(it);
        }
        if (listeners.empty()) {
            mLists.erase(mLists.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}

SharedPtr<TMessageListenerList> TMessageManager::FindListenerList(const std::string& name) const {
    for (const auto& list : mLists) {
        if (list->GetName() == name) {
            return list;
        }
    }
    return SharedPtr<TMessageListenerList>();
}

void TMessageManager::Update(float dt) {
    // By position, reading the length every step: a listener may post (the
    // new message is reached in this walk) or clear the whole queue.
    for (size_t i = 0; i < mPending.size();) {
        SharedPtr<TMyMessage> message = mPending[i];
        if (!message->Advance(dt)) {
            ++i;
            continue;
        }
        const std::string name = message->GetName();
        DebugTrace("SENDING MESSAGE: %s", name.c_str());
        if (SharedPtr<TMessageListenerList> list = FindListenerList(name)) {
            list->Notify(message);
        }
        if (i < mPending.size() && mPending[i] == message) {
            mPending.erase(mPending.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            auto it = std::find(mPending.begin(), mPending.end(), message);
            if (it != mPending.end()) {
                mPending.erase(it);
            }
        }
    }
}

void TMessageManager::Clear() {
    // Moved out first: releasing a message may run listener code that posts.
    std::vector<SharedPtr<TMyMessage>> pending;
    pending.swap(mPending);
    std::vector<SharedPtr<TMessageListenerList>> lists;
    lists.swap(mLists);
}
