// What the solver would find in the grid as it stands, for the title bar: the grid read as the
// solver reads the saved file, searched by the same search, and told from the same verdict.
#include <string>

#include "editor/editor.h"
#include "maze/map_file.h"
#include "maze/search.h"

// The cells go in the order the file holds them, row by row, each as the byte saved for it, so
// that the last start and the last target read are the ones the solver uses.
std::string PathStatus(const Grid<CellKind>& grid) {
    Maze maze;
    FillWalls(maze);
    for (int row = 0; row < ROWS; row++) {
        for (int column = 0; column < COLUMNS; column++) {
            PlaceMapByte(maze, column, row, ByteOfKind(grid[column][row]));
        }
    }
    FloodFill(maze);
    TracePath(maze);
    Verdict verdict = VerdictOf(maze);
    std::string text;
    switch (verdict.finding) {
        case Finding::PATH:
            text = "path " + std::to_string(verdict.steps);
            break;
        case Finding::NO_PATH:
            text = "no path";
            break;
        case Finding::NO_START:
            text = "no start";
            break;
        case Finding::NO_TARGET:
            text = "no target";
            break;
        case Finding::NO_START_NO_TARGET:
            text = "no start, no target";
            break;
    }
    if (verdict.starts > 1) {
        text += ", " + std::to_string(verdict.starts) + " starts";
    }
    if (verdict.targets > 1) {
        text += ", " + std::to_string(verdict.targets) + " targets";
    }
    return text;
}
