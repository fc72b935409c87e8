#pragma once

class MosaicItem_t;
class MosaicLayout_t;

// The board's view of a mosaic layout's play. Every operation has an empty
// default and is called synchronously from inside the layout's pointer
// operation or solution test that caused it; a handler must not load a new
// file into the layout that called it.
class MosaicLayoutListener {
public:
    virtual ~MosaicLayoutListener() = default;

    // Raised by the board itself when it judges the level complete.
    virtual void OnLayoutComplete(MosaicLayout_t* layout) { (void)layout; }
    // Once, when the solution test first succeeds.
    virtual void OnLayoutSolved(MosaicLayout_t* layout) { (void)layout; }
    // Raised by the board itself.
    virtual void CheckLayoutComplete(MosaicLayout_t* layout) { (void)layout; }
    // On release of a left stroke, for each active cell, before it is judged;
    // the handler may make the cell inactive, and it is then skipped.
    virtual void OnItemTouched(MosaicItem_t* item) { (void)item; }
    // A cell received the current colour correctly.
    virtual void OnItemColored(MosaicItem_t* item) { (void)item; }
    // A mistake was made on this cell.
    virtual void OnMistake(MosaicItem_t* item) { (void)item; }
    // After the layout's mistake count grew by count (at least 1).
    virtual void OnMistakes(int count) { (void)count; }
    // The first time during one press that the pointer is on the cell.
    virtual void OnItemOver(MosaicItem_t* item) { (void)item; }
    // At the end of every release the layout handled, with the cells coloured correctly.
    virtual void OnMoveDone(int count) { (void)count; }
    // A release on a reward cell that already shows its colour.
    virtual void OnRewardFound(MosaicItem_t* item) { (void)item; }
    // A secret sub-board was opened.
    virtual void OnSecretOpened(MosaicLayout_t* layout) { (void)layout; }
    // The open sub-board was closed by a click outside it.
    virtual void OnSecretClosed(MosaicLayout_t* layout) { (void)layout; }
};
