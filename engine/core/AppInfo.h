#pragma once

#include "engine/core/ScreenMetrics.h"

#include <string>

struct SDL_Window;

// Program-wide facts about the running program: its folder, the names that
// make the per-user data folder, and the main window.
class TAppInfo final {
public:
    TAppInfo() = default;
    TAppInfo(const TAppInfo&) = delete;
    TAppInfo& operator=(const TAppInfo&) = delete;

    static TAppInfo* Instance(); // makes it on first use
    static TAppInfo* Get();      // null when it does not exist
    static void Destroy();

    // Sets the current folder to the program's own folder.
    void SetWorkingDirectoryToExe();
    const std::string& GetExeFolder() const { return mExeFolder; }

    void SetAppName(const std::string& name) { mAppName = name; }
    void SetCompanyName(const std::string& name) { mCompanyName = name; }
    const std::string& GetAppName() const { return mAppName; }
    const std::string& GetCompanyName() const { return mCompanyName; }

    // <app-data>/<company> and <app-data>/<company>/<app>.
    std::string GetCompanyFolder() const;
    std::string GetUserDataFolder() const;
    void CreateUserDataFolders() const;

    // Tests (and nothing else) point the per-user data folder at a folder of their own.
    static void SetUserDataFolderOverride(const std::string& folder);

    // Fills the set with the display's modes of 24-bit colour depth.
    void GetDisplayModes(TDisplayModeSet& modes) const;

    SDL_Window* GetWindow() const { return mWindow; }
    void SetWindow(SDL_Window* window) { mWindow = window; }
    // Gives the window the image "icon.png" of the assets folder.
    void SetWindowIcon();
    // Full screen is the desktop-sized window, so the real video mode never changes.
    void SetDisplayMode(int width, int height, bool fullscreen);

private:
    std::string mExeFolder;
    std::string mAppName;
    std::string mCompanyName;
    SDL_Window* mWindow = nullptr;
};

// The per-user application-data root (XDG data folder), or "" when there is none.
std::string GetAppDataFolder();

// True for an http:// or https:// address without spaces or control characters.
bool IsOpenableUrl(const std::string& url);
// Opens an http or https address in the desktop's browser; anything else is refused and logged.
bool OpenUrl(const std::string& url);
