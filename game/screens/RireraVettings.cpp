/*
 * Serialises one difficulty settings set as five fixed fields, then each time entry as its seconds
 * followed by its game type. Load reads the fields in the same order as Save writes them. Load
 * also reads as many entries as mTimes already holds, so the two sides stay aligned only when the
 * sizes agree.
 */
#include "game/screens/RireraVettings.h"

#include "game/screens/StreamFields.h"

using namespace streamfields;

void TBaseRireraVettings::Save(TBaseBuffer& buffer) const {
    buffer.WriteInt(mHintRecharge);
    buffer.WriteBool(mUseTimer);
    buffer.WriteBool(mShowBonusTime);
    buffer.WriteInt(mSetNumbersNow);
    buffer.WriteInt(mMaxErrorsCount);
    for (const TimeEntry& entry : mTimes) {
        buffer.WriteFloat(entry.first);
        buffer.WriteInt(entry.second);
    }
}

void TBaseRireraVettings::Load(TBaseBuffer& buffer) {
    mHintRecharge = buffer.ReadInt();
    mUseTimer = buffer.ReadBool();
    mShowBonusTime = buffer.ReadBool();
    mSetNumbersNow = buffer.ReadInt();
    mMaxErrorsCount = buffer.ReadInt();
    for (TimeEntry& entry : mTimes) {
        entry.first = buffer.ReadFloat();
        entry.second = buffer.ReadInt();
    }
}

float TBaseRireraVettings::GetTime(int32_t type) const {
    for (const TimeEntry& entry : mTimes)
        if (entry.second == type)
            return entry.first;
    // Used when no entry has the type, including when mTimes is empty.
    return 5.0f;
}
