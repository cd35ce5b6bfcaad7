// What every generated maze must be, checked on the maze as a person reads it: rows of '#' for a
// wall, ' ' for a free cell, 'M' and 'X' for the start and the target. The free cells (the
// markers' too) are a graph whose edges join cells side by side or one above the other. A maze is
// of any size: as many columns as its rows have characters.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace mazechecks {

using Rows = std::vector<std::string>;

inline int ColumnCount(const Rows& rows) {
    return rows.empty() ? 0 : static_cast<int>(rows[0].size());
}
inline int RowCount(const Rows& rows) {
    return static_cast<int>(rows.size());
}

inline bool IsFree(const Rows& rows, int column, int row) {
    return column >= 0 && column < ColumnCount(rows) && row >= 0 && row < RowCount(rows) &&
           rows[row][column] != '#';
}

// Which cells a path from (column, row) reaches over free cells, by column and row; none when
// the cell is a wall.
inline std::vector<std::vector<bool>> ReachedFrom(const Rows& rows, int column, int row) {
    std::vector<std::vector<bool>> reached(ColumnCount(rows),
                                           std::vector<bool>(RowCount(rows), false));
    std::vector<std::pair<int, int>> todo;
    if (IsFree(rows, column, row)) {
        reached[column][row] = true;
        todo.push_back({column, row});
    }
    while (!todo.empty()) {
        auto [x, y] = todo.back();
        todo.pop_back();
        for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
            if (IsFree(rows, x + dx, y + dy) && !reached[x + dx][y + dy]) {
                reached[x + dx][y + dy] = true;
                todo.push_back({x + dx, y + dy});
            }
        }
    }
    return reached;
}

struct Graph {
    int cells = 0;    // free cells
    int edges = 0;    // pairs of free cells side by side or one above the other
    int reached = 0;  // free cells reached from the first one
};

inline Graph GraphOf(const Rows& rows) {
    Graph graph;
    std::vector<std::vector<bool>> reached;
    for (int column = 0; column < ColumnCount(rows); column++) {
        for (int row = 0; row < RowCount(rows); row++) {
            if (!IsFree(rows, column, row)) {
                continue;
            }
            if (graph.cells++ == 0) {
                reached = ReachedFrom(rows, column, row);
            }
            graph.edges += IsFree(rows, column + 1, row) + IsFree(rows, column, row + 1);
            graph.reached += reached[column][row];
        }
    }
    return graph;
}

// Whether the cell, were it free, would make four free cells in a 2x2 block.
inline bool CompletesOpenSquare(const Rows& rows, int column, int row) {
    for (int left = column - 1; left <= column; left++) {
        for (int top = row - 1; top <= row; top++) {
            int free = 0;
            for (int x = left; x <= left + 1; x++) {
                for (int y = top; y <= top + 1; y++) {
                    free += (x == column && y == row) || IsFree(rows, x, y);
                }
            }
            if (free == 4) {
                return true;
            }
        }
    }
    return false;
}

inline bool HasOpenSquare(const Rows& rows) {
    for (int column = 0; column < ColumnCount(rows); column++) {
        for (int row = 0; row < RowCount(rows); row++) {
            if (IsFree(rows, column, row) && CompletesOpenSquare(rows, column, row)) {
                return true;
            }
        }
    }
    return false;
}

// Exactly one of the marker, and no free cell nearer the corner than it.
inline testing::AssertionResult OneMarkerNearest(const Rows& rows, char marker, int cornerColumn,
                                                 int cornerRow) {
    auto distance = [&](int column, int row) {
        int64_t dx = column - cornerColumn;
        int64_t dy = row - cornerRow;
        return dx * dx + dy * dy;
    };
    std::vector<std::pair<int, int>> places;
    int64_t nearest = INT64_MAX;
    for (int column = 0; column < ColumnCount(rows); column++) {
        for (int row = 0; row < RowCount(rows); row++) {
            if (rows[row][column] == marker) {
                places.push_back({column, row});
            }
            if (IsFree(rows, column, row)) {
                nearest = std::min(nearest, distance(column, row));
            }
        }
    }
    if (places.size() != 1) {
        return testing::AssertionFailure() << places.size() << " cells " << marker;
    }
    if (distance(places[0].first, places[0].second) != nearest) {
        return testing::AssertionFailure()
               << marker << " at " << places[0].first << "," << places[0].second
               << " is not the free cell nearest the corner";
    }
    return testing::AssertionSuccess();
}

// A generated maze: its free cells connected, a tree (one path between any two) or, with loops,
// more edges than a tree; no open 2x2 block; at least 40% of the cells free; one start nearest
// the top left corner and one target nearest the bottom right one.
inline testing::AssertionResult IsGeneratedMaze(const Rows& rows, bool loops) {
    Graph graph = GraphOf(rows);
    if (graph.reached != graph.cells) {
        return testing::AssertionFailure() << "the free cells are not all connected";
    }
    if (!loops && graph.edges != graph.cells - 1) {
        return testing::AssertionFailure()
               << "not a tree: " << graph.cells << " free cells, " << graph.edges << " edges";
    }
    if (loops && graph.edges <= graph.cells - 1) {
        return testing::AssertionFailure() << "no loop";
    }
    if (HasOpenSquare(rows)) {
        return testing::AssertionFailure() << "an open 2x2 block";
    }
    if (int64_t{graph.cells} * 10 < int64_t{ColumnCount(rows)} * RowCount(rows) * 4) {
        return testing::AssertionFailure() << "only " << graph.cells << " cells free";
    }
    testing::AssertionResult start = OneMarkerNearest(rows, 'M', 0, 0);
    return start ? OneMarkerNearest(rows, 'X', ColumnCount(rows) - 1, RowCount(rows) - 1) : start;
}

}  // namespace mazechecks
