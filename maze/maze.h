// A maze: a rectangle of cells, each free, a wall, a start or a target, of the size it was made
// with. Map files, the generators and the editor all make this one value, and every search, count
// and picture reads it. Nothing here knows the screen.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum class Cell : uint8_t { FREE, START, TARGET, WALL };

// A cell's place: its column from the left and its row from the top, both from 0.
struct Place {
    int column;
    int row;
    bool operator==(const Place&) const = default;
};

// The four moves to a neighbour, in the order every search and count takes them.
enum class Heading { LEFT, RIGHT, UP, DOWN };
constexpr int HEADINGS = 4;
constexpr Place MOVES[HEADINGS] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};

constexpr Place Moved(Place place, int heading) {
    return {place.column + MOVES[heading].column, place.row + MOVES[heading].row};
}

struct Maze {
    int columns = 0;
    int rows = 0;
    std::vector<Cell> cells;  // row by row from the top, each from the left
    // The markers as a map file is read, row by row: with several, the last start and the last
    // target are the ones used. A maze without one has its place at the top left cell.
    Place start = {0, 0};
    Place target = {0, 0};
    int starts = 0;
    int targets = 0;
};

// A maze of the size with every cell the same, and no markers.
Maze MakeMaze(int columns, int rows, Cell fill);

inline bool Inside(const Maze& maze, Place place) {
    return place.column >= 0 && place.column < maze.columns && place.row >= 0 &&
           place.row < maze.rows;
}
// Where the place's cell is in cells, and the place of the cell there.
inline size_t IndexOf(const Maze& maze, Place place) {
    return static_cast<size_t>(place.row) * static_cast<size_t>(maze.columns) +
           static_cast<size_t>(place.column);
}
inline Place PlaceAt(const Maze& maze, size_t index) {
    size_t columns = static_cast<size_t>(maze.columns);
    return {static_cast<int>(index % columns), static_cast<int>(index / columns)};
}
inline Cell At(const Maze& maze, Place place) {
    return maze.cells[IndexOf(maze, place)];
}
inline Cell& At(Maze& maze, Place place) {
    return maze.cells[IndexOf(maze, place)];
}
// A cell a path may cross: not a wall. Outside the maze there are none.
inline bool IsOpen(const Maze& maze, Place place) {
    return Inside(maze, place) && At(maze, place) != Cell::WALL;
}

// The maze made columns by rows, keeping the cells that fit where they are; new cells are walls.
Maze Resized(const Maze& maze, int columns, int rows);

// Makes place the maze's only start, or its only target: every other marker of its kind becomes
// a free cell. The place is inside the maze and no wall (PlaceForMarker).
void MoveStart(Maze& maze, Place place);
void MoveTarget(Maze& maze, Place place);
// Whether a marker may go at place; when not, why ("is outside the maze of 26 by 23 cells", "is
// a wall").
bool PlaceForMarker(const Maze& maze, Place place, std::string& why);

// A start or a target placed from outside the map, over the markers it holds, as the programs'
// options --from and --to place them: the option's name, whether it was given, and where.
struct ChosenPlace {
    const char* option;
    bool given = false;
    Place place = {};
};
// Takes text written as "COLUMN,ROW", each counted from 0 in decimal; "" or the mistake
// ("--from takes COLUMN,ROW, counted from 0: 3;4").
std::string ReadChosenPlace(ChosenPlace& chosen, std::string_view text);
// Makes start the maze's only start and target its only target, each when given; "" or why one
// cannot go where it was placed ("--from 0,0 is a wall"), the maze then unchanged.
std::string PlaceChosenMarkers(Maze& maze, const ChosenPlace& start, const ChosenPlace& target);

// Finds the markers again after the cells changed: the start and target places and how many
// there are, as reading the maze row by row finds them.
void FindMarkers(Maze& maze);

// The most memory a search takes for each cell of a maze at its peak, the maze's own byte
// included: what it keeps of each cell and the order it reached them in.
constexpr uint64_t SEARCH_BYTES_PER_CELL = 16;
// Whether the memory this machine has free holds a maze of so many cells while it is searched.
// When not, error says how much that would take and how much there is: a maze too large is
// refused before it is made, never left to exhaust the machine.
bool RoomForMaze(uint64_t cells, std::string& error);
