#pragma once

#include "engine/core/SharedStringConstants.h"

#include <string>
#include <vector>

// One player of the list: the id names the profile file "user:user<id>".
struct TUserEntry {
    int mId = 0;
    std::string mName; // bytes as typed
};

// The display sizes the settings choose, apart from SDL so they can be checked
// for any desktop.
struct TDisplayPlan {
    int mRealWidth = 0; // the full-screen size
    int mRealHeight = 0;
    int mTargetWidth = 0; // the window's size once applied
    int mTargetHeight = 0;
    float mScaleX = 1.0f; // target size over the design size, independently
    float mScaleY = 1.0f;
};

TDisplayPlan PlanDisplay(int desktopWidth, int desktopHeight, bool portrait, bool fullscreen,
                         int windowedWidth, int windowedHeight, int designWidth, int designHeight);

// The settings: the display choices and the player list, and the link from
// the list to the current player's profile. The defaults here do nothing
// harmful; TMySettings is what the game uses.
class TSettings {
public:
    TSettings() = default;
    virtual ~TSettings();
    TSettings(const TSettings&) = delete;
    TSettings& operator=(const TSettings&) = delete;

    // Makes the singleton once: "mysettings" gives TMySettings, any other kind
    // TDummySettings. A later call returns the existing one.
    static TSettings* CreateInstance(const std::string& kind);
    // Null before CreateInstance and after Destroy.
    static TSettings* Instance();
    // Deletes the singleton without saving (shutdown saves first).
    static void Destroy();

    virtual void Apply();
    virtual void AddUser(const std::string& name);
    virtual void ResetCurrentUser();
    virtual void ResetProgress();
    virtual void RenameCurrentUser(const std::string& name);
    virtual std::string GetCurrentUserName() const;
    // Empty for an index outside the list; the reference lives until the list changes.
    virtual const std::string& GetUserName(int index) const;
    virtual void SelectUser(int index);
    virtual int GetCurrentUserIndex() const;
    virtual int GetUserCount() const;
    virtual void DeleteUser(int index);
    virtual bool UserNameExists(const std::string& name) const;
    virtual void ResetUserInfo();
    virtual bool IsFullscreen() const;
    virtual bool RefreshFullscreen();
    virtual bool ToggleFullscreen();
    virtual bool IsWidescreenOff() const;
    virtual bool RestoreWidescreen();
    virtual bool IsCustomCursor() const;
    virtual void SetCustomCursor(bool on);
    virtual bool LoadCurrentUser();
    virtual bool LoadSettings();
    virtual bool SaveCurrentUser();
    virtual bool SaveSettings();
    virtual void SaveProgress();
    virtual void UpdateDisplay(bool fullscreen, bool apply);
    // The window UpdateDisplay(fullscreen, true) would ask for, asked nothing of SDL.
    virtual TDisplayPlan PlanWindow(bool fullscreen) const;

protected:
    // Read by nothing; the second and third travel in the settings file.
    bool mReserved1 = false;
    bool mReserved2 = false;
    bool mReserved3 = false;
};

// The game's settings, kept in "user:settings.dat".
//
// File form (checksummed, seed 0): version 1000 (int32), the second and third
// reserved flags, mFullscreen, mWidescreenOff, mCustomCursor (a byte each),
// then the current index, the next id and the entry count (16 bits each, sign
// extended on reading) and per entry its id (16 bits) and its name (16-bit
// length and bytes). Ids past 32767 do not survive the 16-bit field; the format
// is kept as it is.
class TMySettings final : public TSettings {
public:
    static constexpr int kMaxUsers = 6; // enforced by the player selection window
    static constexpr const char* kSettingsPath = SharedStringConstants::SettingsFile;

    TMySettings() = default;
    ~TMySettings() override;

    void Apply() override;
    // Does not check the limit of six itself.
    void AddUser(const std::string& name) override;
    void ResetCurrentUser() override;
    void RenameCurrentUser(const std::string& name) override;
    std::string GetCurrentUserName() const override;
    const std::string& GetUserName(int index) const override;
    void SelectUser(int index) override;
    int GetCurrentUserIndex() const override { return mCurrentIndex; }
    int GetUserCount() const override { return static_cast<int>(mUsers.size()); }
    // The profile in memory is left as it is, also for the current player.
    void DeleteUser(int index) override;
    bool UserNameExists(const std::string& name) const override;
    void ResetUserInfo() override;
    bool IsFullscreen() const override { return mFullscreen; }
    bool RefreshFullscreen() override;
    bool ToggleFullscreen() override;
    bool IsWidescreenOff() const override { return mWidescreenOff; }
    bool RestoreWidescreen() override;
    bool IsCustomCursor() const override { return mCustomCursor; }
    void SetCustomCursor(bool on) override { mCustomCursor = on; }
    bool LoadCurrentUser() override;
    bool LoadSettings() override;
    bool SaveCurrentUser() override;
    bool SaveSettings() override;
    void SaveProgress() override;
    void UpdateDisplay(bool fullscreen, bool apply) override;
    TDisplayPlan PlanWindow(bool fullscreen) const override;

    const std::vector<TUserEntry>& GetUsers() const { return mUsers; }
    int GetNextId() const { return mNextId; }

    // "user:user<id>"
    static std::string ProfilePath(int id);

private:
    bool HasCurrentUser() const;
    void ApplyVolumes() const;

    std::vector<TUserEntry> mUsers;
    bool mFullscreen = true;
    bool mWidescreenOff = false;
    bool mCustomCursor = true;
    int mCurrentIndex = -1;
    int mNextId = 0; // the last id handed out; ids are never reused
};

// A stand-in that keeps one nameless player and a windowed display.
class TDummySettings final : public TSettings {
public:
    TDummySettings() = default;
    ~TDummySettings() override;

    void Apply() override;
    std::string GetCurrentUserName() const override { return "cheater"; }
    int GetUserCount() const override { return 1; }
};
