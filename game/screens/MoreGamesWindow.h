#pragma once

#include "engine/gui/ClassicWindow.h"

#include <cstdint>
#include <string>

// A screen with two web links and a way back to the main menu
// ("ui/moregames.xml"): button 1 back, 10 and 11 open the links that the
// layout objects "zep" and "zeq" carry in their "param".
class TMoreGamesWindow final : public TClassicWindow {
public:
    TMoreGamesWindow();
    ~TMoreGamesWindow() override;

    const std::string& GetFirstLink() const { return mFirstLink; }
    const std::string& GetSecondLink() const { return mSecondLink; }

    void OnButtonClick(int32_t parentId, TMyWindow* parent, int32_t buttonId,
                       TMyButton* button) override;

private:
    std::string mFirstLink;
    std::string mSecondLink;
};
