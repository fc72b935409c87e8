/*
 * Implements the process-wide event channel on function-local statics: a set of pending names, a
 * name filter, an optional receiver and an optional spy. PostGameEvent shows each post to the spy
 * first. Unless the post is forced, it then drops names that are filtered or pending. It records
 * delayed events by name only and hands undelayed ones to the receiver.
 */
#include "engine/core/GameEvent.h"

#include "engine/core/Ticks.h"

#include <algorithm>
#include <set>
#include <utility>

namespace {

// Nothing ever delivers a pending event, so only the names matter; keeping
// copies of every delayed post would only grow.
std::set<std::string>& PendingNames() {
    static std::set<std::string> names;
    return names;
}

std::vector<std::string>& NameFilter() {
    static std::vector<std::string> filter;
    return filter;
}

TGameEventReceiver& Receiver() {
    static TGameEventReceiver receiver;
    return receiver;
}

TGameEventPostSpy& PostSpy() {
    static TGameEventPostSpy spy;
    return spy;
}

} // namespace

TGameEvent::TGameEvent(std::string name, uint32_t delay, std::string firstParameter)
    : mName(std::move(name)), mCreationTick(GetTicks()), mDelay(delay) {
    mParameters[0] = std::move(firstParameter);
}

void SetGameEventPostSpy(TGameEventPostSpy spy) {
    PostSpy() = std::move(spy);
}

void PostGameEvent(TGameEvent event, bool force) {
    if (PostSpy()) {
        PostSpy()(event, force);
    }
    // A forced post skips both checks, so a forced undelayed event reaches the receiver even while
    // its name is pending.
    if (!force && (IsGameEventFiltered(event.mName) || IsGameEventPending(event.mName))) {
        return;
    }
    // Any nonzero delay, even 1 ms, makes the event pending instead of delivering it.
    if (event.mDelay > 0) {
        PendingNames().insert(event.mName);
        return;
    }
    if (Receiver()) {
        Receiver()(event, event.mName);
    }
}

bool IsGameEventPending(const std::string& name) {
    return PendingNames().count(name) > 0;
}

const std::vector<std::string>& GetGameEventNameFilter() {
    return NameFilter();
}

bool IsGameEventFiltered(const std::string& name) {
    const auto& filter = NameFilter();
    return std::find(filter.begin(), filter.end(), name) != filter.end();
}

void SetGameEventReceiver(TGameEventReceiver receiver) {
    Receiver() = std::move(receiver);
}

void ClearGameEvents() {
    PendingNames().clear();
}
