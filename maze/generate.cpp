// The rooms become cells: a room at every even row, the cell between two joined rooms a passage,
// and the cells between four rooms always walls, so no 2x2 block is open. 26 columns hold 13
// rooms a row with one column over; the middle rooms are two cells wide, so that both edges of
// the grid are rooms and look alike.
#include "maze/generate.h"

#include <algorithm>
#include <vector>

#include "maze/lattice.h"

namespace {

using Carve = void (*)(Lattice&, RandomSource&);
constexpr Carve CARVERS[] = {CarveBacktracker,  CarvePrim,       CarveKruskal,     CarveWilson,
                             CarveAldousBroder, CarveEller,      CarveHuntAndKill, CarveGrowingTree,
                             CarveBinaryTree,   CarveSidewinder, CarveDivision};
static_assert(std::size(CARVERS) == GENERATORS);

constexpr int WIDE_ROOM_COLUMN = ROOM_COLUMNS / 2;
// The rooms and the walls between them, one room column two cells wide.
static_assert(ROOM_COLUMNS + (ROOM_COLUMNS - 1) + 1 == COLUMNS &&
              ROOM_ROWS + (ROOM_ROWS - 1) == ROWS);

struct Cell {
    int column;
    int row;
};

// The room's left cell; a wide room takes the next one too. A way down from a wide room goes
// from its left cell.
Cell CellOf(Room room) {
    return {2 * room.column + (room.column > WIDE_ROOM_COLUMN), 2 * room.row};
}

void Lay(Grid<CellKind>& grid, const Lattice& lattice) {
    for (auto& column : grid) {
        std::fill(std::begin(column), std::end(column), CellKind::WALL);
    }
    for (int column = 0; column < ROOM_COLUMNS; column++) {
        for (int row = 0; row < ROOM_ROWS; row++) {
            Cell cell = CellOf({column, row});
            grid[cell.column][cell.row] = CellKind::FREE;
            if (column == WIDE_ROOM_COLUMN) {
                grid[cell.column + 1][cell.row] = CellKind::FREE;
            }
            if (lattice.east[column][row]) {
                grid[CellOf({column + 1, row}).column - 1][cell.row] = CellKind::FREE;
            }
            if (lattice.south[column][row]) {
                grid[cell.column][cell.row + 1] = CellKind::FREE;
            }
        }
    }
}

bool IsFree(const Grid<CellKind>& grid, int column, int row) {
    return column >= 0 && column <= LAST_COLUMN && row >= 0 && row <= LAST_ROW &&
           grid[column][row] != CellKind::WALL;
}

// Whether the wall, once opened, would be the fourth free cell of a 2x2 block.
bool WouldOpenSquare(const Grid<CellKind>& grid, Cell wall) {
    for (int dx : {-1, 1}) {
        for (int dy : {-1, 1}) {
            if (IsFree(grid, wall.column + dx, wall.row) &&
                IsFree(grid, wall.column, wall.row + dy) &&
                IsFree(grid, wall.column + dx, wall.row + dy)) {
                return true;
            }
        }
    }
    return false;
}

// A wall with free cells on two opposite sides, which can be opened without opening a 2x2 block:
// opening it joins two corridors a second way.
bool BetweenCorridors(const Grid<CellKind>& grid, Cell cell) {
    auto free = [&](int dx, int dy) { return IsFree(grid, cell.column + dx, cell.row + dy); };
    return !IsFree(grid, cell.column, cell.row) &&
           ((free(-1, 0) && free(1, 0)) || (free(0, -1) && free(0, 1))) &&
           !WouldOpenSquare(grid, cell);
}

// Opens the share asked of the walls between two corridors, in a random order; one opened may
// spoil another, which is then passed over for the next.
void OpenLoops(Grid<CellKind>& grid, RandomSource& random, int percent) {
    std::vector<Cell> walls;
    for (int column = 0; column <= LAST_COLUMN; column++) {
        for (int row = 0; row <= LAST_ROW; row++) {
            if (BetweenCorridors(grid, {column, row})) {
                walls.push_back({column, row});
            }
        }
    }
    Shuffle(walls, random);
    size_t wanted = (walls.size() * static_cast<size_t>(percent) + 50) / 100;
    for (size_t i = 0; i < walls.size() && wanted > 0; i++) {
        if (BetweenCorridors(grid, walls[i])) {
            grid[walls[i].column][walls[i].row] = CellKind::FREE;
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

int FindGenerator(std::string_view name) {
    auto found = std::find(std::begin(GENERATOR_NAMES), std::end(GENERATOR_NAMES), name);
    return found == std::end(GENERATOR_NAMES)
               ? -1
               : static_cast<int>(found - std::begin(GENERATOR_NAMES));
}

void GenerateMaze(Grid<CellKind>& grid, const MazeRecipe& recipe) {
    RandomSource random = {recipe.seed};
    Lattice lattice;
    CARVERS[recipe.generator](lattice, random);
    Lay(grid, lattice);
    if (recipe.loopPercent > 0) {
        OpenLoops(grid, random, recipe.loopPercent);
    }
    Cell start = NearestFree(grid, {0, 0});
    grid[start.column][start.row] = CellKind::START;
    Cell target = NearestFree(grid, {LAST_COLUMN, LAST_ROW});
    grid[target.column][target.row] = CellKind::TARGET;
}
