#pragma once

#include "engine/scene/Object.h"

// "mouse_enter": shows its first child while the pointer is over it; with
// "canselect", clicks toggle a selected flag.
class TMouseEnterObject : public TObject {
public:
    static constexpr int kType = 84;

    int GetType() override { return kType; }
    void LoadFromXml(const TiXmlElement* element, const std::string& folder) override;
    // The first child starts shown exactly when the pointer starts over the object.
    void InitChildren() override;
    void OnMouseEnter(int x, int y) override;
    void OnMouseLeave(int x, int y) override;
    void OnClicked(TObjectMouseEvent* event) override;
    // Shows the first child when selected (a selectable object the pointer is
    // not over), then draws as TObject. Only callers that want it call it.
    virtual void DrawFullAlpha();

    bool mSelected = false;
    bool mSelectable = false;
    bool mPointerOver = false;

private:
    void ShowFirstChild(bool visible);
};
