// The rooms become cells: a room at every even column and row, the cell between two joined rooms
// a passage, and the cells between four rooms always walls, so no 2x2 block is open. An even
// count of columns leaves one column over, as 26 columns hold 13 rooms and 12 walls: the middle
// column of rooms is then two cells wide, so that both edges of the grid are rooms and look
// alike. An even count of rows likewise makes the middle row of rooms two cells tall; where the
// two meet, the room's bottom right cell stays a wall, so that it is no 2x2 block.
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

// Where the rooms of one side of the maze sit: their count, and the one two cells across for an
// even count of cells (none, rooms, for an odd one).
struct Side {
    int rooms;
    int wide;
};

constexpr Side SideOf(int cells) {
    int rooms = (cells + 1) / 2;
    return {rooms, cells % 2 == 0 ? rooms / 2 : rooms};
}

// The room's first cell on the side; a wide room takes the next one too. The last room's last
// cell is the side's last, so that the corners of the maze are rooms.
constexpr int CellOf(Side side, int room) {
    return 2 * room + (room > side.wide);
}

// 26 columns as they always were: 13 rooms, the seventh two cells wide.
static_assert(SideOf(MAP_COLUMNS).rooms == 13 && SideOf(MAP_COLUMNS).wide == 6 &&
              CellOf(SideOf(MAP_COLUMNS), 12) == MAP_COLUMNS - 1);
static_assert(SideOf(MAP_ROWS).rooms == 12 && CellOf(SideOf(MAP_ROWS), 11) == MAP_ROWS - 1);

// A way down from a wide room goes from its left cell, a way right from a tall room from its top
// cell.
Maze Lay(const Lattice& lattice, int columns, int rows) {
    Side across = SideOf(columns);
    Side down = SideOf(rows);
    Maze maze = MakeMaze(columns, rows, Cell::WALL);
    for (int row = 0; row < lattice.rows; row++) {
        for (int column = 0; column < lattice.columns; column++) {
            int index = IndexOf(lattice, {column, row});
            Place place = {CellOf(across, column), CellOf(down, row)};
            bool wide = column == across.wide;
            bool tall = row == down.wide;
            At(maze, place) = Cell::FREE;
            if (wide) {
                At(maze, {place.column + 1, place.row}) = Cell::FREE;
            }
            if (tall) {
                At(maze, {place.column, place.row + 1}) = Cell::FREE;
            }
            if (lattice.east[index]) {
                At(maze, {CellOf(across, column + 1) - 1, place.row}) = Cell::FREE;
            }
            if (lattice.south[index]) {
                At(maze, {place.column, CellOf(down, row + 1) - 1}) = Cell::FREE;
            }
        }
    }
    return maze;
}

// The recipe's rooms joined by its generator, as cells; the lattice is gone once they are laid.
Maze Carved(const MazeRecipe& recipe, RandomSource& random) {
    Lattice lattice = MakeLattice(SideOf(recipe.columns).rooms, SideOf(recipe.rows).rooms);
    CARVERS[recipe.generator](lattice, random);
    return Lay(lattice, recipe.columns, recipe.rows);
}

bool IsFree(const Maze& maze, int column, int row) {
    return IsOpen(maze, {column, row});
}

// Whether the wall, once opened, would be the fourth free cell of a 2x2 block.
bool WouldOpenSquare(const Maze& maze, Place wall) {
    for (int dx : {-1, 1}) {
        for (int dy : {-1, 1}) {
            if (IsFree(maze, wall.column + dx, wall.row) &&
                IsFree(maze, wall.column, wall.row + dy) &&
                IsFree(maze, wall.column + dx, wall.row + dy)) {
                return true;
            }
        }
    }
    return false;
}

// A wall with free cells on two opposite sides, which can be opened without opening a 2x2 block:
// opening it joins two corridors a second way.
bool BetweenCorridors(const Maze& maze, Place place) {
    auto free = [&](int dx, int dy) { return IsFree(maze, place.column + dx, place.row + dy); };
    return !IsFree(maze, place.column, place.row) &&
           ((free(-1, 0) && free(1, 0)) || (free(0, -1) && free(0, 1))) &&
           !WouldOpenSquare(maze, place);
}

// Opens the share asked of the walls between two corridors, in a random order; one opened may
// spoil another, which is then passed over for the next. The walls are listed column by column,
// the order the seeds of every maze made so far were drawn in.
void OpenLoops(Maze& maze, RandomSource& random, int percent) {
    std::vector<Place> walls;
    for (int column = 0; column < maze.columns; column++) {
        for (int row = 0; row < maze.rows; row++) {
            if (BetweenCorridors(maze, {column, row})) {
                walls.push_back({column, row});
            }
        }
    }
    Shuffle(walls, random);
    size_t wanted = (walls.size() * static_cast<size_t>(percent) + 50) / 100;
    for (size_t i = 0; i < walls.size() && wanted > 0; i++) {
        if (BetweenCorridors(maze, walls[i])) {
            At(maze, walls[i]) = Cell::FREE;
            wanted--;
        }
    }
}

}  // namespace

int FindGenerator(std::string_view name) {
    auto found = std::find(std::begin(GENERATOR_NAMES), std::end(GENERATOR_NAMES), name);
    return found == std::end(GENERATOR_NAMES)
               ? -1
               : static_cast<int>(found - std::begin(GENERATOR_NAMES));
}

Maze GenerateMaze(const MazeRecipe& recipe) {
    RandomSource random = {recipe.seed};
    Maze maze = Carved(recipe, random);
    if (recipe.loopPercent > 0) {
        OpenLoops(maze, random, recipe.loopPercent);
    }
    // Both corners are rooms at every size, so each is the free cell nearest itself.
    At(maze, {0, 0}) = Cell::START;
    At(maze, {maze.columns - 1, maze.rows - 1}) = Cell::TARGET;
    FindMarkers(maze);
    return maze;
}
