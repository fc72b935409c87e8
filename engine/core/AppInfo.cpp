#include "engine/core/AppInfo.h"

#include "engine/core/File.h"
#include "engine/core/Logger.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {
TAppInfo* gAppInfo = nullptr;
// The most of an opener's output kept for the log.
constexpr size_t kOpenerOutputLimit = 2048;
std::string gUserFolderOverride;

std::string StripTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

void MakeFolder(const std::string& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        LogLine("cannot create folder %s: %s", folder.c_str(), ec.message().c_str());
    }
}
} // namespace

TAppInfo* TAppInfo::Instance() {
    if (!gAppInfo) {
        gAppInfo = new TAppInfo();
    }
    return gAppInfo;
}

TAppInfo* TAppInfo::Get() {
    return gAppInfo;
}

void TAppInfo::Destroy() {
    delete gAppInfo;
    gAppInfo = nullptr;
}

void TAppInfo::SetUserDataFolderOverride(const std::string& folder) {
    gUserFolderOverride = folder;
}

void TAppInfo::SetWorkingDirectoryToExe() {
    char* base = SDL_GetBasePath();
    if (!base) {
        LogLine("cannot find the program folder: %s", SDL_GetError());
        std::error_code ec;
        mExeFolder = std::filesystem::current_path(ec).string() + "/";
        return;
    }
    mExeFolder = base; // SDL gives it with a trailing "/"
    SDL_free(base);
    if (chdir(mExeFolder.c_str()) != 0) {
        LogLine("cannot change to the program folder %s", mExeFolder.c_str());
    }
}

std::string TAppInfo::GetCompanyFolder() const {
    std::string root = GetAppDataFolder();
    if (root.empty()) {
        // Without a per-user data root, keep the files beside the program
        // rather than at the file-system root.
        root = mExeFolder + "userdata";
    }
    return root + "/" + mCompanyName;
}

std::string TAppInfo::GetUserDataFolder() const {
    if (!gUserFolderOverride.empty()) {
        return gUserFolderOverride;
    }
    return GetCompanyFolder() + "/" + mAppName;
}

void TAppInfo::CreateUserDataFolders() const {
    if (!gUserFolderOverride.empty()) {
        MakeFolder(gUserFolderOverride);
        return;
    }
    MakeFolder(GetCompanyFolder());
    MakeFolder(GetUserDataFolder());
    // Logged only now: the first log line opens the log inside the new folder.
    if (GetAppDataFolder().empty()) {
        LogLine("no per-user data folder; using %suserdata", mExeFolder.c_str());
    }
}

void TAppInfo::GetDisplayModes(TDisplayModeSet& modes) const {
    int count = SDL_GetNumDisplayModes(0);
    if (count < 0) {
        LogLine("SDL_GetNumDisplayModes failed: %s", SDL_GetError());
        return;
    }
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode mode;
        if (SDL_GetDisplayMode(0, i, &mode) != 0) {
            LogLine("SDL_GetDisplayMode failed: %s", SDL_GetError());
            continue;
        }
        // Any 24-bit-depth format (RGB888 being the usual one); refresh rates
        // are ignored, so modes that differ only in rate collapse.
        if (SDL_BITSPERPIXEL(mode.format) != 24 || mode.w <= 0 || mode.h <= 0) {
            continue;
        }
        AddDisplayMode(modes, TDisplayMode(static_cast<uint32_t>(mode.w),
                                           static_cast<uint32_t>(mode.h), mode.format));
    }
}

void TAppInfo::SetWindowIcon() {
    if (!mWindow) {
        return;
    }
    std::string path = ResolvePath("icon.png");
    SDL_Surface* icon = IMG_Load(path.c_str());
    if (!icon) {
        LogLine("cannot load the window icon %s: %s", path.c_str(), IMG_GetError());
        return;
    }
    SDL_SetWindowIcon(mWindow, icon);
    SDL_FreeSurface(icon);
}

void TAppInfo::SetDisplayMode(int width, int height, bool fullscreen) {
    SDL_ClearError();
    SDL_DisplayMode mode{SDL_PIXELFORMAT_RGB888, width, height, 0, nullptr};
    if (SDL_SetWindowDisplayMode(mWindow, &mode) != 0) {
        LogLine("ERROR SET DISPLAY MODE: %s", SDL_GetError());
    }
    if (fullscreen && mWindow && !(SDL_GetWindowFlags(mWindow) & SDL_WINDOW_FULLSCREEN)) {
        // Without a window manager the full-screen request below is never
        // honoured and SDL goes on believing in a size the window does not
        // have: cover the display while still windowed, which X does at once.
        const int display = SDL_GetWindowDisplayIndex(mWindow);
        SDL_Rect bounds{};
        if (SDL_GetDisplayBounds(display < 0 ? 0 : display, &bounds) == 0) {
            SDL_SetWindowSize(mWindow, width, height);
            SDL_SetWindowPosition(mWindow, bounds.x, bounds.y);
        }
    }
    if (SDL_SetWindowFullscreen(mWindow, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        LogLine("Error SDL_SetWindowFullscreen");
    }
    SDL_SetWindowSize(mWindow, width, height);
    SDL_SetWindowPosition(mWindow, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    LogLine("ERROR: %s", SDL_GetError());
    int newWidth = 0;
    int newHeight = 0;
    if (mWindow) {
        SDL_GetWindowSize(mWindow, &newWidth, &newHeight);
    }
    LogLine("set window size: w=%d h=%d  neww=%d newh=%d", width, height, newWidth, newHeight);
}

std::string GetAppDataFolder() {
    // The XDG rule, as SDL_GetPrefPath applies it: XDG_DATA_HOME, else
    // ~/.local/share. A relative XDG_DATA_HOME is invalid and ignored.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') {
        return StripTrailingSlash(xdg);
    }
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') {
        return StripTrailingSlash(home) + "/.local/share";
    }
    return "";
}

bool IsOpenableUrl(const std::string& url) {
    auto hasScheme = [&](const char* scheme) {
        size_t n = SDL_strlen(scheme);
        return url.size() > n && SDL_strncasecmp(url.c_str(), scheme, n) == 0;
    };
    if (!hasScheme("http://") && !hasScheme("https://")) {
        return false;
    }
    for (unsigned char c : url) {
        if (c <= 0x20 || c == 0x7F) {
            return false;
        }
    }
    return true;
}

namespace {

// What the opener says and how it ends go to the log, not to the game's own
// output: a player's report then holds why a link did not open. It is
// watched on a thread of its own, as it may run as long as the browser.
void WatchOpener(pid_t pid, int output, std::string url) {
    std::string said;
    char buffer[512];
    for (;;) {
        const ssize_t n = read(output, buffer, sizeof(buffer));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        if (said.size() < kOpenerOutputLimit) {
            said.append(buffer, static_cast<size_t>(n));
        }
    }
    close(output);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    while (!said.empty() && (said.back() == '\n' || said.back() == '\r')) {
        said.pop_back();
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        LogLine("cannot open the address %s: xdg-open ended with %d: %s", url.c_str(),
                WIFEXITED(status) ? WEXITSTATUS(status) : -1, said.c_str());
    } else if (!said.empty()) {
        LogLine("xdg-open for %s: %s", url.c_str(), said.c_str());
    }
}

} // namespace

bool OpenUrl(const std::string& url) {
    if (!IsOpenableUrl(url)) {
        LogLine("refused to open the address %s", url.c_str());
        return false;
    }
    // The address is the opener's one argument; no shell reads it.
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
        LogLine("cannot open the address %s: no pipe (%s)", url.c_str(), std::strerror(errno));
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
    std::string program = "xdg-open";
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    if (spawned != 0) {
        close(pipeEnds[0]);
        LogLine("cannot open the address %s: xdg-open did not start (%s)", url.c_str(),
                std::strerror(spawned));
        return false;
    }
    std::thread(WatchOpener, pid, pipeEnds[0], url).detach();
    return true;
}
