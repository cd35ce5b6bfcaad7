// Counting the free cells, their neighbours and their groups.
#include "maze/figures.h"

namespace {

bool IsFreeCell(const Maze& maze, int column, int row) {
    return column >= 0 && column <= LAST_COLUMN && row >= 0 && row <= LAST_ROW &&
           maze.grid[column][row] != CELL_WALL;
}

// Marks the group of free cells that holds (column, row), a cell at a time from a stack.
void MarkGroup(const Maze& maze, Grid<bool>& seen, int column, int row) {
    struct Cell {
        int column;
        int row;
    };
    Cell stack[COLUMNS * ROWS];
    int size = 0;
    seen[column][row] = true;
    stack[size++] = {column, row};
    while (size > 0) {
        Cell cell = stack[--size];
        for (Cell next : {Cell{cell.column - 1, cell.row}, Cell{cell.column + 1, cell.row},
                          Cell{cell.column, cell.row - 1}, Cell{cell.column, cell.row + 1}}) {
            if (IsFreeCell(maze, next.column, next.row) && !seen[next.column][next.row]) {
                seen[next.column][next.row] = true;
                stack[size++] = next;
            }
        }
    }
}

}  // namespace

MazeFigures CountFigures(const Maze& maze) {
    MazeFigures figures;
    Grid<bool> seen = {};
    int edges = 0;
    for (int column = 0; column < COLUMNS; column++) {
        for (int row = 0; row < ROWS; row++) {
            if (!IsFreeCell(maze, column, row)) {
                continue;
            }
            bool right = IsFreeCell(maze, column + 1, row);
            bool down = IsFreeCell(maze, column, row + 1);
            int neighbours = IsFreeCell(maze, column - 1, row) + right +
                             IsFreeCell(maze, column, row - 1) + down;
            figures.freeCells++;
            figures.deadEnds += neighbours == 1;
            figures.junctions += neighbours >= 3;
            edges += right + down;
            if (!seen[column][row]) {
                figures.components++;
                MarkGroup(maze, seen, column, row);
            }
        }
    }
    figures.loops = edges - figures.freeCells + figures.components;
    Maze searched = maze;
    FloodFill(searched);
    TracePath(searched);
    Verdict verdict = VerdictOf(searched);
    figures.path = verdict.finding == Finding::PATH;
    figures.pathSteps = verdict.steps;
    return figures;
}

int Percent(int part, int whole) {
    return whole > 0 ? (200 * part + whole) / (2 * whole) : 0;
}

std::string FormatFigures(const MazeFigures& figures) {
    auto line = [](const char* name, int value) { return name + std::to_string(value) + "\n"; };
    std::string text = line("free cells ", figures.freeCells);
    text += "dead ends " + std::to_string(figures.deadEnds) + " (" +
            std::to_string(Percent(figures.deadEnds, figures.freeCells)) + "%)\n";
    text += line("junctions ", figures.junctions);
    text += line("loops ", figures.loops);
    text += line("components ", figures.components);
    int pathCells = 0;
    if (figures.path) {
        text += "shortest path " + std::to_string(figures.pathSteps) +
                (figures.pathSteps == 1 ? " step\n" : " steps\n");
        pathCells = figures.pathSteps + 1;
    } else {
        text += "no path\n";
    }
    text += "path share " + std::to_string(Percent(pathCells, figures.freeCells)) + "%\n";
    return text;
}
