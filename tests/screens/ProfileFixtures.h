#pragma once

#include "engine/core/AppInfo.h"
#include "game/screens/CampaignProgress.h"
#include "tests/support/TestSupport.h"

#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

namespace profiletest {

// "E8 03 00 00" -> those four bytes.
inline std::string Hex(const std::string& text) {
    std::string bytes;
    for (size_t i = 0; i < text.size();) {
        if (text[i] == ' ') {
            ++i;
            continue;
        }
        bytes.push_back(static_cast<char>(std::strtol(text.substr(i, 2).c_str(), nullptr, 16)));
        i += 2;
    }
    return bytes;
}

inline std::string ToHex(const std::string& bytes) {
    static const char* digits = "0123456789ABCDEF";
    std::string text;
    for (unsigned char c : bytes) {
        if (!text.empty())
            text.push_back(' ');
        text.push_back(digits[c >> 4]);
        text.push_back(digits[c & 15]);
    }
    return text;
}

// A small pair of stage lists: per list, the level count of each city.
class FixtureStages final : public TStageListSource {
public:
    FixtureStages(std::vector<int> main, std::vector<int> usual)
        : mLists{std::move(main), std::move(usual)} {}

    int GetCityCount(int list) const override {
        return list == 0 || list == 1 ? static_cast<int>(mLists[list].size()) : 0;
    }
    int GetLevelCount(int list, int city) const override {
        if (city < 0 || city >= GetCityCount(list))
            return 0;
        return mLists[list][static_cast<size_t>(city)];
    }

    std::vector<int> mLists[2];
};

// Installs stage lists for the life of the object.
class StagesScope final {
public:
    StagesScope(std::vector<int> main, std::vector<int> usual)
        : mStages(std::move(main), std::move(usual)) {
        SetStageListSource(&mStages);
    }
    ~StagesScope() { SetStageListSource(nullptr); }
    StagesScope(const StagesScope&) = delete;
    StagesScope& operator=(const StagesScope&) = delete;

    FixtureStages mStages;
};

// Points "user:" at a fresh folder for the life of the object.
class UserFolderScope final {
public:
    UserFolderScope() { TAppInfo::SetUserDataFolderOverride(mDir.Path()); }
    ~UserFolderScope() { TAppInfo::SetUserDataFolderOverride(korvtest::TestUserFolder()); }
    UserFolderScope(const UserFolderScope&) = delete;
    UserFolderScope& operator=(const UserFolderScope&) = delete;

    std::string File(const std::string& name) const { return mDir.Path() + "/" + name; }
    std::string Read(const std::string& name) const { return korvtest::ReadFile(File(name)); }
    void Write(const std::string& name, const std::string& bytes) const {
        korvtest::WriteFile(File(name), bytes);
    }

private:
    korvtest::TempDir mDir;
};

// The checksummed file form around a payload, with the CRC computed bit by
// bit (independently of the engine's table).
inline std::string WithCrc(const std::string& payload) {
    uint32_t crc = 0;
    for (unsigned char byte : payload) {
        crc ^= static_cast<uint32_t>(byte) << 24;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
    std::string file;
    for (int shift = 0; shift < 32; shift += 8)
        file.push_back(static_cast<char>((crc >> shift) & 0xFF));
    return file + payload;
}

} // namespace profiletest
