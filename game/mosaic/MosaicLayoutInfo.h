#pragma once

#include <string>

class TiXmlElement;

// A board look: the images, hint font and clue-area sizes that dress a mosaic
// layout. Looks come from the "mosaicinfo" children of the stages file.
class TMosaicLayoutInfo {
public:
    TMosaicLayoutInfo() = default;
    virtual ~TMosaicLayoutInfo() = default;
    TMosaicLayoutInfo(const TMosaicLayoutInfo&) = default;
    TMosaicLayoutInfo& operator=(const TMosaicLayoutInfo&) = default;

    // Overwrites every field from one "mosaicinfo" element; a null element
    // gives the attribute defaults.
    virtual void Load(TiXmlElement* element);

    std::string mId;
    std::string mCrossVert;
    std::string mCrossHorz;
    std::string mOver;
    std::string mHighlight;
    std::string mOverNumbers;
    std::string mChain;
    std::string mRowBack;
    std::string mColBack;
    std::string mRowBackLine;
    std::string mColBackLine;
    std::string mBaseNumbers;
    std::string mBaseNumbersLines;
    std::string mHintFont = "defaultnumbers";
    int mCollNumbersHeight = 0; // used only when above 0
    int mRowNumbersWidth = 0;   // used only when above 0
    bool mDrawNumberHints = false;
    int mHintX = 10;
    int mHintY = 22;
};

// Makes the program-wide list exactly as long as the root's "mosaicinfo"
// children and reads record i from child i. Records already in the list stay
// where they are, so pointers that layouts hold into it remain valid.
void LoadMosaicInfos(TiXmlElement* root);

// The first look whose id equals the text exactly, else the first look. With no
// look loaded at all, a built-in look made of the attribute defaults: never null.
TMosaicLayoutInfo* FindMosaicLayoutInfo(const std::string& id);

int GetMosaicInfoCount();
// Empties the list (tests and shutdown only: layouts must hold no pointer into it).
void ClearMosaicInfos();
