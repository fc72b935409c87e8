/*
 * Keeps the program-wide list of board looks read from the stages file and finds them by id. The
 * list is a function-local static deque, so LoadMosaicInfos can grow it without moving the records
 * that layouts point to. FindMosaicLayoutInfo never returns null: with no look loaded it hands out
 * one built-in look of the attribute defaults, made once on first use.
 */
#include "game/mosaic/MosaicLayoutInfo.h"

#include "engine/core/XmlReader.h"

#include <deque>
#include <vector>

namespace {

// A deque keeps its records in place when it grows, so pointers stay valid.
std::deque<TMosaicLayoutInfo>& Looks() {
    static std::deque<TMosaicLayoutInfo> looks;
    return looks;
}

TMosaicLayoutInfo& BuiltInLook() {
    // Built once by loading a null element, which leaves every field at its attribute default.
    static TMosaicLayoutInfo look = [] {
        TMosaicLayoutInfo made;
        made.Load(nullptr);
        return made;
    }();
    return look;
}

} // namespace

// The texture paths fall back to fixed names. The hint font, sizes, hint flag and offsets fall
// back to their current values, so a record reloaded from an element lacking them keeps what it
// held.
void TMosaicLayoutInfo::Load(TiXmlElement* element) {
    mId = GetAttribute(element, "id", "");
    mCrossVert = GetAttribute(element, "crossvert", "textures/tilesets/numbercrossvert");
    mCrossHorz = GetAttribute(element, "crosshorz", "textures/tilesets/numbercrosshorz");
    mOver = GetAttribute(element, "over", "textures/tilesets/over");
    mHighlight = GetAttribute(element, "highlight", "textures/tilesets/highlight");
    mOverNumbers = GetAttribute(element, "overnumbers", "textures/tilesets/overnumbers");
    mChain = GetAttribute(element, "chain", "textures/tilesets/chain");
    mRowBack = GetAttribute(element, "rowback", "textures/gui/gamescreen/rowback");
    mColBack = GetAttribute(element, "colback", "textures/gui/gamescreen/colback");
    mRowBackLine = GetAttribute(element, "rowbackline", "textures/gui/gamescreen/rowbackline");
    mColBackLine = GetAttribute(element, "colbackline", "textures/gui/gamescreen/colbackline");
    mBaseNumbers = GetAttribute(element, "basenumbers", "textures/tilesets/basenumbers");
    mBaseNumbersLines =
        GetAttribute(element, "basenumberslines", "textures/tilesets/basenumberslines");
    mHintFont = GetAttribute(element, "hintfont", mHintFont);
    mCollNumbersHeight = GetIntAttribute(element, "collnumbersheight", mCollNumbersHeight);
    mRowNumbersWidth = GetIntAttribute(element, "rownumberswidth", mRowNumbersWidth);
    mDrawNumberHints = GetBoolAttribute(element, "drawnumberhints", mDrawNumberHints);
    mHintX = GetIntAttribute(element, "hintx", mHintX);
    mHintY = GetIntAttribute(element, "hinty", mHintY);
}

void LoadMosaicInfos(TiXmlElement* root) {
    std::vector<TiXmlElement*> elements;
    GetChildElements(root, "mosaicinfo", elements);
    std::deque<TMosaicLayoutInfo>& looks = Looks();
    // resize keeps the existing records in place and adds or drops only at the end; every kept
    // record is then loaded again.
    looks.resize(elements.size());
    for (size_t i = 0; i < elements.size(); ++i) {
        looks[i].Load(elements[i]);
    }
}

TMosaicLayoutInfo* FindMosaicLayoutInfo(const std::string& id) {
    std::deque<TMosaicLayoutInfo>& looks = Looks();
    if (looks.empty()) {
        return &BuiltInLook();
    }
    for (TMosaicLayoutInfo& look : looks) {
        if (look.mId == id) {
            return &look;
        }
    }
    // An id no look carries falls back to the first loaded look.
    return &looks.front();
}

int GetMosaicInfoCount() {
    return static_cast<int>(Looks().size());
}

void ClearMosaicInfos() {
    Looks().clear();
}
