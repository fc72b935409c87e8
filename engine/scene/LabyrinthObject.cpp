/*
 * Runs a sliding-ball maze. LoadFromXml builds a grid of equal cells laid out from the object's
 * position, together with a wall map. OnMouseDown finds the clicked cell, and when CanMoveTo finds
 * a clear straight line, MoveTo starts the line mover and records the ball's new cell at once.
 * Update then moves the ball object along the mover each frame; on the update where it arrives,
 * the ball is deactivated and the end cell is checked to mark the maze solved and run the event-0
 * reactions. The ball is looked up by id in LoadGraphics and is only pointed at.
 */
#include "engine/scene/LabyrinthObject.h"

#include "engine/core/Logger.h"
#include "engine/core/XmlReader.h"
#include "engine/scene/SceneSound.h"
#include "engine/scene/SceneSpace.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace {

// A start or end cell outside the grid is moved onto its nearest cell.
void ClampCell(int& row, int& col, int rows, int cols, const char* what, const std::string& id) {
    // With 5 rows and 5 columns, a cell of 7,-1 becomes 4,0; an empty grid pins both values to
    // 0,0.
    const int r = rows > 0 ? std::clamp(row, 0, rows - 1) : 0;
    const int c = cols > 0 ? std::clamp(col, 0, cols - 1) : 0;
    if (r != row || c != col) {
        LogLine("Labyrinth %s: %s cell %d,%d outside the %dx%d grid, using %d,%d", id.c_str(), what,
                row, col, rows, cols, r, c);
        row = r;
        col = c;
    }
}

// Cell coordinates far off any screen come from a damaged file; they are held
// where sums of them cannot overflow.
int ClampCoordinate(long long value) {
    // Limits of plus or minus one billion keep a cell's position plus its size within int range.
    return static_cast<int>(std::clamp(value, -1000000000LL, 1000000000LL));
}

} // namespace

TLabyrinthObject::TLabyrinthObject() = default;

TLabyrinthObject::~TLabyrinthObject() = default;

void TLabyrinthObject::LoadFromXml(const TiXmlElement* element, const std::string& folder) {
    TObject::LoadFromXml(element, folder);
    mBall = nullptr;
    mMoveRefused = false;
    // Negative counts become 0, which leaves an empty grid.
    mRows = std::max(0, GetIntAttribute(element, "rows", 0));
    mCols = std::max(0, GetIntAttribute(element, "cols", 0));
    // A grid bigger than any screen is a damaged file, not a maze.
    if (static_cast<long long>(mRows) * mCols > kMaxCells) {
        LogLine("Labyrinth %s: %dx%d grid refused (%s)", mName.c_str(), mRows, mCols,
                XmlPlace(element).c_str());
        mRows = 0;
        mCols = 0;
    }
    mBallId = GetStringAttribute(element, "ballobj", "");
    int width = 0;
    int height = 0;
    mBallRow = mBallCol = mEndRow = mEndCol = 0;
    // The map description is looked for only as a later sibling of the rect element. Without a
    // rect, every wall stays open, and start and end stay at 0,0 before clamping.
    const TiXmlElement* rect = element != nullptr ? element->FirstChildElement("rect") : nullptr;
    const TiXmlElement* desc = nullptr;
    if (rect != nullptr) {
        width = GetIntAttribute(rect, "width", 0);
        height = GetIntAttribute(rect, "height", 0);
        desc = rect->NextSiblingElement("map_desc");
    }
    if (desc != nullptr) {
        mBallRow = GetIntAttribute(desc, "start_i", 0);
        mBallCol = GetIntAttribute(desc, "start_j", 0);
        mEndRow = GetIntAttribute(desc, "end_i", 0);
        mEndCol = GetIntAttribute(desc, "end_j", 0);
    }
    ClampCell(mBallRow, mBallCol, mRows, mCols, "start", mName);
    ClampCell(mEndRow, mEndCol, mRows, mCols, "end", mName);

    const int x0 = GetIntX();
    const int y0 = GetIntY();
    // Both grids are rebuilt at rows by columns, with every wall cleared, before the map is read.
    mCells.assign(static_cast<size_t>(mRows), std::vector<Cell>(static_cast<size_t>(mCols)));
    mWalls.assign(static_cast<size_t>(mRows),
                  std::vector<unsigned char>(static_cast<size_t>(mCols), 0));
    for (int i = 0; i < mRows; ++i) {
        for (int j = 0; j < mCols; ++j) {
            // Cell (i, j) sits at x0 + j × width, y0 + i × height: with x0 at 100 and width 40,
            // column 2 starts at 180.
            mCells[static_cast<size_t>(i)][static_cast<size_t>(j)] =
                Cell{ClampCoordinate(x0 + static_cast<long long>(j) * width),
                     ClampCoordinate(y0 + static_cast<long long>(i) * height),
                     ClampCoordinate(width), ClampCoordinate(height)};
        }
    }
    if (desc == nullptr) {
        return;
    }
    int row = 0;
    // Each map element fills the next row; missing rows and missing items stay open.
    for (const TiXmlElement* map = desc->FirstChildElement("map"); map != nullptr;
         map = map->NextSiblingElement("map"), ++row) {
        if (row >= mRows) {
            LogLine("Labyrinth %s: map rows beyond %d ignored (%s)", mName.c_str(), mRows,
                    XmlPlace(map).c_str());
            break;
        }
        std::istringstream items(GetStringAttribute(map, "row", ""));
        std::string item;
        int col = 0;
        while (items >> item) {
            if (col >= mCols) {
                LogLine("Labyrinth %s: row %d has items beyond %d ignored (%s)", mName.c_str(), row,
                        mCols, XmlPlace(map).c_str());
                break;
            }
            char* end = nullptr;
            // A token is a wall only if the whole token parses as the integer 1: "01" counts, but
            // "1x" and "2" do not.
            const long value = std::strtol(item.c_str(), &end, 10);
            mWalls[static_cast<size_t>(row)][static_cast<size_t>(col)] =
                end != item.c_str() && *end == '\0' && value == 1 ? 1 : 0;
            ++col;
        }
    }
}

TLabyrinthObject::Cell* TLabyrinthObject::GetCell(int row, int col) {
    // Besides IsInside, the vector sizes are checked, so vectors that differ from mRows and mCols
    // still give null.
    if (!IsInside(row, col) || static_cast<size_t>(row) >= mCells.size() ||
        static_cast<size_t>(col) >= mCells[static_cast<size_t>(row)].size()) {
        return nullptr;
    }
    return &mCells[static_cast<size_t>(row)][static_cast<size_t>(col)];
}

bool TLabyrinthObject::IsWall(int row, int col) const {
    if (!IsInside(row, col)) {
        // A cell outside the grid counts as wall, so a path check past the edge fails.
        return true;
    }
    return mWalls[static_cast<size_t>(row)][static_cast<size_t>(col)] != 0;
}

void TLabyrinthObject::CellCentre(int row, int col, float& x, float& y) const {
    x = 0.0f;
    y = 0.0f;
    if (!IsInside(row, col)) {
        return;
    }
    const Cell& c = mCells[static_cast<size_t>(row)][static_cast<size_t>(col)];
    // Halves are whole numbers: a cell 41 wide at x 100 has its centre at 120.
    x = static_cast<float>(static_cast<long long>(c.x) + c.width / 2);
    y = static_cast<float>(static_cast<long long>(c.y) + c.height / 2);
}

bool TLabyrinthObject::CanMoveTo(int row, int col) const {
    if (!IsInside(row, col)) {
        return false;
    }
    // Only straight moves along the ball's row or column pass; the ball's own cell and diagonal
    // cells are refused.
    const int bi = mBallRow;
    const int bj = mBallCol;
    if (row == bi) {
        if (col == bj) {
            return false;
        }
        // The span checked leaves out the ball's cell and includes the target: with the ball at
        // column 1, a click on column 4 checks 2 to 4, and a click on column 0 checks only 0.
        const int from = col < bj ? col : bj + 1;
        const int to = col < bj ? bj - 1 : col;
        for (int j = from; j <= to; ++j) {
            if (IsWall(row, j)) {
                return false;
            }
        }
        return true;
    }
    if (col == bj) {
        const int from = row < bi ? row : bi + 1;
        const int to = row < bi ? bi - 1 : row;
        for (int i = from; i <= to; ++i) {
            if (IsWall(i, col)) {
                return false;
            }
        }
        return true;
    }
    return false;
}

void TLabyrinthObject::MoveTo(int row, int col) {
    // This checks only the grid bounds, not walls; OnMouseDown calls CanMoveTo first.
    if (!IsInside(row, col)) {
        return;
    }
    // For a straight move, the larger axis difference is the number of cells crossed, so 3 cells
    // take 0.3 seconds.
    const int distance = std::max(std::abs(mBallCol - col), std::abs(mBallRow - row));
    float fromX = 0.0f;
    float fromY = 0.0f;
    float toX = 0.0f;
    float toY = 0.0f;
    CellCentre(mBallRow, mBallCol, fromX, fromY);
    CellCentre(row, col, toX, toY);
    mMover.Move(fromX, fromY, toX, toY, static_cast<float>(distance) * kCellTime, 0.0f, 0, false);
    // The ball's cell changes now, before the roll ends, so the next press is judged from the
    // destination.
    mBallRow = row;
    mBallCol = col;
    if (mBall != nullptr) {
        // The ball stays active while it rolls, and Update deactivates it on arrival.
        mBall->Activate();
    }
}

void TLabyrinthObject::PlayMoveSound() {
    TSceneSpace* root = GetRootSpace();
    if (root != nullptr) {
        if (TGameSoundPlayer* player = root->GetSoundPlayer()) {
            // With a root space, the fixed "move" sound goes through its player; without one, the
            // object's own sound goes through ScenePlaySound.
            player->PlaySound("move");
        }
    } else {
        ScenePlaySound(mSound);
    }
}

bool TLabyrinthObject::OnMouseDown(TObjectMouseEvent* event) {
    if (IsLocked()) {
        return false;
    }
    // Only a press whose buttons value is exactly 1 is handled; every press is still passed to the
    // base object.
    if (event->buttons == 1) {
        bool moved = false;
        for (int i = 0; i < mRows && !moved; ++i) {
            for (int j = 0; j < mCols; ++j) {
                const Cell& c = mCells[static_cast<size_t>(i)][static_cast<size_t>(j)];
                const long long right = static_cast<long long>(c.x) + c.width;
                const long long bottom = static_cast<long long>(c.y) + c.height;
                // Right and bottom edges are exclusive, so a point on a shared edge belongs to the
                // next cell.
                if (event->x < c.x || event->x >= right || event->y < c.y || event->y >= bottom) {
                    continue;
                }
                if (CanMoveTo(i, j)) {
                    MoveTo(i, j);
                    PlayMoveSound();
                    mMoveRefused = false;
                    moved = true;
                    break;
                }
                // A press on a cell that cannot be reached plays need_tool and flags the refusal
                // for GetStateHint.
                ScenePlaySound("need_tool");
                mMoveRefused = true;
            }
        }
    }
    return TObject::OnMouseDown(event);
}

bool TLabyrinthObject::Update(float dt) {
    TObject::Update(dt);
    if (!mMover.mRunning) {
        return false;
    }
    // Update answers true only on the update that arrives, so the arrival runs once per move.
    const bool arrived = mMover.Update(dt);
    if (mBall != nullptr) {
        // Positions are truncated to whole units before the ball is placed.
        mBall->SetPosition(static_cast<float>(TruncateToInt(mMover.GetX())),
                           static_cast<float>(TruncateToInt(mMover.GetY())), true);
    }
    if (arrived) {
        if (mBall != nullptr) {
            mBall->Deactivate();
        }
        // Every arrival on the end cell runs the event-0 reactions, not only the first.
        if (mBallRow == mEndRow && mBallCol == mEndCol) {
            mSolved = true;
            ApplyEventReactions(0);
        }
    }
    return false;
}

void TLabyrinthObject::LoadGraphics() {
    TObject::LoadGraphics();
    // The ball is looked up once by id; LoadFromXml clears mBall, so a reload looks it up again.
    if (mBall == nullptr && !mBallId.empty()) {
        mBall = FindObject(mBallId);
    }
    if (mBall != nullptr) {
        mBall->LoadGraphics();
    }
}

void TLabyrinthObject::ReleaseGraphics() {
    TObject::ReleaseGraphics();
    if (mBall != nullptr) {
        mBall->ReleaseGraphics();
    }
}

void TLabyrinthObject::OnShow() {
    TObject::OnShow();
    // A grid with no cells leaves the ball where it is.
    if (mBall != nullptr && IsInside(mBallRow, mBallCol)) {
        float x = 0.0f;
        float y = 0.0f;
        CellCentre(mBallRow, mBallCol, x, y);
        mBall->SetPosition(x, y, true);
    }
}

void TLabyrinthObject::DrawMaze() {
    TObject::Draw(1.0f);
}

std::string TLabyrinthObject::GetStateHint() {
    // mHints belongs to the base object; only its first entry is used.
    return mMoveRefused && !mHints.empty() ? mHints.front() : std::string();
}

void TLabyrinthObject::LoadState(TBaseBuffer& buffer) {
    // Only the base object's state goes through the buffer here.
    TObject::LoadState(buffer);
}

void TLabyrinthObject::SaveState(TBaseBuffer& buffer) {
    TObject::SaveState(buffer);
}

void TLabyrinthObject::OnLoaded() {
    TObject::OnLoaded();
}
