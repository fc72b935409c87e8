#pragma once

#include "engine/scene/LabyrinthObject.h"

#include <cstddef>
#include <utility>
#include <vector>

namespace korvtest {

// The cells the ball stops on, from its cell to the end: breadth first over
// straight rolls across free cells (the maze's move rule). Empty when the end
// cannot be reached, or when the ball is already on it.
inline std::vector<std::pair<int, int>> MazeRoute(TLabyrinthObject& maze) {
    const int cols = maze.GetCols();
    const int cells = maze.GetRows() * cols;
    std::vector<int> from(static_cast<size_t>(cells), -1);
    const int start = maze.GetBallRow() * cols + maze.GetBallCol();
    const int end = maze.mEndRow * cols + maze.mEndCol;
    from[static_cast<size_t>(start)] = start;
    std::vector<int> queue{start};
    for (size_t next = 0; next < queue.size() && from[static_cast<size_t>(end)] < 0; ++next) {
        const int row = queue[next] / cols;
        const int col = queue[next] % cols;
        for (auto [dr, dc] : {std::pair{0, 1}, {0, -1}, {1, 0}, {-1, 0}}) {
            for (int r = row + dr, c = col + dc; maze.IsInside(r, c) && !maze.IsWall(r, c);
                 r += dr, c += dc) {
                int& mark = from[static_cast<size_t>(r * cols + c)];
                if (mark < 0) {
                    mark = queue[next];
                    queue.push_back(r * cols + c);
                }
            }
        }
    }
    std::vector<std::pair<int, int>> route;
    for (int at = end; from[static_cast<size_t>(at)] >= 0 && at != start;
         at = from[static_cast<size_t>(at)]) {
        route.insert(route.begin(), {at / cols, at % cols});
    }
    return route;
}

} // namespace korvtest
