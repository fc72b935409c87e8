/*
 * Maps logical paths onto the file system and wraps a C FILE in TFile, whose copies share one open
 * handle. ResolvePath turns backslashes into slashes, then chooses the user-data folder, a path
 * already holding assets/, or the configurable assets root. Every open and existence check here
 * goes through it. TFile tracks sharing with a counted handle that a successful OpenPath creates
 * anew and that copies share, and Close calls fclose only when this object holds the last share.
 */
#include "engine/core/File.h"

#include "engine/core/AppInfo.h"

#include <sys/stat.h>

namespace {

std::string& AssetsRoot() {
    // A function-local static is set up on first call, so the default is in place even when
    // ResolvePath runs during another file's static initialisation.
    static std::string root = "assets/";
    return root;
}

bool IsRegularFile(FILE* file) {
    struct stat info {};
    // On POSIX systems fopen in read mode can succeed on a folder, so the mode from fstat decides
    // what counts as a file.
    return fstat(fileno(file), &info) == 0 && S_ISREG(info.st_mode);
}

} // namespace

void SetAssetsRoot(const std::string& root) {
    AssetsRoot() = root;
}
const std::string& GetAssetsRoot() {
    return AssetsRoot();
}

std::string ResolvePath(const std::string& logicalPath) {
    std::string path = logicalPath;
    for (char& c : path) {
        if (c == '\\') {
            c = '/';
        }
    }
    // With the user: prefix, user:save/slot1.bin becomes the user data folder, a slash and
    // save/slot1.bin. The prefix is 5 characters.
    if (path.rfind("user:", 0) == 0) {
        return TAppInfo::Instance()->GetUserDataFolder() + "/" + path.substr(5);
    }
    // A path containing assets/ anywhere is returned as is, so a root such as fixture/assets/ is
    // not prefixed twice.
    if (path.find("assets/") != std::string::npos) {
        return path;
    }
    // With the default root, maps/a.ini becomes assets/maps/a.ini.
    return AssetsRoot() + path;
}

bool IsAssetName(const std::string& name) {
    return !name.empty() && name[0] != '/' && name[0] != '\\' &&
           name.find("..") == std::string::npos && name.find(':') == std::string::npos;
}

bool FileExists(const std::string& logicalPath) {
    FILE* file = fopen(ResolvePath(logicalPath).c_str(), "rb");
    if (!file) {
        return false;
    }
    bool regular = IsRegularFile(file);
    fclose(file);
    return regular;
}

// Sharing the FILE pointer and the counted handle means neither copy closes the FILE while the
// other still holds it.
TFile::TFile(const TFile& other)
    : mFile(other.mFile), mOpenCount(other.mOpenCount), mPath(other.mPath), mWrite(other.mWrite) {}

TFile& TFile::operator=(const TFile& other) {
    // Assigning between two objects that already share one FILE does nothing, so the handle about
    // to be kept is never closed.
    if (this != &other && mFile != other.mFile) {
        Close();
        mFile = other.mFile;
        mOpenCount = other.mOpenCount;
        mPath = other.mPath;
        mWrite = other.mWrite;
    }
    return *this;
}

TFile::~TFile() {
    Close();
}

bool TFile::Open(const std::string& logicalPath, bool write) {
    return OpenFile(logicalPath, write);
}

bool TFile::OpenFile(const std::string& logicalPath, bool write) {
    return OpenPath(ResolvePath(logicalPath), write);
}

bool TFile::OpenPath(const std::string& fileSystemPath, bool write) {
    // Closing first and counting here keeps a held FILE from leaking and a
    // copy from closing a FILE it does not own.
    Close();
    mWrite = write ? 1 : 0;
    mPath = fileSystemPath;
    mFile = fopen(mPath.c_str(), write ? "wb" : "rb");
    if (mFile && !IsRegularFile(mFile)) {
        fclose(mFile);
        mFile = nullptr;
    }
    if (!mFile) {
        return false;
    }
    mOpenCount.ResetTo(new int(1));
    return true;
}

long TFile::GetSize() const {
    if (!mFile) {
        return -1;
    }
    struct stat info {};
    if (fstat(fileno(mFile), &info) != 0) {
        return -1;
    }
    return static_cast<long>(info.st_size);
}

int TFile::Read(void* buffer, size_t size) {
    if (!mFile) {
        return -1;
    }
    if (size == 0) {
        // A zero-size read succeeds without touching the FILE.
        return 1;
    }
    return fread(buffer, 1, size, mFile) == size ? 1 : 0;
}

void TFile::Close() {
    // When other copies still share the FILE it stays open for them, and this object only drops
    // its share.
    if (mFile && mOpenCount.UseCount() <= 1) {
        fclose(mFile);
    }
    mFile = nullptr;
    mOpenCount.Reset();
    mPath.clear();
}
