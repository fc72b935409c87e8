#pragma once

#include "engine/scene/Object.h"

// Gives the tool record of the object's click counter, the way a solved
// multi-part object hands over its gift: the record joins the program-wide
// taken tools, those marked "false" are reported to the listener, and the
// object is locked and hidden. False (and only the click reported) when the
// counter names no record.
bool GiveClickGift(TObject& object, bool hide);

// "multytool": each child names the tool it needs; once every child has had
// its tool (in child order with "keeporder") the object counts its own tool
// use. Without a tool in hand it is a counted click that may give a tool.
class TMultyToolObject : public TObject {
public:
    // Answers the plain object code.
    int GetType() override { return kObjectPlain; }
    bool OnMouseDown(TObjectMouseEvent* event) override;
    bool OnMouseMove(TObjectMouseEvent* event, bool* handled) override;
    bool OnMouseUp(TObjectMouseEvent* event) override;
    bool OnMouseDrag(TObjectMouseEvent* event) override;
    void LoadState(TBaseBuffer& buffer) override;
    void LoadFromXml(const TiXmlElement* element, const std::string& folder) override;
    void SaveState(TBaseBuffer& buffer) override;
    void Reset() override;
    bool AcceptsTools() override;
    bool CanUseTool(TTool* tool) override;
    TRectF GetDrawRect() override;
    // Never with "group"; otherwise once no child still waits for a tool.
    bool IsSolved() override;

    bool mDone = false;
    bool mKeepOrder = false;
    bool mCheckCoords = false;
    bool mGroup = false;

private:
    void ApplyTool(TObjectMouseEvent* event);
    void Click(TObjectMouseEvent* event);
};
