#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// A named game event announced by rooms, spaces and some object kinds. The
// channel is inert: no receiver is installed, so an event without delay has
// no effect, and an event with a delay only marks its name as pending, which
// turns away later unforced posts of that name.
class TGameEvent {
public:
    TGameEvent(std::string name, uint32_t delay, std::string firstParameter = std::string());
    TGameEvent(const TGameEvent&) = default;
    TGameEvent& operator=(const TGameEvent&) = default;
    ~TGameEvent() = default;

    std::string mName;
    int32_t mId = -1;
    std::string mParameters[3];
    int32_t mReserved[3] = {0, 0, 0};
    uint32_t mCreationTick = 0;
    uint32_t mDelay = 0; // milliseconds
    int32_t mReservedTail = 0;
};

// Unless forced, drops an event whose name is filtered or already pending. A
// delayed event then becomes pending; an undelayed one goes to the receiver,
// when one is installed.
void PostGameEvent(TGameEvent event, bool force = false);
bool IsGameEventPending(const std::string& name);
// The names whose unforced posts are turned away; nothing fills it in this game.
const std::vector<std::string>& GetGameEventNameFilter();
bool IsGameEventFiltered(const std::string& name);

// The receiver of undelayed events; none by default.
using TGameEventReceiver = std::function<void(const TGameEvent& event, const std::string& name)>;
void SetGameEventReceiver(TGameEventReceiver receiver);

// Sees every post, forced or not, before the channel decides (tests).
using TGameEventPostSpy = std::function<void(const TGameEvent& event, bool force)>;
void SetGameEventPostSpy(TGameEventPostSpy spy);

// Forgets the pending names (shutdown, tests).
void ClearGameEvents();
