/*
 * Keeps a name-to-space lookup without owning any space, plus the profile's play-time text. The
 * free functions reach the registry and profile through the TRoomsHost slot, and they answer null
 * when the host keeps none.
 */
#include "engine/rooms/SpacesRegistry.h"

#include "engine/core/Termins.h"
#include "engine/rooms/GameSpace.h"
#include "engine/rooms/RoomsHost.h"

#include <algorithm>
#include <utility>

TGameSpace* TSpacesRegistry::FindSpace(const std::string& name) const {
    if (name.empty()) {
        return mCurrent;
    }
    // A linear search, where the first registered space with the name wins.
    for (TGameSpace* space : mSpaces) {
        if (space != nullptr && space->mSpaceName == name) {
            return space;
        }
    }
    return nullptr;
}

void TSpacesRegistry::Register(TGameSpace* space) {
    // Null and already-registered spaces are ignored, so each space appears at most once.
    if (space != nullptr && std::find(mSpaces.begin(), mSpaces.end(), space) == mSpaces.end()) {
        mSpaces.push_back(space);
    }
}

void TSpacesRegistry::Unregister(TGameSpace* space) {
    // Removes every occurrence, and a space not in the list is a no-op.
    mSpaces.erase(std::remove(mSpaces.begin(), mSpaces.end(), space), mSpaces.end());
    if (mCurrent == space) {
        mCurrent = nullptr;
    }
}

void TSpacesRegistry::Clear() {
    mSpaces.clear();
    mCurrent = nullptr;
}

TSpacesRegistry* GetSpacesRegistry() {
    return TRoomsHost::Get().GetSpacesRegistry();
}

TGameSpace* FindGameSpace(const std::string& name) {
    TSpacesRegistry* registry = GetSpacesRegistry();
    return registry != nullptr ? registry->FindSpace(name) : nullptr;
}

std::wstring THopaBaseUserInfo::FormatPlayTime() const {
    // Negative or zero time shows as zero. For example, 3725 seconds gives 1 hour (3725/3600), 2
    // minutes (62 % 60) and 5 seconds (3725 % 60).
    const float value = mPlayTime[(mTimeFlags & 1) != 0 ? 1 : 0];
    const long long total = value > 0.0f ? static_cast<long long>(value) : 0;
    const long long hours = total / 3600;
    const long long minutes = (total / 60) % 60;
    const long long seconds = total % 60;
    TTermins* termins = TTermins::Instance();
    const std::wstring hoursText = termins->GetWText("hours");
    const std::wstring minutesText = termins->GetWText("minutes");
    const std::wstring secondsText = termins->GetWText("secundes");
    const std::wstring sep = termins->IsJapanese() ? L" " : L", ";
    return std::to_wstring(hours) + L" " + hoursText + sep + std::to_wstring(minutes) + L" " +
           minutesText + sep + std::to_wstring(seconds) + L" " + secondsText;
}

THopaBaseUserInfo* GetHopaUserInfo() {
    return TRoomsHost::Get().GetHopaUserInfo();
}
