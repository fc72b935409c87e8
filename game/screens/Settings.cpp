/*
 * Holds the settings singleton in one of two kinds. TMySettings keeps the player list, the display
 * flags and one profile file per player, while the TSettings base answers every call with fixed
 * defaults and TDummySettings builds on it. CreateInstance makes the single instance, Instance
 * returns it (null before creation), and Destroy deletes it. The settings file holds a version,
 * five flags, and a block with the current index, the next id and the id and name of each player.
 * PlanDisplay turns the desktop, windowed and design sizes into the real size, the target size and
 * the scale that UpdateDisplay applies.
 */
#include "game/screens/Settings.h"

#include "engine/core/AppInfo.h"
#include "engine/core/BufferBin.h"
#include "engine/core/File.h"
#include "engine/core/Logger.h"
#include "engine/core/ScreenMetrics.h"
#include "engine/core/StringUtils.h"
#include "game/screens/GameHost.h"
#include "game/screens/StreamFields.h"
#include "game/screens/UserInfo.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cstdio>

using namespace streamfields;

namespace {

TSettings* gSettings = nullptr;

// An entry needs at least its id and its name length.
constexpr long kEntryHeaderBytes = 4;

// Reads the live window's fullscreen flag; with no app or no window, the caller's stored value
// comes back unchanged.
bool WindowIsFullscreen(bool fallback) {
    TAppInfo* app = TAppInfo::Get();
    SDL_Window* window = app ? app->GetWindow() : nullptr;
    if (!window)
        return fallback;
    return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
}

// Each byte is lowered on its own through std::tolower; the unsigned char cast keeps bytes above
// 127 from reaching it as negative values.
std::string LowerBytes(const std::string& text) {
    std::string lower = text;
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

} // namespace

TDisplayPlan PlanDisplay(int desktopWidth, int desktopHeight, bool portrait, bool fullscreen,
                         int windowedWidth, int windowedHeight, int designWidth, int designHeight) {
    TDisplayPlan plan;
    plan.mRealWidth = desktopWidth;
    plan.mRealHeight = desktopHeight;
    // Landscape: a windowed start on a desktop at most 1024 wide or at most 800 high uses
    // 1024x600, so a 1280x720 desktop gets 1024x600; otherwise the desktop size stays.
    if (!portrait) {
        if (!fullscreen && (desktopWidth <= 1024 || desktopHeight <= 800)) {
            plan.mRealWidth = 1024;
            plan.mRealHeight = 600;
        }
    } else if (!fullscreen && (desktopWidth <= 800 || desktopHeight <= 1024)) {
        plan.mRealWidth = 600;
        plan.mRealHeight = 800;
    } else {
        plan.mRealHeight = designWidth;
    }
    // Fullscreen targets the real size and windowed the stored window size; a windowed 1280x720 on
    // a 1024x600 real size therefore targets 1280x720.
    plan.mTargetWidth = fullscreen ? plan.mRealWidth : windowedWidth;
    plan.mTargetHeight = fullscreen ? plan.mRealHeight : windowedHeight;
    // The scales keep the plan's default values when either design size is zero or negative.
    // Example: a target of 1536 over a design width of 1024 gives a scale of 1.5.
    if (designWidth > 0 && designHeight > 0) {
        plan.mScaleX = static_cast<float>(static_cast<unsigned>(plan.mTargetWidth)) /
                       static_cast<float>(designWidth);
        plan.mScaleY = static_cast<float>(static_cast<unsigned>(plan.mTargetHeight)) /
                       static_cast<float>(designHeight);
    }
    return plan;
}

TSettings::~TSettings() = default;

TSettings* TSettings::CreateInstance(const std::string& kind) {
    // Only the first call creates an instance; later calls return the existing one whatever kind
    // they name. Any kind other than mysettings yields the dummy.
    if (!gSettings) {
        if (kind == "mysettings")
            gSettings = new TMySettings();
        else
            gSettings = new TDummySettings();
    }
    return gSettings;
}

TSettings* TSettings::Instance() {
    return gSettings;
}

void TSettings::Destroy() {
    delete gSettings;
    gSettings = nullptr;
}

// The base methods below give fixed answers: no users, fullscreen on, and success for every load
// and save without touching any file.
void TSettings::Apply() {}
void TSettings::AddUser(const std::string&) {}
void TSettings::ResetCurrentUser() {
    TUserInfo::Instance()->Reset();
}
void TSettings::ResetProgress() {
    TUserInfo::Instance()->Reset();
}
void TSettings::RenameCurrentUser(const std::string&) {}
std::string TSettings::GetCurrentUserName() const {
    return {};
}
const std::string& TSettings::GetUserName(int) const {
    // Static, so the returned reference stays valid after the call.
    static const std::string kNone;
    return kNone;
}
void TSettings::SelectUser(int) {}
int TSettings::GetCurrentUserIndex() const {
    return 0;
}
int TSettings::GetUserCount() const {
    return 0;
}
void TSettings::DeleteUser(int) {}
bool TSettings::UserNameExists(const std::string&) const {
    return false;
}
void TSettings::ResetUserInfo() {}
bool TSettings::IsFullscreen() const {
    return true;
}
bool TSettings::RefreshFullscreen() {
    return false;
}
bool TSettings::ToggleFullscreen() {
    return true;
}
bool TSettings::IsWidescreenOff() const {
    return true;
}
bool TSettings::RestoreWidescreen() {
    return true;
}
bool TSettings::IsCustomCursor() const {
    return true;
}
void TSettings::SetCustomCursor(bool) {}
bool TSettings::LoadCurrentUser() {
    return true;
}
bool TSettings::LoadSettings() {
    return true;
}
bool TSettings::SaveCurrentUser() {
    return true;
}
bool TSettings::SaveSettings() {
    return true;
}
void TSettings::SaveProgress() {}
void TSettings::UpdateDisplay(bool, bool) {}
// The base echoes the current real size as both the real and the target size, leaving the scales
// at their defaults.
TDisplayPlan TSettings::PlanWindow(bool) const {
    TDisplayPlan plan;
    plan.mRealWidth = plan.mTargetWidth = mRealResolutionWidth;
    plan.mRealHeight = plan.mTargetHeight = mRealResolutionHeight;
    return plan;
}

TMySettings::~TMySettings() = default;

std::string TMySettings::ProfilePath(int id) {
    // Paths use the player's stable id, not the list index, so deleting an earlier player never
    // renames a file; id 7 gives user:user7.
    return FormatString("user:user%d", id);
}

bool TMySettings::HasCurrentUser() const {
    // False while no player is current (-1), or when the index lies outside the list.
    return mCurrentIndex >= 0 && mCurrentIndex < GetUserCount();
}

void TMySettings::Apply() {
    UpdateDisplay(mFullscreen, true);
    ApplyVolumes();
}

void TMySettings::ApplyVolumes() const {
    const TUserInfo* profile = TUserInfo::Instance();
    TGameHost& host = TGameHost::Get();
    host.SetMusicVolume(profile->mMusicVolume);
    host.SetSoundVolume(0, profile->mSoundVolume);
    host.SetSoundVolume(1, profile->mVoiceVolume);
}

void TMySettings::AddUser(const std::string& name) {
    // The profile is cleared before the new player becomes current, so nothing of the previous
    // player's profile is written into the new file.
    ResetUserInfo();
    // The new entry goes at the end, so its index is the old count, and its id is one past the
    // highest id given out so far.
    mCurrentIndex = GetUserCount();
    mNextId += 1;
    mUsers.push_back(TUserEntry{mNextId, name});
    // The list is saved with the new player current before that player's profile file is written;
    // the save's result is not checked.
    SaveSettings();
    // Resets and saves again, so the new player's profile file exists at once.
    ResetCurrentUser();
}

void TMySettings::ResetCurrentUser() {
    TUserInfo::Instance()->Reset();
    SaveCurrentUser();
}

void TMySettings::RenameCurrentUser(const std::string& name) {
    if (!HasCurrentUser())
        return;
    mUsers[static_cast<size_t>(mCurrentIndex)].mName = name;
    SaveSettings();
}

std::string TMySettings::GetCurrentUserName() const {
    return GetUserName(mCurrentIndex);
}

const std::string& TMySettings::GetUserName(int index) const {
    if (index < 0 || index >= GetUserCount())
        return TSettings::GetUserName(index);
    return mUsers[static_cast<size_t>(index)].mName;
}

void TMySettings::SelectUser(int index) {
    if (index < 0 || index >= GetUserCount())
        return;
    // Clears the profile, loads the chosen player's file, applies that player's volumes and
    // records the choice in the settings file, in that order.
    ResetUserInfo();
    mCurrentIndex = index;
    LoadCurrentUser();
    ApplyVolumes();
    SaveSettings();
}

void TMySettings::DeleteUser(int index) {
    if (index < 0 || index >= GetUserCount())
        return;
    // Indices above the deleted one shift down so the same player stays current; deleting the
    // current player leaves none current. Example: with current 3, deleting 1 makes current 2.
    if (mCurrentIndex > index)
        mCurrentIndex -= 1;
    else if (mCurrentIndex == index)
        mCurrentIndex = -1;
    // Only the first file is ever written; the others may be left by older
    // versions. Missing files are passed over.
    const std::string base = ProfilePath(mUsers[static_cast<size_t>(index)].mId);
    for (const char* suffix : {"", "_main", "_bonus"})
        std::remove(ResolvePath(base + suffix).c_str());
    // The entry is erased only after its id has been used to build the file paths.
    mUsers.erase(mUsers.begin() + index);
    SaveSettings();
}

bool TMySettings::UserNameExists(const std::string& name) const {
    const std::string wanted = LowerBytes(name);
    for (const TUserEntry& entry : mUsers)
        if (LowerBytes(entry.mName) == wanted)
            return true;
    return false;
}

void TMySettings::ResetUserInfo() {
    TUserInfo::Instance()->Reset();
}

bool TMySettings::RefreshFullscreen() {
    // Brings the stored flag in line with the real window; without a window, the flag keeps its
    // value.
    mFullscreen = WindowIsFullscreen(mFullscreen);
    return mFullscreen;
}

bool TMySettings::ToggleFullscreen() {
    // Toggles from the window's actual state rather than the stored flag; UpdateDisplay then
    // refreshes the stored flag from the window.
    UpdateDisplay(!WindowIsFullscreen(mFullscreen), true);
    return true;
}

bool TMySettings::RestoreWidescreen() {
    // Returns to the design resolution while keeping the window's current fullscreen state, then
    // clears the widescreen-off flag.
    TAppInfo::Instance()->SetDisplayMode(mDesignWidth, mDesignHeight,
                                         WindowIsFullscreen(mFullscreen));
    mWidescreenOff = false;
    return true;
}

bool TMySettings::LoadCurrentUser() {
    if (!HasCurrentUser())
        return false;
    return TUserInfo::Instance()->LoadFromFile(
        ProfilePath(mUsers[static_cast<size_t>(mCurrentIndex)].mId));
}

bool TMySettings::SaveCurrentUser() {
    if (!HasCurrentUser())
        return false;
    return TUserInfo::Instance()->SaveToFile(
        ProfilePath(mUsers[static_cast<size_t>(mCurrentIndex)].mId));
}

void TMySettings::SaveProgress() {
    SaveCurrentUser();
}

bool TMySettings::LoadSettings() {
    TBufferBin buffer;
    // When LoadPayload fails, the method returns false before any field is touched.
    if (!LoadPayload(buffer, kSettingsPath, "settings file"))
        return false;
    buffer.ReadInt(); // version, not checked
    mReserved2 = buffer.ReadBool();
    mReserved3 = buffer.ReadBool();
    mFullscreen = buffer.ReadBool();
    mWidescreenOff = buffer.ReadBool();
    mCustomCursor = buffer.ReadBool();

    // The player list sits in a named block and uses 16-bit fields for the current index, the next
    // id, the count and each entry's id.
    buffer.BeginReadBlock("userslist");
    const int current = buffer.ReadInt16();
    int nextId = buffer.ReadInt16();
    const int count = buffer.ReadInt16();
    // The file's list replaces ours; a count past the data stops where the data does.
    mUsers.clear();
    for (int i = 0; i < count && BytesLeft(buffer) >= kEntryHeaderBytes; ++i) {
        TUserEntry entry;
        entry.mId = buffer.ReadInt16();
        entry.mName = buffer.ReadString();
        nextId = std::max(nextId, entry.mId); // a new player never takes a stored id
        mUsers.push_back(std::move(entry));
    }
    mNextId = nextId;
    // A stored current index outside the list that was read becomes -1; for example, current 4
    // with three entries read.
    mCurrentIndex = current >= 0 && current < GetUserCount() ? current : -1;
    return true;
}

bool TMySettings::SaveSettings() {
    TBufferBin buffer;
    // The field order mirrors LoadSettings one for one.
    buffer.WriteInt(kFileVersion);
    buffer.WriteBool(mReserved2);
    buffer.WriteBool(mReserved3);
    buffer.WriteBool(mFullscreen);
    buffer.WriteBool(mWidescreenOff);
    buffer.WriteBool(mCustomCursor);
    buffer.BeginWriteBlock("userslist");
    buffer.WriteInt16(mCurrentIndex);
    buffer.WriteInt16(mNextId);
    buffer.WriteInt16(GetUserCount());
    for (const TUserEntry& entry : mUsers) {
        buffer.WriteInt16(entry.mId);
        buffer.WriteString(entry.mName);
    }
    // A failed save is only logged and reported; callers such as AddUser and DeleteUser ignore the
    // result.
    if (!buffer.Save(kSettingsPath, true, 0)) {
        LogLine("settings file %s not saved", kSettingsPath);
        return false;
    }
    return true;
}

void TMySettings::UpdateDisplay(bool fullscreen, bool apply) {
    // InitScreenResolution runs before planning, because the plan reads mWidthBeforeStart and
    // mHeightBeforeStart.
    InitScreenResolution();
    LogLine("mWidthBeforeStart %d  mHeightBeforeStart %d", mWidthBeforeStart, mHeightBeforeStart);
    const TDisplayPlan plan = PlanWindow(fullscreen);
    mRealResolutionWidth = plan.mRealWidth;
    mRealResolutionHeight = plan.mRealHeight;
    // With apply false, only the real size is recorded; the scales, the offset and the display
    // mode are left alone.
    if (apply) {
        mOffsetX = 0;
        mScaleX = plan.mScaleX;
        mScaleY = plan.mScaleY;
        TAppInfo::Instance()->SetDisplayMode(plan.mTargetWidth, plan.mTargetHeight, fullscreen);
    }
    LogLine(
        "update display fullscreen = %d mRealResolutionWidth =  %d  mRealResolutionHeight = %d  "
        "mWindowedResolutionWidth =  %d  mWindowedResolutionHeight = %d offsetx = %d  offsety = %d",
        fullscreen ? 1 : 0, mRealResolutionWidth, mRealResolutionHeight, mWindowedResolutionWidth,
        mWindowedResolutionHeight, mOffsetX, mOffsetY);
    LogLine("scalex=%f scaley=%f", static_cast<double>(mScaleX), static_cast<double>(mScaleY));
    // After a mode change the stored fullscreen flag is read back from the window, so it matches
    // the window's actual state.
    if (apply)
        RefreshFullscreen();
}

TDisplayPlan TMySettings::PlanWindow(bool fullscreen) const {
    // Any non-zero mPortraitMode counts as portrait.
    return PlanDisplay(mWidthBeforeStart, mHeightBeforeStart, mPortraitMode != 0, fullscreen,
                       mWindowedResolutionWidth, mWindowedResolutionHeight, mDesignWidth,
                       mDesignHeight);
}

TDummySettings::~TDummySettings() = default;

void TDummySettings::Apply() {
    // The dummy always sets a windowed mode at the current real size.
    TAppInfo::Instance()->SetDisplayMode(mRealResolutionWidth, mRealResolutionHeight, false);
}
