/*
 * Gives every fuzz target a private temporary folder and helpers that put input bytes into it.
 * Init, run once by LLVMFuzzerInitialize, creates the folder, points HOME, the user data folder
 * and the assets root inside it, and selects dummy SDL and audio drivers. LinkDemoAsset reads
 * gAssetsRoot directly, and the writers go through the roots Init set, so Init must run first.
 * WriteSavedInput uses the first input byte to choose between raw bytes and a TBufferBin save.
 */
#include "fuzz/support/FuzzSupport.h"

#include "engine/core/AppInfo.h"
#include "engine/core/BufferBin.h"
#include "engine/core/File.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace korvfuzz {

namespace {

// Empty until Init has run; the early return at the top of Init relies on that.
std::string gTempFolder;
std::string gAssetsRoot;

void RemoveTempFolder() {
    std::error_code ec;
    fs::remove_all(gTempFolder, ec);
}

void DropLogLine(void*, int, SDL_LogPriority, const char*) {}

} // namespace

void Init() {
    if (!gTempFolder.empty()) {
        return;
    }
    std::string pattern = (fs::temp_directory_path() / "korvfuzz-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, so pattern becomes the created folder's path.
    if (!mkdtemp(pattern.data())) {
        std::perror("korvfuzz: mkdtemp");
        std::abort();
    }
    gTempFolder = pattern;
    std::atexit(RemoveTempFolder);
    gAssetsRoot = gTempFolder + "/assets/";
    const std::string user = gTempFolder + "/user";
    std::error_code ec;
    fs::create_directories(gAssetsRoot, ec);
    // A folder where the log file would go: the logger cannot open it and
    // writes to SDL's log output only, which is silenced below.
    fs::create_directories(user + "/log.txt", ec);
    setenv("HOME", user.c_str(), 1);
    setenv("XDG_DATA_HOME", (user + "/xdg-data").c_str(), 1);
    // The final 0 keeps a driver already set in the environment, while HOME and XDG_DATA_HOME,
    // passed 1, are always overwritten.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    TAppInfo::SetUserDataFolderOverride(user);
    SetAssetsRoot(gAssetsRoot);
    const char* keepLog = std::getenv("KORV_FUZZ_LOG");
    if (!keepLog || std::string(keepLog) != "1") {
        SDL_LogSetOutputFunction(DropLogLine, nullptr);
    }
}

void WriteInput(const std::string& logicalPath, const uint8_t* data, size_t size) {
    const std::string path = ResolvePath(logicalPath);
    std::error_code ec;
    fs::create_directories(fs::path(path).parent_path(), ec);
    TFile file;
    if (!file.Open(logicalPath, true)) {
        std::fprintf(stderr, "korvfuzz: cannot write %s\n", path.c_str());
        std::abort();
    }
    // An empty input leaves an empty file, because fwrite is skipped.
    if (size > 0 && std::fwrite(data, 1, size, file.Handle()) != size) {
        std::fprintf(stderr, "korvfuzz: short write to %s\n", path.c_str());
        std::abort();
    }
    file.Close();
}

void WriteSavedInput(const std::string& logicalPath, const uint8_t* data, size_t size) {
    if (size == 0 || (data[0] & 1) == 0) {
        // Byte 0 only selects the mode and is dropped: input {0x02, 'a', 'b'} writes "ab", and an
        // empty input writes an empty file.
        WriteInput(logicalPath, size ? data + 1 : data, size ? size - 1 : 0);
        return;
    }
    TBufferBin payload;
    for (size_t i = 1; i < size; ++i) {
        payload.WriteByte(data[i]);
    }
    if (!payload.Save(logicalPath, true, 0)) {
        std::fprintf(stderr, "korvfuzz: cannot save %s\n", logicalPath.c_str());
        std::abort();
    }
}

void LinkDemoAsset(const std::string& relative) {
    std::error_code ec;
    const fs::path link = fs::path(gAssetsRoot) / relative;
    // An existing link is kept, so calling this for every input costs one check; errors are
    // swallowed through ec.
    if (!fs::exists(link, ec)) {
        fs::create_directories(link.parent_path(), ec);
        fs::create_symlink(fs::path(DemoAssetsRoot()) / relative, link, ec);
    }
}

const std::string& AssetsRoot() {
    return gAssetsRoot;
}

std::string DemoAssetsRoot() {
    return std::string(KORV_SOURCE_DIR) + "/assets/";
}

} // namespace korvfuzz

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    korvfuzz::Init();
    return 0;
}
