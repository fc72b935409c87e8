#pragma once

#include "engine/gui/FlyWindow.h"

#include <cstdint>
#include <string>

class TMyEditWindow;

// The fly-in dialog in which a new player types a name ("ui/username.xml",
// id 101). It only collects and filters the text; its listener acts on the
// name after the fly-out (result 1 confirms). Text input is on while it lives.
class TUserNameWindow final : public TFlyWindow, public TMyWindowListener {
public:
    static constexpr int32_t kMaxNameLength = 10;

    explicit TUserNameWindow(TFlyWindowListener* listener, int32_t unused = 0);
    ~TUserNameWindow() override;

    // The typed name as UTF-8; empty when the layout has no edit box.
    std::string GetName() const;
    TMyEditWindow* GetEdit() const { return mEdit; }

    // Latin and basic Cyrillic letters and digits only.
    static bool IsNameCharacter(int32_t character);

    void OnButtonClick(int32_t parentId, TMyWindow* parent, int32_t buttonId,
                       TMyButton* button) override;
    bool OnEditCharAllowed(int32_t id, int32_t character) override;

private:
    TMyEditWindow* mEdit = nullptr;
};
