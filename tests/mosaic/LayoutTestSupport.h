#pragma once

#include "engine/scene/ObjectRecords.h"
#include "game/mosaic/MosaicItem.h"
#include "game/mosaic/MosaicLayout.h"
#include "game/mosaic/MosaicLayoutListener.h"

#include <string>
#include <vector>

namespace layouttest {

// A layout file with the given lines; extra attributes go on the info element.
inline std::string LayoutXml(const std::vector<std::string>& lines, const std::string& extra = "") {
    const size_t columns = lines.empty() ? 0 : lines.front().size();
    std::string xml = "<mosaic><info rows=\"" + std::to_string(lines.size()) + "\" cols=\"" +
                      std::to_string(columns) + "\" " + extra + "/>";
    for (const std::string& line : lines) {
        xml += "<line line=\"" + line + "\"/>";
    }
    return xml + "</mosaic>";
}

// Writes every layout call as one text line: "colored 1,2", "mistakes 1", ...
class RecordingListener final : public MosaicLayoutListener {
public:
    void OnLayoutSolved(MosaicLayout_t*) override { mEvents.push_back("solved"); }
    void OnItemTouched(MosaicItem_t* item) override { Cell("touched", item); }
    void OnItemColored(MosaicItem_t* item) override { Cell("colored", item); }
    void OnMistake(MosaicItem_t* item) override { Cell("mistake", item); }
    void OnMistakes(int count) override { mEvents.push_back("mistakes " + std::to_string(count)); }
    void OnItemOver(MosaicItem_t* item) override { Cell("over", item); }
    void OnMoveDone(int count) override { mEvents.push_back("done " + std::to_string(count)); }
    void OnRewardFound(MosaicItem_t* item) override { Cell("reward", item); }
    void OnSecretOpened(MosaicLayout_t*) override { mEvents.push_back("opened"); }
    void OnSecretClosed(MosaicLayout_t*) override { mEvents.push_back("closed"); }

    // The events whose text starts with the prefix.
    std::vector<std::string> Only(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const std::string& event : mEvents) {
            if (event.rfind(prefix, 0) == 0) {
                out.push_back(event);
            }
        }
        return out;
    }

    std::vector<std::string> mEvents;

private:
    void Cell(const char* what, MosaicItem_t* item) {
        mEvents.push_back(std::string(what) + " " + std::to_string(item->mColumn) + "," +
                          std::to_string(item->mRow));
    }
};

// A pointer event in the middle of cell (column, row).
inline TObjectMouseEvent At(MosaicLayout_t& layout, int column, int row, int buttons) {
    TObjectMouseEvent event;
    MosaicItem_t* item = layout.GetItem(column, row);
    event.x = item->mX + item->mW / 2;
    event.y = item->mY + item->mH / 2;
    event.buttons = buttons;
    return event;
}

inline TObjectMouseEvent Point(int x, int y, int buttons) {
    TObjectMouseEvent event;
    event.x = x;
    event.y = y;
    event.buttons = buttons;
    return event;
}

// Press on the first cell, drag over the cells between, release on the last.
inline void Stroke(MosaicLayout_t& layout, int buttons,
                   const std::vector<std::pair<int, int>>& cells) {
    TObjectMouseEvent event = At(layout, cells.front().first, cells.front().second, buttons);
    layout.OnMouseDown(&event);
    for (size_t i = 1; i < cells.size(); ++i) {
        event = At(layout, cells[i].first, cells[i].second, buttons);
        layout.OnMouseDrag(&event);
    }
    event = At(layout, cells.back().first, cells.back().second, buttons);
    layout.OnMouseUp(&event);
}

// Every cell still to paint, painted by its picture at the layout itself,
// colour by colour, a one-cell stroke each; a cell given as `left` stays
// unpainted. No click goes through the window manager, so none reads a tip.
inline void PaintPicture(MosaicLayout_t& layout, const MosaicItem_t* left = nullptr) {
    for (int k = 0; k < layout.GetColorCount(); ++k) {
        const int number = layout.GetColorRecord(k)->mColor;
        layout.SetCurrentColor(TMosaicColorRef{k + 1, 0});
        for (auto& row : layout.mItems) {
            for (auto& cell : row) {
                if (cell->mActive && cell->mSolution == number && cell->mColor != number &&
                    cell.get() != left) {
                    Stroke(layout, 1, {{cell->mColumn, cell->mRow}});
                }
            }
        }
    }
}

// What the player put on every cell (a colour or a mark) and the mistakes
// made on it, cell by cell, to tell that no cell was worked: what a cell
// shows follows the current colour.
inline std::vector<int> Marks(const MosaicLayout_t& layout) {
    std::vector<int> out;
    for (auto& row : layout.mItems) {
        for (auto& item : row) {
            out.push_back(item->mRecorded.mColor);
            for (const TMosaicColorRef& mistake : item->mMistakes) {
                out.push_back(mistake.mColor);
            }
        }
    }
    return out;
}

// The cells whose record differs between two readings of Marks of one layout.
inline int CellsChanged(const std::vector<int>& before, const std::vector<int>& after) {
    constexpr size_t kPerCell = 1 + kMosaicMaxColors;
    if (before.size() != after.size()) {
        return -1;
    }
    int changed = 0;
    for (size_t i = 0; i < before.size(); i += kPerCell) {
        for (size_t k = i; k < i + kPerCell && k < before.size(); ++k) {
            if (before[k] != after[k]) {
                ++changed;
                break;
            }
        }
    }
    return changed;
}

// The cells that show a stroke's number.
inline int NumbersShown(const MosaicLayout_t& layout) {
    int shown = 0;
    for (auto& row : layout.mItems) {
        for (auto& item : row) {
            shown += item->mCounterImage.mVisible ? 1 : 0;
        }
    }
    return shown;
}

inline void UseColor(MosaicLayout_t& layout, int number) {
    layout.SetCurrentColor(TMosaicColorRef{number, 0});
    layout.UpdateCompletedRegions(false);
    layout.UpdateLines(true);
}

// A cell that a stroke with the colour of that number would paint: in the
// picture, of that colour, not painted with it yet. Null when none is left.
inline MosaicItem_t* CellToPaint(MosaicLayout_t& layout, int number) {
    for (auto& row : layout.mItems) {
        for (auto& item : row) {
            if (item->mActive && item->mSolution == number && item->mColor != number) {
                return item.get();
            }
        }
    }
    return nullptr;
}

// What the cells of one row show, as text: digits, '.' for -1, 'x' for -2.
inline std::string Shown(MosaicLayout_t& layout, int row) {
    std::string text;
    for (int c = 0; c < layout.mColumns; ++c) {
        const int color = layout.GetItem(c, row)->mColor;
        text += color == -1 ? '.' : color == -2 ? 'x' : static_cast<char>('0' + color);
    }
    return text;
}

} // namespace layouttest
