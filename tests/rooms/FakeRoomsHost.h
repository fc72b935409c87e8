#pragma once

#include "engine/graphics/DrawObject.h"
#include "engine/rooms/ItemsList.h"
#include "engine/rooms/Pocket.h"
#include "engine/rooms/RoomsHost.h"
#include "tests/support/FakeHost.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace korvtest {

// The rooms' host while it lives (the one before it comes back after): music
// and playlist calls go to the log given (its own mCalls by default) as
// "music <id>", "stop music", "playlist <name>", "open <name>" and
// "close <name>"; hint marks, pockets and list items are whatever the makers
// set here make; the adventure profile is mUserInfo and the registry of
// spaces mSpaces.
class FakeRoomsHost final : public TRoomsHost {
public:
    explicit FakeRoomsHost(std::vector<std::string>* log = nullptr) : mLog(log ? log : &mCalls) {}
    FakeRoomsHost(const FakeRoomsHost&) = delete;
    FakeRoomsHost& operator=(const FakeRoomsHost&) = delete;

    void PlayMusic(const std::string& musicId) override { mLog->push_back("music " + musicId); }
    void StopMusic() override { mLog->push_back("stop music"); }
    void AddSoundPlayList(const std::string& name, const TiXmlElement* element) override {
        (void)element;
        mLog->push_back("playlist " + name);
    }
    void LoadStreams(const std::string& name) override { mLog->push_back("open " + name); }
    void UnloadStreams(const std::string& name) override { mLog->push_back("close " + name); }
    std::unique_ptr<DrawObject> MakeHintEffect(int x, int y, TObject* target) override {
        return mMakeHintEffect ? mMakeHintEffect(x, y, target) : nullptr;
    }
    std::unique_ptr<TPocket> MakePocket(const std::string& type) override {
        return mMakePocket ? mMakePocket(type) : nullptr;
    }
    std::unique_ptr<ItemsListItem> MakeItemsListItem(const std::string& type) override {
        return mMakeItemsListItem ? mMakeItemsListItem(type) : nullptr;
    }
    THopaBaseUserInfo* GetHopaUserInfo() override { return mUserInfo; }
    TSpacesRegistry* GetSpacesRegistry() override { return mSpaces; }

    std::vector<std::string> mCalls;
    std::function<std::unique_ptr<DrawObject>(int x, int y, TObject* target)> mMakeHintEffect;
    std::function<std::unique_ptr<TPocket>(const std::string& type)> mMakePocket;
    std::function<std::unique_ptr<ItemsListItem>(const std::string& type)> mMakeItemsListItem;
    THopaBaseUserInfo* mUserInfo = nullptr;
    TSpacesRegistry* mSpaces = nullptr;

private:
    std::vector<std::string>* mLog;
    HostInstall<TRoomsHost> mInstall{this};
};

} // namespace korvtest
