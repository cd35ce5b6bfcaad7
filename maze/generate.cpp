// The maze is carved on a lattice: the cells at an even column and an even row are rooms, the
// cell between two neighbouring rooms is the passage that joins them, and the cells at an odd
// column and an odd row stay walls while the tree is carved, so no 2x2 block is open in it.
#include "maze/generate.h"

#include <algorithm>
#include <vector>

namespace {

struct Cell {
    int column;
    int row;
};

constexpr Cell TO_NEIGHBOUR_ROOMS[] = {{2, 0}, {-2, 0}, {0, 2}, {0, -2}};
// A maze with loops has one in this many of the walls between two corridors opened.
constexpr size_t LOOP_SHARE = 10;

bool InGrid(Cell cell) {
    return cell.column >= 0 && cell.column <= LAST_COLUMN && cell.row >= 0 && cell.row <= LAST_ROW;
}

CellKind& At(Grid<CellKind>& grid, Cell cell) {
    return grid[cell.column][cell.row];
}

Cell PassageBetween(Cell a, Cell b) {
    return {(a.column + b.column) / 2, (a.row + b.row) / 2};
}

template <typename Items>
size_t Pick(const Items& items, std::mt19937& random) {
    return std::uniform_int_distribution<size_t>(0, items.size() - 1)(random);
}

// Randomised depth-first search: from a random room, always on to a random room not yet reached
// through the passage between, and back along the way when there is none; every room is reached
// once, so the passages opened join the rooms as a tree.
void CarveTree(Grid<CellKind>& grid, std::mt19937& random) {
    std::vector<Cell> rooms;
    for (int column = 0; column <= LAST_COLUMN; column += 2) {
        for (int row = 0; row <= LAST_ROW; row += 2) {
            rooms.push_back({column, row});
        }
    }
    std::vector<Cell> way = {rooms[Pick(rooms, random)]};
    At(grid, way.back()) = CellKind::FREE;
    while (!way.empty()) {
        Cell here = way.back();
        std::vector<Cell> onward;
        for (Cell step : TO_NEIGHBOUR_ROOMS) {
            Cell next = {here.column + step.column, here.row + step.row};
            if (InGrid(next) && At(grid, next) == CellKind::WALL) {
                onward.push_back(next);
            }
        }
        if (onward.empty()) {
            way.pop_back();
            continue;
        }
        Cell next = onward[Pick(onward, random)];
        At(grid, PassageBetween(here, next)) = CellKind::FREE;
        At(grid, next) = CellKind::FREE;
        way.push_back(next);
    }
}

bool IsFree(const Grid<CellKind>& grid, Cell cell) {
    return InGrid(cell) && grid[cell.column][cell.row] != CellKind::WALL;
}

// Whether the wall, once opened, would be the fourth free cell of a 2x2 block.
bool WouldOpenSquare(const Grid<CellKind>& grid, Cell wall) {
    for (int dx : {-1, 1}) {
        for (int dy : {-1, 1}) {
            if (IsFree(grid, {wall.column + dx, wall.row}) &&
                IsFree(grid, {wall.column, wall.row + dy}) &&
                IsFree(grid, {wall.column + dx, wall.row + dy})) {
                return true;
            }
        }
    }
    return false;
}

// A wall with free cells on two opposite sides, which can be opened without opening a 2x2 block:
// opening it joins two corridors a second way.
bool BetweenCorridors(const Grid<CellKind>& grid, Cell cell) {
    auto free = [&](int dx, int dy) { return IsFree(grid, {cell.column + dx, cell.row + dy}); };
    return !IsFree(grid, cell) && ((free(-1, 0) && free(1, 0)) || (free(0, -1) && free(0, 1))) &&
           !WouldOpenSquare(grid, cell);
}

// Opens a random tenth of the walls between two corridors; one opened may spoil another, which
// is then passed over.
void OpenLoops(Grid<CellKind>& grid, std::mt19937& random) {
    std::vector<Cell> walls;
    for (int column = 0; column <= LAST_COLUMN; column++) {
        for (int row = 0; row <= LAST_ROW; row++) {
            if (BetweenCorridors(grid, {column, row})) {
                walls.push_back({column, row});
            }
        }
    }
    std::shuffle(walls.begin(), walls.end(), random);
    size_t wanted = (walls.size() + LOOP_SHARE / 2) / LOOP_SHARE;
    for (size_t i = 0; i < walls.size() && wanted > 0; i++) {
        if (BetweenCorridors(grid, walls[i])) {
            At(grid, walls[i]) = CellKind::FREE;
            wanted--;
        }
    }
}

// The free cell nearest the corner, the first of the nearest in column order.
Cell NearestFree(const Grid<CellKind>& grid, Cell corner) {
    Cell nearest = {-1, -1};
    int shortest = 0;
    for (int column = 0; column <= LAST_COLUMN; column++) {
        for (int row = 0; row <= LAST_ROW; row++) {
            int dx = column - corner.column;
            int dy = row - corner.row;
            if (grid[column][row] == CellKind::FREE &&
                (nearest.column < 0 || dx * dx + dy * dy < shortest)) {
                nearest = {column, row};
                shortest = dx * dx + dy * dy;
            }
        }
    }
    return nearest;
}

}  // namespace

void GenerateMaze(Grid<CellKind>& grid, std::mt19937& random, MazeShape shape) {
    for (auto& column : grid) {
        std::fill(std::begin(column), std::end(column), CellKind::WALL);
    }
    CarveTree(grid, random);
    if (shape == MazeShape::WITH_LOOPS) {
        OpenLoops(grid, random);
    }
    At(grid, NearestFree(grid, {0, 0})) = CellKind::START;
    At(grid, NearestFree(grid, {LAST_COLUMN, LAST_ROW})) = CellKind::TARGET;
}
