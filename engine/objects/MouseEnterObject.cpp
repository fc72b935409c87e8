/*
 * Reveals content on hover. mPointerOver follows enter and leave and sets the first child's
 * visibility. On a selectable object, clicks flip mSelected, and DrawFullAlpha shows that flag
 * through the same child while the pointer is away.
 */
#include "engine/objects/MouseEnterObject.h"

#include "engine/core/XmlReader.h"

void TMouseEnterObject::LoadFromXml(const TiXmlElement* element, const std::string& folder) {
    TObject::LoadFromXml(element, folder);
    mPointerOver = GetBoolAttribute(element, "over", mPointerOver);
    mSelectable = GetBoolAttribute(element, "canselect", mSelectable);
    mSelected = GetBoolAttribute(element, "select", mSelected);
}

void TMouseEnterObject::InitChildren() {
    ShowFirstChild(mPointerOver);
}

void TMouseEnterObject::OnMouseEnter(int x, int y) {
    TObject::OnMouseEnter(x, y);
    mPointerOver = true;
    ShowFirstChild(true);
}

void TMouseEnterObject::OnMouseLeave(int x, int y) {
    TObject::OnMouseLeave(x, y);
    mPointerOver = false;
    ShowFirstChild(false);
}

void TMouseEnterObject::OnClicked(TObjectMouseEvent* event) {
    if (mSelectable) {
        // The flag flips before the base click handling runs.
        mSelected = !mSelected;
    }
    TObject::OnClicked(event);
}

void TMouseEnterObject::DrawFullAlpha() {
    // While the pointer is over the object, the hover state decides visibility. The selected state
    // takes over only after the pointer leaves.
    if (mSelectable && !mPointerOver) {
        ShowFirstChild(mSelected);
    }
    TObject::Draw(1.0f);
}

void TMouseEnterObject::ShowFirstChild(bool visible) {
    // With no children, or a null first child, nothing changes.
    if (!mChildren.empty() && mChildren.front()) {
        mChildren.front()->SetVisible(visible);
    }
}
