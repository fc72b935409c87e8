#include "engine/core/File.h"

#include "engine/core/AppInfo.h"

namespace {
std::string& AssetsRoot() {
    static std::string root = "assets/";
    return root;
}
} // namespace

void SetAssetsRoot(const std::string& root) { AssetsRoot() = root; }
const std::string& GetAssetsRoot() { return AssetsRoot(); }

std::string ResolvePath(const std::string& logicalPath) {
    if (logicalPath.rfind("user:", 0) == 0) {
        return TAppInfo::Instance()->GetUserDataFolder() + "/" + logicalPath.substr(5);
    }
    if (logicalPath.find("assets/") != std::string::npos) {
        return logicalPath;
    }
    return AssetsRoot() + logicalPath;
}

TFile::~TFile() { Close(); }

void TFile::Close() {
    if (mFile && mOpenCount.UseCount() == 1) {
        fclose(mFile);
    }
    mFile = nullptr;
    mOpenCount.Reset();
    mPath.clear();
}
