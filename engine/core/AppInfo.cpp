#include "engine/core/AppInfo.h"

namespace {
TAppInfo* gAppInfo = nullptr;
std::string gUserFolderOverride;
} // namespace

TAppInfo* TAppInfo::Instance() {
    if (!gAppInfo) {
        gAppInfo = new TAppInfo();
    }
    return gAppInfo;
}

TAppInfo* TAppInfo::Get() { return gAppInfo; }

void TAppInfo::Destroy() {
    delete gAppInfo;
    gAppInfo = nullptr;
}

void TAppInfo::SetUserDataFolderOverride(const std::string& folder) { gUserFolderOverride = folder; }

std::string TAppInfo::GetCompanyFolder() const { return GetAppDataFolder() + "/" + mCompanyName; }

std::string TAppInfo::GetUserDataFolder() const {
    if (!gUserFolderOverride.empty()) {
        return gUserFolderOverride;
    }
    return GetCompanyFolder() + "/" + mAppName;
}

std::string GetAppDataFolder() { return ""; }
