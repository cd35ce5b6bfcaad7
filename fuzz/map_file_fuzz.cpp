// The map reading rule against arbitrary file contents: the maze it gives is the size a map file
// holds, its cells match a plain line-by-line reading of the same bytes, its markers are the last
// of each read row by row, and a maze written out by FormatMap reads back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "maze/map_file.h"

namespace {

void Check(bool condition) {
    if (!condition) {
        abort();
    }
}

// The rule as a person reads it: skip a byte-order mark, drop carriage returns, stop at 0x1A,
// split at line feeds and take the first 26 bytes of each of the first 23 lines; every other cell
// a wall.
Maze ReadByLines(std::string_view text) {
    Maze maze = MakeMaze(MAP_COLUMNS, MAP_ROWS, Cell::WALL);
    if (text.starts_with("\xEF\xBB\xBF")) {
        text.remove_prefix(3);
    }
    int row = 0;
    int column = 0;
    for (char c : text) {
        if (c == 0x1A || row >= MAP_ROWS) {
            break;
        }
        if (c == '\r') {
            continue;
        }
        if (c == '\n') {
            row++;
            column = 0;
        } else if (column < MAP_COLUMNS) {
            At(maze, {column++, row}) = CellOfByte(static_cast<unsigned char>(c));
        }
    }
    return maze;
}

// The last start and the last target, row by row, and how many of each.
void CheckMarkers(const Maze& maze) {
    int starts = 0;
    int targets = 0;
    Place start = {0, 0};
    Place target = {0, 0};
    for (int row = 0; row < maze.rows; row++) {
        for (int column = 0; column < maze.columns; column++) {
            Cell cell = At(maze, {column, row});
            if (cell == Cell::START) {
                starts++;
                start = {column, row};
            } else if (cell == Cell::TARGET) {
                targets++;
                target = {column, row};
            }
        }
    }
    Check(maze.starts == starts && maze.targets == targets);
    Check(maze.start == start && maze.target == target);
}

// A maze of cells taken from the input's bytes, written with either wall byte and read back.
void RoundTrip(std::string_view text) {
    Maze maze = MakeMaze(MAP_COLUMNS, MAP_ROWS, Cell::FREE);
    for (size_t at = 0; at < maze.cells.size() && at < text.size(); at++) {
        maze.cells[at] = CellOfByte(static_cast<unsigned char>(text[at]));
    }
    FindMarkers(maze);
    for (unsigned char wall : {WALL_FILE_BYTE, CLIPBOARD_WALL_BYTE}) {
        std::string file = FormatMap(maze, wall);
        Check(file.size() == static_cast<size_t>(MAP_ROWS * (MAP_COLUMNS + 1)));
        Maze back = ReadPcMap(file);
        Check(back.cells == maze.cells);
        Check(back.start == maze.start && back.target == maze.target);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    Maze maze = ReadPcMap(text);
    Check(maze.columns == MAP_COLUMNS && maze.rows == MAP_ROWS);
    Check(maze.cells == ReadByLines(text).cells);
    CheckMarkers(maze);
    RoundTrip(text);
    return 0;
}
