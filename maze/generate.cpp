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
static_assert(ROOM_COLUMNS + (ROOM_COLUMNS - 1) + 1 == MAP_COLUMNS &&
              ROOM_ROWS + (ROOM_ROWS - 1) == MAP_ROWS);

// The room's left cell; a wide room takes the next one too. A way down from a wide room goes
// from its left cell.
Place PlaceOf(Room room) {
    return {2 * room.column + (room.column > WIDE_ROOM_COLUMN), 2 * room.row};
}

Maze Lay(const Lattice& lattice) {
    Maze maze = MakeMaze(MAP_COLUMNS, MAP_ROWS, Cell::WALL);
    for (int column = 0; column < ROOM_COLUMNS; column++) {
        for (int row = 0; row < ROOM_ROWS; row++) {
            Place place = PlaceOf({column, row});
            At(maze, place) = Cell::FREE;
            if (column == WIDE_ROOM_COLUMN) {
                At(maze, {place.column + 1, place.row}) = Cell::FREE;
            }
            if (lattice.east[column][row]) {
                At(maze, {PlaceOf({column + 1, row}).column - 1, place.row}) = Cell::FREE;
            }
            if (lattice.south[column][row]) {
                At(maze, {place.column, place.row + 1}) = Cell::FREE;
            }
        }
    }
    return maze;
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

// The free cell nearest the corner, the first of the nearest in column order.
Place NearestFree(const Maze& maze, Place corner) {
    Place nearest = {-1, -1};
    int shortest = 0;
    for (int column = 0; column < maze.columns; column++) {
        for (int row = 0; row < maze.rows; row++) {
            int dx = column - corner.column;
            int dy = row - corner.row;
            if (At(maze, {column, row}) == Cell::FREE &&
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

Maze GenerateMaze(const MazeRecipe& recipe) {
    RandomSource random = {recipe.seed};
    Lattice lattice;
    CARVERS[recipe.generator](lattice, random);
    Maze maze = Lay(lattice);
    if (recipe.loopPercent > 0) {
        OpenLoops(maze, random, recipe.loopPercent);
    }
    At(maze, NearestFree(maze, {0, 0})) = Cell::START;
    At(maze, NearestFree(maze, {maze.columns - 1, maze.rows - 1})) = Cell::TARGET;
    FindMarkers(maze);
    return maze;
}
