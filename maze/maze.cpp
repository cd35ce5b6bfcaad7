#include "maze/maze.h"

Maze MakeMaze(int columns, int rows, Cell fill) {
    Maze maze;
    maze.columns = columns;
    maze.rows = rows;
    maze.cells.assign(static_cast<size_t>(columns) * static_cast<size_t>(rows), fill);
    return maze;
}

void FindMarkers(Maze& maze) {
    maze.start = maze.target = {0, 0};
    maze.starts = maze.targets = 0;
    for (size_t index = 0; index < maze.cells.size(); index++) {
        if (maze.cells[index] == Cell::START) {
            maze.start = PlaceAt(maze, index);
            maze.starts++;
        } else if (maze.cells[index] == Cell::TARGET) {
            maze.target = PlaceAt(maze, index);
            maze.targets++;
        }
    }
}
