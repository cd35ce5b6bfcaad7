// A map file's bytes into the maze the search runs on.
#include "maze/map_file.h"
#include "maze/search.h"

void FillWalls(Maze& maze) {
    for (auto& column : maze.grid) {
        for (int32_t& cell : column) {
            cell = CELL_WALL;
        }
    }
}

void PlaceMapByte(Maze& maze, int column, int row, unsigned char byte) {
    int32_t& cell = maze.grid[column][row];
    switch (KindOfByte(byte)) {
        case CellKind::FREE:
            cell = CELL_FREE;
            break;
        case CellKind::START:
            cell = CELL_FREE;
            maze.startColumn = column;
            maze.startRow = row;
            maze.starts++;
            break;
        case CellKind::TARGET:
            cell = CELL_TARGET;
            maze.targetColumn = column;
            maze.targetRow = row;
            maze.targets++;
            break;
        case CellKind::WALL:
            cell = CELL_WALL;
            break;
    }
}
