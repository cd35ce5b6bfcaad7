// What the solver would find in the grid as it stands, for the title bar: the grid read as the
// solver reads the saved file, and searched by the solver's own search.
#include <string>

#include "editor/editor.h"
#include "solver/search.h"

// The cells go in the order the file holds them, row by row, so that the last start and the
// last target read are the ones the solver uses.
std::string PathStatus(const Grid<int32_t>& grid) {
    Maze maze;
    FillWalls(maze);
    for (int row = 0; row < ROWS; row++) {
        for (int column = 0; column < COLUMNS; column++) {
            PlaceMapByte(maze, column, row, static_cast<unsigned char>(grid[column][row] & 0xFF));
        }
    }
    std::string text;
    if (maze.starts == 0 || maze.targets == 0) {
        text = maze.targets > 0  ? "no start"
               : maze.starts > 0 ? "no target"
                                 : "no start, no target";
    } else {
        FloodFill(maze);
        TracePath(maze);
        int steps = PathSteps(maze);
        text = steps > 0 ? "path " + std::to_string(steps) : "no path";
    }
    if (maze.starts > 1) {
        text += ", " + std::to_string(maze.starts) + " starts";
    }
    if (maze.targets > 1) {
        text += ", " + std::to_string(maze.targets) + " targets";
    }
    return text;
}
