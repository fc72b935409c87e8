#pragma once

#include "engine/graphics/Color.h"
#include "engine/gui/FlyWindow.h"
#include "engine/gui/SimpleTextImage.h"
#include "engine/gui/WindowPress.h"

#include <array>
#include <cstdint>

class TUITextSelected;

// One line of the player list that can be marked: hover colouring, a back
// fill while marked and a one-pixel frame.
class TSimpleTextSelected final : public TSimpleTextImage {
public:
    explicit TSimpleTextSelected(TMyWindow* parent = nullptr);
    ~TSimpleTextSelected() override = default;

    void ApplyRecord(const TUITextSelected* record);
    void SetSelected(bool selected);
    bool IsSelected() const { return mSelected; }

    void DrawSelf() override;
    void OnMouseEnter() override;
    void OnMouseLeave() override;

    TColorF mOverColor{};
    TColorF mBackColor{};
    TColorF mFrameColor{};
    TColorF mSelectedColor{};
    TColorF mNormalColor{};

private:
    bool mSelected = false;
};

// The fly-in dialog that manages the player list ("ui/selectuser.xml", id
// 305): pick a player, create one through the name window, delete the marked
// one after a confirmation. It does not switch players itself: its listener
// reads the marked index and the choice-changed flag after the fly-out.
class TSelectUserWindow final : public TFlyWindow,
                                public TFlyWindowListener,
                                public TMyWindowListener {
public:
    static constexpr int kSlots = 6;
    static constexpr int32_t kDeleteConfirmId = 1;

    explicit TSelectUserWindow(TFlyWindowListener* listener);
    ~TSelectUserWindow() override;

    int32_t GetMarkedIndex() const { return mMarked; }
    bool IsChoiceChanged() const { return mChoiceChanged; }
    TSimpleTextSelected* GetSlot(int index) const { return mSlots[static_cast<size_t>(index)]; }
    void FillList();

    TMyWindow* CreateControl(TUIBaseBox* record) override;
    TUIInfoHolder* CreateInfoHolder() override;
    void OnButtonClick(int32_t parentId, TMyWindow* parent, int32_t buttonId,
                       TMyButton* button) override;
    void OnFlyOutDone(TFlyWindow* window, int32_t id, int32_t result) override;
    // A line is marked when clicked as a button is.
    void OnWindowMouseDown(TMyWindow* window, TMyMouseEvent* event) override;
    void OnWindowMouseLeave(TMyWindow* window) override;
    void OnWindowMouseUp(TMyWindow* window, TMyMouseEvent* event) override;

private:
    void UpdateDeleteButton();

    TMyButton* mCreate = nullptr;
    TMyButton* mDelete = nullptr;
    TMyButton* mOk = nullptr;
    std::array<TSimpleTextSelected*, kSlots> mSlots{};
    TWindowPress mLinePress;
    int32_t mMarked = -1;
    bool mChoiceChanged = false;
};
